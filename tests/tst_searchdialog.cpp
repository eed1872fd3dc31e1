// The search dialog ZENBU1: typing, input methods and pastes, hits and misses, cancel, the
// index button and close requests.

#include "ProgramFixture.h"
#include "SAKUIN.h"
#include "ZENBU1.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QImage>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPushButton>
#include <QWindow>

namespace {

// Each test builds its own fixture and checks ok() first; if showing CAD or opening the dialog
// fails, the constructor stops early and dialog may stay null.
struct SearchFixture : ProgramFixture {
    // A QPointer turns null by itself once the ZENBU1 is deleted, which is how tests see the
    // dialog go after its deferred deletion.
    QPointer<ZENBU1> dialog;

    // CAD goes on show before the dialog opens so that a test can see typing empty the fields;
    // open() runs only if every earlier step succeeded.
    SearchFixture()
    {
        // A term on show, so emptying the fields is seen.
        if (ok() && setUp(show(u"CAD"), "no entry is labelled CAD"))
            (void)open();
    }
    // Opens the dialog from the main window's menu; false when it does not open and take the
    // focus.
    [[nodiscard]] bool open()
    {
        // Triggering the main window's action opens the dialog as a user would, so it gets the
        // parent and placement the main window gives it; searchDialog() then reports it, new or
        // reused.
        action("ZENB")->trigger();
        dialog = finders().searchDialog();
        // Activation arrives through the event loop after the dialog is shown, so qWaitFor polls
        // for it; QApplication::focusWidget is the box only once the dialog is the active window.
        return setUp(dialog, "the search dialog did not open") &&
               setUp(QTest::qWaitFor([this] { return QApplication::activeWindow() == dialog; }),
                     "the search dialog did not become active");
    }
    // Searches every descendant of the dialog by objectName and gives null when none has that name
    // and type T.
    template <typename T = QWidget> T* control(const char* name) const
    {
        return dialog->findChild<T*>(QString::fromLatin1(name));
    }
    // Looked up on each call, so it always follows the dialog that open() last set.
    QLineEdit* box() const { return control<QLineEdit>("Text1"); }
    // The button's handler runs before mouseClick returns, but the dialog's deletion comes later
    // through the event loop, hence the QTRY_VERIFY waits on a QPointer.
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
        // Worked example: for "a𠮷" (three UTF-16 units), i=0 sends a; i=1 sees a high surrogate,
        // sends both units as one event and moves i to 2, so the loop ends after two events.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            // A character outside the BMP arrives as one key press with its surrogate pair.
            const qsizetype units = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            // ASCII goes through keyClick with a char, which QTest maps to a key code (a to Key_A
            // with text "a"); anything else arrives as Key_unknown carrying only its text.
            if (c.unicode() < 0x80)
                QTest::keyClick(box(), char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, box(), Qt::Key_unknown, text.mid(i, units), {});
            i += units - 1;
        }
    }
    // Focus goes to the box as a click into it would put it there; the keys are still sent to
    // box() directly, and Command1 (検索, see newDialog) starts the search.
    void search(const QString& text)
    {
        box()->setFocus();
        type(text);
        click("Command1");
    }
};

} // namespace

// Each _data slot builds the table that QFETCH reads in the slot of the same name, which then runs
// once per row with a fresh SearchFixture.
class SearchDialogTest : public QObject {
    Q_OBJECT
private slots:
    void newDialog();
    void typingTurnsLettersUpperAndEmptiesTheFields();
    void typedCharacters_data();
    void typedCharacters();
    void controlKeysEmptyTheFieldsAndPressNothing_data();
    void controlKeysEmptyTheFieldsAndPressNothing();
    void inputMethodCommit_data();
    void inputMethodCommit();
    void pasteIsTreatedLikeTyping();
    void hugePasteIsCutAtTheBound();
    void hits_data();
    void hits();
    void misses_data();
    void misses();
    void emptyBoxAfterOpening();
    void searchingAgainAfterAHit();
    void cancelAfterTyping();
    void indexButtonHandsOver();
    void closeRequestActsAsCancel_data();
    void closeRequestActsAsCancel();
    void compositionEmptiesTheFields_data();
    void compositionEmptiesTheFields();
    void committedFullWidthTextArrivesAsAscii_data();
    void committedFullWidthTextArrivesAsAscii();
    void compositionIsLeftAlone();
    void pastedAndDroppedFullWidthTextFolds_data();
    void pastedAndDroppedFullWidthTextFolds();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
};

