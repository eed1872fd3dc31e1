// The program's start: its command line, answered before any window system is touched, --lookup
// included; a start where no display can be reached, which ends with one line and status 1 rather
// than Qt's abort; the language and the encoding of those texts; a term given on the command line
// put on show at start-up; and no word about fonts where a Japanese font is installed.
// The command-line cases run the built program with no display at all, as over ssh.

#include "CommandLine.h"
#include "JapaneseFontCheck.h"
#include "ProgramFixture.h"
#include "UserLanguage.h"

#include <QDir>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

// One child run seen from outside: how it ended, its exit code and both output streams.
struct Run {
    // CrashExit marks a run ended by a signal, an abort or the kill after the timeout included;
    // code means something only with NormalExit.
    QProcess::ExitStatus status;
    int code;
    // Decoded as UTF-8 for the compares; rawOut and rawErr keep the bytes.
    QString out;
    QString err;
    QStringList leftFiles; // what the run left in its working folder, a core file included
    QByteArray rawOut;     // standard output and error as bytes, for texts that are not UTF-8
    QByteArray rawErr;
};

// Runs the program (or `program`, a shell that runs it) with no display, the given arguments and
// extra environment, in a folder of its own where a crash would leave its core file.
Run runProgram(const QStringList& arguments, const QStringList& environment,
               const QString& program = QStringLiteral(VANTREL_PROGRAM))
{
    // A new folder per run, removed when folder goes out of scope, after its file list has been
    // taken for the result.
    QTemporaryDir folder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Display, platform and locale variables are removed, so the child sees no display and no
    // language unless a row adds one.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANG", "LC_ALL",
                             "LC_MESSAGES", "XDG_SESSION_TYPE"})
        env.remove(QString::fromLatin1(name));
    // HOME and XDG_RUNTIME_DIR point at the run's folder, so files the program makes under them
    // land there.
    env.insert(QStringLiteral("HOME"), folder.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
    // Each NAME=value is split at its first '=' and section(…, 1) keeps the rest, so
    // DBUS_SESSION_BUS_ADDRESS=disabled: gives the value disabled:. Inserted last, these win over
    // the values set above.
    for (const QString& pair : environment)
        env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder.path());
    // The modifier runs in the child between fork and exec, so only the child's core limit is
    // raised.
    process.setChildProcessModifier([] {
        // Let an abort leave its core file, so that the test sees one.
        const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_CORE, &unlimited);
    });
    process.start(program, arguments);
    // A run gets 30 seconds; after a kill the second wait reaps the process, which then counts as
    // CrashExit.
    if (!process.waitForFinished(30000))
        process.kill();
    process.waitForFinished();
    // Read once the process has ended; QProcess has buffered both streams whole.
    const QByteArray out = process.readAllStandardOutput();
    const QByteArray err = process.readAllStandardError();
    // Only plain files are listed, taken while folder still exists.
    return {process.exitStatus(),
            process.exitCode(),
            QString::fromUtf8(out),
            QString::fromUtf8(err),
            QDir(folder.path()).entryList(QDir::Files),
            out,
            err};
}

// What --lookup prints for the entry with this headword: headword, reading and explanation, one a
// line, straight from the term table.
QString entryLines(std::u16string_view headword)
{
    // An unknown headword gives a marker line that no output matches, so the row fails on its
    // compare rather than on a null entry.
    const dictionary::TermEntry* entry = dictionary::findByHeadword(headword);
    if (!entry)
        return QStringLiteral("(no such headword)");
    return toQString(entry->headword) + u'\n' + toQString(entry->reading) + u'\n' +
           toQString(entry->explanation) + u'\n';
}

// The shell command that runs the program given as $0 with --lookup and `bytes` as the term, so
// that the term reaches it as exactly those bytes (QProcess would pass UTF-8).
QStringList lookupBytes(const QByteArray& bytes)
{
    // Worked example: byte 0xA5 becomes \245; the uchar cast keeps bytes above 0x7F from printing
    // as negative numbers.
    QString octal;
    for (char byte : bytes)
        octal += QStringLiteral("\\%1").arg(uint(uchar(byte)), 3, 8, QLatin1Char('0'));
    // For /bin/sh: -c, the script, then the program path as $0. printf turns the escapes back into
    // bytes, the double quotes keep them one argument, and exec gives the program's own exit code.
    return {QStringLiteral("-c"),
            QStringLiteral(R"sh(exec "$0" --lookup "$(printf '%1')")sh").arg(octal),
            QStringLiteral(VANTREL_PROGRAM)};
}

} // namespace

