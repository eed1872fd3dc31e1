#include "StartUp.h"
#include "CommandLine.h"
#include "PlatformStart.h"
#include "SystemDialogs.h"
#include "UserLanguage.h"
#include "Vantrel.h"

#include <QApplication>

#include <cstdio>
#include <vector>

int main(int argc, char* argv[])
{
    const bool japanese = UserLanguage::isJapanese();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    // --help, --version and a wrong argument are answered before any window system is touched.
    const CommandLine commandLine(arguments, japanese);
    if (commandLine.ends()) {
        std::fputs(commandLine.output().toLocal8Bit().constData(), stdout);
        std::fputs(commandLine.errors().toLocal8Bit().constData(), stderr);
        return commandLine.exitCode();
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

    SystemDialogs dialogs;
    const StartedProgram program = startVantrel(dialogs);
    return QApplication::exec();
}
