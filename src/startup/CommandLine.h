#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The program's command line, read before any window system is touched, so that --help,
// --version and --lookup work over ssh and in build scripts. Besides those it takes one term to
// put on show at start-up and Qt's platform options -platform and -display; every other
// argument, Qt's own -reverse or -style included, is refused with the usage, so nothing changes
// the windows behind the user's back.
//
// --lookup TERM (-l TERM) answers without any window: TERM is folded and looked up as the search
// dialog does it, and the entry's headword, reading and explanation are the output, one a line
// (exit status 0); a miss, the empty term included, is one line for standard error and status 1.
class CommandLine {
public:
    // `arguments` starts with the program name; `japanese` picks the language of the texts.
    CommandLine(const QStringList& arguments, bool japanese);

    // True when the program is to print `output()` or `errors()` and end with `exitCode()`.
    bool ends() const { return m_ends; }
    int exitCode() const { return m_exitCode; }
    const QString& output() const { return m_output; } // for standard output
    const QString& errors() const { return m_errors; } // for standard error

    // The term given beside the options, to put on show once the main window is open; nothing
    // when none was given. It is as the user wrote it, not yet folded.
    const std::optional<QString>& term() const { return m_term; }
    // --selection: the selected text (else the clipboard's) is the term to look up.
    bool selection() const { return m_selection; }
    // --search-service: the headless service for the desktop's search, with no window.
    bool searchService() const { return m_searchService; }
    // The platform plugin named by -platform, or empty.
    const QString& platform() const { return m_platform; }
    // The X11 display named by -display, or empty.
    const QString& display() const { return m_display; }
    // The arguments that go on to QApplication: the program name and the platform options given.
    QStringList qtArguments() const;

private:
    QString usageLine() const;
    QString helpText() const;
    QString versionText() const;
    void refuse(const QString& why);
    void lookUp(const QString& query);

    bool m_japanese;
    QString m_program;
    QString m_platform;
    QString m_display;
    std::optional<QString> m_term;
    bool m_selection = false;
    bool m_searchService = false;
    bool m_ends = false;
    int m_exitCode = 0;
    QString m_output;
    QString m_errors;
};
