#include "AccessibleRenewal.h"

#include <QAccessible>
#include <QWidget>

namespace AccessibleRenewal {

void renew(QWidget* window)
{
    if (!QAccessible::isActive())
        return;
    // Every object of the window that has an accessible object: the widgets, and the actions
    // that stand for menu items. An item view's interface takes its items' with it.
    QList<QObject*> objects = window->findChildren<QObject*>();
    objects.prepend(window);
    for (QObject* object : std::as_const(objects)) {
        if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(face));
    }
}

} // namespace AccessibleRenewal
