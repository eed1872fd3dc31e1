/*
 * Reads and sets window-manager properties of a widget's native X11 window over the XCB
 * connection, when built with XCB, and tells whether Qt runs on Wayland. askForDialogFrame
 * replaces the window's _MOTIF_WM_HINTS, isIconic reads WM_STATE, and isMapped asks the server for
 * the map state. Without an X11 connection the frame request does nothing, isIconic answers with
 * Qt's minimised state, and isMapped answers true.
 */
#include "WindowHints.h"

#include <QGuiApplication>
#include <QWidget>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if QT_CONFIG(xcb) && defined(VANTREL_HAVE_XCB)
#include "X11Connection.h"

using X11Connection::internAtom;
#endif

namespace WindowHints {

void askForDialogFrame(QWidget* window)
{
#if QT_CONFIG(xcb) && defined(VANTREL_HAVE_XCB)
    xcb_connection_t* connection = X11Connection::get();
    if (!connection)
        return;
    const xcb_atom_t atom = internAtom(connection, "_MOTIF_WM_HINTS");
    if (atom == XCB_ATOM_NONE)
        return;
    // The Motif hints: flags, functions, decorations, input mode, status.
    constexpr std::uint32_t kFunctions = 1 << 0, kDecorations = 1 << 1;
    constexpr std::uint32_t kFuncMove = 1 << 2;
    constexpr std::uint32_t kDecorBorder = 1 << 1, kDecorTitle = 1 << 3;
    // Flags mark the functions and decorations words as valid; only moving is listed as a
    // function, and only the border and title as decorations.
    const std::array<std::uint32_t, 5> hints = {kFunctions | kDecorations, kFuncMove,
                                                kDecorBorder | kDecorTitle, 0, 0};
    // Format 32 with five items replaces any earlier hints whole; winId() gives the native window
    // id to write them on.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), atom,
                        atom, 32, hints.size(), hints.data());
    xcb_flush(connection);
#else
    Q_UNUSED(window);
#endif
}

bool isIconic(const QWidget* window)
{
#if QT_CONFIG(xcb) && defined(VANTREL_HAVE_XCB)
    xcb_connection_t* connection = X11Connection::get();
    if (!connection || !window->testAttribute(Qt::WA_WState_Created))
        return window->isMinimized();
    const xcb_atom_t wmState = internAtom(connection, "WM_STATE");
    // Unlike a missing connection, which falls back to Qt's minimised state, an atom that cannot
    // be interned answers not iconic.
    if (wmState == XCB_ATOM_NONE)
        return false;
    // WM_STATE: the state, then the icon window. A destroyed window answers with an error, a
    // withdrawn one has no WM_STATE or WithdrawnState; IconicState is 3.
    constexpr std::uint32_t kIconicState = 3;
    xcb_generic_error_t* error = nullptr;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, xcb_window_t(window->winId()), wmState, wmState, 0, 2),
        &error);
    bool iconic = false;
    // The length is in bytes, so four means at least the state word; a missing or empty property
    // counts as not iconic.
    if (reply && xcb_get_property_value_length(reply) >= 4) {
        std::uint32_t state = 0;
        std::memcpy(&state, xcb_get_property_value(reply), sizeof state);
        iconic = state == kIconicState;
    }
    // XCB allocates both the reply and the error for the caller, who frees them; freeing a null
    // pointer does nothing.
    std::free(reply);
    std::free(error);
    return iconic;
#else
    return window->isMinimized();
#endif
}

bool isMapped(const QWidget* window)
{
#if QT_CONFIG(xcb) && defined(VANTREL_HAVE_XCB)
    xcb_connection_t* connection = X11Connection::get();
    if (!connection || !window->testAttribute(Qt::WA_WState_Created))
        return true;
    // A destroyed window answers with an error.
    xcb_generic_error_t* error = nullptr;
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, xcb_window_t(window->winId())), &error);
    // Both viewable and unviewable count as mapped; a failed request, with no reply, counts as
    // unmapped.
    const bool mapped = reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(reply);
    std::free(error);
    return mapped;
#else
    Q_UNUSED(window);
    return true;
#endif
}

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace WindowHints
