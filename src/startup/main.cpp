#include "CommandLine.h"
#include "LocaleEncoding.h"
#include "PlatformStart.h"
#include "PrinterSearch.h"
#include "StartUp.h"
#include "SystemDialogs.h"
#include "UserLanguage.h"
#include "Vantrel.h"

#include <QApplication>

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

    SystemDialogs dialogs;
    PrinterSearch printers;
    const StartedProgram program = startVantrel(dialogs, printers, commandLine.term());
    return QApplication::exec();
}
