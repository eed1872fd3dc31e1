/*
 * Turns the argument list into one decision, made entirely in the constructor: either the program
 * ends at once with output(), errors() and exitCode() filled in, or it goes on with the term, the
 * --selection or --search-service mode and the platform options kept for later. Each fault goes
 * through refuse(), which sets status 2 and appends the usage; --lookup goes through lookUp(),
 * which answers from the dictionary with status 0 or 1. Every path that ends returns right after,
 * so at most one message is built. qtArguments() then rebuilds the short list that QApplication
 * gets.
 */
#include "CommandLine.h"

#include "EchoedText.h"
#include "SearchQuery.h"
#include "TermLookup.h"
#include "Utf16Text.h"

#include <QCommandLineParser>

namespace {

// The name the texts use for the program, as installed.
const QString kName = QStringLiteral("vantrel");

// The first argument after the program name that names one of the options `names` ("-name" or
// "--name", as the parser reads them, with any "=value"), as the user wrote it; with `valued`, only
// one written with "=value". The parser itself keeps the names only, without their dashes.
QString asWritten(const QStringList& arguments, const QStringList& names, bool valued = false)
{
    // Skips the program name; qMin keeps sliced() in range for an empty list. Only the text before
    // the first '=' is compared, so "--lookup=x" matches the name "lookup"; with `valued`, an
    // argument without '=' has that part as long as itself and is passed over.
    for (const QString& argument : arguments.sliced(qMin<qsizetype>(1, arguments.size()))) {
        const QString option = argument.section(QLatin1Char('='), 0, 0);
        if (valued && option.size() == argument.size())
            continue;
        for (const QString& name : names) {
            if (option == QLatin1Char('-') + name || option == QLatin1String("--") + name)
                return argument;
        }
    }
    // Reached when no argument matches: the first name with one dash, or a lone "-" when `names`
    // is empty.
    return QLatin1Char('-') + names.value(0);
}

} // namespace

// An empty `arguments` gives kName as the program name that qtArguments() passes on.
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
    const QCommandLineOption lookup(QStringList{QStringLiteral("l"), QStringLiteral("lookup")},
                                    QString(), QStringLiteral("term"));
    const QCommandLineOption selection(QStringLiteral("selection"));
    const QCommandLineOption searchService(QStringLiteral("search-service"));
    // Only these seven options are known; anything else, Qt's own options included, makes parse()
    // fail with an unknown name.
    parser.addOptions({help, version, lookup, selection, searchService, platform, display});

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            // Only the first unknown option is reported. Example: "vantrel -style=fusion" gives
            // the unknown name "style", and asWritten() returns "-style=fusion".
            const QString option = asWritten(arguments, {unknown.first()});
            refuse(m_japanese ? QStringLiteral("不明なオプションです: %1").arg(option)
                              : QStringLiteral("unknown option: %1").arg(option));
            return;
        }
        // The parser's two other faults, in its own English words, or named anew in Japanese:
        // an option that takes a value given none, which can only be the last argument (it is
        // then found once more than its values), or --help or --version given "=value".
        if (!m_japanese) {
            refuse(parser.errorText());
            return;
        }
        // optionNames() lists a name once for each time it was given, so summing over all names of
        // an option counts its appearances; one more than its values means the last argument
        // lacked its value.
        const QStringList found = parser.optionNames();
        for (const QCommandLineOption& option : {lookup, platform, display}) {
            qsizetype times = 0;
            for (const QString& name : option.names())
                times += found.count(name);
            // Example: "vantrel -l" finds "l" once with no value, 1 > 0, and "-l" is named as the
            // option without a value.
            if (times > parser.values(option).size()) {
                refuse(QStringLiteral("オプションの値がありません: %1").arg(arguments.constLast()));
                return;
            }
        }
        // Otherwise the fault is a value on --help or --version, named by the first of their names
        // written with "=", e.g. "--version=2".
        refuse(QStringLiteral("値をとらないオプションに値があります: %1")
                   .arg(asWritten(arguments, help.names() + version.names(), true)));
        return;
    }
    // One term at most, whether after --lookup or on its own.
    const QStringList terms = parser.values(lookup) + parser.positionalArguments();
    // Example: "vantrel -l a b" gives terms {a, b} and refuses "b". This check comes before
    // --help, so "--help a b" is refused as well.
    if (terms.size() > 1) {
        refuse(m_japanese
                   ? QStringLiteral("用語は一つだけ指定できます（余分な用語: %1）").arg(terms.at(1))
                   : QStringLiteral("one term at most (one too many: %1)").arg(terms.at(1)));
        return;
    }
    // --help is handled before --version and before the mode checks below, so with both given,
    // only the help is printed.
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
    if (parser.isSet(selection) && (!terms.isEmpty() || parser.isSet(lookup))) {
        refuse(m_japanese ? QStringLiteral("--selection には用語を指定できません")
                          : QStringLiteral("--selection takes no term"));
        return;
    }
    // --search-service also refuses --selection, so the pair is caught here whichever order they
    // were written in.
    if (parser.isSet(searchService) &&
        (!terms.isEmpty() || parser.isSet(lookup) || parser.isSet(selection))) {
        refuse(m_japanese ? QStringLiteral("--search-service には用語を指定できません")
                          : QStringLiteral("--search-service takes no term"));
        return;
    }
    // A successful parse gives -l its value, so terms holds exactly that one value here; -platform
    // and -display are left unread, since no window opens.
    if (parser.isSet(lookup)) {
        lookUp(terms.first());
        return;
    }
    // Reached only for the windowed start. value() gives the last -platform or -display when one
    // is repeated, and an empty string when none was given, which qtArguments() treats as absent.
    m_searchService = parser.isSet(searchService);
    m_selection = parser.isSet(selection);
    if (!terms.isEmpty())
        m_term = terms.first();
    m_platform = parser.value(platform);
    m_display = parser.value(display);
}