// Most slots run the built program as a separate process with no display reachable;
// languageFollowsTheLocale calls UserLanguage directly, and startsWithTheTerm and the font test
// start the program inside this process.
class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void languageFollowsTheLocale_data();
    void languageFollowsTheLocale();
    void helpAndVersion_data();
    void helpAndVersion();
    void otherArgumentsAreRefused_data();
    void otherArgumentsAreRefused();
    void platformOptionsGoToQt();
    void lookup_data();
    void lookup();
    void lookupGivesEveryEntry();
    void lookupSpeaksTheLocaleEncoding();
    void lookupThatCannotBeWrittenFails();
    void startsWithTheTerm_data();
    void startsWithTheTerm();
    void noDisplayEndsWithOneLine_data();
    void noDisplayEndsWithOneLine();
    void otherPlatformFailureEndsCleanly_data();
    void otherPlatformFailureEndsCleanly();
    void noFontWordWhereJapaneseFontsAreInstalled();
    void searchServiceWithoutBusEnds_data();
    void searchServiceWithoutBusEnds();
};

void StartupTest::languageFollowsTheLocale_data()
{
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lcMessages");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<bool>("japanese");
    // Arguments in the order LC_ALL, LC_MESSAGES, LANG; an empty value counts as unset.
    const auto row = [](const char* name, const char* lcAll, const char* lcMessages,
                        const char* lang, bool japanese) {
        QTest::newRow(name) << QByteArray(lcAll) << QByteArray(lcMessages) << QByteArray(lang)
                            << japanese;
    };
    row("nothing set", "", "", "", false);
    row("LANG ja_JP.UTF-8", "", "", "ja_JP.UTF-8", true);
    row("LANG ja", "", "", "ja", true);
    row("LANG ja_JP.eucJP", "", "", "ja_JP.eucJP", true);
    row("LANG en_US.UTF-8", "", "", "en_US.UTF-8", false);
    row("LANG C", "", "", "C", false);
    // Only the language code ja itself counts; jam shares its first letters but is another code.
    row("jam is not ja", "", "", "jam_XX.UTF-8", false);
    // The first non-empty one of LC_ALL, LC_MESSAGES and LANG decides: LC_MESSAGES=C beats a
    // Japanese LANG, and LC_ALL=C.UTF-8 beats both Japanese values.
    row("LC_MESSAGES over LANG", "", "C", "ja_JP.UTF-8", false);
    row("LC_MESSAGES ja", "", "ja_JP.UTF-8", "en_GB.UTF-8", true);
    row("LC_ALL over both", "ja_JP.UTF-8", "C", "en_GB.UTF-8", true);
    row("LC_ALL C over ja", "C.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", false);
}

void StartupTest::languageFollowsTheLocale()
{
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lcMessages);
    QFETCH(QByteArray, lang);
    QFETCH(bool, japanese);
    // The three values are passed as arguments, so no environment or child process is involved.
    QCOMPARE(UserLanguage::isJapanese(lcAll, lcMessages, lang), japanese);
}

void StartupTest::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("expected"); // lines the output must hold
    const QStringList ja{QStringLiteral("LANG=ja_JP.UTF-8")};
    const QStringList en{QStringLiteral("LANG=C.UTF-8")};
    // Each item is searched for in the whole output, so an item may be just the start of a longer
    // line, as with the Japanese --lookup line.
    QTest::newRow("--help, English")
        << QStringList{"--help"} << en
        << QStringList{"Usage: vantrel [options]",
                       "Options:",
                       "-platform <name>",
                       "-display <display>",
                       "vantrel [options] <term>",
                       "-l, --lookup <term>  Look <term> up without opening a window",
                       "vantrel --search-service",
                       "--search-service     Run without a window as the service"};
    // -h with no locale variable at all answers in English.
    QTest::newRow("-h, no locale")
        << QStringList{"-h"} << QStringList{} << QStringList{"Usage: vantrel [options]"};
    QTest::newRow("--help, Japanese") << QStringList{"--help"} << ja
                                      << QStringList{"使い方: vantrel [オプション]",
                                                     "オプション:",
                                                     "-platform <名前>",
                                                     "-display <表示先>",
                                                     "vantrel [オプション] <用語>",
                                                     "-l, --lookup <用語> ウィンドウを開かずに",
                                                     "vantrel --search-service",
                                                     "--search-service    ウィンドウを開かずに"};
    QTest::newRow("--help, LC_ALL Japanese over LANG")
        << QStringList{"--help"} << QStringList{"LC_ALL=ja_JP.UTF-8", "LANG=C"}
        << QStringList{"使い方: vantrel [オプション]"};
    QTest::newRow("--version, English")
        << QStringList{"--version"} << en
        << QStringList{"Vantrel用語 1.0", "Copyright (c) 2026 The Vantrel用語 developers",
                       "Released under the MIT licence."};
    QTest::newRow("-v, Japanese") << QStringList{"-v"} << ja
                                  << QStringList{"Vantrel用語 1.0",
                                                 "MIT ライセンスで配布しています。"};
    // --help still answers with status 0 beside -platform xcb, though no display is reachable.
    QTest::newRow("--help beside a platform option")
        << QStringList{"-platform", "xcb", "--help"} << en
        << QStringList{"Usage: vantrel [options]"};
}

