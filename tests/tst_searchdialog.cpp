// The search dialog ZENBU1: typing, input methods and pastes, hits and misses, cancel, the
// index button and close requests.

#include "ProgramFixture.h"
#include "ui/SAKUIN.h"
#include "ui/ZENBU1.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QWindow>

namespace {

struct SearchFixture : ProgramFixture {
    ZENBU1* dialog = nullptr;

    SearchFixture()
    {
        show(u"CAD"); // a term on show, so emptying the fields is seen
        open();
    }
    void open()
    {
        action("ZENB")->trigger();
        dialog = finders().searchDialog();
        QVERIFY(dialog);
        QTRY_COMPARE(QApplication::activeWindow(), dialog);
    }
    template <typename T = QWidget> T* control(const char* name) const
    {
        return dialog->findChild<T*>(QString::fromLatin1(name));
    }
    QLineEdit* box() const { return control<QLineEdit>("Text1"); }
    void click(const char* button) const
    {
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    }
    bool fieldsEmpty() const
    {
        return main->headwordText().isEmpty() && main->readingText().isEmpty() &&
               main->explanationText().isEmpty();
    }
    // Types each character as a key press, as a keyboard (or a kana keyboard) delivers it.
    void type(const QString& text) const
    {
        for (QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(box(), char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, box(), Qt::Key_unknown, QString(c), {});
        }
    }
    void search(const QString& text)
    {
        box()->setFocus();
        type(text);
        click("Command1");
    }
};

} // namespace

class SearchDialogTest : public QObject {
    Q_OBJECT
private slots:
    void newDialog();
    void typingTurnsLettersUpperAndEmptiesTheFields();
    void controlKeysEmptyTheFieldsAndPressNothing_data();
    void controlKeysEmptyTheFieldsAndPressNothing();
    void inputMethodCommit_data();
    void inputMethodCommit();
    void pasteIsTreatedLikeTyping();
    void hits_data();
    void hits();
    void misses_data();
    void misses();
    void emptyBoxAfterOpening();
    void searchingAgainAfterAHit();
    void cancelAfterTyping();
    void indexButtonHandsOver();
    void closeRequestActsAsCancel();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
};

void SearchDialogTest::newDialog()
{
    SearchFixture f;
    QCOMPARE(f.dialog->windowTitle(), "語句検索");
    QVERIFY(!f.main->isEnabled());
    QVERIFY(f.box()->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), f.box());
    // No length limit: a long paste stays whole (QLineEdit alone would cut it at 32767).
    QApplication::clipboard()->setText(QString(40000, u'x'));
    QTest::keyClick(f.box(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.box()->text(), QString(40000, u'X'));
    f.box()->clear();
    QCOMPARE(f.control<QGroupBox>("Frame1")->title(), "検索");
    QCOMPARE(f.control<QLabel>("Label1")->text(), "検索語を入力してください。");
    QCOMPARE(f.control<QLabel>("Label2")->text(), "検索できない場合は、索引を参照してください。");
    QCOMPARE(f.control<QPushButton>("Command1")->text(), "検索");
    QCOMPARE(f.control<QPushButton>("Command2")->text(), "キャンセル");
    QCOMPARE(f.control<QPushButton>("Command3")->text(), "索引");
    for (const char* tab : {"Command1", "Command2", "Command3"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.control(tab));
    }
    const Qt::WindowFlags flags = f.dialog->windowFlags();
    QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                       Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // A dialog transient for the main window, so it stays above it.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(f.dialog->windowHandle());
    QCOMPARE(f.dialog->windowHandle()->transientParent(), f.main->windowHandle());
    QCOMPARE(f.dialog->size(), QSize(413, 149));
    QCOMPARE(f.dialog->mapToGlobal(QPoint(0, 0)), QPoint(260, 301));
}

