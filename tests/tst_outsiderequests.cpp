// Requests from other programs to the running program, as the session bus hands them in: a term
// handed in acts as a lookup hit or gives the not-found message, in every state of the finding
// windows; while a modal dialog is open it waits for it; huge terms, odd characters and bursts
// cost nothing; nothing is done once the program ends; and the session bus is probed within its
// bound, whatever sits at its address.

#include "ApplicationService.h"
#include "OutsideRequests.h"
#include "ProgramFixture.h"
#include "SAKUIN.h"
#include "SessionBusProbe.h"
#include "ZENBU1.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <atomic>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// The states of the finding windows in which a term can arrive.
enum class State { Nothing, IndexAtWork, SearchAtWork, SearchAfterHit, IndexAndSearch };

struct Program : ProgramFixture {
    OutsideRequests& requests() const { return *started.requests; }

    // Brings the finding windows into `state`, with CAD on show.
    [[nodiscard]] bool reach(State state)
    {
        if (!setUp(show(u"CAD"), "no entry is labelled CAD"))
            return false;
        switch (state) {
        case State::Nothing:
            break;
        case State::IndexAtWork:
            action("SAKIN")->trigger();
            break;
        case State::SearchAtWork:
            action("ZENB")->trigger();
            break;
        case State::SearchAfterHit:
            action("ZENB")->trigger();
            (void)show(u"CAD"); // the search's hit
            break;
        case State::IndexAndSearch:
            action("ZENB")->trigger();
            (void)show(u"CAD");
            action("SAKIN")->trigger();
            break;
        }
        return setUp(rulesHold(), "the window rules do not hold before the request");
    }

    bool indexShown() const
    {
        return finders().indexWindow() && finders().indexWindow()->isVisible();
    }
    bool searchOpen() const
    {
        return finders().searchDialog() && finders().searchDialog()->isVisible();
    }

    // The main window is disabled exactly while a finding window is at work: the index window
    // whenever it is shown, the search dialog when it holds it.
    bool rulesHold() const
    {
        if (indexShown())
            return !main->isEnabled();
        return main->isEnabled() || searchOpen();
    }
};

const QString kNotFound = QStringLiteral("は見つかりませんでした。");

// The not-found messages shown so far (a cancelled print says so in a message of its own).
int notFoundMessages(const Program& program)
{
    int count = 0;
    for (const FakeDialogs::Message& message : program.dialogs.messages)
        count += message.text.endsWith(kNotFound) ? 1 : 0;
    return count;
}

} // namespace

class OutsideRequestsTest : public QObject {
    Q_OBJECT
private slots:
    void termActsAsLookup_data();
    void termActsAsLookup();
    void waitsForOpenDialog_data();
    void waitsForOpenDialog();
    void saveKeepsItsTerm();
    void burstWhileMessageIsUp();
    void untrustedTerms_data();
    void untrustedTerms();
    void selectionIsTrimmed();
    void nothingOnceTheProgramEnds();
    void earlyCallWaitsForTheWindows();
    void searchOpensWithTheText_data();
    void searchOpensWithTheText();
    void actionParametersAreChecked_data();
    void actionParametersAreChecked();
    void probeIsBounded_data();
    void probeIsBounded();
};

void OutsideRequestsTest::termActsAsLookup_data()
{
    QTest::addColumn<State>("state");
    QTest::addColumn<QString>("term");
    QTest::addColumn<bool>("hit");
    const QList<std::pair<const char*, State>> states = {
        {"nothing open", State::Nothing},
        {"index at work", State::IndexAtWork},
        {"search at work", State::SearchAtWork},
        {"search open after a hit", State::SearchAfterHit},
        {"index and search", State::IndexAndSearch},
    };
    for (const auto& [name, state] : states) {
        QTest::addRow("%s, hit", name) << state << QStringLiteral("ｓｃｓｉ") << true;
        QTest::addRow("%s, miss", name) << state << QStringLiteral("ＸＹＺ") << false;
    }
}