void StartupTest::helpAndVersion()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QStringList, expected);
    const Run run = runProgram(arguments, environment);
    // Help and version end with status 0 and nothing on standard error.
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.code, 0);
    QCOMPARE(run.err, QString());
    const QStringList lines = run.out.split(QLatin1Char('\n'));
    for (const QString& line : expected)
        QVERIFY2(run.out.contains(line),
                 qPrintable(line + QStringLiteral(" is not in:\n") + run.out));
    QVERIFY(!lines.isEmpty());
}

void StartupTest::otherArgumentsAreRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("expected");
    QTest::newRow("-reverse")
        << QStringList{"-reverse"} << QStringLiteral("C")
        << QStringLiteral("vantrel: unknown option: -reverse\nUsage: vantrel [options]\n");
    QTest::newRow("--reverse, Japanese")
        << QStringList{"--reverse"} << QStringLiteral("ja_JP.UTF-8")
        << QStringLiteral(
               "vantrel: 不明なオプションです: --reverse\n使い方: vantrel [オプション]\n");
    // Of Qt's own options only -platform and -display pass (see platformOptionsGoToQt); -style,
    // -stylesheet and -qwindowgeometry are refused by name.
    QTest::newRow("-style") << QStringList{"-style", "fusion"} << QStringLiteral("C")
                            << QStringLiteral("vantrel: unknown option: -style\n");
    QTest::newRow("-stylesheet=") << QStringList{"-stylesheet=x.qss"} << QStringLiteral("C")
                                  << QStringLiteral("vantrel: unknown option: -stylesheet=x.qss\n");
    QTest::newRow("-qwindowgeometry")
        << QStringList{"-qwindowgeometry", "10x10"} << QStringLiteral("C")
        << QStringLiteral("vantrel: unknown option: -qwindowgeometry\n");
    // Only the usage line is checked here; the Japanese row below spells out the whole message.
    QTest::newRow("-platform without its value") << QStringList{"-platform"} << QStringLiteral("C")
                                                 << QStringLiteral("Usage: vantrel [options]\n");
    QTest::newRow("three dashes") << QStringList{"---reverse"} << QStringLiteral("C")
                                  << QStringLiteral("vantrel: unknown option: ---reverse\n");
    QTest::newRow("-platform without its value, Japanese")
        << QStringList{"-platform"} << QStringLiteral("ja_JP.UTF-8")
        << QStringLiteral(
               "vantrel: オプションの値がありません: -platform\n使い方: vantrel [オプション]\n");
    // -v and --help take no value, so -v=1 and --help=x are refused.
    QTest::newRow("-v with a value") << QStringList{"-v=1"} << QStringLiteral("C")
                                     << QStringLiteral("Usage: vantrel [options]\n");
    QTest::newRow("--help with a value, Japanese")
        << QStringList{"--help=x"} << QStringLiteral("ja_JP.UTF-8")
        << QStringLiteral("vantrel: 値をとらないオプションに値があります: --help=x\n");
    // One term at most, on its own or after --lookup.
    QTest::newRow("two terms") << QStringList{"SCSI", "terms.txt"} << QStringLiteral("C")
                               << QStringLiteral(
                                      "vantrel: one term at most (one too many: terms.txt)\n");
    QTest::newRow("two terms, Japanese")
        << QStringList{"SCSI", "IDE"} << QStringLiteral("ja_JP.UTF-8")
        << QStringLiteral("vantrel: 用語は一つだけ指定できます（余分な用語: IDE）\n");
    // --lookup takes SCSI as its term, so IDE is one too many; with -l given twice, the second
    // term is.
    QTest::newRow("--lookup and a term")
        << QStringList{"--lookup", "SCSI", "IDE"} << QStringLiteral("C")
        << QStringLiteral("vantrel: one term at most (one too many: IDE)\n");
    QTest::newRow("-l twice") << QStringList{"-l", "SCSI", "-l", "IDE"} << QStringLiteral("C")
                              << QStringLiteral("vantrel: one term at most (one too many: IDE)\n");
    // --lookup as the last argument has no value to take.
    QTest::newRow("--lookup without its value") << QStringList{"--lookup"} << QStringLiteral("C")
                                                << QStringLiteral("Usage: vantrel [options]\n");
    // What the user wrote is quoted on one line with its control and format characters shown as
    // U+FFFD: no escape sequence reaches the terminal, no bidirectional control turns the line.
    QTest::newRow("an option with an escape sequence")
        << QStringList{"--\x1b[2Jx"} << QStringLiteral("C.UTF-8")
        << QStringLiteral("vantrel: unknown option: --\uFFFD[2Jx\n");
    QTest::newRow("a second term that sets the window title")
        << QStringList{"--lookup", "SCSI", "\x1b]0;X\x07"} << QStringLiteral("C.UTF-8")
        << QStringLiteral("vantrel: one term at most (one too many: \uFFFD]0;X\uFFFD)\n");
    QTest::newRow("an option with a right-to-left override, Japanese")
        << QStringList{"--x\u202Eyz"} << QStringLiteral("ja_JP.UTF-8")
        << QStringLiteral("vantrel: 不明なオプションです: --x\uFFFDyz\n");
    // The newline and U+E0041, a tag character outside the BMP, each become one U+FFFD:
    // replacement is per character, not per UTF-16 unit.
    QTest::newRow("a value for --help with a newline and a tag character, Japanese")
        << QStringList{"--help=a\nb" + QString::fromUcs4(U"\U000E0041")}
        << QStringLiteral("ja_JP.UTF-8")
        << QStringLiteral("vantrel: 値をとらないオプションに値があります: --help=a\uFFFDb\uFFFD\n");
    // --selection is the term itself.
    QTest::newRow("--selection and a term")
        << QStringList{"--selection", "SCSI"} << QStringLiteral("C")
        << QStringLiteral("vantrel: --selection takes no term\n");
    QTest::newRow("--selection and --lookup, Japanese")
        << QStringList{"--lookup", "SCSI", "--selection"} << QStringLiteral("ja_JP.UTF-8")
        << QStringLiteral("vantrel: --selection には用語を指定できません\n");
    // The search service answers the desktop; it takes nothing to look up itself.
    QTest::newRow("--search-service and a term")
        << QStringList{"--search-service", "SCSI"} << QStringLiteral("C")
        << QStringLiteral("vantrel: --search-service takes no term\n");
    QTest::newRow("--search-service and --selection, Japanese")
        << QStringList{"--selection", "--search-service"} << QStringLiteral("ja_JP.UTF-8")
        << QStringLiteral("vantrel: --search-service には用語を指定できません\n");
}