void SearchDialogTest::newDialog()
{
    SearchFixture f;
    QVERIFY(f.ok());
    QCOMPARE(f.dialog->windowTitle(), "語句検索");
    // The main window is disabled while the dialog is open; a hit, キャンセル or a close request
    // enables it again, as the later tests check.
    QVERIFY(!f.main->isEnabled());
    QVERIFY(f.box()->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), f.box());
    QCOMPARE(f.control<QGroupBox>("Frame1")->title(), "検索");
    QCOMPARE(f.control<QLabel>("Label1")->text(), "検索語を入力してください。");
    QCOMPARE(f.control<QLabel>("Label2")->text(), "検索できない場合は、索引を参照してください。");
    QCOMPARE(f.control<QPushButton>("Command1")->text(), "検索");
    QCOMPARE(f.control<QPushButton>("Command2")->text(), "キャンセル");
    QCOMPARE(f.control<QPushButton>("Command3")->text(), "索引");
    // Three Tabs from the box must visit 検索, キャンセル and 索引 in this order, which
    // enterPressesTheFocusedButton relies on when it tabs to a button.
    for (const char* tab : {"Command1", "Command2", "Command3"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.control(tab));
    }
    const Qt::WindowFlags flags = f.dialog->windowFlags();
    // None of the close, system-menu, minimise or maximise hints is set, so the title bar offers
    // none of them.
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
    QVERIFY(f.ok());
    // QTest gives Key_P the text "p", so this is a lower-case p that must show as P.
    QTest::keyClick(f.box(), Qt::Key_P, Qt::NoModifier);
    QVERIFY(f.fieldsEmpty()); // the first key already empties them
    f.type("c");
    QCOMPARE(f.box()->text(), "PC");
    // The full-width ａ takes type's non-ASCII branch and must end as A, so full-width folding
    // comes before a–z are raised.
    f.type("-98xx 1ａ");
    QCOMPARE(f.box()->text(), "PC-98XX 1A"); // a-z change, and full-width forms fold first
}

void SearchDialogTest::typedCharacters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    const QString lower = "abcdefghijklmnopqrstuvwxyz", upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Row i maps lower[i] to upper[i]; the rows after it expect their text unchanged, including Ⅱ
    // and 。, which are non-ASCII yet neither folded nor raised.
    for (qsizetype i = 0; i < lower.size(); ++i)
        QTest::newRow(qPrintable(lower.mid(i, 1))) << lower.mid(i, 1) << upper.mid(i, 1);
    // What must stay as it is.
    for (const QString& same : {upper, QString("0123456789"), QString("-/. "),
                                QString("ぱそこんパソコンー"), QString("漢字転送"), QString("Ⅱ。")})
        QTest::newRow(qPrintable(same)) << same << same;
}

void SearchDialogTest::typedCharacters()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    SearchFixture f;
    QVERIFY(f.ok());
    f.type(typed);
    QCOMPARE(f.box()->text(), expected);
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
    QVERIFY(f.ok());
    // With the cursor after PC, Backspace removes C, which the last compare checks.
    f.box()->setText("PC");
    f.box()->end(false);
    f.main->setHeadwordText(u"CAD"); // something on show again
    // Return and keypad Enter must not reach a default button and Esc must not reject the dialog;
    // all four keys empty the fields just as typing does.
    QTest::keyClick(f.box(), Qt::Key(key));
    QVERIFY(f.fieldsEmpty());
    // No button was pressed: no search, no message, the dialog stays.
    QVERIFY(f.dialogs.messages.isEmpty());
    QVERIFY(f.finders().searchDialog());
    QVERIFY(f.dialog && f.dialog->isVisible());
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
    QVERIFY(f.ok());
    // A composition of the same text comes first, then an event with only the commit, the order in
    // which an input method sends them.
    QInputMethodEvent preedit(commit, {});
    QApplication::sendEvent(f.box(), &preedit);
    QInputMethodEvent event;
    event.setCommitString(commit);
    QApplication::sendEvent(f.box(), &event);
    QVERIFY(f.fieldsEmpty());
    QCOMPARE(f.box()->text(), commit == "pc" ? QString("PC") : commit);
    f.click("Command1");
    // パソコン and PC are expected to be headwords, so the click shows an explanation; hiragana ぱそこん
    // is expected to miss with one message.
    if (commit == "パソコン" || commit == "pc")
        QVERIFY(!f.main->explanationText().isEmpty());
    else
        QCOMPARE(f.dialogs.messages.size(), 1);
}