// A hit is put on show as a search hit: the index window goes, the main window is enabled, an
// open search dialog stays. A miss gives the not-found message over a window that takes input,
// and changes nothing else.
void OutsideRequestsTest::termActsAsLookup()
{
    QFETCH(State, state);
    QFETCH(QString, term);
    QFETCH(bool, hit);
    Program program;
    QVERIFY(program.ok());
    QVERIFY(program.reach(state));
    const bool searchWasOpen = program.searchOpen();
    const bool indexWasShown = program.indexShown();
    const bool wasEnabled = program.main->isEnabled();

    program.requests().showTerm(term, {});

    QVERIFY(program.rulesHold());
    QCOMPARE(program.searchOpen(), searchWasOpen);
    if (hit) {
        QCOMPARE(program.main->headwordText(), QStringLiteral("SCSI"));
        QVERIFY(program.main->isEnabled());
        QVERIFY(!program.indexShown());
        QVERIFY(program.dialogs.messages.isEmpty());
        // The user looks at the term next: the main window takes the keys.
        QTRY_COMPARE(QApplication::activeWindow(), program.main.get());
    } else {
        QCOMPARE(program.main->headwordText(), QStringLiteral("CAD"));
        QVERIFY(!program.main->explanationText().isEmpty());
        QCOMPARE(program.main->isEnabled(), wasEnabled);
        QCOMPARE(program.indexShown(), indexWasShown);
        QCOMPARE(program.dialogs.messages.size(), 1);
        QCOMPARE(program.dialogs.messages.at(0).text, QStringLiteral("XYZ") + kNotFound);
        // A message box over a disabled window would be disabled with it, and never answered.
        QWidget* parent = program.dialogs.messages.at(0).parent;
        QVERIFY(parent && parent->isVisible() && parent->isEnabled());
    }
}

void OutsideRequestsTest::waitsForOpenDialog_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("message box") << QStringLiteral("message");
    QTest::newRow("save dialog") << QStringLiteral("save");
    QTest::newRow("print dialog") << QStringLiteral("print");
}

// A term handed in while a modal dialog is open waits for it: no second modal loop opens, the
// term on show stays as it was until the dialog has closed, and then the term is looked up.
void OutsideRequestsTest::waitsForOpenDialog()
{
    QFETCH(QString, dialog);
    Program program;
    QVERIFY(program.ok());
    QVERIFY(program.show(u"CAD"));
    bool asked = false;
    int messagesMeanwhile = -1;
    QString shownMeanwhile;
    program.dialogs.whileOpen = [&] {
        asked = true;
        program.requests().showTerm(QStringLiteral("ＸＹＺ"), {});
        program.requests().showTerm(QStringLiteral("SCSI"), {});
        messagesMeanwhile = notFoundMessages(program);
        shownMeanwhile = program.main->headwordText();
    };
    if (dialog == QLatin1String("message"))
        program.requests().showTerm(QStringLiteral("nothing such"), {});
    else if (dialog == QLatin1String("save"))
        program.action("save")->trigger();
    else
        program.action("print")->trigger();
    QVERIFY(asked);
    QCOMPARE(shownMeanwhile, QStringLiteral("CAD"));
    QCOMPARE(messagesMeanwhile, dialog == QLatin1String("message") ? 1 : 0);
    QVERIFY(program.requests().isWaiting());
    // The latest request wins, once the dialog's caller has finished.
    QTRY_COMPARE(program.main->headwordText(), QStringLiteral("SCSI"));
    QVERIFY(!program.requests().isWaiting());
    QCOMPARE(notFoundMessages(program), dialog == QLatin1String("message") ? 1 : 0);
    QVERIFY(program.rulesHold());
}

// A term handed in during the save dialog does not change what is saved: the file holds the term
// that was on show when the user chose to save.
void OutsideRequestsTest::saveKeepsItsTerm()
{
    Program program;
    QVERIFY(program.ok());
    QVERIFY(program.show(u"CAD"));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("saved.txt"));
    program.dialogs.savePath = path;
    program.dialogs.whileOpen = [&] { program.requests().showTerm(QStringLiteral("SCSI"), {}); };
    program.action("save")->trigger();
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QVERIFY(bytes.contains("CAD"));
    QVERIFY(!bytes.contains("SCSI"));
    QTRY_COMPARE(program.main->headwordText(), QStringLiteral("SCSI"));
}

// Thousands of requests while the not-found message is up: one waits, and afterwards exactly one
// more message (for the latest) is shown.
void OutsideRequestsTest::burstWhileMessageIsUp()
{
    Program program;
    QVERIFY(program.ok());
    program.dialogs.whileOpen = [&] {
        for (int i = 0; i < 5000; ++i)
            program.requests().showTerm(QStringLiteral("miss %1").arg(i), {});
    };
    program.requests().showTerm(QStringLiteral("first miss"), {});
    QTRY_COMPARE(program.dialogs.messages.size(), 2);
    QCOMPARE(program.dialogs.messages.at(1).text, QStringLiteral("MISS 4999") + kNotFound);
    QTest::qWait(50);
    QCOMPARE(program.dialogs.messages.size(), 2);
    QVERIFY(!program.requests().isWaiting());
}

