// What a screen reader gets from the three windows: the content of every field on show (not a
// fixed name in its place), the roles, and the events that announce what the user did. The events
// are taken where Qt hands them to the platform's accessibility bridge.

#include "ProgramFixture.h"
#include "SAKUIN.h"
#include "ZENBU1.h"

#include <QAccessible>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace {

// One event as the bridge gets it.
struct Heard {
    QAccessible::Event type;
    QAccessible::Role role;
    QString name;
};

QList<Heard>& heard()
{
    static QList<Heard> events;
    return events;
}

void record(QAccessibleEvent* event)
{
    QAccessibleInterface* face = event->accessibleInterface();
    heard().append({event->type(), face ? face->role() : QAccessible::NoRole,
                    face ? face->text(QAccessible::Name) : QString()});
}

QList<Heard> heardOf(QAccessible::Event type)
{
    QList<Heard> found;
    for (const Heard& event : std::as_const(heard())) {
        if (event.type == type)
            found.append(event);
    }
    return found;
}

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
    return face->text(QAccessible::Name) + QLatin1Char('|') +
           face->text(QAccessible::Description);
}

// Presses a key where the user's keys go: the open menu, else the focused widget.
void press(Qt::Key key)
{
    QWidget* target = QApplication::activePopupWidget();
    if (!target)
        target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, key);
}

enum class Shown { Nothing, Cursor, NoReading, IndexAfterJump };

struct Reader : ProgramFixture {
    QPointer<SAKUIN> index;

