#include "NameOwnerQuery.h"

#include <dbus/dbus.h>

#include <memory>

namespace NameOwnerQuery {

namespace {

// A private connection is closed before its last reference goes, as libdbus requires.
struct CloseConnection {
    void operator()(DBusConnection* connection) const
    {
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
    }
};
struct UnrefMessage {
    void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using Connection = std::unique_ptr<DBusConnection, CloseConnection>;
using Message = std::unique_ptr<DBusMessage, UnrefMessage>;

// A call of the bus's own interface, answered within `boundMs`; nothing on an error or silence.
Message callBus(DBusConnection* connection, const char* method, const char* argument, int boundMs)
{
    const Message call(dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                    "org.freedesktop.DBus", method));
    if (!call)
        return nullptr;
    if (argument &&
        !dbus_message_append_args(call.get(), DBUS_TYPE_STRING, &argument, DBUS_TYPE_INVALID))
        return nullptr;
    DBusError error;
    dbus_error_init(&error);
    Message reply(
        dbus_connection_send_with_reply_and_block(connection, call.get(), boundMs, &error));
    dbus_error_free(&error);
    return reply;
}

} // namespace

Owner ask(const QByteArray& address, const char* name, int boundMs)
{
    DBusError error;
    dbus_error_init(&error);
    const Connection connection(dbus_connection_open_private(address.constData(), &error));
    dbus_error_free(&error);
    if (!connection)
        return Owner::NoAnswer;
    // A private connection must not end the process when the bus goes away.
    dbus_connection_set_exit_on_disconnect(connection.get(), false);
    // The bus takes no other call before its greeting (which dbus_bus_register would make
    // without a bound).
    if (!callBus(connection.get(), "Hello", nullptr, boundMs))
        return Owner::NoAnswer;
    const Message reply = callBus(connection.get(), "NameHasOwner", name, boundMs);
    dbus_bool_t owned = false;
    if (!reply ||
        !dbus_message_get_args(reply.get(), nullptr, DBUS_TYPE_BOOLEAN, &owned, DBUS_TYPE_INVALID))
        return Owner::NoAnswer;
    return owned ? Owner::Owned : Owner::Free;
}

} // namespace NameOwnerQuery
