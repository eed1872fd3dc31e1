// The platform's own dialogs, opened for real by the program and answered by timers: nothing
// kept under HOME by a save or a print, the save dialog's settings and answer, the save dialog
// on a folder of special files (/proc), and the size of the search's miss message for a huge
// query.
//
// main() points HOME and XDG_CONFIG_HOME at a scratch folder first, so that even a failure
// writes nothing to the real ones (Qt's file dialog would keep its history in
// ~/.config/QtProject.conf).

#include "FindingWindows.h"
#include "NameOnlyIconProvider.h"
#include "ProgramFixture.h"
#include "StartUp.h"
#include "SystemDialogs.h"
#include "Vantrel.h"
#include "Watchdog.h"
#include "ZENBU1.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Calls `answer` with the next modal window once it is open; a timer polls for it, since the
// window opens inside the exec() of the command that the test triggers.
void whenModalOpens(std::function<void(QWidget*)> answer)
{
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        answer(modal);
    });
    poll->start();
}

// The program with the real dialogs, answered by the test through whenModalOpens.
using Program = ProgramWith<SystemDialogs>;

QLineEdit* nameBox(QFileDialog* dialog)
{
    return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// Every name under `folder`, with its size and time of change.
QStringList treeOf(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        entries << QStringLiteral("%1 %2 %3")
                       .arg(QDir(folder).relativeFilePath(info.filePath()))
                       .arg(info.size())
                       .arg(info.lastModified().toMSecsSinceEpoch());
    }
    entries.sort();
    return entries;
}

} // namespace

class SystemDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void nothingKeptUnderHome();
    void saveDialogSettingsAndAnswer();
    void saveDialogOnProcFolder();
    void missMessageForHugeQuery();
};

// Two saves through the real save dialog and a print with no printer installed write nothing
// under HOME: the dialog's history lasts for the run only, and the print ends with its message
// and no dialog.
void SystemDialogsTest::nothingKeptUnderHome()
{
    const QString home = qEnvironmentVariable("HOME");
    QVERIFY(!home.isEmpty());
    const QStringList before = treeOf(home);
    QTemporaryDir elsewhere;
    const QByteArray oldServer = qgetenv("CUPS_SERVER");
    const auto restoreServer = qScopeGuard([&] { qputenv("CUPS_SERVER", oldServer); });
    qputenv("CUPS_SERVER", QFile::encodeName(elsewhere.filePath("no-scheduler.sock")));

    Program p;
    QVERIFY(p.show(u"CAD"));
    for (const char* name : {"first.txt", "second.txt"}) {
        const QString path = elsewhere.filePath(name);
        whenModalOpens([path](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QLineEdit* box = dialog ? nameBox(dialog) : nullptr;
            if (!box) {
                modal->close();
                return;
            }
            box->setText(path);
            QTest::keyClick(box, Qt::Key_Return);
        });
        Watchdog dog("the save dialog", std::chrono::seconds(30));
        p.action("save")->trigger();
        QVERIFY2(QFile::exists(path), name);
    }
    QString message;
    whenModalOpens([&message](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            message = box->text();
        modal->close();
    });
    {
        Watchdog dog("a print with no printer installed", std::chrono::seconds(30));
        p.action("print")->trigger();
    }
    QCOMPARE(message, "印刷処理を中断します");
    QCOMPARE(treeOf(home), before);
}

