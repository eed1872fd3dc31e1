// The index window SAKUIN: its list, jump menus, OK, cancel and lifecycle.

#include "ProgramFixture.h"
#include "SAKUIN.h"
#include "ZENBU1.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QWindow>

namespace {

// The labels in dictionary order, one a line, written out independently of the program's table.
QStringList expectedLabels()
{
    QFile file(QStringLiteral(VANTREL_INDEX_LABELS));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList labels = QString::fromUtf8(file.readAll()).split(u'\n');
    if (labels.last().isEmpty())
        labels.removeLast();
    return labels;
}

// One command of the jump menus, as written out by hand in tests/jump-menus.txt.
struct JumpRow {
    QString title;   // the caption on the bar
    QString menu;    // the title's object name
    QString command; // the command's object name; equal to `menu` for a command on the bar
    QString caption;
    QString selects; // the list item it selects; empty when it changes nothing
};

QList<JumpRow> jumpMenus()
{
    QFile file(QStringLiteral(VANTREL_JUMP_MENUS));
    QList<JumpRow> rows;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList c = line.split(u'\t');
        if (c.size() != 5)
            return {}; // a malformed line fails the count check rather than testing less
        rows.append({c[0], c[1], c[2], c[3], c[4] == u'-' ? QString() : c[4]});
    }
    return rows;
}

struct IndexFixture : ProgramFixture {
    QPointer<SAKUIN> index;

    IndexFixture()
    {
        if (ok())
            (void)open();
    }

    // Opens the index from the main window's menu; false when it does not open and take the
    // focus.
    [[nodiscard]] bool open()
    {
        action("SAKIN")->trigger();
        index = finders().indexWindow();
        // isActiveWindow() is always true for a parentless tool window; wait for the real thing.
        return setUp(index, "the index window did not open") &&
               setUp(QTest::qWaitFor([this] { return QApplication::activeWindow() == index; }),
                     "the index window did not become active");
    }
    template <typename T = QWidget> T* control(const char* name) const
    {
        return index->findChild<T*>(QString::fromLatin1(name));
    }
    QListWidget* List1() const { return control<QListWidget>("List1"); }
    QLabel* Label2() const { return control<QLabel>("Label2"); }
    QString selected() const
    {
        const auto items = List1()->selectedItems();
        return items.isEmpty() ? QString() : items.first()->text();
    }
    void jump(const char* name) const { control<QAction>(name)->trigger(); }
    void click(const char* button) const
    {
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    }
};

// Records the main window as it is when the watched window is hidden.
class HideWatch : public QObject {
public:
    explicit HideWatch(const Vantrel& main) : m_main(main) {}
    bool hidden = false;
    bool mainEnabled = false; // at the hide
    QString headword;         // on show at the hide

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && !hidden) {
            hidden = true;
            mainEnabled = m_main.isEnabled();
            headword = m_main.headwordText();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const Vantrel& m_main;
};

} // namespace

class IndexWindowTest : public QObject {
    Q_OBJECT
private slots:
    void newWindow();
    void menuBarShowsEveryTitle();
    void jumps_data();
    void jumps();
    void menusHoldTheListedCommands();
    void selectionLabelFollowsKeysAndMouse();
    void okWithNothingSelected();
    void okShowsTheLabelledEntry();
    void hiddenWindowKeepsItsState();
    void cancelDiscardsTheWindow();
    void closeRequestActsAsCancel_data();
    void closeRequestActsAsCancel();
    void enterEscapeAndDoubleClickPressNothing_data();
    void enterEscapeAndDoubleClickPressNothing();
    void firstUpOrDownSelectsTheFirstItem_data();
    void firstUpOrDownSelectsTheFirstItem();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void keyboardReachesEveryTitle();
    void altAloneHighlightsOneTitle();
    void searchCancelKeepsTheMainWindowDisabled();
};

