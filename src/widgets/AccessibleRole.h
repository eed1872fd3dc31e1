#pragma once

#include <QAccessible>

class QWidget;

// Gives a widget the role a screen reader announces for it, where Qt's own choice for the
// widget's class is not what the widget is: a plain QWidget window that works as a dialog is
// reported as a "client" (a filler to the AT-SPI bus) unless told otherwise. The role must be set
// before anything asks for the widget's accessible interface, so set it in the constructor.
namespace AccessibleRole {

void set(QWidget* widget, QAccessible::Role role);

} // namespace AccessibleRole
