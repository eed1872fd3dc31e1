#pragma once

#include <QtGui/qtguiglobal.h>

#if QT_CONFIG(xcb) && defined(VANTREL_HAVE_XCB)
#include <xcb/xcb.h>

// The program's own X connection, for what the window hints and activation ask of the X server
// beyond Qt's window flags.
namespace X11Connection {

// The connection; nullptr where the windowing system is not X11 (the offscreen platform offers
// the X11 interface too, without a connection).
xcb_connection_t* get();
// The atom named `name`, or XCB_ATOM_NONE when the server gives none.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name);
// The root window of the connection's first screen.
xcb_window_t rootOf(xcb_connection_t* connection);

} // namespace X11Connection
#endif
