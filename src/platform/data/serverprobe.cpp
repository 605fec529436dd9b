/*
 * Asks whether a PostgreSQL server process answers without logging in: it connects, sends a fixed
 * request and counts any one byte back as an answer, all within one deadline. A host that is empty
 * or starts with a slash names a local socket folder; any other host is resolved and its addresses
 * are tried in turn. ServerProbe runs the question on a jthread and delivers the answer through a
 * queued call on the object's own thread, one question at a time.
 */
#include "serverprobe.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace quorv::data {

namespace {

using Clock = std::chrono::steady_clock;

// Waits until the socket is ready for events, fails, or the deadline passes.
bool waitFor(int socket, short events, Clock::time_point deadline)
{
    for (;;) {
        // The time left is worked out again on every round, so a poll interrupted by a signal
        // resumes with what remains of the deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd watched{socket, events, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(left));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// One address: connect, send the SSL request, wait for the byte that answers it.
bool askAddress(const sockaddr *address, socklen_t length, Clock::time_point deadline)
{
    // The socket is non-blocking, so connect cannot outlast the deadline: becoming writable marks
    // the end of the connect, and SO_ERROR tells whether it worked.
    const int socket = ::socket(address->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    bool answered = false;
    if (::connect(socket, address, length) == 0 || errno == EINPROGRESS) {
        int error = 0;
        socklen_t size = sizeof error;
        // The request's length, 8, and its code, 1234 5679, in network byte order.
        static const unsigned char sslRequest[8] = {0, 0, 0, 8, 0x04, 0xd2, 0x16, 0x2f};
        if (waitFor(socket, POLLOUT, deadline) && ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) == 0
            && error == 0 && ::send(socket, sslRequest, sizeof sslRequest, MSG_NOSIGNAL) == sizeof sslRequest
            && waitFor(socket, POLLIN, deadline)) {
            char reply = 0;
            // Any one byte counts as an answer, whatever its value.
            answered = ::recv(socket, &reply, 1, 0) == 1;
        }
    }
    ::close(socket);
    return answered;
}

} // namespace

bool postgreSqlAnswers(const QString &host, int port, int timeoutMilliseconds)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    // A port of zero or less falls back to 5432.
    if (port <= 0)
        port = 5432;
    if (host.isEmpty() || host.startsWith(QLatin1Char('/'))) {
        const QByteArray path = (host.isEmpty() ? QByteArrayLiteral("/var/run/postgresql") : host.toLocal8Bit())
                                + "/.s.PGSQL." + QByteArray::number(port);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The path must leave room for a terminating zero, which the zeroed address already holds;
        // a longer path cannot be asked.
        if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path))
            return false;
        std::memcpy(address.sun_path, path.constData(), path.size());
        return askAddress(reinterpret_cast<const sockaddr *>(&address), sizeof address, deadline);
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints, &found) != 0)
        return false;
    bool answered = false;
    // All addresses share the one deadline, so a silent first address can leave no time for the
    // next.
    for (const addrinfo *address = found; address && !answered && Clock::now() < deadline; address = address->ai_next)
        answered = askAddress(address->ai_addr, address->ai_addrlen, deadline);
    ::freeaddrinfo(found);
    return answered;
}

ServerProbe::ServerProbe(QObject *parent) : QObject(parent) {}

ServerProbe::~ServerProbe()
{
    if (m_thread.joinable())
        m_thread.join();
}

void ServerProbe::ask(const QString &host, int port, int timeoutMilliseconds)
{
    // A second question while one is out is dropped, not queued.
    if (m_asking)
        return;
    if (m_thread.joinable())
        m_thread.join(); // finished: its answer came
    m_asking = true;
    // host is captured by value, so the caller's string need not outlive the question.
    m_thread = std::jthread([this, host, port, timeoutMilliseconds] {
        const bool answers = postgreSqlAnswers(host, port, timeoutMilliseconds);
        // Posted to this object: the destructor joins this thread first, and the object's
        // destruction drops an answer not yet delivered.
        QMetaObject::invokeMethod(
            this,
            [this, answers] {
                m_asking = false;
                Q_EMIT answered(answers);
            },
            Qt::QueuedConnection);
    });
}

} // namespace quorv::data