// The save command's dialog: no question before replacing, the two filters with the first one
// selected, the headword as the name, no suffix added, and icons chosen from names only.
void SystemDialogsTest::saveDialogSettingsAndAnswer()
{
    Program p;
    QVERIFY(p.ok());
    QVERIFY(p.show(u"CAD"));
    QTemporaryDir dir;
    const QString path = dir.filePath("memo"); // an existing file, typed without an extension
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old content");
    }

    struct Seen {
        bool fileDialog = false;
        QString objectName;
        bool saveMode = false;
        bool dontConfirm = false;
        QStringList filters;
        QString selectedFilter;
        QString defaultSuffix;
        QString initialName;
        bool nameOnlyIcons = false;
        bool asked = false; // a question box opened over the dialog
    } seen;
    QObject scope; // ends the check below with this test
    whenModalOpens([&seen, &scope, path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QLineEdit* box = dialog ? nameBox(dialog) : nullptr;
        if (!box) {
            modal->close();
            return;
        }
        seen.fileDialog = true;
        seen.objectName = dialog->objectName();
        seen.saveMode = dialog->acceptMode() == QFileDialog::AcceptSave;
        seen.dontConfirm = dialog->testOption(QFileDialog::DontConfirmOverwrite);
        seen.filters = dialog->nameFilters();
        seen.selectedFilter = dialog->selectedNameFilter();
        seen.defaultSuffix = dialog->defaultSuffix();
        seen.initialName = box->text();
        seen.nameOnlyIcons = dynamic_cast<NameOnlyIconProvider*>(dialog->iconProvider());
        // Anything still modal a moment after Enter is a question about replacing the file.
        QTimer::singleShot(500, &scope, [&seen, dialog = QPointer(dialog)] {
            if (QWidget* still = QApplication::activeModalWidget()) {
                seen.asked = qobject_cast<QMessageBox*>(still);
                still->close();
                if (dialog)
                    dialog->reject();
            }
        });
        box->setText(path);
        QTest::keyClick(box, Qt::Key_Return);
    });
    p.action("save")->trigger();

    QVERIFY(seen.fileDialog);
    QCOMPARE(seen.objectName, "CommonDialog2");
    QVERIFY(seen.saveMode);
    QVERIFY(seen.dontConfirm);
    QCOMPARE(seen.filters, QStringList({"ﾃｷｽﾄ ﾌｧｲﾙ (*.txt)", "すべてのﾌｧｲﾙ (*.* *)"}));
    QCOMPARE(seen.selectedFilter, seen.filters.value(0));
    QCOMPARE(seen.defaultSuffix, "");
    QCOMPARE(seen.initialName, "CAD");
    QVERIFY(seen.nameOnlyIcons);
    QVERIFY(!seen.asked);
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll().startsWith("Vantrel\x97\x70\x8C\xEA Ver.1.0 \r\n"));
    QVERIFY(!QFile::exists(path + ".txt"));
}

// Typing "/proc/" into the name box lists /proc, where a read of /proc/kmsg blocks for good
// (as root). The listing must complete and the dialog must return when a timer cancels it.
void SystemDialogsTest::saveDialogOnProcFolder()
{
    Program p;
    QVERIFY(p.ok());
    QVERIFY(p.show(u"CAD"));
    bool listed = false;
    bool typed = false;
    whenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        auto* model = dialog ? dialog->findChild<QFileSystemModel*>() : nullptr;
        QLineEdit* box = dialog ? nameBox(dialog) : nullptr;
        if (!model || !box) {
            modal->close();
            return;
        }
        // directoryLoaded comes once every entry of the folder has its icon and type.
        QObject::connect(model, &QFileSystemModel::directoryLoaded, dialog,
                         [&listed, dialog](const QString& folder) {
                             if (folder == QLatin1String("/proc")) {
                                 listed = true;
                                 dialog->reject();
                             }
                         });
        box->clear();
        QTest::keyClicks(box, "/proc/");
        typed = true;
        QTimer::singleShot(10000, dialog, &QDialog::reject); // in case it never lists
    });
    {
        Watchdog dog("the save dialog on /proc/", std::chrono::seconds(30));
        p.action("save")->trigger(); // returns once the dialog is closed and destroyed
    }
    QVERIFY(typed);
    QVERIFY2(listed, "the dialog listed /proc completely");
}

// A pasted query of a million characters, cut at the box's bound of 32767: the message shows its
// first 40 characters and "…", and the box keeps the size of an ordinary message. The query starts
// like markup, which the message shows as typed rather than rendering it.
void SystemDialogsTest::missMessageForHugeQuery()
{
    Program p;
    QVERIFY(p.ok());
    p.action("ZENB")->trigger();
    ZENBU1* search = p.finders().searchDialog();
    QVERIFY(search);
    auto* box = search->findChild<QLineEdit*>(QStringLiteral("Text1"));
    QVERIFY(box);
    const QString query = QStringLiteral("<b>") + QString(1000000 - 3, u'a');
    QGuiApplication::clipboard()->setText(query);
    box->setFocus();
    box->paste();
    QCOMPARE(box->text().size(), 32767); // the box's bound

    QString text;
    QSize size;
    Qt::TextFormat format = Qt::AutoText;
    whenModalOpens([&](QWidget* modal) {
        if (auto* message = qobject_cast<QMessageBox*>(modal)) {
            text = message->text();
            size = message->size();
            if (auto* label = message->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
                format = label->textFormat();
        }
        modal->close();
    });
    {
        Watchdog dog("the miss message for a huge query", std::chrono::seconds(60));
        QTest::mouseClick(search->findChild<QPushButton*>(QStringLiteral("Command1")),
                          Qt::LeftButton);
    }
    QCOMPARE(text, QStringLiteral("<B>") + QString(37, u'A') + QChar(0x2026) +
                       "は見つかりませんでした。");
    QCOMPARE(format, Qt::PlainText);
    const QRect screen = search->screen()->availableGeometry();
    QVERIFY2(size.isValid() && size.width() <= screen.width() / 2 &&
                 size.height() <= screen.height() / 4,
             qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
}

int main(int argc, char* argv[])
{
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")));
    QApplication app(argc, argv);
    SystemDialogsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_systemdialogs.moc"
