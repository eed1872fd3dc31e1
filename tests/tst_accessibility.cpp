// What a screen reader gets from the three windows: the content of every field on show (not a
// fixed name in its place), the roles, the spoken notice of a search hit, and F10. The events a
// reader hears over the real accessibility bus are tested by screen-reader.sh.

#include "ProgramFixture.h"
#include "SAKUIN.h"
#include "ZENBU1.h"

#include <QAccessible>
#include <QApplication>
#include <QMenuBar>
#include <QPushButton>

namespace {

// What a reader reads as the widget's content: the text of a text field, else its name.
QString content(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    if (!face)
        return QStringLiteral("(no accessible object)");
    if (QAccessibleTextInterface* text = face->textInterface())
        return text->text(0, text->characterCount());
    return face->text(QAccessible::Name);
}

// What the reader is told the field is: its name and its description.
QString whatItIs(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face->text(QAccessible::Name) + QLatin1Char('|') + face->text(QAccessible::Description);
}

// The text of the window's notification that a screen reader would find showing, or "(none)".
QString notice(QWidget* window)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(window);
    for (int i = 0; i < face->childCount(); ++i) {
        QAccessibleInterface* child = face->child(i);
        if (child->role() == QAccessible::Notification && !child->state().invisible)
            return child->text(QAccessible::Name);
    }
    return QStringLiteral("(none)");
}

enum class Shown { Nothing, Cursor, NoReading, IndexAfterJump };

struct Reader : ProgramFixture {
    QPointer<SAKUIN> index;

    // Opens the index from the main window's menu; false when it does not open and take the
    // focus.
    [[nodiscard]] bool openIndex()
    {
        action("SAKIN")->trigger();
        index = finders().indexWindow();
        return setUp(index, "the index window did not open") &&
               setUp(QTest::qWaitFor([this] { return QApplication::activeWindow() == index; }),
                     "the index window did not become active");
    }
    QWidget* control(const QString& path) const
    {
        // "index/Label2" is a control of the index window, "Word" one of the main window.
        if (path.startsWith(QLatin1String("index/")))
            return index->findChild<QWidget*>(path.mid(6));
        return main->findChild<QWidget*>(path);
    }
};

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void readsWhatIsShown_data();
    void readsWhatIsShown();
    void roles_data();
    void roles();
    void hitIsSpokenWithoutFocusOrMessage();
    void f10OpensTheMainMenuBar();
};

void AccessibilityTest::readsWhatIsShown_data()
{
    QTest::addColumn<Shown>("shown");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("fieldName"); // in the control's name or description

    const dictionary::TermEntry& cursor = *dictionary::findByLabel(u"カーソル");
    QTest::newRow("headword") << Shown::Cursor << "Word"
                              << "カーソル"
                              << "見出し語";
    QTest::newRow("reading") << Shown::Cursor << "yomi"
                             << "CURSOR"
                             << "読み方";
    QTest::newRow("explanation") << Shown::Cursor << "Text1" << toQString(cursor.explanation)
                                 << "説明";
    QTest::newRow("reading caption") << Shown::Cursor << "Label1"
                                     << "読み方："
                                     << "読み方";
    QTest::newRow("no reading") << Shown::NoReading << "yomi"
                                << ""
                                << "読み方";
    QTest::newRow("empty headword") << Shown::Nothing << "Word"
                                    << ""
                                    << "見出し語";
    QTest::newRow("empty reading") << Shown::Nothing << "yomi"
                                   << ""
                                   << "読み方";
    QTest::newRow("empty explanation") << Shown::Nothing << "Text1"
                                       << ""
                                       << "説明";
    QTest::newRow("selected label") << Shown::IndexAfterJump << "index/Label2"
                                    << "カーソル"
                                    << "選択中の項目";
    QTest::newRow("count") << Shown::IndexAfterJump << "index/Label1"
                           << "447件あります。"
                           << "用語の数";
}

void AccessibilityTest::readsWhatIsShown()
{
    QFETCH(Shown, shown);
    QFETCH(QString, control);
    QFETCH(QString, content);
    QFETCH(QString, fieldName);

    Reader r;
    QVERIFY(r.ok());
    switch (shown) {
    case Shown::Nothing:
        break;
    case Shown::Cursor:
        QVERIFY(r.show(u"カーソル"));
        break;
    case Shown::NoReading:
        QVERIFY(r.show(u"メルコ"));
        break;
    case Shown::IndexAfterJump:
        QVERIFY(r.openIndex());
        r.index->findChild<QAction*>("kaka")->trigger();
        break;
    }
    QWidget* widget = r.control(control);
    QVERIFY2(widget, qPrintable(control));
    QCOMPARE(::content(widget), content);
    QVERIFY2(whatItIs(widget).contains(fieldName), qPrintable(whatItIs(widget)));
}

void AccessibilityTest::roles_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QAccessible::Role>("role");

    QTest::newRow("main window") << "Vantrel" << QAccessible::Window;
    QTest::newRow("index window") << "SAKUIN" << QAccessible::Window;
    QTest::newRow("search dialog") << "ZENBU1" << QAccessible::Dialog;
}

void AccessibilityTest::roles()
{
    QFETCH(QString, window);
    QFETCH(QAccessible::Role, role);

    Reader r;
    QVERIFY(r.ok());
    r.action("SAKIN")->trigger();
    r.action("ZENB")->trigger(); // beside the index window, which the main window opened
    QWidget* found = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == window)
            found = top;
    }
    QVERIFY(found);
    QCOMPARE(QAccessible::queryAccessibleInterface(found)->role(), role);
}

// A hit makes a notice showing that names the term and its reading (a screen reader speaks a
// notification as it comes up); the focus stays on the search button and no message comes.
// Typing takes the notice away; a miss shows none.
void AccessibilityTest::hitIsSpokenWithoutFocusOrMessage()
{
    Reader r;
    QVERIFY(r.ok());
    r.action("ZENB")->trigger();
    ZENBU1* dialog = r.finders().searchDialog();
    QVERIFY(dialog);
    QTRY_COMPARE(QApplication::activeWindow(), dialog);
    auto* box = dialog->findChild<QLineEdit*>("Text1");
    auto* search = dialog->findChild<QPushButton*>("Command1");
    QTest::keyClicks(box, "pc");
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), search);
    QTest::keyClick(search, Qt::Key_Return);

    QCOMPARE(r.main->headwordText(), "PC");
    QCOMPARE(QApplication::focusWidget(), search);
    QVERIFY(r.dialogs.messages.isEmpty());
    QCOMPARE(notice(dialog), "「PC」を表示しました。読み方：ピーシー");

    QTest::keyClick(box, Qt::Key_X); // typing empties the main window: the notice goes too
    QCOMPARE(notice(dialog), "(none)");
    QTest::keyClick(search, Qt::Key_Return); // a miss: the message as before, and no notice
    QCOMPARE(r.dialogs.messages.size(), 1);
    QCOMPARE(notice(dialog), "(none)");
}

// F10 opens the first menu of the main window's menu bar; Esc, Esc leave it with the focus where
// it was.
void AccessibilityTest::f10OpensTheMainMenuBar()
{
    Reader r;
    QVERIFY(r.ok());
    QTest::keyClick(r.Text1(), Qt::Key_F10);
    QMenuBar* bar = r.main->menuBar();
    QVERIFY(bar->activeAction());
    QCOMPARE(bar->activeAction()->text(), "ファイル");
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape); // the menu closes
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); // and the bar lets go
    QCOMPARE(QApplication::focusWidget(), r.Text1());
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