void CommandLine::lookUp(const QString& query)
{
    m_ends = true;
    const QString folded = SearchQuery::folded(query);
    // On a hit the status stays 0 and errors() stays empty; each of the three fields is followed
    // by a newline.
    if (const dictionary::TermEntry* entry = dictionary::findByHeadword(toView(folded))) {
        for (std::u16string_view field : {entry->headword, entry->reading, entry->explanation})
            m_output += toQString(field) + QLatin1Char('\n');
        return;
    }
    // The message quotes the folded query, not the text as given, after cleaning it so it cannot
    // break the line.
    m_exitCode = 1;
    // One line whatever the query holds, shown as it is.
    const QString shown = EchoedText::cleaned(SearchQuery::shownInMessage(folded));
    m_errors = kName + QStringLiteral(": ") +
               (m_japanese ? QStringLiteral("「%1」は見つかりませんでした。")
                           : QStringLiteral("\"%1\" was not found"))
                   .arg(shown) +
               QLatin1Char('\n');
}

// Example: "-platform xcb -display :1" gives {program, "-platform", "xcb", "-display", ":1"}, with
// one dash as Qt reads its own options. An option given with an empty value is left out.
QStringList CommandLine::qtArguments() const
{
    QStringList arguments{m_program};
    if (!m_platform.isEmpty())
        arguments << QStringLiteral("-platform") << m_platform;
    if (!m_display.isEmpty())
        arguments << QStringLiteral("-display") << m_display;
    return arguments;
}

// Status 2 marks a usage error, apart from the 1 of a --lookup miss. The name printed is kName,
// not the program path from `arguments`.
void CommandLine::refuse(const QString& why)
{
    m_ends = true;
    m_exitCode = 2;
    // `why` quotes what the user wrote: one line, shown as it is.
    m_errors = kName + QStringLiteral(": ") + EchoedText::cleaned(why) + QLatin1Char('\n') +
               usageLine() +
               (m_japanese ? QStringLiteral("詳しくは「%1 --help」を見てください。\n")
                           : QStringLiteral("Try '%1 --help' for more information.\n"))
                   .arg(kName);
}

