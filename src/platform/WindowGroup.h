#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// Keeps the main window and its finding windows together as owned windows behave: a finding
// window stays above the main window, activating the disabled main window brings the finding
// window at work to the front, and the windows are minimised and restored together, whichever of
// them the window manager minimised.
class WindowGroup : public QObject {
    Q_OBJECT
public:
    // Lives as long as `main`, as a child object of it.
    explicit WindowGroup(QWidget& main);

    // Makes `window`, a finding window without a native window yet, one of the group: it gets its
    // native window, transient for the main window, with the frame of a fixed dialog.
    void join(QWidget* window);
    // Tells the group which finding window holds the main window disabled at any moment: the
    // function gives it, or nullptr while none does. Asked afresh at every use, since the answer
    // changes while windows are being shown and hidden.
    void setWindowAtWork(std::function<QWidget*()> atWork);

    // Asks for the window at work, or else the main window, to become the active window.
    void activateAtWork();
    // Takes the other shown windows along with `changed`, which the window system minimised or
    // restored.
    void followMinimised(QWidget* changed);

    // Shows `window`, restoring it if it was minimised, raises it and asks for it to be active.
    static void bringToFront(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QWidget*> shownWindows() const;

    QWidget& m_main;
    QList<QPointer<QWidget>> m_finding; // every finding window shown so far that still exists
    std::function<QWidget*()> m_atWork = [] { return static_cast<QWidget*>(nullptr); };
};