void IndexWindowTest::newWindow()
{
    IndexFixture f;
    QVERIFY(f.ok());
    QCOMPARE(f.index->windowTitle(), "索引");
    QVERIFY(!f.main->isEnabled());
    QVERIFY(f.index->isEnabled());
    const QStringList expected = expectedLabels();
    QCOMPARE(expected.size(), 447);
    QCOMPARE(f.List1()->count(), 447);
    for (int i = 0; i < 447; ++i) {
        const QString listed = f.List1()->item(i)->text();
        QVERIFY2(listed == expected[i], qPrintable(QStringLiteral("position %1: %2, expected %3")
                                                       .arg(i + 1)
                                                       .arg(listed, expected[i])));
    }
    QVERIFY(f.List1()->selectedItems().isEmpty());
    QVERIFY(f.Label2()->text().isEmpty());
    QCOMPARE(f.control<QLabel>("Label1")->text(), "447件あります。");
    QCOMPARE(QApplication::focusWidget(), f.List1());
    // Focus-in makes a row current without selecting it; the label must stay empty.
    QVERIFY(f.Label2()->text().isEmpty());
    QCOMPARE(f.control<QPushButton>("Command1")->text(), "OK");
    QCOMPARE(f.control<QPushButton>("Command2")->text(), "ｷｬﾝｾﾙ");
    QTest::keyClick(f.List1(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.control("Command1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.control("Command2"));

    const Qt::WindowFlags flags = f.index->windowFlags();
    // A dialog transient for the main window: above it, and no taskbar entry of its own.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(f.index->windowHandle());
    QCOMPARE(f.index->windowHandle()->transientParent(), f.main->windowHandle());
    QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                       Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(f.index->centralWidget()->size(), QSize(334, 231));
    QCOMPARE(f.index->centralWidget()->mapToGlobal(QPoint(0, 0)), QPoint(396, 174));
    QCOMPARE(f.index->minimumSize(), f.index->maximumSize());
}

void IndexWindowTest::menuBarShowsEveryTitle()
{
    IndexFixture f;
    QVERIFY(f.ok());
    QStringList titles;
    for (QMenuBar* row : f.index->findChildren<QMenuBar*>()) {
        QVERIFY(row->isVisible());
        for (QAction* title : row->actions()) {
            const QRect place = row->actionGeometry(title);
            QVERIFY2(place.isValid() && row->rect().contains(place), qPrintable(title->text()));
            titles << title->text();
        }
        // No title is hidden behind an overflow button.
        for (QToolButton* button : row->findChildren<QToolButton*>())
            QVERIFY(!button->isVisible());
    }
    QCOMPARE(titles, QStringList({"数字", "A-F", "G-L", "M-R", "S-X", "Y-Z", "あ行", "か行", "さ行",
                                  "た行", "な行", "は行", "ま行", "や行", "ら行", "わ行", "漢字"}));
    QCOMPARE(f.control<QMenu>("Kg")->actions().size(), 5);
    for (QAction* a : f.index->findChildren<QAction*>()) {
        QVERIFY(a->shortcut().isEmpty());
        QVERIFY(a->isEnabled() && !a->isCheckable());
    }
}

void IndexWindowTest::jumps_data()
{
    QTest::addColumn<QString>("title");   // the caption on the bar
    QTest::addColumn<QString>("menu");    // the title's object name
    QTest::addColumn<QString>("command"); // the command's object name
    QTest::addColumn<QString>("caption"); // the command's caption
    QTest::addColumn<QString>("selects"); // empty: the selection stays as it was
    const QList<JumpRow> rows = jumpMenus();
    QVERIFY2(rows.size() == 74, "tests/jump-menus.txt lists 74 commands");
    for (const JumpRow& row : rows) {
        QTest::newRow(qPrintable(row.title + u' ' + row.caption))
            << row.title << row.menu << row.command << row.caption << row.selects;
    }
}

// Each command chosen with the mouse from the bar and its drop-down menu, as a user does.
void IndexWindowTest::jumps()
{
    QFETCH(QString, title);
    QFETCH(QString, menu);
    QFETCH(QString, command);
    QFETCH(QString, caption);
    QFETCH(QString, selects);
    IndexFixture f;
    QVERIFY(f.ok());
    // Start from a selection that no command selects, so a command that does nothing is seen
    // to keep it.
    const QString before = QStringLiteral("10BASE5");
    f.List1()->setCurrentItem(f.List1()->item(1));
    QCOMPARE(f.selected(), before);

    QMenuBar* bar = nullptr;
    QAction* onBar = nullptr;
    for (QMenuBar* row : f.index->findChildren<QMenuBar*>()) {
        for (QAction* a : row->actions()) {
            if (a->text() == title) {
                bar = row;
                onBar = a;
            }
        }
    }
    QVERIFY2(onBar, qPrintable(title + QStringLiteral(" is not on the bar")));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(onBar).center());
    if (command == menu) { // a command on the bar itself
        QVERIFY(!onBar->menu());
        QCOMPARE(onBar->objectName(), command);
        QCOMPARE(onBar->text(), caption);
    } else {
        QMenu* dropDown = onBar->menu();
        QVERIFY(dropDown);
        QCOMPARE(dropDown->objectName(), menu);
        QTRY_VERIFY(dropDown->isVisible());
        QAction* entry = nullptr;
        for (QAction* a : dropDown->actions()) {
            if (a->objectName() == command)
                entry = a;
        }
        QVERIFY2(entry, qPrintable(command + QStringLiteral(" is not in ") + title));
        QCOMPARE(entry->text(), caption);
        QTest::mouseClick(dropDown, Qt::LeftButton, {}, dropDown->actionGeometry(entry).center());
        QTRY_VERIFY(!dropDown->isVisible());
    }

    const QString want = selects.isEmpty() ? before : selects;
    QCOMPARE(f.selected(), want);
    QCOMPARE(f.Label2()->text(), want);
    QVERIFY(f.List1()
                ->visualItemRect(f.List1()->selectedItems().first())
                .intersects(f.List1()->viewport()->rect()));
    // A jump looks nothing up.
    QVERIFY(f.main->headwordText().isEmpty());
    QVERIFY(!f.main->isEnabled());
}

// The bar and its drop-down menus hold the listed commands, in their order, and nothing else.
void IndexWindowTest::menusHoldTheListedCommands()
{
    IndexFixture f;
    QVERIFY(f.ok());
    QStringList listed;
    for (const JumpRow& row : jumpMenus())
        listed << QStringList{row.title, row.menu, row.command, row.caption}.join(u' ');
    QStringList shown;
    for (QMenuBar* bar : f.index->findChildren<QMenuBar*>()) {
        for (QAction* title : bar->actions()) {
            if (!title->menu()) {
                shown << QStringList{title->text(), title->objectName(), title->objectName(),
                                     title->text()}
                             .join(u' ');
                continue;
            }
            for (QAction* entry : title->menu()->actions()) {
                shown << QStringList{title->text(), title->menu()->objectName(),
                                     entry->objectName(), entry->text()}
                             .join(u' ');
            }
        }
    }
    QCOMPARE(shown, listed);
}

void IndexWindowTest::selectionLabelFollowsKeysAndMouse()
{
    IndexFixture f;
    QVERIFY(f.ok());
    QTest::keyClick(f.List1(), Qt::Key_Down);
    QVERIFY(!f.selected().isEmpty());
    QCOMPARE(f.Label2()->text(), f.selected());
    QTest::keyClick(f.List1(), Qt::Key_Down);
    QCOMPARE(f.Label2()->text(), f.selected());

    QListWidgetItem* item = f.List1()->item(3);
    QTest::mouseClick(f.List1()->viewport(), Qt::LeftButton, {},
                      f.List1()->visualItemRect(item).center());
    QCOMPARE(f.selected(), "286");
    QCOMPARE(f.Label2()->text(), "286");
}

void IndexWindowTest::okWithNothingSelected()
{
    IndexFixture f;
    QVERIFY(f.ok());
    QVERIFY(f.show(u"CAD"));
    f.action("SAKIN")->trigger();
    QVERIFY(f.index && f.index->isVisible()); // the same window, shown again
    f.List1()->clearSelection();
    f.click("Command1");
    QVERIFY(f.index && f.index->isVisible());
    QVERIFY(!f.main->isEnabled());
    QCOMPARE(f.main->headwordText(), "CAD");
    QVERIFY(f.dialogs.messages.isEmpty());
}

void IndexWindowTest::okShowsTheLabelledEntry()
{
    IndexFixture f;
    QVERIFY(f.ok());
    f.jump("e");
    HideWatch watch(*f.main);
    f.index->installEventFilter(&watch);
    f.click("Command1");
    // The fields are written first, then the index window is hidden, then the main window enabled.
    QVERIFY(watch.hidden);
    QCOMPARE(watch.headword, "EDO DRAM");
    QVERIFY(!watch.mainEnabled);
    QCOMPARE(f.main->headwordText(), "EDO DRAM");
    QCOMPARE(f.main->readingText(), "イーディーオーラム");
    const dictionary::TermEntry* entry = dictionary::findByHeadword(u"EDO RAM");
    QVERIFY(entry);
    QCOMPARE(f.main->explanationText(), toQString(entry->explanation));
    QVERIFY(f.index); // hidden, not destroyed
    QVERIFY(!f.index->isVisible());
    QVERIFY(f.main->isEnabled());
}

void IndexWindowTest::hiddenWindowKeepsItsState()
{
    IndexFixture f;
    QVERIFY(f.ok());
    f.jump("kaka");
    const int scroll = f.List1()->verticalScrollBar()->value();
    QVERIFY(scroll > 0);
    f.click("Command1");
    const QPointer<SAKUIN> before = f.index;
    QVERIFY(before); // hidden, not destroyed
    QVERIFY(!before->isVisible());
    QVERIFY(f.open());
    QVERIFY(f.index);
    QCOMPARE(f.index.data(), before.data());
    QCOMPARE(f.selected(), "カーソル");
    QCOMPARE(f.Label2()->text(), "カーソル");
    QCOMPARE(f.List1()->verticalScrollBar()->value(), scroll);
    QVERIFY(!f.main->isEnabled());
}

void IndexWindowTest::cancelDiscardsTheWindow()
{
    IndexFixture f;
    QVERIFY(f.ok());
    QVERIFY(f.show(u"CAD"));
    f.action("SAKIN")->trigger();
    f.jump("kaka");
    QPointer<SAKUIN> old = f.index;
    f.click("Command2");
    QVERIFY(f.main->isEnabled());
    QCOMPARE(f.main->headwordText(), "CAD"); // the fields are left as they were
    QVERIFY(!f.finders().indexWindow());
    QTRY_VERIFY(!old);
    QVERIFY(f.open());
    QVERIFY(f.selected().isEmpty());
    QVERIFY(f.Label2()->text().isEmpty());
}

void IndexWindowTest::closeRequestActsAsCancel_data()
{
    QTest::addColumn<bool>("hiddenByOthers");
    QTest::newRow("close request") << false; // what Alt+F4 asks through the window manager
    // Taken off the screen without the program's doing (on X11 another client unmaps it).
    QTest::newRow("hidden by other code") << true;
}

void IndexWindowTest::closeRequestActsAsCancel()
{
    QFETCH(bool, hiddenByOthers);
    IndexFixture f;
    QVERIFY(f.ok());
    QPointer<SAKUIN> old = f.index;
    if (hiddenByOthers)
        f.index->hide();
    else
        f.index->close();
    QVERIFY(f.main->isEnabled());
    QVERIFY(!f.finders().indexWindow());
    QTRY_VERIFY(!old);
}

void IndexWindowTest::enterEscapeAndDoubleClickPressNothing_data()
{
    QTest::addColumn<int>("input");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
    QTest::newRow("double-click") << 0;
}

void IndexWindowTest::enterEscapeAndDoubleClickPressNothing()
{
    QFETCH(int, input);
    IndexFixture f;
    QVERIFY(f.ok());
    QListWidgetItem* item = f.List1()->item(5);
    if (input) {
        f.List1()->setCurrentItem(item);
        QTest::keyClick(f.List1(), Qt::Key(input));
    } else {
        QTest::mouseDClick(f.List1()->viewport(), Qt::LeftButton, {},
                           f.List1()->visualItemRect(item).center());
    }
    QVERIFY(f.index && f.index->isVisible());
    QCOMPARE(f.selected(), item->text());
    QVERIFY(f.finders().indexWindow());
    QVERIFY(!f.main->isEnabled());
    QVERIFY(f.main->headwordText().isEmpty());
}

void IndexWindowTest::firstUpOrDownSelectsTheFirstItem_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Down") << int(Qt::Key_Down);
    QTest::newRow("Up") << int(Qt::Key_Up);
}

void IndexWindowTest::firstUpOrDownSelectsTheFirstItem()
{
    QFETCH(int, key);
    IndexFixture f;
    QVERIFY(f.ok());
    QTest::keyClick(f.List1(), Qt::Key(key));
    QCOMPARE(f.selected(), "10BASE2");
    QCOMPARE(f.Label2()->text(), "10BASE2");
    QTest::keyClick(f.List1(), Qt::Key_Down);
    QCOMPARE(f.selected(), "10BASE5");
}

void IndexWindowTest::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::newRow("OK, Enter") << "Command1" << int(Qt::Key_Return);
    QTest::newRow("OK, keypad Enter") << "Command1" << int(Qt::Key_Enter);
    QTest::newRow("ｷｬﾝｾﾙ, Enter") << "Command2" << int(Qt::Key_Return);
}