    void openIndex()
    {
        action("SAKIN")->trigger();
        index = finders().indexWindow();
        QVERIFY(index);
        QTRY_COMPARE(QApplication::activeWindow(), index.data());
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
    void initTestCase();
    void init();
    void readsWhatIsShown_data();
    void readsWhatIsShown();
    void roles_data();
    void roles();
    void keysAnnounceTheItem_data();
    void keysAnnounceTheItem();
    void hitIsSpokenWithoutFocusOrMessage();
    void reshownIndexIsSeenAnew();
    void f10OpensTheMainMenuBar();
};

void AccessibilityTest::initTestCase()
{
    // The events go here instead of to a platform bridge, which the offscreen platform lacks.
    QAccessible::installUpdateHandler(&record);
    QAccessible::setActive(true);
}

void AccessibilityTest::init()
{
    heard().clear();
}

void AccessibilityTest::readsWhatIsShown_data()
{
    QTest::addColumn<Shown>("shown");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("fieldName"); // in the control's name or description

    const dictionary::TermEntry& cursor = *dictionary::findByLabel(u"カーソル");
    QTest::newRow("headword") << Shown::Cursor << "Word" << "カーソル" << "見出し語";
    QTest::newRow("reading") << Shown::Cursor << "yomi" << "CURSOR" << "読み方";
    QTest::newRow("explanation")
        << Shown::Cursor << "Text1" << toQString(cursor.explanation) << "説明";
    QTest::newRow("reading caption") << Shown::Cursor << "Label1" << "読み方：" << "読み方";
    QTest::newRow("no reading") << Shown::NoReading << "yomi" << "" << "読み方";
    QTest::newRow("empty headword") << Shown::Nothing << "Word" << "" << "見出し語";
    QTest::newRow("empty reading") << Shown::Nothing << "yomi" << "" << "読み方";
    QTest::newRow("empty explanation") << Shown::Nothing << "Text1" << "" << "説明";
    QTest::newRow("selected label")
        << Shown::IndexAfterJump << "index/Label2" << "カーソル" << "選択中の項目";
    QTest::newRow("count") << Shown::IndexAfterJump << "index/Label1" << "447件あります。"
                           << "用語の数";
}

void AccessibilityTest::readsWhatIsShown()
{
    QFETCH(Shown, shown);
    QFETCH(QString, control);
    QFETCH(QString, content);
    QFETCH(QString, fieldName);

    Reader r;
    switch (shown) {
    case Shown::Nothing:
        break;
    case Shown::Cursor:
        r.show(u"カーソル");
        break;
    case Shown::NoReading:
        r.show(u"メルコ");
        break;
    case Shown::IndexAfterJump:
        r.openIndex();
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

void AccessibilityTest::keysAnnounceTheItem_data()
{
    QTest::addColumn<QList<Qt::Key>>("keys");
    QTest::addColumn<QString>("item");

    QTest::newRow("first Down") << QList<Qt::Key>{Qt::Key_Down} << "10BASE2";
    QTest::newRow("first Up") << QList<Qt::Key>{Qt::Key_Up} << "10BASE2";
    QList<Qt::Key> toKa{Qt::Key_F10};
    for (int i = 0; i < 7; ++i)
        toKa << Qt::Key_Right;
    toKa << Qt::Key_Down << Qt::Key_Return;
    QTest::newRow("jump from a menu") << toKa << "カーソル";
    QTest::newRow("jump from a title")
        << QList<Qt::Key>{Qt::Key_F10, Qt::Key_Left, Qt::Key_Return} << "圧縮ソフト";
    QTest::newRow("jump after a Down")
        << QList<Qt::Key>{Qt::Key_Down, Qt::Key_Down, Qt::Key_F10, Qt::Key_Down, Qt::Key_Return}
        << "10BASE2";
}

// After the keys, the last focus event names the item now selected, with the focus in the list.
void AccessibilityTest::keysAnnounceTheItem()
{
    QFETCH(QList<Qt::Key>, keys);
    QFETCH(QString, item);

    Reader r;
    r.openIndex();
    heard().clear();
    for (Qt::Key key : std::as_const(keys))
        press(key);
    for (const Heard& h : heard()) qDebug() << h.type << h.role << h.name;
    const QList<Heard> focus = heardOf(QAccessible::Focus);
    QVERIFY(!focus.isEmpty());
    QCOMPARE(focus.last().role, QAccessible::ListItem);
    QCOMPARE(focus.last().name, item);
    QCOMPARE(QApplication::focusWidget()->objectName(), "List1");
}

// A hit shows a notice that names the term and its reading; the focus stays on the search button
// and no message comes. Typing takes the notice away; a miss shows none.
void AccessibilityTest::hitIsSpokenWithoutFocusOrMessage()
{
    Reader r;
    r.action("ZENB")->trigger();
    ZENBU1* dialog = r.finders().searchDialog();
    QVERIFY(dialog);
    auto* box = dialog->findChild<QLineEdit*>("Text1");
    auto* search = dialog->findChild<QPushButton*>("Command1");
    QTest::keyClicks(box, "pc");
    search->setFocus(); // Tab, as the user reaches 検索
    heard().clear();
    QTest::keyClick(search, Qt::Key_Return);

    QCOMPARE(r.main->headwordText(), "PC");
    QVERIFY(heardOf(QAccessible::Focus).isEmpty());
    QCOMPARE(QApplication::focusWidget(), search);
    QVERIFY(r.dialogs.messages.isEmpty());
    const QList<Heard> shown = heardOf(QAccessible::ObjectShow);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().role, QAccessible::Notification);
    QCOMPARE(shown.first().name, "「PC」を表示しました。読み方：ピーシー");

    // The same search again is spoken again.
    heard().clear();
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(heardOf(QAccessible::ObjectShow).size(), 1);

    // Typing empties the main window, and the notice goes with the term.
    heard().clear();
    QTest::keyClick(box, Qt::Key_X);
    QCOMPARE(heardOf(QAccessible::ObjectHide).size(), 1);
    QCOMPARE(heardOf(QAccessible::ObjectHide).first().role, QAccessible::Notification);

    // A miss: the message box as before, and no notice.
    heard().clear();
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(r.dialogs.messages.size(), 1);
    QVERIFY(heardOf(QAccessible::ObjectShow).isEmpty());
}

// The index window shown again after a hit hid it comes with new accessible objects, so a reader
// reads its states as they are now and not as they were while it was hidden.
void AccessibilityTest::reshownIndexIsSeenAnew()
{
    Reader r;
    r.openIndex();
    r.index->findChild<QAction*>("kaka")->trigger();
    QTest::mouseClick(r.index->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    QVERIFY(!r.index->isVisible());
    const QAccessible::Id hidden =
        QAccessible::uniqueId(QAccessible::queryAccessibleInterface(r.index));
    QVERIFY(QAccessible::queryAccessibleInterface(r.index)->state().invisible);

    r.openIndex();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(r.index);
    QVERIFY(QAccessible::uniqueId(face) != hidden);
    QVERIFY(!face->state().invisible);
    QCOMPARE(content(r.control("index/Label2")), "カーソル"); // its state is kept
}

// F10 opens the first menu of the main window's menu bar, as Alt enters it.
void AccessibilityTest::f10OpensTheMainMenuBar()
{
    Reader r;
    QTest::keyClick(r.Text1(), Qt::Key_F10);
    QMenuBar* bar = r.main->menuBar();
    QVERIFY(bar->activeAction());
    QCOMPARE(bar->activeAction()->text(), "ファイル");
    QTRY_VERIFY(bar->activeAction()->menu()->isVisible());
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(QApplication::focusWidget(), r.Text1());
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
