#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

// Follows what the window system does to the program's windows unasked, and answers it:
//
// - A window that the window manager or compositor maximises or makes full screen goes back to
//   its normal state and size: the windows have a fixed size. A window system that insists is
//   given in to after a few rounds in a row (StateRefusals).
// - A finding window that is taken off the screen by anything but this program (hidden by other
//   code, unmapped or destroyed by another X client) is reported through takenAway().
// - The main window unmapped or destroyed by another X client is reported through
//   mainTakenAway(): the program has no window left to work in.
// - A window minimised or restored by the window manager is reported through minimisedChanged().
//
// It tells this program's own hides from outside ones: the program hides a finding window through
// hide(), never directly.
class OutsideChanges : public QObject {
    Q_OBJECT
public:
    // Watches `main` for state changes; lives as long as it.
    explicit OutsideChanges(QWidget& main);

    // Watches the finding window `window`, whose native window exists, from now on.
    void watch(QWidget* window);
    // Stops watching `window`: hides of it from now on are nobody's concern here.
    void release(QWidget* window);
    // Hides `window` as this program's own doing.
    void hide(QWidget* window);

signals:
    void takenAway(QWidget* window);        // a finding window went from the screen from outside
    void mainTakenAway();                   // the main window went from the screen from outside
    void minimisedChanged(QWidget* window); // the window system minimised or restored `window`
    void shownAnew(QWidget* window);        // `window` was taken down and shown anew

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keepNormal(QWidget* window);
    void showAnew(QWidget* window, Qt::WindowStates states);
    bool isFinding(const QWidget* window) const;
    void exposeChanged(QWindow* handle);
    void watchMainHandle();
    bool isTakenAway(QWidget* window) const;

    QWidget& m_main;
    QPointer<QWindow> m_mainHandle; // the main window's native window, watched once it exists
    // The finding windows watched, by their native windows.
    QHash<QWindow*, QPointer<QWidget>> m_finding;
    // Set while this program itself hides a window: any other hide comes from outside.
    bool m_hiding = false;
    // For each finding window, the hides by this program whose report from the window system
    // (the window no longer exposed) is still to come: such a report is no hide from outside.
    QHash<QWindow*, int> m_ownHides;
};
