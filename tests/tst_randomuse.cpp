// The three windows under long random use, checked after every event against a small model of
// the window protocol: which finding windows exist, whether the main window is enabled, what term
// is on show, and what messages appeared. A failure names the seed and the event, so the run can
// be replayed with VANTREL_RANDOM_SEED (and VANTREL_RANDOM_EVENTS for the count).

#include "JumpTable.h"
#include "ProgramFixture.h"
#include "SAKUIN.h"
#include "ZENBU1.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QInputMethodEvent>
#include <QListWidget>
#include <QMap>
#include <QMenuBar>
#include <QPushButton>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <random>

namespace {

// Absent means no index window object exists, Hidden means it exists but is not visible; check()
// ties Absent to index() being null and Shown to its visibility, and a hit turns Shown into Hidden
// rather than Absent.
enum class IndexState { Absent, Shown, Hidden };

// What the program should look like after each event.
struct Model {
    // False while a finding window is at work: each event that opens one sets it false, and a hit
    // or a closing event sets it true again.
    bool mainEnabled = true;
    IndexState index = IndexState::Absent;
    bool searchOpen = false;
    QString searchText; // what the search box must hold, worked out from the keys sent to it
    QString word, reading, explanation; // the term on show
    // Count of message boxes expected so far; check() compares it with the fixture's recorded
    // messages, so it must rise exactly when the program shows one: a failed save, a cancelled or
    // failed print, or a search that leaves no explanation on show.
    qsizetype messages = 0;
};

// Drives the program with events drawn from one seeded generator and keeps the Model in step: each
// event method sends its input, then updates the model from the state it held before. The same
// seed gives the same sequence of picks.
class RandomUse {
public:
    // The fixture is held by reference, so it must outlive this object.
    RandomUse(ProgramFixture& p, quint32 seed)
        : p(p)
        , rng(seed)
    {
    }

    // One random event, then the checks. Returns false (with `failure` set) on a broken rule.
    bool step(int n)
    {
        // Kept so each successful save writes to its own file name.
        event = n;
        // kind 0–21 picks a main window event, 22–59 an index event, 60–99 a search event; index
        // and search events fall back to other kinds when their window is not open, so the shares
        // actually run differ.
        const int kind = pick(100);
        if (kind < 22)
            mainWindowEvent();
        else if (kind < 60)
            indexEvent();
        else
            searchEvent();
        // Runs even when the event already set `failure`; check() then returns false at once.
        return check();
    }

    // The first broken rule found; empty while every rule holds.
    QString failure;
    QString lastAction;
    // How many times a term was put on show through show().
    int hits = 0;
    QMap<QString, int> actions; // how often each kind of event ran, for the summary

    qsizetype messages() const { return model.messages; }

private:
    // Uniform over 0 to n − 1 inclusive, so pick(3) gives 0, 1 or 2.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    // Both windows are asked of the fixture afresh each time, as the program destroys and
    // recreates them; list() and box() dereference them, so they are used only while the model
    // says the window exists.
    SAKUIN* index() const { return p.finders().indexWindow(); }
    static QString windowName(const QWidget* window)
    {
        return window ? window->objectName() : QStringLiteral("no window");
    }
    ZENBU1* search() const { return p.finders().searchDialog(); }
    QListWidget* list() const { return index()->findChild<QListWidget*>("List1"); }
    QLineEdit* box() const { return search()->findChild<QLineEdit*>("Text1"); }

    // Records a hit: the main window must show `shown` (the label or the typed text, as given)
    // with the entry's reading and explanation. A shown index window becomes hidden, the search
    // dialog stays as it was, and the main window is enabled again.
    void show(const dictionary::TermEntry& e, const QString& shown)
    {
        ++hits;
        model.word = shown;
        model.reading = toQString(e.reading);
        model.explanation = toQString(e.explanation);
        if (model.index == IndexState::Shown)
            model.index = IndexState::Hidden;
        model.mainEnabled = true;
    }

    // Any edit in the search box empties the three fields on the main window, in the model.
    void clearTerm() { model.word = model.reading = model.explanation = QString(); }

    // ---- the main window -------------------------------------------------------------

