#include "WindowHints.h"

#include <QGuiApplication>
#include <QWidget>

#include <array>
#include <cstdint>
#include <cstdlib>

#if QT_CONFIG(xcb) && defined(VANTREL_HAVE_XCB)
#include <xcb/xcb.h>
#endif

namespace WindowHints {

void askForDialogFrame(QWidget* window)
{
#if QT_CONFIG(xcb) && defined(VANTREL_HAVE_XCB)
    // Other platforms may offer the X11 interface too (offscreen does) without a connection.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (!atom)
        return;
    // The Motif hints: flags, functions, decorations, input mode, status.
    constexpr std::uint32_t kFunctions = 1 << 0, kDecorations = 1 << 1;
    constexpr std::uint32_t kFuncMove = 1 << 2;
    constexpr std::uint32_t kDecorBorder = 1 << 1, kDecorTitle = 1 << 3;
    const std::array<std::uint32_t, 5> hints = {kFunctions | kDecorations, kFuncMove,
                                                kDecorBorder | kDecorTitle, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()),
                        atom->atom, atom->atom, 32, hints.size(), hints.data());
    xcb_flush(connection);
    std::free(atom);
#else
    Q_UNUSED(window);
#endif
}

} // namespace WindowHints
