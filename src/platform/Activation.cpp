#include "Activation.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QWidget>

#include <cstdlib>
#include <cstring>

#if QT_CONFIG(xcb) && defined(VANTREL_HAVE_XCB)
#include "X11Connection.h"

using X11Connection::internAtom;
using X11Connection::rootOf;

namespace {

// The startup-notification message "remove: ID=...", as launchers wait for it: the text in
// 20-byte pieces, the first of type _NET_STARTUP_INFO_BEGIN, the rest _NET_STARTUP_INFO, sent to
// the root window through a window of the program's own.
void endStartup(xcb_connection_t* connection, xcb_window_t from, const QByteArray& id)
{
    QByteArray text = "remove: ID=\"";
    for (char c : id) {
        if (c == '"' || c == '\\')
            text += '\\';
        text += c;
    }
    text += '"';
    text += '\0';
    const xcb_atom_t begin = internAtom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = internAtom(connection, "_NET_STARTUP_INFO");
    for (qsizetype at = 0; at < text.size(); at += 20) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = from;
        event.type = at == 0 ? begin : more;
        std::memcpy(event.data.data8, text.constData() + at,
                    static_cast<std::size_t>(qMin<qsizetype>(20, text.size() - at)));
        xcb_send_event(connection, 0, rootOf(connection), XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
    }
}

} // namespace
#endif

namespace Activation {

void useToken(const QString& activationToken)
{
    // Qt's Wayland plugin hands this token to the compositor at the next activation request.
    if (QGuiApplication::platformName() == QLatin1String("wayland") && !activationToken.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
}

void confirm(QWidget* window, const QString& startupId)
{
#if QT_CONFIG(xcb) && defined(VANTREL_HAVE_XCB)
    xcb_connection_t* connection = X11Connection::get();
    if (!connection || !window || startupId.isEmpty() || startupId.size() > 512)
        return;
    const xcb_window_t id = xcb_window_t(window->winId());
    static const QRegularExpression time(QStringLiteral("_TIME([0-9]+)$"));
    const QRegularExpressionMatch match = time.match(startupId);
    if (const quint32 timestamp = match.captured(1).toUInt(); timestamp != 0) {
        // The user's time on the window, then the request to activate it at that time, as a
        // program (source 1) asks for it.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id,
                            internAtom(connection, "_NET_WM_USER_TIME"), XCB_ATOM_CARDINAL, 32, 1,
                            &timestamp);
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = internAtom(connection, "_NET_ACTIVE_WINDOW");
        event.data.data32[0] = 1;
        event.data.data32[1] = timestamp;
        xcb_send_event(connection, 0, rootOf(connection),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    }
    endStartup(connection, id, startupId.toUtf8());
    xcb_flush(connection);
#else
    Q_UNUSED(window);
    Q_UNUSED(startupId);
#endif
}

} // namespace Activation
