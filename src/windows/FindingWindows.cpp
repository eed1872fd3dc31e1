#include "FindingWindows.h"

#include "DrawnFrame.h"
#include "FindingHost.h"
#include "SAKUIN.h"
#include "WindowHints.h"
#include "ZENBU1.h"

#include <QApplication>
#include <QEvent>
#include <QScopedValueRollback>
#include <QWindow>
#include <QWindowStateChangeEvent>

FindingWindows::FindingWindows(FindingHost& main, Dialogs& dialogs)
    : QObject(&main.hostWindow())
    , m_host(main)
    , m_main(main.hostWindow())
    , m_dialogs(dialogs)
{
    m_main.installEventFilter(this);
}

FindingWindows::~FindingWindows()
{
    closeAll();
}

SAKUIN* FindingWindows::indexWindow() const
{
    return m_index;
}

ZENBU1* FindingWindows::searchDialog() const
{
    return m_search;
}

QWidget* FindingWindows::windowAtWork() const
{
    if (m_main.isEnabled())
        return nullptr;
    if (m_index && m_index->isVisible())
        return m_index;
    return m_search;
}

SAKUIN* FindingWindows::ensureIndex()
{
    if (!m_index) {
        m_index = new SAKUIN(m_host);
        connect(m_index, &SAKUIN::cancelled, this, &FindingWindows::cancelIndex);
    }
    return m_index;
}

void FindingWindows::openIndex()
{
    showInFront(ensureIndex());
    m_host.setMainEnabled(false);
}

void FindingWindows::openSearch()
{
    if (!m_search) {
        m_search = new ZENBU1(m_host, m_dialogs);
        connect(m_search, &ZENBU1::cancelled, this, &FindingWindows::cancelSearch);
        connect(m_search, &ZENBU1::indexRequested, this, &FindingWindows::searchToIndex);
    }
    showInFront(m_search);
    m_host.setMainEnabled(false);
}

void FindingWindows::hideIndex()
{
    if (!m_index || !m_index->isVisible())
        return;
    // When the user confirmed in the index, the term now on show is where they will look next.
    const bool indexWasActive = QApplication::activeWindow() == m_index;
    hideOwn(m_index);
    if (indexWasActive)
        m_main.activateWindow();
}

void FindingWindows::cancelIndex()
{
    retire(m_index);
    m_index = nullptr;
    m_host.setMainEnabled(true);
    activateAtWork();
}

void FindingWindows::cancelSearch()
{
    retire(m_search);
    m_search = nullptr;
    // The index window, when shown, is still at work and keeps the main window disabled.
    m_host.setMainEnabled(!(m_index && m_index->isVisible()));
    activateAtWork();
}

void FindingWindows::searchToIndex()
{
    showInFront(ensureIndex());
    retire(m_search);
    m_search = nullptr;
    m_host.setMainEnabled(false);
    activateAtWork();
}

void FindingWindows::closeAll()
{
    const QScopedValueRollback<bool> hiding(m_hiding, true);
    m_ownHides.clear();
    delete m_index.data();
    delete m_search.data();
    for (const QPointer<QWidget>& window : std::as_const(m_retired))
        delete window.data();
    m_retired.clear();
}

void FindingWindows::showInFront(QWidget* window)
{
    // The finding windows are top-level windows of their own, not children of the main window,
    // which would disable them along with it; as dialogs transient for it, they stay above it.
    if (!window->testAttribute(Qt::WA_WState_Created)) {
        DrawnFrame::adopt(window);
        window->winId();
        if (QWindow* handle = window->windowHandle(); handle && m_main.windowHandle())
            handle->setTransientParent(m_main.windowHandle());
        WindowHints::askForDialogFrame(window);
        window->installEventFilter(this);
        if (QWindow* handle = window->windowHandle())
            handle->installEventFilter(this);
    }
    bringToFront(window);
}

// Shows `window`, restoring it if it was minimised, raises it and asks for it to become active.
void FindingWindows::bringToFront(QWidget* window)
{
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}

void FindingWindows::retire(QWidget* window)
{
    if (!window)
        return;
    window->removeEventFilter(this);
    hideOwn(window);
    if (QWindow* handle = window->windowHandle()) {
        handle->removeEventFilter(this);
        m_ownHides.remove(handle);
    }
    // The caller may be one of this window's own buttons: delete it once that handler returns.
    window->deleteLater();
    m_retired.removeAll(nullptr);
    m_retired.append(window);
}