    void mainWindowEvent()
    {
        // Cases 0–8 take one draw each; draw 9 falls to the menu items.
        switch (pick(10)) {
        case 0:
            lastAction = "Ctrl+L";
            mainShortcut(Qt::Key_L);
            // Only an enabled main window opens the index; while disabled the model stays as it
            // is, so check() proves the key did nothing.
            if (model.mainEnabled) {
                model.index = IndexState::Shown;
                model.mainEnabled = false;
            }
            break;
        case 1:
            lastAction = "Ctrl+A";
            mainShortcut(Qt::Key_A);
            if (model.mainEnabled) {
                model.searchOpen = true;
                model.mainEnabled = false;
            }
            break;
        case 2: {
            lastAction = "Ctrl+C";
            // Seeded first so that a copy blocked by the disabled window shows as "before"
            // remaining; an enabled window must copy the banner text.
            QApplication::clipboard()->setText("before");
            mainShortcut(Qt::Key_C);
            const QString expected = model.mainEnabled ? p.main->bannerText() : "before";
            if (QApplication::clipboard()->text() != expected)
                failure = "the clipboard holds " + QApplication::clipboard()->text();
            break;
        }
        case 3:
            save();
            break;
        case 4:
            print();
            break;
        case 5: // a click on the menu bar: opens a menu only when enabled; close it again
            lastAction = "click on the menu bar";
            // Tested only while disabled, so an enabled window never gets a menu left open by this
            // click.
            if (!model.mainEnabled) {
                QMenuBar* bar = p.main->menuBar();
                QTest::mouseClick(bar, Qt::LeftButton, {},
                                  bar->actionGeometry(bar->actions().value(pick(3))).center());
                if (QApplication::activePopupWidget())
                    failure = "a menu opened on the disabled main window";
            }
            break;
        case 6: // keys and clicks in the read-only fields
            lastAction = "typing into Text1";
            // Text1 is read-only: these keys and the click must leave the term on show unchanged,
            // which check() compares afterwards.
            QTest::keyClick(p.Text1(), Qt::Key_X);
            QTest::keyClick(p.Text1(), Qt::Key_Backspace);
            QTest::mouseClick(p.Text1()->viewport(), Qt::LeftButton, {}, QPoint(30, 10));
            break;
        case 7: // the window manager asks the disabled main window to close: refused
            lastAction = "close request on the main window";
            // close() returns false when the close is refused; an enabled main window is never
            // asked, so the run never ends here.
            if (!model.mainEnabled && p.main->close())
                failure = "the disabled main window closed";
            break;
        case 8: { // a click on the main window, or the task switcher, activates it
            lastAction = "activating the main window";
            activateMain();
            QCoreApplication::processEvents();
            // The disabled main window hands the activation on to the finding window at work,
            // which is the shown index window, else the search dialog; never a hidden one.
            QWidget* expected = p.main.get();
            // The index window takes precedence over the search dialog when both exist, but only
            // while it is shown.
            if (!model.mainEnabled)
                expected =
                    model.index == IndexState::Shown ? static_cast<QWidget*>(index()) : search();
            // Waits up to one second, since activation passes through the window system.
            if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == expected; }, 1000))
                failure = QStringLiteral("activating the main window left %1 active, not %2")
                              .arg(windowName(QApplication::activeWindow()), windowName(expected));
            break;
        }
        default: // the menu items themselves, as a click on them does, when enabled
            if (model.mainEnabled) {
                // A nonzero draw chooses the index item.
                const bool indexItem = pick(2);
                lastAction = indexItem ? "menu item 索引" : "menu item 語句検索";
                // Triggered directly only when enabled, as a disabled window's menu cannot be
                // clicked.
                p.action(indexItem ? "SAKIN" : "ZENB")->trigger();
                if (indexItem)
                    model.index = IndexState::Shown;
                else
                    model.searchOpen = true;
                model.mainEnabled = false;
            }
            break;
        }
    }

    // What a click on the main window asks of the window system. (QWidget::activateWindow would
    // ask nothing while a finding window, transient for it, is active.)
    void activateMain() { p.main->windowHandle()->requestActivate(); }

    // A shortcut as a user presses it: on the main window, made active first. While disabled it
    // hands the activation on to the finding window at work; the keys must do nothing then.
    void mainShortcut(Qt::Key key)
    {
        // Activation first, as a user's keystroke goes to the active window.
        activateMain();
        // Waits only when enabled; when disabled the activation goes to the finding window and the
        // key is still sent to prove it has no effect.
        if (model.mainEnabled &&
            !QTest::qWaitFor([&] { return QApplication::activeWindow() == p.main.get(); }, 500))
            failure = "the main window did not become active";
        QWidget* focus = QApplication::focusWidget();
        // The focused widget when it lies in the main window, else the main window itself, so the
        // key reaches the window as a real press would.
        QWidget* target = focus && focus->window() == p.main.get() ? focus : p.main.get();
        QTest::keyClick(target, key, Qt::ControlModifier);
    }

    void save()
    {
        // 0 cancels the save dialog, 1 saves to a writable path, 2 to a folder that does not
        // exist.
        const int answer = pick(3);
        lastAction = QStringList{"save: cancel", "save: success", "save: failure"}[answer];
        const QString path = dir.filePath(QStringLiteral("save%1.txt").arg(event));
        p.dialogs.savePath = answer == 0   ? std::nullopt
                             : answer == 1 ? std::optional<QString>(path)
                                           : std::optional<QString>("/no/such/folder/x.txt");
        mainShortcut(Qt::Key_S);
        // Disabled: no dialog, no message and no file are expected.
        if (!model.mainEnabled)
            return;
        // Only a failed save shows a message; a cancelled one shows none.
        if (answer == 2)
            ++model.messages;
        if (answer != 1)
            return;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            failure = "no saved file";
            return;
        }
        // The file is expected in windows-31j with CRLF line ends: banner, headword, reading and
        // explanation, each followed by CRLF; with no term on show that is the banner then four
        // CRLFs in a row.
        QStringDecoder decoder("windows-31j");
        const QString text = decoder.decode(file.readAll());
        const QString expected = p.main->bannerText() + "\r\n" + model.word + "\r\n" +
                                 model.reading + "\r\n" + model.explanation + "\r\n";
        if (text != expected)
            failure = "the saved file differs from the term on show";
        // Removed so the temporary folder does not fill over a long run.
        file.remove();
    }

    void print()
    {
        const int answer = pick(3);
        lastAction = QStringList{"print: cancel", "print: success", "print: failure"}[answer];
        // acceptPrint false makes the print dialog cancel; the unwritable path makes an accepted
        // print fail.
        p.dialogs.acceptPrint = answer != 0;
        const QString path = answer == 1 ? dir.filePath("print.pdf") : "/no/such/folder/x.pdf";
        p.dialogs.choosePrinterWith = [path](PrintSettings& settings) {
            settings = PrintSettings();
            settings.pdfFile = path;
        };
        mainShortcut(Qt::Key_P);
        // Unlike save, both a cancelled and a failed print show a message.
        if (model.mainEnabled && answer != 1)
            ++model.messages;
    }

    // ---- the index window --------------------------------------------------------------

    void indexEvent()
    {
        // Without a shown index, the draw becomes a main window event.
        if (model.index != IndexState::Shown)
            return mainWindowEvent();
        SAKUIN* w = index();
        if (!w) {
            failure = "the index window is gone";
            return;
        }
        switch (pick(10)) {
        case 0:
        case 1: {
            // Each command's name is also the object name of an action in the index window, which
            // is triggered as a key or menu would.
            const auto table = jumpTable();
            const JumpCommand& command = table[std::size_t(pick(int(table.size())))];
            lastAction = "jump " + QString::fromLatin1(command.name);
            w->findChild<QAction*>(QString::fromLatin1(command.name))->trigger();
            break;
        }
        case 2: {
            static const Qt::Key keys[] = {Qt::Key_Up,     Qt::Key_Down,  Qt::Key_PageDown,
                                           Qt::Key_PageUp, Qt::Key_Home,  Qt::Key_End,
                                           Qt::Key_Return, Qt::Key_Escape};
            const Qt::Key key = keys[pick(8)];
            lastAction = "key in the list " + QKeySequence(key).toString();
            QTest::keyClick(list(), key);
            break;
        }
        case 3: {
            lastAction = "click in the list";
            const QRect area = list()->viewport()->rect();
            // Keeps 5 px from the viewport's left and right edges and 2 px from top and bottom;
            // one click in four is a double click.
            const QPoint at(5 + pick(area.width() - 10), 2 + pick(area.height() - 4));
            if (pick(4) == 0)
                QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
            else
                QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
            break;
        }
        case 4:
        case 5: {
            lastAction = "OK";
            // Read before the click, which may hide the window; a label with no entry leaves the
            // model, and so the expected windows, unchanged.
            const QString label = w->selectedText();
            QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
            if (const dictionary::TermEntry* e = dictionary::findByLabel(toView(label)))
                show(*e, label);
            break;
        }
        case 6:
        case 7:
            // The chosen text doubles as the choice below; both ways destroy the index window and
            // enable the main window.
            lastAction = pick(2) ? "ｷｬﾝｾﾙ" : "Alt+F4 on the index";
            if (lastAction == "ｷｬﾝｾﾙ")
                QTest::mouseClick(w->findChild<QPushButton*>("Command2"), Qt::LeftButton);
            else
                w->close();
            model.index = IndexState::Absent;
            model.mainEnabled = true;
            break;
        default:
            return mainWindowEvent();
        }
    }

    // ---- the search dialog -------------------------------------------------------------

    // A key press that delivers `c`, which the box must then show at its end. Latin letters are
    // given in upper case, as headwords hold them, and typed in lower case, as a user would.
    void type(QChar c)
    {
        // ASCII goes as a lower-case key, and the model appends `c` as given, so the box must show
        // it in upper case; other characters go as text only, with Qt::Key_unknown.
        if (c.unicode() < 0x80)
            QTest::keyClick(box(), c.toLower().toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, box(), Qt::Key_unknown, QString(c), {});
        model.searchText += c;
    }

    void closeSearch()
    {
        model.searchOpen = false;
        model.searchText.clear(); // the dialog is destroyed; a new one starts empty
    }

    void searchEvent()
    {
        // With no search dialog open, the draw becomes an index event, or a main window event when
        // no index is shown.
        if (!model.searchOpen)
            return model.index == IndexState::Shown ? indexEvent() : mainWindowEvent();
        ZENBU1* w = search();
        if (!w) {
            failure = "the search dialog is gone";
            return;
        }
        switch (pick(14)) {
        case 0:
        case 1:
        case 2: { // a typed character: mostly letters of real headwords, so searches can hit
            // One of the first 447 table entries; four draws in five take a character of its
            // headword, the fifth takes 'Q'.
            const auto& e = dictionary::termTable()[std::size_t(pick(447))];
            const QString headword = toQString(e.headword);
            const QChar c = pick(5) ? headword.at(pick(int(headword.size()))) : QChar(u'Q');
            lastAction = "type " + QString(c);
            type(c);
            clearTerm();
            break;
        }
        case 3: { // a whole headword typed from scratch, so that hits are common
            const auto& e = dictionary::termTable()[std::size_t(pick(447))];
            lastAction = "type the headword " + toQString(e.headword);
            // Box and model are emptied together before each character is typed.
            box()->clear();
            model.searchText.clear();
            for (QChar c : toQString(e.headword))
                type(c);
            clearTerm();
            break;
        }
        case 4: {
            static const Qt::Key keys[] = {Qt::Key_Backspace, Qt::Key_Return, Qt::Key_Escape};
            const Qt::Key key = keys[pick(3)];
            lastAction = "key " + QKeySequence(key).toString();
            QTest::keyClick(box(), key);
            // chop(1) on an empty string does nothing, as Backspace in an empty box; Return and
            // Escape leave the model's text and windows as they were.
            if (key == Qt::Key_Backspace)
                model.searchText.chop(1);
            clearTerm();
            break;
        }
        case 5: {
            static const char16_t* commits[] = {u"ぱそこん", u"パソコン", u"漢字", u"ｶﾅ"};
            const QString commit = QString::fromUtf16(commits[pick(4)]);
            lastAction = "input method commit " + commit;
            // A commit with no preedit inserts the string as it stands, so the model appends it
            // unchanged.
            QInputMethodEvent ime;
            ime.setCommitString(commit);
            QApplication::sendEvent(box(), &ime);
            model.searchText += commit;
            clearTerm();
            break;
        }
        case 6: {
            lastAction = "paste";
            const bool edo = pick(2);
            QApplication::clipboard()->setText(edo ? "edo ram" : "pc");
            QTest::keyClick(box(), Qt::Key_V, Qt::ControlModifier);
            // Lower-case text is pasted while upper case is expected, so the box must upper-case
            // pasted text too.
            model.searchText += edo ? "EDO RAM" : "PC";
            clearTerm();
            break;
        }
        case 7:
        case 8:
        case 9: {
            const QString text = model.searchText;
            lastAction = "検索 for " + text;
            QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
            // A hit needs the box text to equal a headword exactly.
            if (const dictionary::TermEntry* e = dictionary::findByHeadword(toView(text)))
                show(*e, text);
            // A miss shows a message, but pressing 検索 again right after a hit shows none, since
            // the term from the hit is still on show.
            if (model.explanation.isEmpty())
                ++model.messages;
            break;
        }
        case 10:
            lastAction = pick(2) ? "キャンセル" : "Alt+F4 on the search dialog";
            if (lastAction == "キャンセル")
                QTest::mouseClick(w->findChild<QPushButton*>("Command2"), Qt::LeftButton);
            else
                w->close();
            // The dialog is destroyed either way, so the model's text is emptied with it.
            closeSearch();
            // A shown index window keeps the main window disabled.
            model.mainEnabled = model.index != IndexState::Shown;
            break;
        case 11:
            lastAction = "索引";
            // The search dialog hands over to the index: it closes, the index is shown, the main
            // window stays disabled.
            QTest::mouseClick(w->findChild<QPushButton*>("Command3"), Qt::LeftButton);
            closeSearch();
            model.index = IndexState::Shown;
            model.mainEnabled = false;
            break;
        default:
            // Draws 12 and 13 become index events, which in turn fall back to the main window.
            return indexEvent();
        }
    }

    // ---- the rules ---------------------------------------------------------------------

    bool check()
    {
        // Destroys windows scheduled with deleteLater, so a closed finding window no longer counts
        // as existing below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Keeps the first failure only.
        const auto fail = [&](const QString& what) {
            if (failure.isEmpty())
                failure = what;
            return false;
        };
        if (!failure.isEmpty())
            return false;
        // Counted by first word, so "type the headword X" counts under "type" and "save: cancel"
        // under "save:".
        ++actions[lastAction.section(' ', 0, 0)];
        if (p.main->isEnabled() != model.mainEnabled)
            return fail(model.mainEnabled ? "the main window is disabled"
                                          : "the main window is enabled");
        const bool indexShown = index() && index()->isVisible();
        const bool searchShown = search() && search()->isVisible();
        // A disabled main window with no visible finding window would leave the user with nothing
        // to act on.
        if (!p.main->isEnabled() && !indexShown && !searchShown)
            return fail("the main window is disabled with no finding window open");
        if ((model.index == IndexState::Absent) != !index())
            return fail("the index window exists when it should not, or the other way round");
        if (indexShown != (model.index == IndexState::Shown))
            return fail("the index window's visibility is wrong");
        // The search dialog must exist and be visible together, both only while the model has it
        // open.
        if (model.searchOpen != searchShown || model.searchOpen != bool(search()))
            return fail("the search dialog's state is wrong");
        if (search() && box()->text() != model.searchText)
            return fail("the search box holds " + box()->text() + ", not " + model.searchText);
        if (p.dialogs.messages.size() != model.messages)
            return fail(QStringLiteral("%1 messages shown, %2 expected")
                            .arg(p.dialogs.messages.size())
                            .arg(model.messages));
        if (QApplication::activeModalWidget())
            return fail("a modal window is left open");
        // A popup left open is closed rather than failed, so it cannot swallow the next event.
        if (QApplication::activePopupWidget()) {
            QApplication::activePopupWidget()->close();
        }
        // The term on show: all empty, or exactly one whole entry.
        const QString word = p.main->headwordText(), reading = p.main->readingText(),
                      explanation = p.main->explanationText();
        if (word != model.word || reading != model.reading || explanation != model.explanation)
            return fail("the term on show is not the expected one: " + word);
        // The shown word may be an index label or a typed headword, so both lookups are tried
        // before the fields are matched to one entry.
        if (!word.isEmpty() || !explanation.isEmpty() || !reading.isEmpty()) {
            const dictionary::TermEntry* e = dictionary::findByLabel(toView(word));
            if (!e)
                e = dictionary::findByHeadword(toView(word));
            if (!e || toQString(e->reading) != reading || toQString(e->explanation) != explanation)
                return fail("the fields are not one whole entry: " + word);
        }
        if (index()) {
            // Label2 must always mirror the list's selection.
            const QString label = index()->findChild<QLabel*>("Label2")->text();
            if (label != index()->selectedText())
                return fail("Label2 shows " + label + " but the selection is " +
                            index()->selectedText());
        }
        return true;
    }

    ProgramFixture& p;
    std::mt19937 rng;
    Model model;
    // Holds the saved and printed files, and is removed with this object.
    QTemporaryDir dir;
    int event = 0;
};

} // namespace