void SearchDialogTest::pasteIsTreatedLikeTyping()
{
    SearchFixture f;
    QVERIFY(f.ok());
    QApplication::clipboard()->setText("edo ram");
    // Ctrl+V goes through the box's own paste, yet the text arrives raised and the fields are
    // emptied as for typing.
    QTest::keyClick(f.box(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.box()->text(), "EDO RAM");
    QVERIFY(f.fieldsEmpty());
}

// Ten million characters pasted: the box keeps the first 32767 (QLineEdit's usual bound, far
// above any headword), so the window is not kept busy laying out the rest; they are folded as any
// paste, the fields are emptied, and a search gives the miss message.
void SearchDialogTest::hugePasteIsCutAtTheBound()
{
    SearchFixture f;
    QVERIFY(f.ok());
    // ｐｃ followed by 9,999,998 x: ten million characters in all.
    QApplication::clipboard()->setText(QStringLiteral("ｐｃ") + QString(10'000'000 - 2, u'x'));
    QTest::keyClick(f.box(), Qt::Key_V, Qt::ControlModifier);
    // 2 + 32765 = 32767: the folded letters count towards the bound like the rest.
    QCOMPARE(f.box()->text(), "PC" + QString(32767 - 2, u'X'));
    QVERIFY(f.fieldsEmpty());
    f.click("Command1");
    QCOMPARE(f.dialogs.messages.size(), 1);
    // The message quotes the first 40 characters, PC and 38 X, then …, the same cut as the
    // 41-character row of misses_data.
    QCOMPARE(f.dialogs.messages[0].text, "PC" + QString(38, u'X') + "…は見つかりませんでした。");
    QVERIFY(f.dialog && f.dialog->isVisible());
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
    QVERIFY(f.ok());
    f.search(typed);
    // The expected reading and explanation come from the term table through findByHeadword, not
    // from fixed text.
    const dictionary::TermEntry* entry = dictionary::findByHeadword(toView(headword));
    QVERIFY(entry);
    QCOMPARE(f.main->headwordText(), headword);
    QCOMPARE(f.main->readingText(), toQString(entry->reading));
    QCOMPARE(f.main->explanationText(), toQString(entry->explanation));
    // After a hit the main window is enabled, the dialog stays visible and the box keeps the query
    // as it was raised.
    QVERIFY(f.main->isEnabled());
    QVERIFY(f.dialog && f.dialog->isVisible());
    QCOMPARE(f.box()->text(), headword);
    QVERIFY(f.dialogs.messages.isEmpty());
}

void SearchDialogTest::misses_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // the query as the message shows it
    // Matching is exact on the whole headword: an index label, a prefix, a leading or trailing
    // space, and PENTIUMⅡ without its space all miss.
    QTest::newRow("index label") << "EDO DRAM"
                                 << "EDO DRAM";
    QTest::newRow("part of a headword") << "PENTIU"
                                        << "PENTIU";
    QTest::newRow("space before") << " PC"
                                  << " PC";
    QTest::newRow("space after") << "PC "
                                 << "PC ";
    QTest::newRow("PENTIUMⅡ") << "PENTIUMⅡ"
                              << "PENTIUMⅡ";
    const QString forty = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD");
    // Up to 40 characters the query is quoted whole; at 41 the first 40 stay and … follows.
    QTest::newRow("40 characters") << forty << forty;
    QTest::newRow("41 characters") << forty + "E" << forty + "…";
    // A character outside the BMP counts once and is never cut in half.
    const QString wide = QStringLiteral("𠮷");
    // 39 letters, then 𠮷, then E make 41 characters in 42 UTF-16 units; the cut after the 40th
    // character keeps 𠮷 whole and puts … after it.
    QTest::newRow("wide character at the cut")
        << forty.left(39) + wide + "E" << forty.left(39) + wide + "…";
}

