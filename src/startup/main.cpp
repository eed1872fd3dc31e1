#include "ApplicationService.h"
#include "BusNames.h"
#include "BusRegistration.h"
#include "CommandLine.h"
#include "LocaleEncoding.h"
#include "NameOwnerQuery.h"
#include "OutsideRequests.h"
#include "PlatformStart.h"
#include "PrinterSearch.h"
#include "RunningCopy.h"
#include "SearchService.h"
#include "SessionBusProbe.h"
#include "StartUp.h"
#include "SystemDialogs.h"
#include "UserLanguage.h"
#include "Vantrel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QTimer>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

void write(const QString& text, std::FILE* stream)
{
    const QByteArray bytes = LocaleEncoding::encode(text);
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

// Prints what the command line answered and gives the exit status. An output that cannot be
// written (a full disk, a closed pipe) is no success: status 2, as for any other trouble.
int answer(const CommandLine& commandLine, bool japanese)
{
    write(commandLine.output(), stdout);
    const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
    const int error = errno;
    write(commandLine.errors(), stderr);
    if (written)
        return commandLine.exitCode();
    write((japanese ? QStringLiteral("vantrel: 標準出力に書き込めません: %1\n")
                    : QStringLiteral("vantrel: cannot write to standard output: %1\n"))
              .arg(QString::fromLocal8Bit(std::strerror(error))),
          stderr);
    return 2;
}

// The bounds of the session bus's steps: the probe, and each call. A bus slower than this is
// treated as missing: the program then starts as a copy of its own.
constexpr std::chrono::milliseconds kProbeBound{400};
constexpr int kCallBoundMs = 500;

// What a hand-over that the running copy refused tells the user.
void sayRefused(const QString& why, bool japanese)
{
    write((japanese ? QStringLiteral("vantrel: 開いている Vantrel用語 が断りました: %1\n")
                    : QStringLiteral("vantrel: the running Vantrel用語 refused: %1\n"))
              .arg(why),
          stderr);
}

// Where the session bus answers, or is of a kind that only libdbus can try.
bool usable(SessionBusProbe::Result bus)
{
    return bus == SessionBusProbe::Result::Answers || bus == SessionBusProbe::Result::Untested;
}

// The session bus probed within its bound: true where it is usable.
bool sessionBusAnswers()
{
    return usable(SessionBusProbe::probe({}, kProbeBound));
}

// No copy of the program owns its bus name: this start is the first. Asked over a connection of
// its own (quicker than Qt's first one) where the probe reached the bus; anything else is left to
// the hand-over, which finds the same.
bool noCopyRuns(SessionBusProbe::Result bus)
{
    return bus == SessionBusProbe::Result::Answers &&
           NameOwnerQuery::ask(SessionBusProbe::sessionAddress(), BusNames::service().toLatin1(),
                               kCallBoundMs) == NameOwnerQuery::Owner::Free;
}

// --search-service: the desktop's search answered with no window and no display, so the process
// makes only the core application object and never touches a window system. It ends by itself
// once it has had no calls for a while (SearchService).
int runSearchService(char* programName, bool japanese)
{
    const bool busUsable = sessionBusAnswers();
    SearchService::Start started = SearchService::Start::Unusable;
    int exitCode = 1;
    if (busUsable) {
        // Qt's own options are no business of the service: it sees the program name alone.
        int argc = 1;
        char* argv[] = {programName, nullptr};
        QCoreApplication app(argc, argv);
        SearchService service(QDBusConnection::sessionBus(), SearchService::idleFromEnvironment());
        started = service.start(kCallBoundMs);
        if (started == SearchService::Start::Owner) {
            QObject::connect(&service, &SearchService::finished, &app, &QCoreApplication::quit);
            exitCode = QCoreApplication::exec();
        }
    }
    if (started == SearchService::Start::Owner)
        return exitCode;
    if (started == SearchService::Start::Taken)
        write(japanese ? QStringLiteral("vantrel: 検索サービスはすでに動いています\n")
                       : QStringLiteral("vantrel: the search service runs already\n"),
              stderr);
    else
        write(japanese ? QStringLiteral("vantrel: セッションバスに接続できません\n")
                       : QStringLiteral("vantrel: cannot reach the session bus\n"),
              stderr);
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    // The arguments arrive, and the answers leave, in the encoding of the user's locale.
    // QApplication would set the same locale later.
    std::setlocale(LC_ALL, "");
    const bool japanese = UserLanguage::isJapanese();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << LocaleEncoding::decode(argv[i]);

    // --help, --version, --lookup and a wrong argument are answered before any window system is
    // touched.
    const CommandLine commandLine(arguments, japanese);
    if (commandLine.ends())
        return answer(commandLine, japanese);
    if (commandLine.searchService())
        return runSearchService(argv[0], japanese);

    // The session bus is probed, within its bound, before anything of Qt's can wait on it. Where
    // it answers, a copy that already runs takes the request, and this start ends there, with no
    // window system touched; where it does not, the program runs without it.
    const RunningCopy::Request request =
        RunningCopy::fromEnvironment(commandLine.term(), commandLine.selection());
    const SessionBusProbe::Result bus = SessionBusProbe::probe({}, kProbeBound);
    const bool busUsable = usable(bus);
    if (!busUsable) {
        SessionBusProbe::neutralise();
    } else if (!noCopyRuns(bus)) {
        QString why;
        switch (RunningCopy::handOver(request, kCallBoundMs, &why)) {
        case RunningCopy::HandOver::Done:
            return 0;
        case RunningCopy::HandOver::Refused:
            sayRefused(why, japanese);
            return 1;
        case RunningCopy::HandOver::NoneRuns:
        case RunningCopy::HandOver::NoAnswer:
            break;
        }
    }

    // QApplication sees only the platform options, so Qt-wide switches such as -reverse or
    // -style never reach it.
    QStringList qtArguments = commandLine.qtArguments();
    if (commandLine.platform().isEmpty() && !PlatformStart::defaultPlatform().isEmpty())
        qtArguments << QStringLiteral("-platform") << PlatformStart::defaultPlatform();
    std::vector<QByteArray> qtBytes;
    for (const QString& argument : qtArguments)
        qtBytes.push_back(argument.toLocal8Bit());
    std::vector<char*> qtArgv;
    for (QByteArray& bytes : qtBytes)
        qtArgv.push_back(bytes.data());
    qtArgv.push_back(nullptr);
    int qtArgc = static_cast<int>(qtBytes.size());

    PlatformStart platformStart(japanese, commandLine.display());
    QApplication app(qtArgc, qtArgv.data());
    platformStart.finished();

    ApplicationService service;
    SystemDialogs dialogs;
    PrinterSearch printers;
    const StartedProgram program = startVantrel(dialogs, printers, commandLine.term());
    service.setRequests(program.requests);
    // The first copy offers itself on the bus once its window is drawn. A copy that started
    // meanwhile and took the name first gets this start's request, and this copy ends.
    if (busUsable) {
        auto* registration = new BusRegistration(service, *program.main, request, kCallBoundMs);
        QObject::connect(registration, &BusRegistration::handedOver, &app, &QCoreApplication::quit);
    }
    if (commandLine.selection()) {
        // Once the window is up: on Wayland the selection is the focused window's to read.
        QTimer::singleShot(0, program.requests, [&program] {
            program.requests->showSelection({qEnvironmentVariable("DESKTOP_STARTUP_ID"),
                                             qEnvironmentVariable("XDG_ACTIVATION_TOKEN")});
        });
    }
    return QApplication::exec();
}