class RandomUseTest : public QObject {
    Q_OBJECT
private slots:
    void windowsKeepTheirRulesUnderRandomUse();
};

// Runs the events, stopping at the first broken rule, then exits the program and checks it ended
// cleanly.
void RandomUseTest::windowsKeepTheirRulesUnderRandomUse()
{
    // Without the variable, the current time cut to 32 bits is used.
    const quint32 seed = qEnvironmentVariableIsSet("VANTREL_RANDOM_SEED")
                             ? quint32(qEnvironmentVariableIntValue("VANTREL_RANDOM_SEED"))
                             : quint32(QDateTime::currentMSecsSinceEpoch());
    // A value that is not a number reads as 0, and then no event runs.
    const int events = qEnvironmentVariableIsSet("VANTREL_RANDOM_EVENTS")
                           ? qEnvironmentVariableIntValue("VANTREL_RANDOM_EVENTS")
                           : 10000;
    // Printed before any event, so a failing run can always be replayed.
    qInfo("seed %u, %d events (replay with VANTREL_RANDOM_SEED=%u)", seed, events, seed);

    ProgramFixture p;
    QVERIFY(p.ok());
    RandomUse use(p, seed);
    // Events are numbered from 1, matching the number in the failure message and the save file
    // names.
    for (int n = 1; n <= events; ++n) {
        if (!use.step(n)) {
            QFAIL(qPrintable(QStringLiteral("seed %1, event %2 (%3): %4")
                                 .arg(seed)
                                 .arg(n)
                                 .arg(use.lastAction, use.failure)));
        }
    }

    QStringList kinds;
    for (auto it = use.actions.cbegin(); it != use.actions.cend(); ++it)
        kinds << QStringLiteral("%1 ×%2").arg(it.key()).arg(it.value());
    qInfo("%d hits, %lld messages; %s", use.hits, qlonglong(use.messages()),
          qPrintable(kinds.join(", ")));

    // Exit ends the run cleanly, whatever is open.
    if (!p.main->isEnabled()) {
        // Whatever finding window is at work is cancelled, so the main window is enabled before
        // exit.
        if (p.finders().searchDialog())
            p.finders().cancelSearch();
        if (p.finders().indexWindow() && p.finders().indexWindow()->isVisible())
            p.finders().cancelIndex();
    }
    QVERIFY(p.main->isEnabled());
    // The exit action is queued so it runs inside the event loop that exec() starts, and ends that
    // loop; exec() must return 0.
    QTimer::singleShot(0, p.main.get(), [&] { p.action("endo")->trigger(); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!p.main->isVisible());
    // After exit, neither finding window may remain.
    QVERIFY(!p.finders().indexWindow() && !p.finders().searchDialog());
}

QTEST_MAIN(RandomUseTest)
#include "tst_randomuse.moc"