void SearchDialogTest::misses()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    SearchFixture f;
    QVERIFY(f.ok());
    f.search(typed);
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages[0].title, "Vantrel用語");
    QCOMPARE(f.dialogs.messages[0].text, shown + "は見つかりませんでした。");
    // A miss empties the fields and keeps the dialog open and the main window disabled; every row
    // is already upper case, so the box equals typed.
    QVERIFY(f.fieldsEmpty());
    QVERIFY(f.dialog && f.dialog->isVisible());
    QCOMPARE(f.box()->text(), typed);
    QVERIFY(!f.main->isEnabled());
}

void SearchDialogTest::emptyBoxAfterOpening()
{
    SearchFixture f;
    QVERIFY(f.ok());
    f.click("Command1"); // nothing typed since CAD was put on show
    // An empty box while CAD is still on show searches nothing.
    QVERIFY(f.dialogs.messages.isEmpty());
    QCOMPARE(f.main->headwordText(), "CAD");

    // With the fields emptied, the same click searches for the empty text and gives one miss whose
    // message is the suffix alone.
    f.main->clearTerm();
    f.click("Command1");
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages[0].text, "は見つかりませんでした。");
}

void SearchDialogTest::searchingAgainAfterAHit()
{
    SearchFixture f;
    QVERIFY(f.ok());
    f.search("pc");
    QVERIFY(f.main->isEnabled());
    const QPointer<ZENBU1> before = f.dialog;
    QVERIFY(before); // a hit leaves the dialog open
    // Opening again from the menu gives back the same ZENBU1 with its box text kept, and disables
    // the main window once more.
    QVERIFY(f.open());
    QVERIFY(f.dialog);
    QCOMPARE(f.dialog.data(), before.data());
    QCOMPARE(f.box()->text(), "PC"); // unchanged
    QVERIFY(!f.main->isEnabled());
}

void SearchDialogTest::cancelAfterTyping()
{
    SearchFixture f;
    QVERIFY(f.ok());
    f.type("pent");
    QPointer<ZENBU1> old = f.dialog;
    // キャンセル enables the main window, and searchDialog() stops finding the dialog at once; the
    // object itself goes later through the event loop, so QTRY_VERIFY polls the QPointer.
    f.click("Command2");
    QVERIFY(f.main->isEnabled());
    QVERIFY(f.fieldsEmpty());
    QVERIFY(!f.finders().searchDialog());
    QTRY_VERIFY(!old);
    // The dialog opened after a cancel is a new one with an empty box.
    QVERIFY(f.open());
    QVERIFY(f.box()->text().isEmpty());
}

void SearchDialogTest::indexButtonHandsOver()
{
    SearchFixture f;
    QVERIFY(f.ok());
    // The index window was used before and only hidden: it comes back as it was.
    f.finders().openIndex();
    QVERIFY(f.finders().indexWindow());
    // CAD is selected before the index is hidden; after the hand-over the index must show that
    // same selection.
    f.finders().indexWindow()->jumpTo(u"CAD");
    f.finders().hideIndex();
    QVERIFY(f.open());
    QPointer<ZENBU1> old = f.dialog;
    // 索引 shows the index window and closes the dialog, while the main window stays disabled.
    f.click("Command3");
    const QPointer<SAKUIN> index = f.finders().indexWindow();
    QVERIFY(index && index->isVisible());
    QCOMPARE(index->selectedText(), "CAD");
    QVERIFY(!f.finders().searchDialog());
    QTRY_VERIFY(!old);
    QVERIFY(!f.main->isEnabled());
}

void SearchDialogTest::closeRequestActsAsCancel_data()
{
    QTest::addColumn<bool>("hiddenByOthers");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("mainEnabledAfter");
    // A close request is what Alt+F4 asks through the window manager; a hide by other code is
    // what another X client's unmap comes to: both act as キャンセル.
    for (bool hidden : {false, true}) {
        // Two ways of ending times three states give six rows; the main window stays disabled only
        // in the rows where the index window is shown.
        const char* how = hidden ? "hidden by other code" : "close request";
        QTest::addRow("%s, main window disabled", how) << hidden << "open" << true;
        QTest::addRow("%s, after a hit", how) << hidden << "hit" << true;
        // The index window shown beside it is still at work.
        QTest::addRow("%s, index window shown", how) << hidden << "index" << false;
    }
}

