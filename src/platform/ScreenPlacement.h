#pragma once

#include <QRect>

class QWidget;

// Keeps windows wholly on the screen. Each window asks for a fixed place; on a small screen, or at
// a large scale factor, that place may lie partly off the available area, where the window could
// not be used. Such a window is moved, as little as needed, to lie inside the area.
namespace ScreenPlacement {

// The place for a window whose frame asks for `frame`: `frame` itself when it lies inside `area`,
// otherwise moved (never resized) as little as possible to lie inside it. A frame larger than the
// area keeps its top-left corner inside, so the caption and the menus stay reachable.
QRect fit(const QRect& frame, const QRect& area);

// Gives the top-level `window` its client area `client` (in screen coordinates), moved as `fit`
// says within the available area of the screen it lands on. The window manager's frame is not
// known before the window is first mapped: the frame of another window of the program stands in
// for it then, and once the real frame is known the place is checked again, once.
//
// The window is kept on screen afterwards as well: when the available area of its screen changes
// (the screen's resolution is lowered, a panel grows) while it is shown, and whenever it is shown
// again, it is moved back inside the area as `fit` says.
void place(QWidget* window, const QRect& client);

} // namespace ScreenPlacement
