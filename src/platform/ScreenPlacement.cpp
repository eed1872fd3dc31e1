#include "ScreenPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

QRect availableAreaAt(const QPoint& point, const QWidget* window)
{
    QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The frame that the window manager drew round some other shown window of the program; all
// windows of the program have the same kind of frame.
QMargins knownFrameMargins(const QWidget* except)
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window != except->windowHandle() &&
            !window->frameMargins().isNull())
            return window->frameMargins();
    }
    return {};
}

// Checks the window's place once more as soon as its real frame is known.
class FrameCheck : public QObject {
public:
    explicit FrameCheck(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        setObjectName(QStringLiteral("frameCheck"));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == m_window && m_window->isVisible() &&
            (type == QEvent::Move || type == QEvent::Paint || type == QEvent::ActivationChange)) {
            const QWindow* handle = m_window->windowHandle();
            if (handle && !handle->frameMargins().isNull()) {
                const QRect frame = m_window->frameGeometry();
                const QRect fitted =
                    ScreenPlacement::fit(frame, availableAreaAt(frame.center(), m_window));
                if (fitted != frame)
                    m_window->move(fitted.topLeft()); // move() places the frame
                deleteLater();
                m_window->removeEventFilter(this);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_window;
};

// Moves the shown window's frame inside `area` if it no longer lies there.
void refit(QWidget* window, const QRect& area)
{
    if (!window->isVisible() || window->isMinimized() || window->isMaximized() ||
        window->isFullScreen())
        return;
    const QRect frame = window->frameGeometry();
    const QRect fitted = ScreenPlacement::fit(frame, area);
    if (fitted != frame)
        window->move(fitted.topLeft()); // move() places the frame
}

// Keeps the window on its screen for as long as it lives: after a change of the screen's
// available area, and each time the window is shown.
class ScreenWatch : public QObject {
public:
    explicit ScreenWatch(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        setObjectName(QStringLiteral("screenWatch"));
        window->installEventFilter(this);
        for (QScreen* screen : QGuiApplication::screens())
            watch(screen);
        connect(qGuiApp, &QGuiApplication::screenAdded, this, &ScreenWatch::watch);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Show && m_window->screen())
            refit(m_window, m_window->screen()->availableGeometry());
        return QObject::eventFilter(watched, event);
    }

private:
    void watch(QScreen* screen)
    {
        connect(screen, &QScreen::availableGeometryChanged, this,
                [this, screen](const QRect& area) {
                    if (m_window->screen() == screen)
                        refit(m_window, area);
                });
    }

    QWidget* m_window;
};

} // namespace

namespace ScreenPlacement {

QRect fit(const QRect& frame, const QRect& area)
{
    if (area.isEmpty())
        return frame;
    // Right and bottom first, then left and top: a frame too large for the area keeps its
    // top-left corner inside.
    const int dx = std::min(0, area.right() - frame.right());
    const int dy = std::min(0, area.bottom() - frame.bottom());
    QRect moved = frame.translated(dx, dy);
    moved.moveTo(std::max(moved.left(), area.left()), std::max(moved.top(), area.top()));
    return moved;
}

void place(QWidget* window, const QRect& client)
{
    const QMargins margins = knownFrameMargins(window);
    const QRect frame = client.marginsAdded(margins);
    const QRect fitted = fit(frame, availableAreaAt(client.center(), window));
    window->setGeometry(fitted.marginsRemoved(margins));
    if (!window->findChild<QObject*>(QStringLiteral("frameCheck"), Qt::FindDirectChildrenOnly))
        new FrameCheck(window);
    if (!window->findChild<QObject*>(QStringLiteral("screenWatch"), Qt::FindDirectChildrenOnly))
        new ScreenWatch(window);
}

} // namespace ScreenPlacement
