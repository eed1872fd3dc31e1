#include "ModalDialogs.h"

ModalDialogs::ModalDialogs(Dialogs& dialogs)
    : m_dialogs(dialogs)
{
}

template <typename Call> auto ModalDialogs::counted(Call call)
{
    struct Count {
        ModalDialogs& dialogs;
        explicit Count(ModalDialogs& d)
            : dialogs(d)
        {
            ++dialogs.m_open;
        }
        ~Count()
        {
            if (--dialogs.m_open == 0)
                emit dialogs.allClosed();
        }
    } count(*this);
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
