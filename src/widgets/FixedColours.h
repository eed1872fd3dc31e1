#pragma once

#include <QColor>

class QWidget;

// A text whose colour is fixed (the blue headword and count, the red reading and selected item)
// was given that colour against a background of its own: a field's white, or the window's
// background of the default palette. Under the default palette the pair is kept as it is. Under
// any other palette (a dark or a high-contrast theme), the text keeps its colour on the background
// it was given against, painted behind it, where that pair reads at 4.5:1 or better; where it
// does not, the text takes the theme's own colours instead, so it never sits in a fixed colour on
// a background that the theme chose.
namespace FixedColours {

// Where the text stands: on the window's background (a label) or in a field (a text field's base).
enum class Ground { Window, Field };

// Gives `widget` the text colour `text`, specified against `background` for a field, or against
// the window's background of the default palette for a label (pass an invalid colour).
void apply(QWidget* widget, QColor text, Ground ground, QColor background = QColor());

} // namespace FixedColours
