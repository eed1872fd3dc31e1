#pragma once

// Vantrel: the main window of Vantrel用語.
//
// The dictionary library (src/dictionary) holds the constant term table and the lookups and
// knows this window only through TermDisplay. The display fields Word, yomi and Text1 are the one
// record of the term on show: the finding windows write them through showEntry or clear them, and
// the output commands (src/output) read them back. This window knows neither finding window: its
// index and search items only report that the user asked (indexRequested, searchRequested), and
// FindingWindows, put together with it at start-up, owns the index window SAKUIN and the search
// dialog ZENBU1 and drives this window through the narrow FindingHost interface: the main window
// is disabled while one of them is at work. Every modal dialog goes through the Dialogs seam, so
// tests can answer it.

#include "FindingHost.h"

#include <QMainWindow>
#include <QPointer>

class Dialogs;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class Vantrel : public QMainWindow, public FindingHost {
    Q_OBJECT
public:
    explicit Vantrel(Dialogs& dialogs);
    ~Vantrel() override;

    // The term on show, read from the display fields.
    QString headwordText() const;    // text of Word
    QString readingText() const;     // caption of yomi
    QString explanationText() const override; // text of Text1
    QString bannerText() const;      // text of Text2, CR LF pairs included

    // Empties Text1, Word and yomi, in that order (the search box does this at every key).
    void clearTerm() override;

    // FindingHost
    QWidget& hostWindow() override { return *this; }
    void setMainEnabled(bool enabled) override;

    // TermDisplay
    void setHeadwordText(std::u16string_view text) override;
    void setReadingText(std::u16string_view text) override;
    void setExplanationText(std::u16string_view text) override;
    void hideIndexWindow() override;
    void enableMainWindow() override;

    // Ends the program at once: every window goes, nothing is asked or saved.
    void exitProgram();

signals:
    void indexRequested();     // the index item SAKIN (Ctrl+L)
    void searchRequested();    // the phrase-search item ZENB (Ctrl+A)
    void indexHideRequested(); // a lookup hit: the index window is to be hidden, not destroyed
    void exiting();            // the program ends now: every other window is to go with it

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
    QPointer<QWidget> m_focusBeforeDisable;

    QLineEdit* Word = nullptr;       // the headword on show, read-only
    QLabel* Label1 = nullptr;        // the fixed caption "読み方："
    QLabel* yomi = nullptr;          // the reading on show
    QPlainTextEdit* Text1 = nullptr; // the explanation on show, read-only, wrapped
    QLabel* Text2 = nullptr;         // the banner; never shown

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
