#pragma once

#include <QColor>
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

// Sets the colour of the widget's text (the label text, or the text typed in a field).
void setTextColour(QWidget* widget, QColor colour);

// Draws the widget and its children the same while disabled as while enabled, so a window that
// waits on another keeps its text readable.
void keepLookWhenDisabled(QWidget* widget);

} // namespace ControlSetup
