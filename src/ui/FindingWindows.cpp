#include "FindingWindows.h"

#include "SAKUIN.h"
#include "Vantrel.h"
#include "ZENBU1.h"

#include <QApplication>
#include <QWindow>

FindingWindows::FindingWindows(Vantrel& main)
    : QObject(&main)
    , m_main(main)
{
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

void FindingWindows::openIndex()
{
    if (!m_index)
        m_index = new SAKUIN(m_main, *this);
    showInFront(m_index);
    m_main.setMainEnabled(false);
}

void FindingWindows::openSearch()
{
    if (!m_search)
        m_search = new ZENBU1(m_main);
    showInFront(m_search);
    m_main.setMainEnabled(false);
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
    m_main.setMainEnabled(true);
}

void FindingWindows::cancelSearch()
{
    retire(m_search);
    m_search = nullptr;
    m_main.setMainEnabled(true);
}

void FindingWindows::searchToIndex()
{
    if (!m_index)
        m_index = new SAKUIN(m_main, *this);
    showInFront(m_index);
    retire(m_search);
    m_search = nullptr;
    m_main.setMainEnabled(false);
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
    // which would disable them along with it; the transient parent keeps them above it.
    window->winId();
    if (QWindow* handle = window->windowHandle(); handle && m_main.windowHandle())
        handle->setTransientParent(m_main.windowHandle());
    window->show();
    window->raise();
    window->activateWindow();
}

void FindingWindows::retire(QWidget* window)
{
    if (!window)
        return;
    window->hide();
    // The caller may be one of this window's own buttons: delete it once that handler returns.
    window->deleteLater();
    m_retired.removeAll(nullptr);
    m_retired.append(window);
}
