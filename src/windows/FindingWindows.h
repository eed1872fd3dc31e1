#pragma once

#include "ShownTerm.h"

#include <QList>
#include <QObject>
#include <QPointer>

class Dialogs;
class FindingHost;
class OutsideChanges;
class SAKUIN;
class WindowGroup;
class ZENBU1;

// The finding flow in one place. It opens, hides and closes the two finding windows, and is the
// one place that sets the main window's enabled state: whoever shows a finding window disables
// the main window, a hit or a cancel enables it again, and a finding window taken away from
// outside acts as its cancel, so the main window is never left disabled while no finding window
// is open. The main window stays disabled for as long as the index window is shown.
//
// It is also the display that a found term goes to, from the index window, the search dialog or
// outside the windows: it writes the fields through the main window's narrow interface and then
// ends the finding step itself (hides the index window, enables the main window).
//
// How the windows are kept together, and what the window system does to them unasked, are
// WindowGroup's and OutsideChanges' jobs; this object only tells them which windows there are.
class FindingWindows : public QObject, public ShownTerm {
    Q_OBJECT
public:
    // Lives as long as the main window, as a child object of it.
    FindingWindows(FindingHost& main, Dialogs& dialogs);
    ~FindingWindows() override;

    SAKUIN* indexWindow() const;  // nullptr while it does not exist
    ZENBU1* searchDialog() const; // nullptr while it does not exist

    void openIndex();  // the index item: show SAKUIN in front, then disable the main window
    void openSearch(); // the phrase-search item: show ZENBU1 in front, then disable
    // openSearch, then `text` in the search box as if typed there (which empties the fields)
    void openSearchWith(const QString& text);
    void hideIndex();     // after a hit: hide SAKUIN, keeping all its state
    void cancelIndex();   // SAKUIN's ｷｬﾝｾﾙ: destroy it and enable the main window
    void cancelSearch();  // ZENBU1's キャンセル: destroy it; enable the main window unless the
                          // index window is shown
    void searchToIndex(); // ZENBU1's 索引: show SAKUIN, destroy ZENBU1, main window stays disabled
    void closeAll();      // the program ends: every finding window goes at once

    // A term from outside the windows (the command line, another program): looked up as the
    // search dialog looks up the same text typed into its box; a hit is put on show as a search
    // hit, a miss gives its not-found message over the window that takes input (the main window,
    // or the finding window at work) and changes nothing else.
    void showTerm(const QString& term);

    // The finding window that holds the main window disabled: the index window while it is
    // shown, else the search dialog; nullptr while the main window is enabled.
    QWidget* windowAtWork() const;

signals:
    // The main window was unmapped or destroyed by another X client: the program has no window
    // left to work in, with or without a finding window up, and is to end.
    void mainWindowTakenAway();

public:
    // ShownTerm: the fields go to the main window.
    void setHeadwordText(std::u16string_view text) override;
    void setReadingText(std::u16string_view text) override;
    void setExplanationText(std::u16string_view text) override;
    void endFinding() override;
    void clearTerm() override;
    QString explanationText() const override;

private:
    SAKUIN* ensureIndex();
    void showInFront(QWidget* window);
    void retire(QWidget* window);
    void takenAway(QWidget* window);

    FindingHost& m_host;
    QWidget& m_main; // the host's window
    Dialogs& m_dialogs;
    WindowGroup* m_group;
    OutsideChanges* m_outside;
    QPointer<SAKUIN> m_index;
    QPointer<ZENBU1> m_search;
    // Windows destroyed from inside their own button handlers are deleted later; any still
    // waiting when the program ends are deleted with this object.
    QList<QPointer<QWidget>> m_retired;
};