void StartupTest::otherArgumentsAreRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, lang);
    QFETCH(QString, expected);
    const Run run = runProgram(arguments, {QStringLiteral("LANG=") + lang});
    QCOMPARE(run.status, QProcess::NormalExit);
    // Refused arguments end with status 2, nothing on standard output, and a pointer to --help on
    // standard error.
    QCOMPARE(run.code, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains(expected), qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("--help")), qPrintable(run.err));
}

void StartupTest::platformOptionsGoToQt()
{
    // -display reaches the X11 plugin: it tries the display named there, finds none and the
    // program ends with the no-display line. A display number nobody uses is picked.
    int free = 180;
    // Probes the X11 socket files from 180 upward for a display number no server listens on.
    while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(free)))
        ++free;
    const Run run =
        runProgram({QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("-display"),
                    QStringLiteral(":%1").arg(free)},
                   {QStringLiteral("LANG=C"), QStringLiteral("QT_LOGGING_RULES=qt.qpa.xcb=true")});
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.startsWith(QStringLiteral("vantrel: cannot open a window")),
             qPrintable(run.err));
}

void StartupTest::lookup_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // A hit: status 0 under C.UTF-8, the entry's three lines, nothing on standard error.
    const auto hit = [](const char* name, QStringList arguments, std::u16string_view headword) {
        QTest::newRow(name) << arguments << QStringLiteral("C.UTF-8") << 0 << entryLines(headword)
                            << QString();
    };
    // A miss: status 1, nothing on standard output, exactly err on standard error.
    const auto miss = [](const char* name, QStringList arguments, const char* lang,
                         const QString& err) {
        QTest::newRow(name) << arguments << QString::fromLatin1(lang) << 1 << QString() << err;
    };
    hit("Latin headword", {"--lookup", "SCSI"}, u"SCSI");
    hit("kana headword, -l", {"-l", "キャッシュメモリ"}, u"キャッシュメモリ");
    // The --lookup=value form; the lower-case term is raised to PENTIUM PRO.
    hit("lower case, --lookup=", {"--lookup=pentium pro"}, u"PENTIUM PRO");
    // Full-width letters, the slash and the ideographic space fold to ASCII before matching.
    hit("full-width forms and the ideographic space", {"-l", "ｉｂｍ　ＰＣ／ａｔ"}, u"IBM PC/AT");
    hit("an entry without a reading", {"-l", "外字"}, u"外字");
    hit("Roman numeral", {"-l", "Pentium Ⅱ"}, u"PENTIUM Ⅱ");
    // -platform xcb is accepted beside -l, and the lookup still needs no display.
    hit("beside a platform option", {"-platform", "xcb", "-l", "simm"}, u"SIMM");
    miss("a label that is no headword", {"-l", "EDO DRAM"}, "C.UTF-8",
         "vantrel: \"EDO DRAM\" was not found\n");
    miss("the empty term", {"--lookup", ""}, "C.UTF-8", "vantrel: \"\" was not found\n");
    // The value after --lookup is the term even when it starts with a hyphen; it then misses.
    miss("a term that starts with a hyphen", {"--lookup", "-SCSI"}, "C.UTF-8",
         "vantrel: \"-SCSI\" was not found\n");
    miss("a part of a headword", {"-l", "PENTIUM P"}, "C.UTF-8",
         "vantrel: \"PENTIUM P\" was not found\n");
    miss("a miss, shown folded", {"--lookup", "ＸＹＺ"}, "C.UTF-8",
         "vantrel: \"XYZ\" was not found\n");
    miss("a miss, Japanese", {"--lookup", "ｘｙｚ"}, "ja_JP.UTF-8",
         "vantrel: 「XYZ」は見つかりませんでした。\n");
    // Still one line: the term cut after 40 characters, control characters shown as U+FFFD.
    miss("a long miss with control characters", {"-l", "a\nb\x1b[2J" + QString(40, u'c')},
         "C.UTF-8", "vantrel: \"A\uFFFDB\uFFFD[2J" + QString(33, u'C') + "…\" was not found\n");
    // U+202E, U+2066 and U+200B each become U+FFFD, and the letters are raised.
    miss("a miss with bidirectional controls", {"-l", "ab\u202Ecd\u2066e\u200Bf"}, "C.UTF-8",
         "vantrel: \"AB\uFFFDCD\uFFFDE\uFFFDF\" was not found\n");
}

