#include "OutsideChanges.h"

#include "StateRefusals.h"
#include "WindowHints.h"

#include <QEvent>
#include <QScopedValueRollback>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>

namespace {

// Neither maximised nor full screen nor minimised.
bool isNormal(const QWidget* window)
{
    return !(window->windowState() &
             (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

} // namespace

OutsideChanges::OutsideChanges(QWidget& main)
    : QObject(&main)
    , m_main(main)
{
    m_main.installEventFilter(this);
    watchMainHandle();
}

// The main window's native window exists from its first show on.
void OutsideChanges::watchMainHandle()
{
    QWindow* handle = m_main.windowHandle();
    if (!handle || handle == m_mainHandle)
        return;
    if (m_mainHandle)
        m_mainHandle->removeEventFilter(this);
    m_mainHandle = handle;
    handle->installEventFilter(this);
}

void OutsideChanges::watch(QWidget* window)
{
    window->installEventFilter(this);
    if (QWindow* handle = window->windowHandle()) {
        handle->installEventFilter(this);
        m_finding.insert(handle, window);
    }
}

void OutsideChanges::release(QWidget* window)
{
    window->removeEventFilter(this);
    if (QWindow* handle = window->windowHandle()) {
        handle->removeEventFilter(this);
        m_finding.remove(handle);
        m_ownHides.remove(handle);
    }
}

void OutsideChanges::hide(QWidget* window)
{
    // The window system reports the window off the screen later, maybe only after it has been
    // shown again; that report is this hide's, not one from outside.
    if (QWindow* handle = window->windowHandle(); handle && window->isVisible())
        ++m_ownHides[handle];
    const QScopedValueRollback<bool> hiding(m_hiding, true);
    window->hide();
}

bool OutsideChanges::isFinding(const QWidget* window) const
{
    return window != &m_main && window->windowHandle() &&
           m_finding.value(window->windowHandle()) == window;
}

// Takes `window` down and shows it anew with the window states `states`.
void OutsideChanges::showAnew(QWidget* window, Qt::WindowStates states)
{
    {
        const QScopedValueRollback<bool> hiding(m_hiding, true);
        window->hide();
        window->setWindowState(states);
        window->show();
    }
    emit shownAnew(window);
}

// The windows have a fixed size and never a maximised or full-screen state.
void OutsideChanges::keepNormal(QWidget* window)
{
    const bool maximisedOnWayland = WindowHints::onWayland() && window->isMaximized();
    if (!StateRefusals::of(window).refuseNext()) {
        if (maximisedOnWayland && window->minimumSize() == window->maximumSize()) {
            // Maximised, it must take the compositor's size, or the connection ends.
            window->setMinimumSize(0, 0);
            window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            showAnew(window, window->windowState());
        }
        return;
    }
    const Qt::WindowStates normal =
        window->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen);
    if (maximisedOnWayland || (WindowHints::onWayland() && window->isFullScreen())) {
        // Maximised, the compositor wants the maximised size from the window's next frame on,
        // and a window of fixed size cannot give it; a frame of the old size would end the
        // connection. Full screen and only asked back to normal, weston's desktop shell keeps the
        // window in its full-screen layer, where the focus no longer comes back to it when a
        // finding window closes. Either way the window is taken down before it draws another
        // frame and shown anew in the normal state, an ordinary window again.
        showAnew(window, normal);
        return;
    }
    window->setWindowState(normal);
}

// Taken off the screen by the window system, and not to minimise it (or to show another desktop,
// which leaves it iconic as well): unmapped or destroyed by another client. A window manager that
// takes a window down and puts it up again in one go (reparenting it as it starts or ends) has it
// mapped again by now.
bool OutsideChanges::isTakenAway(QWidget* window) const
{
    return window->isVisible() && !WindowHints::isIconic(window) && !WindowHints::isMapped(window);
}

void OutsideChanges::exposeChanged(QWindow* handle)
{
    QWidget* window = handle == m_mainHandle ? &m_main : m_finding.value(handle).data();
    if (!window)
        return;
    if (handle->isExposed()) {
        if (isNormal(window))
            StateRefusals::of(window).shownNormal();
        return;
    }
    // A Wayland compositor cannot take a client's window away, only ask it to close; and a
    // window that this program takes down and shows anew there leaves late reports of its old
    // surface behind, which would look like one (and would end the new surface's stay on screen).
    if (WindowHints::onWayland())
        return;
    StateRefusals::of(window).shownNoMore();
    if (window == &m_main) {
        if (isTakenAway(window))
            emit mainTakenAway();
        return;
    }
    if (const auto own = m_ownHides.find(handle); own != m_ownHides.end() && *own > 0) {
        --*own;
        return;
    }
    // The window system took the window off the screen. When the window manager did so to
    // minimise it (or to show another desktop), it stays; when another client unmapped or
    // destroyed it, it is gone for good.
    if (window->isVisible() && !WindowHints::isIconic(window))
        emit takenAway(window);
}

bool OutsideChanges::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* handle = qobject_cast<QWindow*>(watched)) {
        if (event->type() == QEvent::Expose)
            exposeChanged(handle);
        return QObject::eventFilter(watched, event);
    }
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Show:
        if (window == &m_main)
            watchMainHandle();
        break;
    case QEvent::WindowStateChange: {
        // Back to normal on screen, whoever asked for it.
        if (isNormal(window) && window->isVisible() && window->windowHandle() &&
            window->windowHandle()->isExposed())
            StateRefusals::of(window).shownNormal();
        // Only a change that the window system reports, not the echo of this program's own
        // requests: the windows would otherwise keep answering each other.
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        if (!change->spontaneous() || !window->isVisible())
            break;
        if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
            keepNormal(window);
            break;
        }
        const bool wasMinimised = change->oldState() & Qt::WindowMinimized;
        if (wasMinimised != window->isMinimized())
            emit minimisedChanged(window);
        break;
    }
    case QEvent::Hide:
        // Minimising hides a window too, as a spontaneous event; a hide by this program comes
        // with m_hiding set. Any other hide took the finding window away.
        if (!event->spontaneous() && !m_hiding && isFinding(window))
            emit takenAway(window);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
