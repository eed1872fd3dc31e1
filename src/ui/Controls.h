#pragma once

#include <QColor>
#include <QRect>

class QFont;
class QPushButton;
class QString;
class QWidget;

// Small helpers for building the windows' controls the same way everywhere.
namespace Controls {

// A push button at a fixed place that is never a default button, so Enter presses nothing.
QPushButton* plainButton(const QString& caption, const char* name, QRect place, const QFont& font,
                         QWidget* parent);

// Sets the colour of the widget's text (the label text, or the text typed in a field).
void setTextColour(QWidget* widget, QColor colour);

} // namespace Controls
