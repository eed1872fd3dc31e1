#include "WindowGroup.h"

#include "DrawnFrame.h"
#include "WindowHints.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <utility>

WindowGroup::WindowGroup(QWidget& main)
    : QObject(&main)
    , m_main(main)
{
    m_main.installEventFilter(this);
}

void WindowGroup::join(QWidget* window)
{
    // The finding windows are top-level windows of their own, not children of the main window,
    // which would disable them along with it; as dialogs transient for it, they stay above it.
    DrawnFrame::adopt(window);
    window->winId();
    if (QWindow* handle = window->windowHandle(); handle && m_main.windowHandle())
        handle->setTransientParent(m_main.windowHandle());
    WindowHints::askForDialogFrame(window);
    m_finding.removeAll(nullptr);
    m_finding.append(window);
}

void WindowGroup::setWindowAtWork(std::function<QWidget*()> atWork)
{
    m_atWork = std::move(atWork);
}

void WindowGroup::bringToFront(QWidget* window)
{
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}

// After a window went away, the window manager hands the focus to a window of its own choice,
// and with several transitions in quick succession Qt may be left with no active window at all.
// Ask for the right one explicitly.
void WindowGroup::activateAtWork()
{
    QWidget* target = m_atWork();
    if (!target)
        target = &m_main;
    if (QApplication::activeWindow() != target)
        bringToFront(target);
}

QList<QWidget*> WindowGroup::shownWindows() const
{
    QList<QWidget*> windows{&m_main};
    for (const QPointer<QWidget>& window : m_finding) {
        if (window && window->isVisible())
            windows.append(window);
    }
    return windows;
}

void WindowGroup::followMinimised(QWidget* changed)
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
    if (QWidget* atWork = m_atWork(); atWork && !minimised)
        bringToFront(atWork);
}

bool WindowGroup::eventFilter(QObject* watched, QEvent* event)
{
    // The disabled main window takes no input: activating it, or a click on it, brings the
    // finding window at work to the front instead.
    if (watched == &m_main && event->type() == QEvent::ActivationChange &&
        m_main.isActiveWindow() && !m_main.isMinimized()) {
        if (QWidget* atWork = m_atWork())
            bringToFront(atWork);
    }
    return QObject::eventFilter(watched, event);
}