void SearchDialogTest::closeRequestActsAsCancel()
{
    QFETCH(bool, hiddenByOthers);
    QFETCH(QString, state);
    QFETCH(bool, mainEnabledAfter);
    SearchFixture f;
    QVERIFY(f.ok());
    // For hit and index a search comes first, which enables the main window while the dialog stays
    // open.
    if (state != QLatin1String("open")) {
        f.search(QStringLiteral("PC"));
        QVERIFY(f.main->isEnabled());
    }
    // Triggered with the dialog still open, so the index window is shown beside it.
    if (state == QLatin1String("index"))
        f.action("SAKIN")->trigger();
    QPointer<ZENBU1> old = f.dialog;
    // close() sends a close event the dialog can handle; hide() sends none, yet both must end as
    // キャンセル.
    if (hiddenByOthers)
        f.dialog->hide();
    else
        f.dialog->close();
    QCOMPARE(f.main->isEnabled(), mainEnabledAfter);
    QVERIFY(!f.finders().searchDialog());
    QTRY_VERIFY(!old);
    // windowAtWork is null when the main window is free, and the index window otherwise.
    QCOMPARE(f.finders().windowAtWork(),
             mainEnabledAfter ? nullptr : static_cast<QWidget*>(f.finders().indexWindow()));
}

namespace {

// Sends what an input method sends: the composition on show and the text it commits.
void compose(QWidget* box, const QString& preedit, const QString& commit = {})
{
    // No attributes, only the preedit and commit texts; an empty preedit with a commit ends the
    // composition.
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit);
    QApplication::sendEvent(box, &event);
}

} // namespace

void SearchDialogTest::compositionEmptiesTheFields_data()
{
    // composing: what the input method showed before; then the event it sends.
    QTest::addColumn<QString>("composing");
    // Of the eight rows, the six that change the preedit or the commit empty the fields; the other
    // two leave CAD on show.
    QTest::addColumn<QString>("preedit");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<bool>("empties");
    QTest::newRow("start") << ""
                           << "k"
                           << "" << true;
    QTest::newRow("change") << "k"
                            << "きゃ"
                            << "" << true;
    QTest::newRow("conversion") << "きゃっしゅめもり"
                                << "キャッシュメモリ"
                                << "" << true;
    QTest::newRow("commit") << "キャッシュメモリ"
                            << ""
                            << "キャッシュメモリ" << true;
    QTest::newRow("commit, next composition") << "きゃ"
                                              << "k"
                                              << "キャ" << true;
    QTest::newRow("cancel") << "きゃ"
                            << ""
                            << "" << true;
    // Events that change neither the text nor the composition are no typing.
    QTest::newRow("same composition again") << "きゃ"
                                            << "きゃ"
                                            << "" << false;
    QTest::newRow("empty event, nothing composed") << ""
                                                   << ""
                                                   << "" << false;
}

void SearchDialogTest::compositionEmptiesTheFields()
{
    QFETCH(QString, composing);
    QFETCH(QString, preedit);
    QFETCH(QString, commit);
    QFETCH(bool, empties);
    SearchFixture f;
    QVERIFY(f.ok());
    // The earlier composition already empties the fields, so CAD is put back before the event
    // under test.
    if (!composing.isEmpty()) {
        compose(f.box(), composing);
        QVERIFY(f.fieldsEmpty());
    }
    QVERIFY(f.show(u"CAD")); // on show again, as after a hit while the dialog stays open
    compose(f.box(), preedit, commit);
    if (empties) {
        QVERIFY(f.fieldsEmpty());
    } else {
        QCOMPARE(f.main->headwordText(), "CAD");
        QVERIFY(!f.main->explanationText().isEmpty());
    }
    // Only a commit enters the box: toUpper gives the empty text when nothing is committed and
    // leaves kana as they are.
    QCOMPARE(f.box()->text(), commit.toUpper());
}

void SearchDialogTest::committedFullWidthTextArrivesAsAscii_data()
{
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("headword");
    // Full-width letters, digits, symbols and the ideographic space fold to ASCII and a–z are
    // raised, while katakana stays: ８ビットｐｃ becomes 8ビットPC.
    QTest::newRow("full-width capitals") << "ＰＣＭ音源"
                                         << "PCM音源";
    QTest::newRow("full-width small letters") << "ｐｃ"
                                              << "PC";
    QTest::newRow("ideographic space") << "IBM　PC"
                                       << "IBM PC";
    QTest::newRow("full-width symbol and digits") << "ＩＢＭ　ＰＣ／ＡＴ"
                                                  << "IBM PC/AT";
    QTest::newRow("mixed widths") << "ms－ｄｏｓ"
                                  << "MS-DOS";
    QTest::newRow("katakana stays") << "８ビットｐｃ"
                                    << "8ビットPC";
}

