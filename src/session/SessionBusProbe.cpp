#include "SessionBusProbe.h"

#include <QFileInfo>
#include <QList>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace SessionBusProbe {

namespace {

using Clock = std::chrono::steady_clock;

// One "unix:" address of the list, as a socket address; false for any other transport.
bool socketAddress(const QByteArray& entry, sockaddr_un& where, socklen_t& length)
{
    if (!entry.startsWith("unix:"))
        return false;
    QByteArray path;
    bool abstract = false;
    for (const QByteArray& pair : entry.mid(5).split(',')) {
        const qsizetype equals = pair.indexOf('=');
        const QByteArray key = pair.left(equals);
        // D-Bus addresses escape bytes as %XX.
        const QByteArray value = QByteArray::fromPercentEncoding(pair.mid(equals + 1));
        if (key == "path") {
            path = value;
        } else if (key == "abstract") {
            path = value;
            abstract = true;
        }
    }
    if (path.isEmpty() || static_cast<std::size_t>(path.size()) + 1 > sizeof where.sun_path)
        return false;
    std::memset(&where, 0, sizeof where);
    where.sun_family = AF_UNIX;
    const int offset = abstract ? 1 : 0; // an abstract name starts with a zero byte
    std::memcpy(where.sun_path + offset, path.constData(), static_cast<std::size_t>(path.size()));
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
    return true;
}

// Waits for `events` on `fd` until `deadline`; false when the time is up first.
bool waitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd one{fd, events, 0};
        const int ready = ::poll(&one, 1, static_cast<int>(left.count()) + 1);
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

Result probeOne(const sockaddr_un& where, socklen_t length, Clock::time_point deadline)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Result::Missing;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    if (::connect(fd, reinterpret_cast<const sockaddr*>(&where), length) != 0) {
        if (errno == ENOENT || errno == ECONNREFUSED || errno == ENOTDIR)
            return Result::Missing;
        if (errno != EINPROGRESS && errno != EAGAIN)
            return Result::Refuses;
        if (!waitFor(fd, POLLOUT, deadline))
            return Result::Silent;
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
            return Result::Missing;
    }
    // The first step of the bus's authentication, as every client begins it: a zero byte, then
    // the EXTERNAL mechanism with this user's id in hexadecimal ASCII.
    const QByteArray request =
        QByteArray(1, '\0') + "AUTH EXTERNAL " + QByteArray::number(::getuid()).toHex() + "\r\n";
    qsizetype sent = 0;
    while (sent < request.size()) {
        if (!waitFor(fd, POLLOUT, deadline))
            return Result::Silent;
        const ssize_t n = ::send(fd, request.constData() + sent,
                                 static_cast<std::size_t>(request.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return Result::Refuses;
        if (n > 0)
            sent += n;
    }
    QByteArray answer;
    while (!answer.contains("\r\n")) {
        if (!waitFor(fd, POLLIN, deadline))
            return Result::Silent;
        char buffer[256];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n == 0)
            return Result::Refuses; // the bus hung up on us
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return Result::Refuses;
        if (n > 0)
            answer.append(buffer, n);
        if (answer.size() > 4096)
            return Result::Refuses; // no authentication answer is that long
    }
    return answer.startsWith("OK ") ? Result::Answers : Result::Refuses;
}

} // namespace

QByteArray sessionAddress()
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty())
        return address;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(QString::fromLocal8Bit(runtime + "/bus")).exists())
        return "unix:path=" + runtime + "/bus";
    return {};
}

Result probe(const QByteArray& address, std::chrono::milliseconds bound)
{
    const Clock::time_point deadline = Clock::now() + bound;
    const QByteArray list = address.isEmpty() ? sessionAddress() : address;
    // The list holds alternatives, tried in turn as libdbus does; the first that can be tried
    // decides, and the bound covers them all.
    Result result = Result::Missing;
    for (const QByteArray& entry : list.split(';')) {
        sockaddr_un where;
        socklen_t length = 0;
        if (!socketAddress(entry, where, length)) {
            if (!entry.isEmpty() && !entry.startsWith("unix:") && !entry.startsWith("disabled:"))
                result = Result::Untested;
            continue;
        }
        result = probeOne(where, length, deadline);
        if (result == Result::Answers || result == Result::Silent)
            return result;
    }
    return result;
}

void neutralise()
{
    // libdbus and QtDBus fail at once on an unknown transport; an empty variable would make
    // libdbus look for the runtime folder's bus or start one through X11 instead.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

} // namespace SessionBusProbe
