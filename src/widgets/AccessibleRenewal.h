#pragma once

class QWidget;

// Qt's AT-SPI bridge reports a window that is hidden and shown again only through its "showing"
// state, never its "visible" state, and screen readers keep what they last read of a state. A
// reader that looked at the window while it was hidden therefore goes on taking it for invisible
// and reviews it as blank. Renewing the accessible objects of a hidden window before it is shown
// again gives the reader new objects, whose states it reads as they are.
namespace AccessibleRenewal {

void renew(QWidget* window);

} // namespace AccessibleRenewal
