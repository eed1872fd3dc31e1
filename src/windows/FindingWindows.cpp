#include "FindingWindows.h"

#include "FindingHost.h"
#include "SAKUIN.h"
#include "WindowHints.h"
#include "ZENBU1.h"

#include <QApplication>
#include <QEvent>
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
    m_index->hide();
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
        window->winId();
        if (QWindow* handle = window->windowHandle(); handle && m_main.windowHandle())
            handle->setTransientParent(m_main.windowHandle());
        WindowHints::askForDialogFrame(window);
        window->installEventFilter(this);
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
    window->hide();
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

bool FindingWindows::eventFilter(QObject* watched, QEvent* event)
{
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::WindowStateChange: {
        // Only a change that the window system reports, not the echo of this program's own
        // requests: the windows would otherwise keep answering each other.
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        const bool wasMinimised = change->oldState() & Qt::WindowMinimized;
        if (change->spontaneous() && window->isVisible() && wasMinimised != window->isMinimized())
            followMinimised(window);
        break;
    }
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
