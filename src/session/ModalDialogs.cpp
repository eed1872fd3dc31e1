#include "ModalDialogs.h"

#include <QScopeGuard>

ModalDialogs::ModalDialogs(Dialogs& dialogs)
    : m_dialogs(dialogs)
{
}

template <typename Call> auto ModalDialogs::counted(Call call)
{
    ++m_open;
    const auto closed = qScopeGuard([this] {
        if (--m_open == 0)
            emit allClosed();
    });
    return call();
}

std::optional<QString> ModalDialogs::chooseSavePath(QWidget* parent, const QString& initialName,
                                                    const QStringList& nameFilters)
{
    return counted([&] { return m_dialogs.chooseSavePath(parent, initialName, nameFilters); });
}

bool ModalDialogs::choosePrinter(QWidget* parent, QPrinter& printer)
{
    return counted([&] { return m_dialogs.choosePrinter(parent, printer); });
}

void ModalDialogs::showMessage(QWidget* parent, const QString& title, const QString& text)
{
    counted([&] { m_dialogs.showMessage(parent, title, text); });
}