// After a window went away, the window manager hands the focus to a window of its own choice,
// and with several transitions in quick succession Qt may be left with no active window at all.
// Ask for the right one explicitly.
void FindingWindows::activateAtWork()
{
    QWidget* target = windowAtWork();
    if (!target)
        target = &m_main;
    if (QApplication::activeWindow() != target)
        bringToFront(target);
}

QList<QWidget*> FindingWindows::shownWindows() const
{
    QList<QWidget*> windows{&m_main};
    for (QWidget* window : {static_cast<QWidget*>(m_index), static_cast<QWidget*>(m_search)}) {
        if (window && window->isVisible())
            windows.append(window);
    }
    return windows;
}

// One window minimised or restored by the window manager takes the others with it.
void FindingWindows::followMinimised(QWidget* changed)
{
    const bool minimised = changed->isMinimized();
    for (QWidget* window : shownWindows()) {
        if (window == changed || window->isMinimized() == minimised)
            continue;
        if (minimised)
            window->showMinimized();
        else
            window->showNormal();
    }
    if (QWidget* atWork = windowAtWork(); atWork && !minimised)
        bringToFront(atWork);
}

void FindingWindows::hideOwn(QWidget* window)
{
    // The window system reports the window off the screen later, maybe only after it has been
    // shown again; that report is this hide's, not one from outside.
    if (QWindow* handle = window->windowHandle(); handle && window->isVisible())
        ++m_ownHides[handle];
    const QScopedValueRollback<bool> hiding(m_hiding, true);
    window->hide();
}

// The finding window went from the screen without this program's doing: as its cancel.
void FindingWindows::takenAway(QWidget* window)
{
    if (window == m_index)
        cancelIndex();
    else if (window == m_search)
        cancelSearch();
}

// Takes `window` down and shows it anew with the window states `states`.
void FindingWindows::showAnew(QWidget* window, Qt::WindowStates states)
{
    {
        const QScopedValueRollback<bool> hiding(m_hiding, true);
        window->hide();
        window->setWindowState(states);
        window->show();
    }
    activateAtWork();
}

// The windows have a fixed size and never a maximised or full-screen state.
void FindingWindows::keepNormal(QWidget* window)
{
    // A window system that insists (a kiosk shell makes every window full screen) is not fought
    // for ever: after a few rounds the window takes the state it is given.
    constexpr int kRounds = 3;
    const char* const kRoundsProperty = "vantrelStateRefused";
    const int round = window->property(kRoundsProperty).toInt() + 1;
    window->setProperty(kRoundsProperty, round);
    const bool maximisedOnWayland = WindowHints::onWayland() && window->isMaximized();
    if (round > kRounds) {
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

bool FindingWindows::filterWindowEvent(QWindow* handle, QEvent* event)
{
    // A Wayland compositor cannot take a client's window away, only ask it to close; and a
    // window that this program takes down and shows anew there leaves late reports of its old
    // surface behind, which would look like one.
    if (event->type() != QEvent::Expose || WindowHints::onWayland())
        return false;
    QWidget* window = nullptr;
    for (QWidget* finding : {static_cast<QWidget*>(m_index), static_cast<QWidget*>(m_search)}) {
        if (finding && finding->windowHandle() == handle)
            window = finding;
    }
    if (!window)
        return false;
    if (handle->isExposed())
        return false;
    if (const auto own = m_ownHides.find(handle); own != m_ownHides.end() && *own > 0) {
        --*own;
        return false;
    }
    // The window system took the window off the screen. When the window manager did so to
    // minimise it (or to show another desktop), it stays; when another client unmapped or
    // destroyed it, it is gone for good.
    if (window->isVisible() && !WindowHints::isIconic(window))
        takenAway(window);
    return false;
}

bool FindingWindows::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* handle = qobject_cast<QWindow*>(watched))
        return filterWindowEvent(handle, event) || QObject::eventFilter(watched, event);
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::WindowStateChange: {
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
            followMinimised(window);
        break;
    }
    case QEvent::Hide:
        // Minimising hides a window too, as a spontaneous event; a hide by this program comes
        // with m_hiding set. Any other hide took the finding window away.
        if (!event->spontaneous() && !m_hiding && window != &m_main)
            takenAway(window);
        break;
    case QEvent::ActivationChange:
        // The disabled main window takes no input: activating it, or a click on it, brings the
        // finding window at work to the front instead.
        if (window == &m_main && m_main.isActiveWindow() && !m_main.isMinimized()) {
            if (QWidget* atWork = windowAtWork())
                bringToFront(atWork);
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
