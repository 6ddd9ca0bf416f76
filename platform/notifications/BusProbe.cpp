#include "platform/notifications/BusProbe.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A socket descriptor, closed when it goes.
class Socket
{
public:
    explicit Socket(int fd) : FFd(fd) {}
    ~Socket()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;
    int Fd() const { return FFd; }

private:
    int FFd;
};

// The socket address of one entry of a bus address ("transport:key=value,
// ..." with %-escaped values) when that entry is a unix socket.
std::optional<sockaddr_un> UnixSocketAddress(const QByteArray &entry, socklen_t &length)
{
    const qsizetype colon = entry.indexOf(':');
    if (colon < 0 || entry.left(colon) != "unix")
        return std::nullopt;
    for (const QByteArray &pair : entry.mid(colon + 1).split(',')) {
        const qsizetype equals = pair.indexOf('=');
        const QByteArray key = pair.left(equals);
        const QByteArray value = QByteArray::fromPercentEncoding(pair.mid(equals + 1));
        if (equals < 0 || (key != "path" && key != "abstract"))
            continue;
        const bool abstract = key == "abstract";
        sockaddr_un socketAddress{};
        socketAddress.sun_family = AF_UNIX;
        if (value.isEmpty() || value.size() + 1 > qsizetype(sizeof socketAddress.sun_path))
            return std::nullopt;
        std::memcpy(socketAddress.sun_path + (abstract ? 1 : 0), value.constData(), size_t(value.size()));
        length = socklen_t(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) + size_t(value.size())
                           + (abstract ? 0 : 1));
        return socketAddress;
    }
    return std::nullopt;
}

bool WaitFor(int fd, short events, const QDeadlineTimer &deadline)
{
    pollfd waiting{fd, events, 0};
    int ready;
    do
        ready = ::poll(&waiting, 1, int(deadline.remainingTime()));
    while (ready < 0 && errno == EINTR);
    return ready == 1 && (waiting.revents & events);
}

bool SocketAnswers(const sockaddr_un &socketAddress, socklen_t length, const QDeadlineTimer &deadline)
{
    const Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.Fd() < 0)
        return false;
    if (::connect(socket.Fd(), reinterpret_cast<const sockaddr *>(&socketAddress), length) != 0) {
        // A full backlog makes a unix socket refuse with EAGAIN: the bus is
        // not taking connections either.
        if (errno != EINPROGRESS)
            return false;
        int error = 0;
        socklen_t size = sizeof error;
        if (!WaitFor(socket.Fd(), POLLOUT, deadline)
            || ::getsockopt(socket.Fd(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
            return false;
    }

    // The credentials byte, then a request for the mechanisms: any bus
    // answers it at once with a line ("REJECTED EXTERNAL ...").
    static const char greeting[] = "\0AUTH\r\n";
    if (::send(socket.Fd(), greeting, sizeof greeting - 1, MSG_NOSIGNAL) != ssize_t(sizeof greeting - 1))
        return false;
    QByteArray answer;
    while (!answer.contains("\r\n")) {
        if (!WaitFor(socket.Fd(), POLLIN, deadline))
            return false;
        char buffer[256];
        const ssize_t size = ::recv(socket.Fd(), buffer, sizeof buffer, 0);
        if (size <= 0)
            return false;
        answer.append(buffer, size);
    }
    return true;
}

} // namespace

bool BusAnswers(const QString &address, int patienceMs)
{
    // The entries in the order the bus library tries them.
    const QDeadlineTimer deadline(patienceMs);
    for (const QByteArray &entry : address.toUtf8().split(';')) {
        if (entry.isEmpty())
            continue;
        socklen_t length = 0;
        const std::optional<sockaddr_un> socketAddress = UnixSocketAddress(entry, length);
        if (!socketAddress || SocketAnswers(*socketAddress, length, deadline))
            return true;
    }
    return false;
}