void IndexWindowTest::enterPressesTheFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    IndexFixture f;
    QVERIFY(f.ok());
    f.jump("KANJI");
    QTest::keyClick(f.List1(), Qt::Key_Tab);
    if (button == "Command2")
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.control(qPrintable(button)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QVERIFY(f.main->isEnabled());
    if (button == "Command1") {
        QCOMPARE(f.main->headwordText(), "圧縮ソフト");
        QVERIFY(f.finders().indexWindow() && !f.index->isVisible());
    } else {
        QVERIFY(f.main->headwordText().isEmpty());
        QVERIFY(!f.finders().indexWindow());
    }
}

// The two rows of titles act as one menu bar: F10 starts at 数字, the arrows run across the end
// of a row into the next, and Enter opens a title or runs a command.
void IndexWindowTest::keyboardReachesEveryTitle()
{
    IndexFixture f;
    QVERIFY(f.ok());
    const auto rows = f.index->findChildren<QMenuBar*>();
    QCOMPARE(rows.size(), 2);
    QStringList titles;
    for (QMenuBar* row : rows) {
        for (QAction* title : row->actions())
            titles << title->text();
    }
    const auto active = [&]() -> QString {
        for (QMenuBar* row : rows) {
            if (row->activeAction())
                return row->activeAction()->text();
        }
        return {};
    };
    // Presses a key in the open menu, or else in the focused widget; false when neither exists.
    const auto key = [](Qt::Key k) {
        QWidget* target = QApplication::activePopupWidget();
        if (!target)
            target = QApplication::focusWidget();
        if (target)
            QTest::keyClick(target, k);
        return target != nullptr;
    };

    QTest::keyClick(f.List1(), Qt::Key_F10);
    QCOMPARE(active(), "数字");
    QStringList reached{active()};
    for (qsizetype i = 1; i < titles.size(); ++i) {
        QVERIFY(key(Qt::Key_Right));
        reached << active();
    }
    QCOMPARE(reached, titles);
    QVERIFY(key(Qt::Key_Right)); // past 漢字, back to 数字
    QCOMPARE(active(), "数字");
    QVERIFY(key(Qt::Key_Left)); // and back onto 漢字, the last title of the second row
    QCOMPARE(active(), "漢字");
    QVERIFY(key(Qt::Key_Return));
    QCOMPARE(f.selected(), "圧縮ソフト");
    QVERIFY(active().isEmpty());
    QCOMPARE(QApplication::focusWidget(), f.List1()); // the focus is back in the list

    // た行 by keys, then its first entry: ターミネータ.
    QTest::keyClick(f.List1(), Qt::Key_F10);
    for (int i = 0; i < 9; ++i)
        QVERIFY(key(Qt::Key_Right));
    QCOMPARE(active(), "た行");
    QTRY_VERIFY(f.control<QMenu>("tg")->isVisible());
    QVERIFY(key(Qt::Key_Down));
    QVERIFY(key(Qt::Key_Return));
    QCOMPARE(f.selected(), "ターミネータ");
    QVERIFY(!f.control<QMenu>("tg")->isVisible());
    QCOMPARE(QApplication::focusWidget(), f.List1());

    // Esc leaves the bar.
    QTest::keyClick(f.List1(), Qt::Key_F10);
    QVERIFY(key(Qt::Key_Escape));
    QVERIFY(active().isEmpty());
    QCOMPARE(QApplication::focusWidget(), f.List1());
}

