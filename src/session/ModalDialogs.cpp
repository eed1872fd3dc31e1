/*
 * Wraps each dialog call in a counter of open dialogs. The count rises while a dialog runs and
 * falls when it returns, so nested dialogs add up.
 */
#include "ModalDialogs.h"

#include <QScopeGuard>

ModalDialogs::ModalDialogs(Dialogs& dialogs)
    : m_dialogs(dialogs)
{
}

template <typename Call> auto ModalDialogs::counted(Call call)
{
    ++m_open;
    // The guard also decrements when the call throws. allClosed fires only when the count drops
    // from 1 to 0.
    const auto closed = qScopeGuard([this] {
        if (--m_open == 0)
            emit allClosed();
    });
    // Returning call() also works for a void-returning call, such as showMessage.
    return call();
}

std::optional<QString> ModalDialogs::chooseSavePath(QWidget* parent, const QString& initialName,
                                                    const QStringList& nameFilters)
{
    return counted([&] { return m_dialogs.chooseSavePath(parent, initialName, nameFilters); });
}

std::optional<PrintSettings>
ModalDialogs::choosePrinter(QWidget* parent, const QList<PrintDestination>& destinations)
{
    return counted([&] { return m_dialogs.choosePrinter(parent, destinations); });
}

void ModalDialogs::showMessage(QWidget* parent, const QString& title, const QString& text)
{
    counted([&] { m_dialogs.showMessage(parent, title, text); });
}
