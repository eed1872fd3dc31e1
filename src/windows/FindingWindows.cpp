#include "FindingWindows.h"

#include "FindingHost.h"
#include "OutsideChanges.h"
#include "SAKUIN.h"
#include "SearchQuery.h"
#include "TermSearch.h"
#include "WindowGroup.h"
#include "ZENBU1.h"

#include <QApplication>

FindingWindows::FindingWindows(FindingHost& main, Dialogs& dialogs)
    : QObject(&main.hostWindow())
    , m_host(main)
    , m_main(main.hostWindow())
    , m_dialogs(dialogs)
    , m_group(new WindowGroup(m_main))
    , m_outside(new OutsideChanges(m_main))
{
    m_group->setWindowAtWork([this] { return windowAtWork(); });
    connect(m_outside, &OutsideChanges::takenAway, this, &FindingWindows::takenAway);
    connect(m_outside, &OutsideChanges::mainTakenAway, this, &FindingWindows::mainWindowTakenAway);
    connect(m_outside, &OutsideChanges::minimisedChanged, m_group, &WindowGroup::followMinimised);
    connect(m_outside, &OutsideChanges::shownAnew, m_group, &WindowGroup::activateAtWork);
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
        m_index = new SAKUIN(*this);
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
        m_search = new ZENBU1(*this, m_dialogs);
        connect(m_search, &ZENBU1::cancelled, this, &FindingWindows::cancelSearch);
        connect(m_search, &ZENBU1::indexRequested, this, &FindingWindows::searchToIndex);
    }
    showInFront(m_search);
    m_host.setMainEnabled(false);
}

void FindingWindows::openSearchWith(const QString& text)
{
    openSearch();
    m_search->typeIn(text);
}

void FindingWindows::hideIndex()
{
    if (!m_index || !m_index->isVisible())
        return;
    // When the user confirmed in the index, the term now on show is where they will look next.
    const bool indexWasActive = QApplication::activeWindow() == m_index;
    m_outside->hide(m_index);
    if (indexWasActive)
        m_main.activateWindow();
}

void FindingWindows::cancelIndex()
{
    retire(m_index);
    m_index = nullptr;
    m_host.setMainEnabled(true);
    m_group->activateAtWork();
}

void FindingWindows::cancelSearch()
{
    retire(m_search);
    m_search = nullptr;
    // The index window, when shown, is still at work and keeps the main window disabled.
    m_host.setMainEnabled(!(m_index && m_index->isVisible()));
    m_group->activateAtWork();
}

void FindingWindows::searchToIndex()
{
    showInFront(ensureIndex());
    retire(m_search);
    m_search = nullptr;
    m_host.setMainEnabled(false);
    m_group->activateAtWork();
}

void FindingWindows::closeAll()
{
    for (QWidget* window : {static_cast<QWidget*>(m_index), static_cast<QWidget*>(m_search)}) {
        if (window)
            m_outside->release(window);
    }
    delete m_index.data();
    delete m_search.data();
    for (const QPointer<QWidget>& window : std::as_const(m_retired))
        delete window.data();
    m_retired.clear();
}

void FindingWindows::showTerm(const QString& term)
{
    const QString folded = SearchQuery::folded(term);
    if (TermSearch::showHeadword(*this, folded))
        return;
    // A miss says so whatever is on show (the search box empties the fields first; a term from
    // outside leaves them alone), over the window that takes input: a message box over the
    // disabled main window would be disabled with it, and could not be answered.
    QWidget* atWork = windowAtWork();
    TermSearch::sayNotFound(m_dialogs, folded, atWork ? atWork : &m_main);
}

void FindingWindows::setHeadwordText(std::u16string_view text)
{
    m_host.setHeadwordText(text);
}

void FindingWindows::setReadingText(std::u16string_view text)
{
    m_host.setReadingText(text);
}

void FindingWindows::setExplanationText(std::u16string_view text)
{
    m_host.setExplanationText(text);
}

// A hit: the index window goes out of the way, and the main window takes input again. The search
// dialog stays open for the next search.
void FindingWindows::endFinding()
{
    // A hit in the index hands the focus back to the main window, to its explanation: a screen
    // reader is told the headword and the reading first (a hit in the search dialog is told there).
    const bool fromIndex = m_index && m_index->isVisible();
    hideIndex();
    m_host.setMainEnabled(true);
    if (fromIndex)
        m_host.announceTerm();
}

void FindingWindows::clearTerm()
{
    m_host.clearTerm();
}

QString FindingWindows::explanationText() const
{
    return m_host.explanationText();
}

void FindingWindows::showInFront(QWidget* window)
{
    if (!window->testAttribute(Qt::WA_WState_Created)) {
        m_group->join(window);
        m_outside->watch(window);
    }
    WindowGroup::bringToFront(window);
}

void FindingWindows::retire(QWidget* window)
{
    if (!window)
        return;
    m_outside->hide(window);
    m_outside->release(window);
    // The caller may be one of this window's own buttons: delete it once that handler returns.
    window->deleteLater();
    m_retired.removeAll(nullptr);
    m_retired.append(window);
}

// The finding window went from the screen without this program's doing: as its cancel.
void FindingWindows::takenAway(QWidget* window)
{
    if (window == m_index)
        cancelIndex();
    else if (window == m_search)
        cancelSearch();
}