void SearchDialogTest::committedFullWidthTextArrivesAsAscii()
{
    QFETCH(QString, commit);
    QFETCH(QString, headword);
    SearchFixture f;
    QVERIFY(f.ok());
    compose(f.box(), commit);
    compose(f.box(), {}, commit);
    QCOMPARE(f.box()->text(), headword);
    QVERIFY(f.fieldsEmpty());
    // The folded text must be an exact headword, put on show with no message.
    f.click("Command1");
    QVERIFY(f.dialogs.messages.isEmpty());
    QCOMPARE(f.main->headwordText(), headword);
    QVERIFY(!f.main->explanationText().isEmpty());
}

void SearchDialogTest::compositionIsLeftAlone()
{
    SearchFixture f;
    QVERIFY(f.ok());
    f.type("ab");
    // A plain line edit of the same look shows what an untouched composition looks like.
    QLineEdit plain(f.box()->parentWidget());
    plain.setGeometry(f.box()->geometry());
    plain.setFont(f.box()->font());
    plain.setText("AB");
    plain.show();
    const auto shown = [](QLineEdit* edit, const QString& preedit) {
        compose(edit, preedit);
        edit->clearFocus(); // no blinking cursor in the picture
        return edit->grab().toImage();
    };
    const QImage untouched = shown(&plain, "ｐｃｍ");
    // The full-width and the ASCII compositions render differently, so the next compare can tell
    // whether the box folded the preedit.
    QVERIFY(untouched != shown(&plain, "PCM")); // the pictures tell the two apart
    // While composing, the box must look exactly like the plain edit: the preedit is neither
    // folded nor raised.
    QCOMPARE(shown(f.box(), "ｐｃｍ"), untouched);
    QCOMPARE(f.box()->text(), "AB"); // the composition is no part of the text yet
    compose(f.box(), {}, "ｐｃｍ");
    // On commit the same text is folded and raised to PCM after AB.
    QCOMPARE(f.box()->text(), "ABPCM");
}

void SearchDialogTest::pastedAndDroppedFullWidthTextFolds_data()
{
    QTest::addColumn<bool>("drop");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("arrives");
    QTest::newRow("paste") << false << "ｐｃｍ音源"
                           << "PCM音源";
    QTest::newRow("paste, ideographic space") << false << "ＩＢＭ　ＰＣ"
                                              << "IBM PC";
    QTest::newRow("drop") << true << "ｐｃｍ音源"
                          << "PCM音源";
    QTest::newRow("drop, symbols") << true << "ＲＳ－２３２Ｃ"
                                   << "RS-232C";
}

void SearchDialogTest::pastedAndDroppedFullWidthTextFolds()
{
    QFETCH(bool, drop);
    QFETCH(QString, text);
    QFETCH(QString, arrives);
    SearchFixture f;
    QVERIFY(f.ok());
    if (drop) {
        QMimeData data;
        data.setText(text);
        const QPointF middle = QRectF(f.box()->rect()).center();
        QDragEnterEvent enter(middle.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(f.box(), &enter);
        // A real drag delivers a drop only after its enter is accepted, so the box must accept
        // text here.
        QVERIFY(enter.isAccepted());
        QDropEvent dropped(middle, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(f.box(), &dropped);
    } else {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(f.box(), Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(f.box()->text(), arrives);
    QVERIFY(f.fieldsEmpty());
    f.click("Command1");
    // The folded text is a headword, so the search puts exactly it on show.
    QCOMPARE(f.main->headwordText(), arrives);
}

void SearchDialogTest::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<int>("tabs");
    QTest::addColumn<int>("key");
    // tabs counts Tabs from the box: 1 reaches 検索, 2 キャンセル and 3 索引, by the order newDialog
    // checks.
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
    QVERIFY(f.ok());
    f.box()->setFocus();
    f.type("pc");
    for (int i = 0; i < tabs; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Keypad Enter carries KeypadModifier, as a real keypad key does.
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
    // No row shows a message: PC is a hit, and キャンセル and 索引 search nothing.
    QVERIFY(f.dialogs.messages.isEmpty());
}

// QTEST_MAIN makes the QApplication and runs each private slot; the moc include is needed because
// the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(SearchDialogTest)
#include "tst_searchdialog.moc"