void StartupTest::lookup()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, lang);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // No display is reachable: --lookup must not need one.
    const Run run = runProgram(arguments, {QStringLiteral("LANG=") + lang});
    // All compares are exact, so anything extra on either stream fails the row.
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.err, err);
    QCOMPARE(run.out, out);
    QCOMPARE(run.code, code);
}

void StartupTest::lookupGivesEveryEntry()
{
    // The dump tool prints the term table, one entry a line, to check --lookup against.
    QProcess dump;
    dump.start(QStringLiteral(VANTREL_TERM_DUMP));
    QVERIFY2(dump.waitForFinished(30000), "vantrel-term-dump did not finish");
    QCOMPARE(dump.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(dump.readAllStandardOutput())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // An exact count, so an entry added to or removed from the table shows here.
    QCOMPARE(lines.size(), 447);
    for (const QString& line : lines) {
        // position, label, headword, reading, explanation
        const QStringList fields = line.split(QLatin1Char('\t'));
        QCOMPARE(fields.size(), 5);
        // One run per entry, with the headword exactly as the dump gives it, so every headword
        // must find its own entry.
        const Run run = runProgram({QStringLiteral("--lookup"), fields[2]}, {"LANG=C.UTF-8"});
        QVERIFY2(run.code == 0, qPrintable(fields[2] + QStringLiteral(": ") + run.err));
        // sliced(2) leaves headword, reading and explanation; joined by newlines with a final one,
        // they match what entryLines builds.
        QCOMPARE(run.out, fields.sliced(2).join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }
}

void StartupTest::lookupSpeaksTheLocaleEncoding()
{
    // A Japanese locale in EUC-JP, made here and found through LOCPATH: the term is read and the
    // entry printed in EUC-JP, the miss message too.
    QTemporaryDir locales;
    QProcess localedef;
    // localedef compiles ja_JP with the EUC-JP charmap into the temporary folder, where LOCPATH
    // lets the child's C library find it.
    localedef.start(QStringLiteral("localedef"),
                    {QStringLiteral("-i"), QStringLiteral("ja_JP"), QStringLiteral("-f"),
                     QStringLiteral("EUC-JP"), locales.filePath(QStringLiteral("ja_JP.EUC-JP"))});
    QVERIFY2(localedef.waitForFinished(60000) && localedef.exitCode() == 0,
             qPrintable(QStringLiteral("localedef (Debian packages libc-bin and locales) could "
                                       "not make ja_JP.EUC-JP: ") +
                        localedef.errorString() + localedef.readAllStandardError()));
    // runProgram has already removed any inherited LANG, LC_ALL and LC_MESSAGES, so these two
    // decide the child's locale.
    const QStringList eucJp{QStringLiteral("LOCPATH=") + locales.path(),
                            QStringLiteral("LANG=ja_JP.EUC-JP")};
    QStringEncoder toEucJp("EUC-JP");
    QStringDecoder fromEucJp("EUC-JP");
    // Only the encoder's validity is checked; the decoder names the same codec.
    QVERIFY(toEucJp.isValid());

    // /bin/sh is the program here; lookupBytes gives it the script and the program path.
    const Run hit = runProgram(lookupBytes(toEucJp.encode(u"キャッシュメモリ")), eucJp,
                               QStringLiteral("/bin/sh"));
    QCOMPARE(hit.code, 0);
    const QString decoded = fromEucJp.decode(hit.rawOut);
    // hasError tells whether the output really was EUC-JP; the raw bytes are shown on failure.
    QVERIFY2(!fromEucJp.hasError(), hit.rawOut.constData());
    QCOMPARE(decoded, entryLines(u"キャッシュメモリ"));

    const Run miss =
        runProgram(lookupBytes(toEucJp.encode(u"ＸＹＺ")), eucJp, QStringLiteral("/bin/sh"));
    QCOMPARE(miss.code, 1);
    QCOMPARE(miss.rawOut, QByteArray());
    // ＸＹＺ is folded to XYZ and quoted in Japanese brackets, written in EUC-JP on standard error.
    QCOMPARE(QString(fromEucJp.decode(miss.rawErr)), "vantrel: 「XYZ」は見つかりませんでした。\n");
}

void StartupTest::lookupThatCannotBeWrittenFails()
{
    // A full disk is no success: the entry was not delivered.
    const Run run =
        runProgram({QStringLiteral("-c"), QStringLiteral(R"(exec "$0" -l SCSI >/dev/full)"),
                    QStringLiteral(VANTREL_PROGRAM)},
                   {QStringLiteral("LANG=C.UTF-8")}, QStringLiteral("/bin/sh"));
    // Status 2 rather than 0, and a line on standard error about standard output.
    QCOMPARE(run.code, 2);
    QVERIFY2(run.err.startsWith(QStringLiteral("vantrel: cannot write to standard output: ")),
             qPrintable(run.err));
}

void StartupTest::startsWithTheTerm_data()
{
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("shown");   // the headword on show, empty after a miss
    QTest::addColumn<QString>("message"); // the not-found message, empty after a hit
    // shown is empty after a miss and message is empty after a hit; the test branches on message.
    const QString notFound = QStringLiteral("は見つかりませんでした。");
    QTest::newRow("headword") << "SIMM"
                              << "SIMM" << QString();
    QTest::newRow("folded as the search box folds") << "ｐｅｎｔｉｕｍ　pro"
                                                    << "PENTIUM PRO" << QString();
    QTest::newRow("kana") << "キャッシュメモリ"
                          << "キャッシュメモリ" << QString();
    QTest::newRow("a label that is no headword")
        << "EDO DRAM" << QString() << "EDO DRAM" + notFound;
    QTest::newRow("a miss, shown folded") << "xyz" << QString() << "XYZ" + notFound;
    // An empty term is still searched: a miss whose message is the suffix alone, as in the search
    // dialog.
    QTest::newRow("the empty term") << "" << QString() << notFound;
    // 41 x become 40 X and …, the cut misses_data checks in the search dialog.
    QTest::newRow("a long term, cut as in the search dialog")
        << QString(41, u'x') << QString() << QString(40, u'X') + "…" + notFound;
}

void StartupTest::startsWithTheTerm()
{
    QFETCH(QString, term);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    FakeDialogs dialogs;
    // Starts the program in this process with the term as given on its command line; dialogs
    // collects the messages read below.
    const StartedProgram started = startVantrel(dialogs, dialogs, term);
    Vantrel* const main = started.main.get();
    // Visible and enabled after start, whether the term hit or missed.
    QVERIFY(main->isVisible());
    QVERIFY(main->isEnabled());
    QCOMPARE(main->headwordText(), shown);
    if (message.isEmpty()) {
        QCOMPARE(dialogs.messages.size(), 0);
        // On a hit the reading and explanation must match the term table's entry.
        const dictionary::TermEntry* entry = dictionary::findByHeadword(toView(shown));
        QVERIFY(entry);
        QCOMPARE(main->readingText(), toQString(entry->reading));
        QCOMPARE(main->explanationText(), toQString(entry->explanation));
    } else {
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].title, "Vantrel用語");
        QCOMPARE(dialogs.messages[0].text, message);
        // On a miss the fields stay empty and exactly one message is recorded.
        QVERIFY(main->readingText().isEmpty());
        QVERIFY(main->explanationText().isEmpty());
    }
}

void StartupTest::noDisplayEndsWithOneLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("line");
    // %1 names what was asked of X11, %2 the WAYLAND_DISPLAY value or not set.
    const QString en = QStringLiteral(
        "vantrel: cannot open a window: no display could be reached (%1, WAYLAND_DISPLAY: %2).\n");
    const QString unset = QStringLiteral("DISPLAY: not set");
    QTest::newRow("nothing set") << QStringList{} << QStringList{}
                                 << en.arg(unset, QStringLiteral("not set"));
    QTest::newRow("Japanese") << QStringList{} << QStringList{"LANG=ja_JP.UTF-8"}
                              << QStringLiteral("vantrel: ディスプレイに接続できないため、ウィン"
                                                "ドウを開けません（DISPLAY: 未設定、WAYLAND_"
                                                "DISPLAY: 未設定）。\n");
    // Asking for Wayland with no compositor gives the same line as asking for nothing.
    QTest::newRow("Wayland asked for, no compositor")
        << QStringList{} << QStringList{"QT_QPA_PLATFORM=wayland"}
        << en.arg(unset, QStringLiteral("not set"));
    QTest::newRow("WAYLAND_DISPLAY names no compositor")
        << QStringList{} << QStringList{"WAYLAND_DISPLAY=vantrel-nobody"}
        << en.arg(unset, QStringLiteral("vantrel-nobody"));
    // After -- the hyphenated word is a term, not an option, so start-up goes on to open a window
    // and meets the missing display.
    QTest::newRow("a term that starts with a hyphen, after --")
        << QStringList{"--", "-SCSI"} << QStringList{} << en.arg(unset, QStringLiteral("not set"));
    // A Wayland session type with no compositor running changes nothing in the line.
    QTest::newRow("Wayland session, no compositor")
        << QStringList{} << QStringList{"XDG_SESSION_TYPE=wayland"}
        << en.arg(unset, QStringLiteral("not set"));
    // The X11 display asked for, by DISPLAY or by -display (which wins), is named as it was
    // given. A display number nobody uses is picked.
    int free = 180;
    while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(free)))
        ++free;
    // A display name with no socket file found for it.
    const QString nobody = QStringLiteral(":%1").arg(free);
    QTest::newRow("DISPLAY names no X server")
        << QStringList{} << QStringList{QStringLiteral("DISPLAY=") + nobody}
        << en.arg(QStringLiteral("DISPLAY: ") + nobody, QStringLiteral("not set"));
    QTest::newRow("-display names no X server")
        << QStringList{QStringLiteral("-display"), nobody} << QStringList{}
        << en.arg(QStringLiteral("-display ") + nobody, QStringLiteral("not set"));
    // With both given, the line names -display only.
    QTest::newRow("-display over DISPLAY")
        << QStringList{QStringLiteral("-display"), nobody}
        << QStringList{QStringLiteral("DISPLAY=:%1").arg(free + 1)}
        << en.arg(QStringLiteral("-display ") + nobody, QStringLiteral("not set"));
    // The same facts in Japanese, with 未設定 for an unset variable.
    QTest::newRow("-display, Japanese")
        << QStringList{QStringLiteral("-display"), nobody} << QStringList{"LANG=ja_JP.UTF-8"}
        << QStringLiteral("vantrel: ディスプレイに接続できないため、ウィンドウを開けません（"
                          "-display %1、WAYLAND_DISPLAY: 未設定）。\n")
               .arg(nobody);
    // The displays asked for are named as given, but their control characters shown as U+FFFD.
    QTest::newRow("-display with an escape sequence")
        << QStringList{QStringLiteral("-display"), QStringLiteral("\x1b]0;T\x07")} << QStringList{}
        << en.arg(QStringLiteral("-display \uFFFD]0;T\uFFFD"), QStringLiteral("not set"));
    // The WAYLAND_DISPLAY value is quoted with its ESC shown as U+FFFD.
    QTest::newRow("WAYLAND_DISPLAY with an escape sequence")
        << QStringList{} << QStringList{QStringLiteral("WAYLAND_DISPLAY=\x1b[2Jw")}
        << en.arg(unset, QStringLiteral("\uFFFD[2Jw"));
}

void StartupTest::noDisplayEndsWithOneLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QString, line);
    const Run run = runProgram(arguments, environment);
    QCOMPARE(run.status, QProcess::NormalExit);
    // Status 1 with a normal exit, not an abort: standard error holds exactly the one line and
    // standard output nothing.
    QCOMPARE(run.code, 1);
    QCOMPARE(run.err, line);
    QCOMPARE(run.out, QString());
    // With the core limit raised in runProgram, an abort could leave a core file in the run's
    // folder; the folder must hold no files at all.
    QCOMPARE(run.leftFiles, QStringList());
}

void StartupTest::otherPlatformFailureEndsCleanly_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("quoted"); // the name as Qt's words quote it
    QTest::newRow("a plugin that does not exist") << "vantrel-none"
                                                  << "\"vantrel-none\"";
    // The ESC in the name must come out as U+FFFD inside Qt's quoted name.
    QTest::newRow("its name with an escape sequence") << "vantrel-\x1b[1mnone"
                                                      << "\"vantrel-\uFFFD[1mnone\"";
}

void StartupTest::otherPlatformFailureEndsCleanly()
{
    // A platform plugin that does not exist is no missing display: Qt's own words stay, but the
    // program still ends with status 1 instead of an abort.
    QFETCH(QString, platform);
    QFETCH(QString, quoted);
    const Run run = runProgram({QStringLiteral("-platform"), platform}, {QStringLiteral("LANG=C")});
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.code, 1);
    // Qt's words quoting the name must be there, but not the no-display line.
    QVERIFY2(run.err.contains(quoted), qPrintable(run.err));
    // rawErr is searched for the ESC byte itself, so no escape reaches a terminal from Qt's text
    // either.
    QVERIFY2(!run.rawErr.contains('\x1b'), qPrintable(run.err));
    QVERIFY2(!run.err.contains(QStringLiteral("no display could be reached")), qPrintable(run.err));
    QCOMPARE(run.leftFiles, QStringList());
}

