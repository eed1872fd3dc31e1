#pragma once

// Vantrel: the main window of Vantrel用語.
//
// The display fields Word, yomi and Text1 are the one record of the term on show: the finding
// flow (FindingWindows) writes them when a term is found and clears them while the user types a
// search, and the output commands (src/output) are handed their texts when they run. This window
// knows neither finding window nor the finding flow: its index and search items only report that
// the user asked (indexRequested, searchRequested), and FindingWindows, put together with it at
// start-up, owns the index window SAKUIN and the search dialog ZENBU1 and drives this window
// through the narrow FindingHost interface: the main window is disabled while one of them is at
// work. Every modal dialog goes through the Dialogs seam, and the print server's list of printers
// through the PrinterSearch seam, so tests can answer them; neither asks the print server on this
// thread.

#include "FindingHost.h"

#include <QMainWindow>
#include <QPointer>

class Dialogs;
class PrinterSearch;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class SpokenNotice;

class Vantrel : public QMainWindow, public FindingHost {
    Q_OBJECT
public:
    Vantrel(Dialogs& dialogs, PrinterSearch& printers);
    ~Vantrel() override;

    // The term on show, read from the display fields.
    QString headwordText() const;             // text of Word
    QString readingText() const;              // caption of yomi
    QString explanationText() const override; // text of Text1
    QString bannerText() const;               // text of Text2, CR LF pairs included

    // FindingHost
    QWidget& hostWindow() override { return *this; }
    void setMainEnabled(bool enabled) override;
    void setHeadwordText(std::u16string_view text) override;
    void setReadingText(std::u16string_view text) override;
    void setExplanationText(std::u16string_view text) override;
    // Empties Text1, Word and yomi, in that order (the search box does this at every key).
    void clearTerm() override;
    // Tells a screen reader the term on show: its headword, then its reading.
    void announceTerm() override;

    // Ends the program at once: every window goes, nothing is asked or saved.
    void exitProgram();

signals:
    void indexRequested();  // the index item SAKIN (Ctrl+L)
    void searchRequested(); // the phrase-search item ZENB (Ctrl+A)
    void exiting();         // the program ends now: every other window is to go with it

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createFields();
    void createMenus();
    void placeWindow();
    void saveTerm();
    void printTerm();
    void copyBanner();

    Dialogs& m_dialogs;
    PrinterSearch& m_printers; // asked before the print dialog opens
    QPointer<QWidget> m_focusBeforeDisable;
    bool m_printing = false; // a print command is at work, waiting for the print server
    bool m_ending = false;   // the program is ending: a command still at work stops quietly

    QLineEdit* Word = nullptr;        // the headword on show, read-only
    QLabel* Label1 = nullptr;         // the fixed caption "読み方："
    QLabel* yomi = nullptr;           // the reading on show
    QPlainTextEdit* Text1 = nullptr;  // the explanation on show, read-only, wrapped
    QLabel* Text2 = nullptr;          // the banner; never shown
    SpokenNotice* m_notice = nullptr; // for screen readers only: the term found, the banner copied

    QMenu* fairu = nullptr;   // the menu "ファイル"
    QMenu* edit = nullptr;    // the menu "編集"
    QMenu* KENSK = nullptr;   // the menu "検索"
    QAction* save = nullptr;  // "テキスト保存", Ctrl+S
    QAction* print = nullptr; // "印刷", Ctrl+P
    QAction* endo = nullptr;  // "終了", Ctrl+E
    QAction* copy = nullptr;  // "コピー", Ctrl+C
    QAction* SAKIN = nullptr; // "索引", Ctrl+L: open the index window
    QAction* ZENB = nullptr;  // "語句検索", Ctrl+A: open the search dialog
};
