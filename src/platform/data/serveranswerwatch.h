#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace quorv::data {

// Guards one PostgreSQL connection against a server that stops answering while the connection
// still stands: a paused machine, a stopped server process, a network that swallows packets.
// Keepalives cannot see those (the peer's kernel still acknowledges), and a statement timeout is
// enforced by the very server that froze. So a thread looks at the socket five times a second:
// when a request has gone out and no byte has come back for a second, it asks whether the server
// answers at all (postgreSqlAnswers); when it does not, it shuts the socket down. The statement waiting on
// it then fails at once and the program can say so, keep what was typed and connect again later.
// A server that answers new connections is only busy (a long statement, a lock): it is waited for.
// All told the window waits for a frozen server about two seconds.
class ServerAnswerWatch
{
public:
    struct Settings
    {
        int quietMilliseconds = 1000;      // no answer for this long before the server is asked
        int pingTimeoutMilliseconds = 800; // how long the server may take to answer that
    };

    // socket: the connection's descriptor; host and port: the server's, to ask whether it answers.
    ServerAnswerWatch(int socket, QString host, int port, Settings settings);
    // Stops and joins the thread: afterwards the socket is never touched again.
    ~ServerAnswerWatch();
    ServerAnswerWatch(const ServerAnswerWatch &) = delete;
    ServerAnswerWatch &operator=(const ServerAnswerWatch &) = delete;

    // Whether the watch shut the socket down, and after how many seconds without an answer (at least 1).
    bool hasCut() const { return m_cutAfterSeconds.load() > 0; }
    int cutAfterSeconds() const { return m_cutAfterSeconds.load(); }

    // Whether the descriptor is a TCP socket whose answers can be watched (a local socket file is not).
    static bool canWatch(int socket);

private:
    void run(const std::stop_token &stop);
    // Milliseconds since a request went out that has had no byte in return; 0 when none waits.
    int unansweredMilliseconds() const;
    bool serverAnswers() const;

    const int m_socket;
    const QString m_host;
    const int m_port;
    const Settings m_settings;
    std::atomic<int> m_cutAfterSeconds{0};
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::jthread m_thread;
};

} // namespace quorv::data
