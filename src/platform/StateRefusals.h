#pragma once

#include <QElapsedTimer>
#include <QObject>

class QWidget;

// The maximise and full-screen states that the window system forced on one window and that were
// refused, counted in runs. A window system that insists (a kiosk shell makes every window full
// screen, again each time it is shown) is not fought for ever: after a few rounds in a run the
// window takes the state it is given. A run ends once the window has stayed on screen in its
// normal state for a while, measured from the event that showed it so to the next forced state:
// an insisting window system forces the state again as it shows the window, while a user who asks
// again (a shortcut pressed once more) does so after the window has come back.
class StateRefusals : public QObject {
    Q_OBJECT
public:
    // The count of `window`, a child object of it, made on first use.
    static StateRefusals& of(QWidget* window);

    // The window is on screen in its normal state (shown, or back to normal); from the first such
    // report on it counts as staying normal.
    void shownNormal();
    // The window went off the screen: it no longer stays normal on screen.
    void shownNoMore();
    // A maximised or full-screen state was forced on the window: true while it is to be refused,
    // false once it has been refused in enough rounds of this run.
    bool refuseNext();

private:
    explicit StateRefusals(QWidget* window);

    int m_rounds = 0; // the rounds refused in this run
    QElapsedTimer
        m_normalSince; // since the window stays on screen normal; invalid while it does not
};