void OutsideRequestsTest::untrustedTerms_data()
{
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("shown"); // what the not-found message names
    QTest::newRow("4 MiB") << QString(2 * 1024 * 1024, QLatin1Char('a'))
                           << QString(40, QLatin1Char('A')) + QChar(0x2026);
    QTest::newRow("control characters")
        << QStringLiteral("S\nC\x1b[2JS\tI") << QStringLiteral("S\nC\x1b[2JS\tI");
    QTest::newRow("lone surrogates") << QString(QChar(0xD800)) + QChar(0xDC00).unicode()
                                     << QString(QChar(0xD800)) + QChar(0xDC00).unicode();
    QTest::newRow("empty") << QString() << QString();
}

// Whatever the term holds, the program shows nothing but the not-found message, with the term
// cut to its usual length.
void OutsideRequestsTest::untrustedTerms()
{
    QFETCH(QString, term);
    QFETCH(QString, shown);
    Program program;
    QVERIFY(program.ok());
    QVERIFY(program.show(u"CAD"));
    QElapsedTimer clock;
    clock.start();
    program.requests().showTerm(term, {});
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(program.dialogs.messages.size(), 1);
    QCOMPARE(program.dialogs.messages.at(0).text, shown + kNotFound);
    QCOMPARE(program.main->headwordText(), QStringLiteral("CAD"));
}

// The selected text (here the clipboard's: the offscreen platform has no primary selection) is
// looked up without the white space and line breaks around it.
void OutsideRequestsTest::selectionIsTrimmed()
{
    Program program;
    QVERIFY(program.ok());
    QGuiApplication::clipboard()->setText(QStringLiteral(" \n\tｓｃｓｉ \r\n"));
    program.requests().showSelection({});
    QCOMPARE(program.main->headwordText(), QStringLiteral("SCSI"));
    QVERIFY(program.dialogs.messages.isEmpty());
}

// Once the main window has asked every window to go, a request opens nothing.
void OutsideRequestsTest::nothingOnceTheProgramEnds()
{
    Program program;
    QVERIFY(program.ok());
    emit program.main->exiting();
    program.requests().showTerm(QStringLiteral("ＸＹＺ"), {});
    program.requests().showTerm(QStringLiteral("SCSI"), {});
    QVERIFY(program.dialogs.messages.isEmpty());
    QVERIFY(program.main->headwordText().isEmpty());
}

// A call that arrives while the program is still starting (its windows not yet made) is handed
// on once they are there.
void OutsideRequestsTest::earlyCallWaitsForTheWindows()
{
    ApplicationService service;
    service.ActivateAction(QStringLiteral("show-term"), {QStringLiteral("ＸＹＺ")}, {});
    service.ActivateAction(QStringLiteral("show-term"), {QStringLiteral("scsi")}, {});
    Program program;
    QVERIFY(program.ok());
    QVERIFY(program.main->headwordText().isEmpty());
    QCoreApplication::processEvents();
    service.setRequests(program.started.requests);
    QCOMPARE(program.main->headwordText(), QStringLiteral("SCSI"));
    QVERIFY(program.dialogs.messages.isEmpty());
}

void OutsideRequestsTest::searchOpensWithTheText_data()
{
    QTest::addColumn<State>("state");
    QTest::newRow("nothing open") << State::Nothing;
    QTest::newRow("index at work") << State::IndexAtWork;
    QTest::newRow("search at work") << State::SearchAtWork;
    QTest::newRow("search open after a hit") << State::SearchAfterHit;
    QTest::newRow("index and search") << State::IndexAndSearch;
}

// The search asked for from outside (the desktop's search handing over what the user typed)
// opens the search dialog as its menu item does, with the text in its box as if typed there:
// folded, the main window's fields emptied, the main window disabled while the dialog is at work
// (an index window at work stays, as when the dialog opens beside it). Nothing is looked up.
void OutsideRequestsTest::searchOpensWithTheText()
{
    QFETCH(State, state);
    Program program;
    QVERIFY(program.ok());
    QVERIFY(program.reach(state));
    const bool indexWasShown = program.indexShown();
    ApplicationService service;
    service.setRequests(program.started.requests);

    service.ActivateAction(QStringLiteral("search"), {QStringLiteral("ｓｃｓ　ｉ")}, {});
    QCoreApplication::processEvents();

    QVERIFY(program.searchOpen());
    auto* box = program.finders().searchDialog()->findChild<QLineEdit*>(QStringLiteral("Text1"));
    QVERIFY(box);
    QCOMPARE(box->text(), QStringLiteral("SCS I"));
    QCOMPARE(program.main->headwordText(), QString());
    QVERIFY(program.main->explanationText().isEmpty());
    QVERIFY(!program.main->isEnabled());
    QCOMPARE(program.indexShown(), indexWasShown);
    QVERIFY(program.rulesHold());
    QVERIFY(program.dialogs.messages.isEmpty());
}

