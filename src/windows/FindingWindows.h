#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

class Dialogs;
class QWindow;
class FindingHost;
class SAKUIN;
class ZENBU1;

// Opens, hides and closes the two finding windows, connects what the user does in them, and is
// the one place that sets the main window's enabled state for them: whoever shows a finding window
// disables the main window, a hit or a cancel enables it again, and a finding window closed any
// other way acts as its cancel, so the main window is never left disabled while no finding window
// is open. The main window stays disabled for as long as the index window is shown.
//
// It also keeps the three windows together as owned windows behave: a finding window stays above
// the main window, activating the disabled main window brings the finding window at work to the
// front, and the windows are minimised and restored together, whichever of them the window
// manager minimised.
//
// And it follows what the window system does to the windows unasked. A finding window that is
// taken off the screen by anything but this program (hidden by other code, unmapped or destroyed
// by another X client) acts as its cancel, as a close request does. A window that the window
// manager or compositor maximises or makes full screen goes back to its normal state and size.
class FindingWindows : public QObject {
    Q_OBJECT
public:
    // Lives as long as the main window, as a child object of it.
    FindingWindows(FindingHost& main, Dialogs& dialogs);
    ~FindingWindows() override;

    SAKUIN* indexWindow() const;  // nullptr while it does not exist
    ZENBU1* searchDialog() const; // nullptr while it does not exist

    void openIndex();     // the index item: show SAKUIN in front, then disable the main window
    void openSearch();    // the phrase-search item: show ZENBU1 in front, then disable
    void hideIndex();     // after a hit: hide SAKUIN, keeping all its state
    void cancelIndex();   // SAKUIN's ｷｬﾝｾﾙ: destroy it and enable the main window
    void cancelSearch();  // ZENBU1's キャンセル: destroy it; enable the main window unless the
                          // index window is shown
    void searchToIndex(); // ZENBU1's 索引: show SAKUIN, destroy ZENBU1, main window stays disabled
    void closeAll();      // the program ends: every finding window goes at once

    // The finding window that holds the main window disabled: the index window while it is
    // shown, else the search dialog; nullptr while the main window is enabled.
    QWidget* windowAtWork() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SAKUIN* ensureIndex();
    void showInFront(QWidget* window);
    static void bringToFront(QWidget* window);
    void retire(QWidget* window);
    void activateAtWork();
    void followMinimised(QWidget* changed);
    void keepNormal(QWidget* window);
    void showAnew(QWidget* window, Qt::WindowStates states);
    void takenAway(QWidget* window);
    void hideOwn(QWidget* window);
    QList<QWidget*> shownWindows() const;
    bool filterWindowEvent(QWindow* handle, QEvent* event);

    FindingHost& m_host;
    QWidget& m_main; // the host's window
    Dialogs& m_dialogs;
    QPointer<SAKUIN> m_index;
    QPointer<ZENBU1> m_search;
    // Windows destroyed from inside their own button handlers are deleted later; any still
    // waiting when the program ends are deleted with this object.
    QList<QPointer<QWidget>> m_retired;
    // Set while this object itself hides a window: any other hide comes from outside.
    bool m_hiding = false;
    // For each finding window, the hides by this program whose report from the window system
    // (the window no longer exposed) is still to come: such a report is no hide from outside.
    QHash<QWindow*, int> m_ownHides;
};