// arg() fills every %1 with the name. The Japanese lines are indented by eight spaces, one more
// than the English, because "使い方: " takes eight terminal columns, each of its three wide
// characters two.
QString CommandLine::usageLine() const
{
    return m_japanese ? QStringLiteral("使い方: %1 [オプション]\n"
                                       "        %1 [オプション] <用語>\n"
                                       "        %1 --selection\n"
                                       "        %1 --lookup <用語>\n"
                                       "        %1 --search-service\n")
                            .arg(kName)
                      : QStringLiteral("Usage: %1 [options]\n"
                                       "       %1 [options] <term>\n"
                                       "       %1 --selection\n"
                                       "       %1 --lookup <term>\n"
                                       "       %1 --search-service\n")
                            .arg(kName);
}

// The options and exit statuses described here follow the checks in the constructor and lookUp();
// a change there needs the same change in both languages here.
QString CommandLine::helpText() const
{
    if (m_japanese) {
        return usageLine() +
               QStringLiteral(
                   "Vantrel用語: パソコン用語を日本語の解説で調べる辞書です。\n"
                   "\n"
                   "<用語> を指定すると、その用語を表示してメイン画面を開きます。語句検索と同じ\n"
                   "く、全角の英数字・記号・空白は半角に、英小文字は大文字にして、見出し語と完全\n"
                   "に一致する用語を探します。見つからなければメッセージで知らせます。\n"
                   "すでに開いている Vantrel用語 があれば、その画面に表示して終了します。\n"
                   "\n"
                   "オプション:\n"
                   "  -h, --help          この説明を表示して終了します。\n"
                   "  -v, --version       バージョンを表示して終了します。\n"
                   "  --selection         選択した文字列（なければクリップボード）を調べます。\n"
                   "  -l, --lookup <用語> ウィンドウを開かずに <用語> を探し、見出し語・読み方・\n"
                   "                      解説を 1 行ずつ表示して終了します。終了ステータスは、\n"
                   "                      見つかれば 0、見つからなければ 1、使い方の誤りなら 2\n"
                   "                      です。\n"
                   "  --search-service    ウィンドウを開かずに、デスクトップの検索（GNOME の\n"
                   "                      検索プロバイダー、KDE の KRunner）に用語の候補を\n"
                   "                      返すサービスとして動きます。セッションバスが起動し、\n"
                   "                      しばらく呼ばれなければ終了します。\n"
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
               "With <term>, the main window opens with that term on show, looked up as the\n"
               "search dialog looks up the same text typed into its box: full-width letters,\n"
               "digits, signs and spaces count as their ASCII forms, lower-case letters as upper\n"
               "case, and the whole headword must match. A term that is not found is reported\n"
               "in a message. Where the program already runs in this session, the term is shown\n"
               "in its window instead, and this start ends.\n"
               "\n"
               "Options:\n"
               "  -h, --help           Show this help and exit.\n"
               "  -v, --version        Show the version and exit.\n"
               "  --selection          Look up the selected text (else the clipboard's text).\n"
               "  -l, --lookup <term>  Look <term> up without opening a window: print its\n"
               "                       headword, reading and explanation, one a line, and exit.\n"
               "                       The exit status is 0 when the term was found, 1 when it\n"
               "                       was not, 2 on a usage error.\n"
               "  --search-service     Run without a window as the service that answers the\n"
               "                       desktop's search (GNOME Shell's search provider, KDE's\n"
               "                       KRunner) with matching terms. The session bus starts it;\n"
               "                       it ends after some seconds without calls.\n"
               "  -platform <name>     Use the Qt platform plugin <name>: wayland, or xcb for "
               "X11.\n"
               "                       Without it the program uses wayland in a Wayland session\n"
               "                       and xcb otherwise.\n"
               "  -display <display>   Open the windows on the X11 display <display>, such as :0\n"
               "                       (with xcb).\n"
               "\n"
               "The windows and their shortcut keys are described in vantrel(1).\n");
}

// VANTREL_VERSION must expand to a string literal, since QStringLiteral accepts nothing else.
QString CommandLine::versionText() const
{
    return QStringLiteral("Vantrel用語 %1\n"
                          "Copyright (c) 2026 The Vantrel用語 developers\n")
               .arg(QStringLiteral(VANTREL_VERSION)) +
           (m_japanese ? QStringLiteral("MIT ライセンスで配布しています。\n")
                       : QStringLiteral("Released under the MIT licence.\n"));
}