void SearchDialogTest::typingTurnsLettersUpperAndEmptiesTheFields()
{
    SearchFixture f;
    QTest::keyClick(f.box(), Qt::Key_P, Qt::NoModifier);
    QVERIFY(f.fieldsEmpty()); // the first key already empties them
    f.type("c");
    QCOMPARE(f.box()->text(), "PC");
    f.type("-98xx 1ａ");
    QCOMPARE(f.box()->text(), "PC-98XX 1ａ"); // only a-z change
}

void SearchDialogTest::controlKeysEmptyTheFieldsAndPressNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Backspace") << int(Qt::Key_Backspace);
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void SearchDialogTest::controlKeysEmptyTheFieldsAndPressNothing()
{
    QFETCH(int, key);
    SearchFixture f;
    f.box()->setText("PC");
    f.box()->end(false);
    f.main->setHeadwordText(u"CAD"); // something on show again
    QTest::keyClick(f.box(), Qt::Key(key));
    QVERIFY(f.fieldsEmpty());
    // No button was pressed: no search, no message, the dialog stays.
    QVERIFY(f.dialogs.messages.isEmpty());
    QVERIFY(f.finders().searchDialog());
    QVERIFY(f.dialog->isVisible());
    QVERIFY(!f.main->isEnabled());
    QCOMPARE(f.box()->text(), key == Qt::Key_Backspace ? "P" : "PC");
}

void SearchDialogTest::inputMethodCommit_data()
{
    QTest::addColumn<QString>("commit");
    QTest::newRow("hiragana") << "ぱそこん";
    QTest::newRow("katakana") << "パソコン";
    QTest::newRow("Latin") << "pc";
}

void SearchDialogTest::inputMethodCommit()
{
    QFETCH(QString, commit);
    SearchFixture f;
    QInputMethodEvent preedit(commit, {});
    QApplication::sendEvent(f.box(), &preedit);
    QInputMethodEvent event;
    event.setCommitString(commit);
    QApplication::sendEvent(f.box(), &event);
    QVERIFY(f.fieldsEmpty());
    QCOMPARE(f.box()->text(), commit == "pc" ? QString("PC") : commit);
    f.click("Command1");
    if (commit == "パソコン" || commit == "pc")
        QVERIFY(!f.main->explanationText().isEmpty());
    else
        QCOMPARE(f.dialogs.messages.size(), 1);
}

void SearchDialogTest::pasteIsTreatedLikeTyping()
{
    SearchFixture f;
    QApplication::clipboard()->setText("edo ram");
    QTest::keyClick(f.box(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.box()->text(), "EDO RAM");
    QVERIFY(f.fieldsEmpty());
}

void SearchDialogTest::hits_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("headword");
    QTest::newRow("PC") << "pc"
                        << "PC";
    QTest::newRow("EDO RAM") << "edo ram"
                             << "EDO RAM";
    QTest::newRow("PENTIUM Ⅱ") << "pentium Ⅱ"
                               << "PENTIUM Ⅱ";
    QTest::newRow("kana") << "サードパティー"
                          << "サードパティー";
}

void SearchDialogTest::hits()
{
    QFETCH(QString, typed);
    QFETCH(QString, headword);
    SearchFixture f;
    f.search(typed);
    const dictionary::TermEntry* entry = dictionary::findByHeadword(toView(headword));
    QCOMPARE(f.main->headwordText(), headword);
    QCOMPARE(f.main->readingText(), toQString(entry->reading));
    QCOMPARE(f.main->explanationText(), toQString(entry->explanation));
    QVERIFY(f.main->isEnabled());
    QVERIFY(f.dialog->isVisible());
    QCOMPARE(f.box()->text(), headword);
    QVERIFY(f.dialogs.messages.isEmpty());
}

void SearchDialogTest::misses_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("index label") << "EDO DRAM";
    QTest::newRow("part of a headword") << "PENTIU";
    QTest::newRow("space before") << " PC";
    QTest::newRow("space after") << "PC ";
    QTest::newRow("PENTIUMⅡ") << "PENTIUMⅡ";
}