void OutsideRequestsTest::actionParametersAreChecked_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QVariantList>("parameter");
    QTest::addColumn<bool>("shown");
    QTest::newRow("one string") << QStringLiteral("show-term")
                                << QVariantList{QStringLiteral("SCSI")} << true;
    QTest::newRow("two strings") << QStringLiteral("show-term")
                                 << QVariantList{QStringLiteral("SCSI"), QStringLiteral("CAD")}
                                 << false;
    QTest::newRow("a number") << QStringLiteral("show-term") << QVariantList{42} << false;
    QTest::newRow("nothing") << QStringLiteral("show-term") << QVariantList{} << false;
    QTest::newRow("bytes") << QStringLiteral("show-term") << QVariantList{QByteArray("SCSI")}
                           << false;
    QTest::newRow("unknown action") << QStringLiteral("quit") << QVariantList{} << false;
    QTest::newRow("search with a number") << QStringLiteral("search") << QVariantList{42} << false;
    QTest::newRow("search with nothing") << QStringLiteral("search") << QVariantList{} << false;
}

// Only show-term with one string looks a term up; anything else is refused and shows nothing, and
// search without its one string opens nothing.
void OutsideRequestsTest::actionParametersAreChecked()
{
    QFETCH(QString, action);
    QFETCH(QVariantList, parameter);
    QFETCH(bool, shown);
    Program program;
    QVERIFY(program.ok());
    ApplicationService service;
    service.setRequests(program.started.requests);
    service.ActivateAction(action, parameter, {});
    QCoreApplication::processEvents();
    QCOMPARE(program.main->headwordText(), shown ? QStringLiteral("SCSI") : QString());
    QVERIFY(program.dialogs.messages.isEmpty());
    QVERIFY(!program.finders().searchDialog());
}

void OutsideRequestsTest::probeIsBounded_data()
{
    QTest::addColumn<QByteArray>("answer"); // what the fake bus answers; "-" listens mute
    QTest::addColumn<SessionBusProbe::Result>("result");
    QTest::newRow("answers") << QByteArray("OK 0123456789abcdef\r\n")
                             << SessionBusProbe::Result::Answers;
    QTest::newRow("rejects") << QByteArray("REJECTED EXTERNAL\r\n")
                             << SessionBusProbe::Result::Refuses;
    QTest::newRow("hangs up") << QByteArray("") << SessionBusProbe::Result::Refuses;
    QTest::newRow("accepts and never answers")
        << QByteArray("-") << SessionBusProbe::Result::Silent;
    QTest::newRow("no socket") << QByteArray("none") << SessionBusProbe::Result::Missing;
}

// The probe says what sits at the bus address within its bound, a silent bus included.
void OutsideRequestsTest::probeIsBounded()
{
    QFETCH(QByteArray, answer);
    QFETCH(SessionBusProbe::Result, result);
    QTemporaryDir folder;
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("bus")));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    QVERIFY(listener >= 0);
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    std::memcpy(where.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    std::thread bus;
    if (answer != "none") {
        QVERIFY(::bind(listener, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0);
        QVERIFY(::listen(listener, 4) == 0);
        // A bus that reads the request and answers, or hangs up; a mute one never accepts.
        if (answer != "-") {
            bus = std::thread([listener, answer] {
                const int client = ::accept(listener, nullptr, nullptr);
                char request[256];
                (void)::recv(client, request, sizeof request, 0);
                (void)::send(client, answer.constData(), static_cast<std::size_t>(answer.size()),
                             MSG_NOSIGNAL);
                ::close(client);
            });
        }
    }
    QElapsedTimer clock;
    clock.start();
    const SessionBusProbe::Result probed =
        SessionBusProbe::probe("unix:path=" + path + ";", std::chrono::milliseconds(300));
    const qint64 elapsed = clock.elapsed();
    if (bus.joinable())
        bus.join();
    ::close(listener);
    QCOMPARE(probed, result);
    QVERIFY2(elapsed < 700, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
}

QTEST_MAIN(OutsideRequestsTest)
#include "tst_outsiderequests.moc"
