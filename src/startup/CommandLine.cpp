#include "CommandLine.h"

#include <QCommandLineParser>

namespace {

// The name the texts use for the program, as installed.
const QString kName = QStringLiteral("vantrel");

// The argument that the parser knows as the option `name`, as the user wrote it ("--reverse").
QString asWritten(const QStringList& arguments, const QString& name)
{
    for (const QString& argument : arguments.sliced(qMin<qsizetype>(1, arguments.size()))) {
        QString bare = argument.section(QLatin1Char('='), 0, 0);
        while (bare.startsWith(QLatin1Char('-')))
            bare.remove(0, 1);
        if (argument.startsWith(QLatin1Char('-')) && bare == name)
            return argument;
    }
    return QLatin1Char('-') + name;
}

} // namespace

CommandLine::CommandLine(const QStringList& arguments, bool japanese)
    : m_japanese(japanese)
    , m_program(arguments.value(0, kName))
{
    QCommandLineParser parser;
    // "-platform" is one option, as Qt writes it, not the letters p, l, a and so on.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption platform(QStringLiteral("platform"), QString(),
                                      QStringLiteral("name"));
    const QCommandLineOption display(QStringLiteral("display"), QString(),
                                     QStringLiteral("display"));
    parser.addOptions({help, version, platform, display});

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString option = asWritten(arguments, unknown.first());
            refuse(m_japanese ? QStringLiteral("不明なオプションです: %1").arg(option)
                              : QStringLiteral("unknown option: %1").arg(option));
        } else {
            // The one other fault the parser finds: -platform or -display without its value.
            refuse(m_japanese
                       ? QStringLiteral("オプションの値がありません（%1）").arg(parser.errorText())
                       : parser.errorText());
        }
        return;
    }
    if (!parser.positionalArguments().isEmpty()) {
        const QString argument = parser.positionalArguments().first();
        refuse(m_japanese ? QStringLiteral("余分な引数です: %1").arg(argument)
                          : QStringLiteral("unexpected argument: %1").arg(argument));
        return;
    }
    if (parser.isSet(help)) {
        m_ends = true;
        m_output = helpText();
        return;
    }
    if (parser.isSet(version)) {
        m_ends = true;
        m_output = versionText();
        return;
    }
    m_platform = parser.value(platform);
    m_display = parser.value(display);
}

QStringList CommandLine::qtArguments() const
{
    QStringList arguments{m_program};
    if (!m_platform.isEmpty())
        arguments << QStringLiteral("-platform") << m_platform;
    if (!m_display.isEmpty())
        arguments << QStringLiteral("-display") << m_display;
    return arguments;
}

void CommandLine::refuse(const QString& why)
{
    m_ends = true;
    m_exitCode = 2;
    m_errors = kName + QStringLiteral(": ") + why + QLatin1Char('\n') + usageLine() +
               (m_japanese ? QStringLiteral("詳しくは「%1 --help」を見てください。\n")
                           : QStringLiteral("Try '%1 --help' for more information.\n"))
                   .arg(kName);
}

QString CommandLine::usageLine() const
{
    return m_japanese ? QStringLiteral("使い方: %1 [オプション]\n").arg(kName)
                      : QStringLiteral("Usage: %1 [options]\n").arg(kName);
}

QString CommandLine::helpText() const
{
    if (m_japanese) {
        return usageLine() +
               QStringLiteral(
                   "Vantrel用語: パソコン用語を日本語の解説で調べる辞書です。\n"
                   "\n"
                   "オプション:\n"
                   "  -h, --help          この説明を表示して終了します。\n"
                   "  -v, --version       バージョンを表示して終了します。\n"
                   "  -platform <名前>    Qt のプラットフォームプラグインを選びます（wayland\n"
                   "                      または X11 の xcb）。指定しなければ Wayland "
                   "のセッション\n"
                   "                      では wayland、そうでなければ xcb を使います。\n"
                   "  -display <表示先>   X11 のディスプレイ（例: :0）にウィンドウを開きます\n"
                   "                      （xcb のとき）。\n"
                   "\n"
                   "ウィンドウとショートカットキーの説明は vantrel(1) にあります。\n");
    }
    return usageLine() +
           QStringLiteral(
               "Vantrel用語 (Vantrel Yougo): a dictionary of personal-computer terms explained in\n"
               "Japanese.\n"
               "\n"
               "Options:\n"
               "  -h, --help           Show this help and exit.\n"
               "  -v, --version        Show the version and exit.\n"
               "  -platform <name>     Use the Qt platform plugin <name>: wayland, or xcb for "
               "X11.\n"
               "                       Without it the program uses wayland in a Wayland session\n"
               "                       and xcb otherwise.\n"
               "  -display <display>   Open the windows on the X11 display <display>, such as :0\n"
               "                       (with xcb).\n"
               "\n"
               "The windows and their shortcut keys are described in vantrel(1).\n");
}

QString CommandLine::versionText() const
{
    return QStringLiteral("Vantrel用語 %1\n"
                          "Copyright (c) 2026 The Vantrel用語 developers\n")
               .arg(QStringLiteral(VANTREL_VERSION)) +
           (m_japanese ? QStringLiteral("MIT ライセンスで配布しています。\n")
                       : QStringLiteral("Released under the MIT licence.\n"));
}