void SearchDialogTest::misses()
{
    QFETCH(QString, typed);
    SearchFixture f;
    f.search(typed);
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages[0].title, "Vantrel用語");
    QCOMPARE(f.dialogs.messages[0].text, typed + "は見つかりませんでした。");
    QVERIFY(f.fieldsEmpty());
    QVERIFY(f.dialog->isVisible());
    QCOMPARE(f.box()->text(), typed);
    QVERIFY(!f.main->isEnabled());
}

void SearchDialogTest::emptyBoxAfterOpening()
{
    SearchFixture f;
    f.click("Command1"); // nothing typed since CAD was put on show
    QVERIFY(f.dialogs.messages.isEmpty());
    QCOMPARE(f.main->headwordText(), "CAD");

    f.main->clearTerm();
    f.click("Command1");
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages[0].text, "は見つかりませんでした。");
}

void SearchDialogTest::searchingAgainAfterAHit()
{
    SearchFixture f;
    f.search("pc");
    QVERIFY(f.main->isEnabled());
    ZENBU1* before = f.dialog;
    f.open();
    QCOMPARE(f.dialog, before);
    QCOMPARE(f.box()->text(), "PC"); // unchanged
    QVERIFY(!f.main->isEnabled());
}

void SearchDialogTest::cancelAfterTyping()
{
    SearchFixture f;
    f.type("pent");
    QPointer<ZENBU1> old = f.dialog;
    f.click("Command2");
    QVERIFY(f.main->isEnabled());
    QVERIFY(f.fieldsEmpty());
    QVERIFY(!f.finders().searchDialog());
    QTRY_VERIFY(!old);
    f.open();
    QVERIFY(f.box()->text().isEmpty());
}

void SearchDialogTest::indexButtonHandsOver()
{
    SearchFixture f;
    // The index window was used before and only hidden: it comes back as it was.
    f.finders().openIndex();
    f.finders().indexWindow()->jumpTo(u"CAD");
    f.finders().hideIndex();
    f.open();
    QPointer<ZENBU1> old = f.dialog;
    f.click("Command3");
    SAKUIN* index = f.finders().indexWindow();
    QVERIFY(index && index->isVisible());
    QCOMPARE(index->selectedText(), "CAD");
    QVERIFY(!f.finders().searchDialog());
    QTRY_VERIFY(!old);
    QVERIFY(!f.main->isEnabled());
}

void SearchDialogTest::closeRequestActsAsCancel()
{
    SearchFixture f;
    QPointer<ZENBU1> old = f.dialog;
    f.dialog->close(); // what Alt+F4 asks through the window manager
    QVERIFY(f.main->isEnabled());
    QVERIFY(!f.finders().searchDialog());
    QTRY_VERIFY(!old);
}

void SearchDialogTest::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<int>("tabs");
    QTest::addColumn<int>("key");
    QTest::newRow("検索, Enter") << 1 << int(Qt::Key_Return);
    QTest::newRow("キャンセル, Enter") << 2 << int(Qt::Key_Return);
    QTest::newRow("索引, keypad Enter") << 3 << int(Qt::Key_Enter);
}

// Enter on a focused button presses it, as Space does; in the search box it presses none.
void SearchDialogTest::enterPressesTheFocusedButton()
{
    QFETCH(int, tabs);
    QFETCH(int, key);
    SearchFixture f;
    f.box()->setFocus();
    f.type("pc");
    for (int i = 0; i < tabs; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    switch (tabs) {
    case 1: // 検索: PC is on show and the dialog stays
        QCOMPARE(f.main->headwordText(), "PC");
        QVERIFY(f.main->isEnabled());
        QVERIFY(f.finders().searchDialog());
        break;
    case 2: // キャンセル
        QVERIFY(!f.finders().searchDialog());
        QVERIFY(f.main->isEnabled());
        break;
    default: // 索引
        QVERIFY(!f.finders().searchDialog());
        QVERIFY(f.finders().indexWindow() && f.finders().indexWindow()->isVisible());
        QVERIFY(!f.main->isEnabled());
        break;
    }
    QVERIFY(f.dialogs.messages.isEmpty());
}

QTEST_MAIN(SearchDialogTest)
#include "tst_searchdialog.moc"
