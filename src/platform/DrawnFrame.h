#pragma once

#include <QMargins>
#include <QWidget>

class QAbstractButton;
class QToolButton;

// The frame of a window on a display where the window system draws none. A Wayland compositor
// without server-side decorations (weston, GNOME's) leaves the frame to Qt, and Qt 6.4 draws it
// with minimise and maximise buttons and resizing edges whatever the window's flags say; its
// maximise button asks for a size that a window of fixed size cannot take, and the compositor
// then ends the connection. There the program's windows go without Qt's frame and draw their
// own, inside the window: a thin border round a caption bar with the window's icon and title, and
// a close box only where the window's flags ask for one (Qt::WindowCloseButtonHint). Dragging
// the caption bar moves the window; where the flags ask for a window menu
// (Qt::WindowSystemMenuHint), the icon or a right click on the bar opens it. The frame is a part
// of the window, so while the window is disabled its frame takes no input either.
class DrawnFrame : public QWidget {
    Q_OBJECT
public:
    // Gives `window` this frame where the windowing system is Wayland, and does nothing
    // elsewhere. Returns the frame, or nullptr.
    static DrawnFrame* adopt(QWidget* window);
    // Gives `window` this frame, whatever the windowing system. `window` is a top-level window of
    // fixed size that has no native window yet; it grows by the frame's margins, and its
    // contents keep their places within it.
    static DrawnFrame* install(QWidget* window);

    // What the frame adds round the window's contents: the border, and the caption bar above.
    QMargins margins() const { return m_margins; }
    QRect captionBar() const;          // within the window
    QAbstractButton* closeBox() const; // nullptr on a window without one

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    explicit DrawnFrame(QWidget* window);
    QRect iconRect() const;
    void followWindowSize();
    void openWindowMenu(const QPoint& where);

    QWidget* m_window;
    Qt::WindowFlags m_flags; // the window's own, which ask for a close box and a window menu
    QMargins m_margins;
    QToolButton* m_closeBox = nullptr;
};