void StartupTest::noFontWordWhereJapaneseFontsAreInstalled()
{
    // A precondition of the test machine rather than of the program: a Japanese font must be
    // installed.
    QVERIFY(JapaneseFontCheck::haveJapaneseFont());
    ProgramFixture p;
    QVERIFY(p.ok());
    // With such a font present, start-up records no message.
    QCOMPARE(p.dialogs.messages.size(), 0);
}

// The search service needs the session bus and nothing else: with no bus (the tests' address is
// one that every client refuses) and no display it says so in one line and ends with status 1,
// in the user's language, having touched no window system.
void StartupTest::searchServiceWithoutBusEnds_data()
{
    // Each row checks one exact line on standard error, in the language LANG selects.
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("expected");
    QTest::newRow("English") << QStringLiteral("C.UTF-8")
                             << QStringLiteral("vantrel: cannot reach the session bus\n");
    QTest::newRow("Japanese") << QStringLiteral("ja_JP.UTF-8")
                              << QStringLiteral("vantrel: セッションバスに接続できません\n");
}

void StartupTest::searchServiceWithoutBusEnds()
{
    QFETCH(QString, lang);
    QFETCH(QString, expected);
    // xcb is asked for with no DISPLAY, a start that in noDisplayEndsWithOneLine ends with the
    // no-display line; here standard error must hold only the bus line.
    const Run run = runProgram({QStringLiteral("--search-service")},
                               {QStringLiteral("LANG=") + lang,
                                QStringLiteral("DBUS_SESSION_BUS_ADDRESS=disabled:"),
                                QStringLiteral("QT_QPA_PLATFORM=xcb")});
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.code, 1);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err, expected);
}

// QTEST_MAIN makes the QApplication and runs each private slot; the moc include serves the
// Q_OBJECT class defined in this .cpp.
QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
