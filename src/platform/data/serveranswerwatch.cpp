#include "serveranswerwatch.h"

#include "serverprobe.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>

namespace quorv::data {

namespace {

bool tcpInfo(int socket, tcp_info &info)
{
    socklen_t size = sizeof info;
    return getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) == 0;
}

} // namespace

ServerAnswerWatch::ServerAnswerWatch(int socket, QString host, int port, Settings settings)
    : m_socket(socket), m_host(std::move(host)), m_port(port), m_settings(settings)
{
    m_thread = std::jthread([this](const std::stop_token &stop) { run(stop); });
}

ServerAnswerWatch::~ServerAnswerWatch()
{
    m_thread.request_stop();
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool ServerAnswerWatch::canWatch(int socket)
{
    tcp_info info{};
    return socket >= 0 && tcpInfo(socket, info);
}

int ServerAnswerWatch::unansweredMilliseconds() const
{
    tcp_info info{};
    if (!tcpInfo(m_socket, info))
        return 0;
    // Both count the milliseconds since data last went out and last came in, in the kernel's
    // ticks of a few milliseconds. Data that came in after the last that went out answered it.
    // Equal times are common (the next request follows its predecessor's answer at once) and may
    // be either: they count as waiting, which at worst asks a live server whether it answers.
    if (info.tcpi_last_data_sent > info.tcpi_last_data_recv)
        return 0;
    return static_cast<int>(info.tcpi_last_data_sent);
}

bool ServerAnswerWatch::serverAnswers() const
{
    return postgreSqlAnswers(m_host, m_port, m_settings.pingTimeoutMilliseconds);
}

void ServerAnswerWatch::run(const std::stop_token &stop)
{
    const int quietMilliseconds = m_settings.quietMilliseconds;
    int askAt = quietMilliseconds;
    int lastWaited = 0;
    std::unique_lock lock(m_mutex);
    while (!stop.stop_requested()) {
        m_wake.wait_for(lock, stop, std::chrono::milliseconds(200), [] { return false; });
        if (stop.stop_requested())
            return;
        const int waited = unansweredMilliseconds();
        if (waited < lastWaited)
            askAt = quietMilliseconds; // traffic since the last look: a new request, or none
        lastWaited = waited;
        if (waited < askAt)
            continue;
        if (serverAnswers()) {
            // Alive, only slow, or idle: asked again ever more rarely while nothing moves.
            askAt = waited * 2;
            continue;
        }
        if (stop.stop_requested() || unansweredMilliseconds() < waited)
            continue; // stopping, or the answer came meanwhile
        // Wakes the statement blocked on the socket; the descriptor stays the connection's to close.
        m_cutAfterSeconds = std::max(1, (unansweredMilliseconds() + 500) / 1000);
        shutdown(m_socket, SHUT_RDWR);
        return;
    }
}

} // namespace quorv::data