// With the search dialog left open after a hit, the index opened from the main window holds the
// main window disabled even when the dialog's キャンセル is pressed.
void IndexWindowTest::searchCancelKeepsTheMainWindowDisabled()
{
    ProgramFixture p;
    QVERIFY(p.ok());
    p.action("ZENB")->trigger();
    QPointer<QWidget> search = p.finders().searchDialog();
    QVERIFY(search);
    auto* box = search->findChild<QLineEdit*>("Text1");
    QVERIFY(box);
    QTest::keyClicks(box, "pc");
    QTest::mouseClick(search->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    QVERIFY(p.main->isEnabled());

    p.action("SAKIN")->trigger();
    QPointer<SAKUIN> index = p.finders().indexWindow();
    QVERIFY(index && index->isVisible());
    QVERIFY(!p.main->isEnabled());
    QTest::mouseClick(search->findChild<QPushButton*>("Command2"), Qt::LeftButton);
    QVERIFY(!p.finders().searchDialog());
    QVERIFY(index->isVisible());
    QVERIFY(!p.main->isEnabled());
    QCOMPARE(p.finders().windowAtWork(), index.data());

    QTest::mouseClick(index->findChild<QPushButton*>("Command2"), Qt::LeftButton);
    QVERIFY(p.main->isEnabled());
}

QTEST_MAIN(IndexWindowTest)
// Alt pressed and released alone starts the bar at its first title, as F10 does, and only there:
// the rows must not answer Alt on their own as well, each highlighting its first title.
void IndexWindowTest::altAloneHighlightsOneTitle()
{
    IndexFixture f;
    QVERIFY(f.ok());
    const auto rows = f.index->findChildren<QMenuBar*>();
    QCOMPARE(rows.size(), 2);
    const auto highlighted = [&] {
        QStringList titles;
        for (QMenuBar* row : rows) {
            if (row->activeAction())
                titles << row->activeAction()->text();
        }
        return titles;
    };
    QTest::keyPress(f.List1(), Qt::Key_Alt);
    QTest::keyRelease(f.List1(), Qt::Key_Alt, Qt::AltModifier);
    QCOMPARE(highlighted(), QStringList{QStringLiteral("数字")});
    QWidget* bar = QApplication::focusWidget();
    QVERIFY(bar);
    QTest::keyPress(bar, Qt::Key_Alt);
    QTest::keyRelease(bar, Qt::Key_Alt, Qt::AltModifier);
    QCOMPARE(highlighted(), QStringList());
    QCOMPARE(QApplication::focusWidget(), f.List1());
}

#include "tst_indexwindow.moc"
