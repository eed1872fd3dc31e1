#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Window layouts are given in twips: 1/20 of a point, 1/1440 of an inch. They are turned into
// pixels at the screen's logical resolution, the one Qt turns point sizes of fonts with, so a
// window grows with its fonts when the user raises the font resolution (Xft.dpi, QT_FONT_DPI)
// with Qt's scaling off. At 96 dpi, and wherever Qt's scaling makes the logical resolution 96,
// 15 twips make one pixel.
namespace Twips {

// The logical dots per inch of the primary screen; 96 before there is a screen.
qreal logicalDpi();

} // namespace Twips

int twips(int value);
QRect twipsRect(int left, int top, int width, int height);
QSize twipsSize(int width, int height);
QPoint twipsPoint(int left, int top);
