#include "OutsideRequests.h"

#include "Activation.h"
#include "FindingWindows.h"
#include "ModalDialogs.h"
#include "SearchQuery.h"
#include "TermLookup.h"
#include "Utf16Text.h"
#include "WindowGroup.h"
#include "WindowHints.h"

#include <QApplication>
#include <QClipboard>
#include <QWidget>

OutsideRequests::OutsideRequests(FindingWindows& finders, QWidget& main, ModalDialogs& dialogs)
    : QObject(&main)
    , m_finders(finders)
    , m_main(main)
    , m_dialogs(dialogs)
{
    // Queued: the dialog's caller finishes its own step (a save writes its file) first.
    connect(&m_dialogs, &ModalDialogs::allClosed, this, &OutsideRequests::actOnWaiting,
            Qt::QueuedConnection);
    m_focusWait.setSingleShot(true);
    m_focusWait.setInterval(kFocusWaitMs);
    connect(&m_focusWait, &QTimer::timeout, this, &OutsideRequests::readSelection);
    // Queued: the selection offer that comes with the keyboard is taken in before the read.
    connect(
        qApp, &QGuiApplication::applicationStateChanged, this,
        [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive && m_awaitingFocus)
                readSelection();
        },
        Qt::QueuedConnection);
}

void OutsideRequests::activate(const Front& front)
{
    handle({Request::Activate, {}, front});
}

void OutsideRequests::showTerm(const QString& term, const Front& front)
{
    handle({Request::Term, term.left(kLongestTerm), front});
}

void OutsideRequests::showSelection(const Front& front)
{
    handle({Request::Selection, {}, front});
}

void OutsideRequests::openSearch(const QString& text, const Front& front)
{
    handle({Request::Search, text.left(kLongestTerm), front});
}

void OutsideRequests::stop()
{
    m_stopped = true;
    m_waiting.reset();
    m_awaitingFocus.reset();
    m_focusWait.stop();
}

void OutsideRequests::handle(Request request)
{
    if (m_stopped)
        return;
    if (request.kind != Request::Selection) { // a later request replaces a selection still unread
        m_awaitingFocus.reset();
        m_focusWait.stop();
    }
    if (m_dialogs.isOpen()) {
        // Only to the front, once for a burst: the open dialog comes up with its windows, and
        // the request waits.
        if (!m_waiting)
            bringToFront(request.front);
        m_waiting = std::move(request);
        return;
    }
    if (request.kind == Request::Activate) {
        bringToFront(request.front);
        return;
    }
    if (request.kind == Request::Search) {
        m_finders.openSearchWith(request.term);
        bringToFront(request.front);
        return;
    }
    if (request.kind == Request::Selection && selectionNeedsFocus()) {
        bringToFront(request.front);
        m_awaitingFocus = std::move(request);
        m_focusWait.start();
        return;
    }
    const QString term =
        request.kind == Request::Term ? request.term : selectedText().left(kLongestTerm);
    // A hit is on show at once, and then the windows come to the front, the main window active
    // (the index window has gone). For a miss they come to the front first, so that the message
    // box opens over them, active; its modal loop runs until the user answers it.
    if (isHeadword(term)) {
        m_finders.showTerm(term);
        bringToFront(request.front);
    } else {
        bringToFront(request.front);
        m_finders.showTerm(term);
    }
}

void OutsideRequests::actOnWaiting()
{
    if (!m_waiting || m_dialogs.isOpen())
        return;
    Request request = std::move(*m_waiting);
    m_waiting.reset();
    handle(std::move(request));
}

void OutsideRequests::readSelection()
{
    m_focusWait.stop();
    if (!m_awaitingFocus || m_stopped)
        return;
    Request request = std::move(*m_awaitingFocus);
    m_awaitingFocus.reset();
    request.kind = Request::Term;
    request.term = selectedText().left(kLongestTerm);
    handle(std::move(request));
}

bool OutsideRequests::selectionNeedsFocus()
{
    return WindowHints::onWayland() && QGuiApplication::applicationState() != Qt::ApplicationActive;
}

void OutsideRequests::bringToFront(const Front& front)
{
    if (!m_main.isVisible())
        return;
    Activation::useToken(front.activationToken);
    WindowGroup::bringToFront(&m_main);
    // The window at work stays above the disabled main window, and an open dialog above both.
    if (QWidget* atWork = m_finders.windowAtWork())
        WindowGroup::bringToFront(atWork);
    if (QWidget* modal = QApplication::activeModalWidget())
        WindowGroup::bringToFront(modal);
    Activation::confirm(m_main.window(), front.startupId);
}

// Whether `term`, folded as the search box folds it, is a headword: the lookup will be a hit.
bool OutsideRequests::isHeadword(const QString& term)
{
    return dictionary::findByHeadword(toView(SearchQuery::folded(term))) != nullptr;
}

// The primary selection, where the window system has one, else the clipboard: trimmed of the
// white space and line breaks around it.
QString OutsideRequests::selectedText()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    QString text;
    if (clipboard->supportsSelection())
        text = clipboard->text(QClipboard::Selection).trimmed();
    if (text.isEmpty())
        text = clipboard->text(QClipboard::Clipboard).trimmed();
    return text;
}
