/*
 * Hands out the X connection that Qt already holds, plus two helpers over it: an atom looked up by
 * name, and the root window of the first screen. get returns nullptr off the xcb platform, so
 * callers check it before calling the other two.
 */
#include "X11Connection.h"

#if QT_CONFIG(xcb) && defined(VANTREL_HAVE_XCB)
#include <QGuiApplication>

#include <cstdlib>
#include <cstring>

namespace X11Connection {

xcb_connection_t* get()
{
    // The platform name is checked first: the offscreen platform also offers the X11 interface,
    // but without a connection.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    // Blocks until the server answers. The reply is heap-allocated and freed here; free(nullptr)
    // is harmless when the request fails.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

xcb_window_t rootOf(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

} // namespace X11Connection
#endif
