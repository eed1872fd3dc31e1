#pragma once

#include <QRect>

class QFont;
class QPushButton;
class QString;
class QWidget;

// Small helpers for building the windows' controls the same way everywhere.
namespace ControlSetup {

// A push button at a fixed place that is never a default button, so Enter elsewhere in the
// window presses nothing; Enter on the button itself presses it, as Space does.
QPushButton* plainButton(const QString& caption, const char* name, QRect place, const QFont& font,
                         QWidget* parent);

// Draws the widget and its children the same while disabled as while enabled, so a window that
// waits on another keeps its text readable.
void keepLookWhenDisabled(QWidget* widget);

} // namespace ControlSetup
