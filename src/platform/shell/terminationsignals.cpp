/*
 * A signal handler writes the signal number as one byte into a socket pair, and a notifier on the
 * read end reads it on the event loop and emits terminationRequested. The pair and the pending
 * flag are shared by every instance.
 */
#include "terminationsignals.h"

#include <QSocketNotifier>

#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quorv::shell {

namespace {

int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t pending = 0;

void onSignal(int number)
{
    if (pending) {
        // Asked twice: whatever the first request is waiting on, end now.
        std::signal(number, SIG_DFL);
        std::raise(number);
        return;
    }
    pending = 1;
    const char byte = char(number);
    // The write end is non-blocking, so a full buffer cannot stall the handler.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    ::fcntl(signalPipe[1], F_SETFL, ::fcntl(signalPipe[1], F_GETFL) | O_NONBLOCK);

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls the signal interrupted instead of failing them with EINTR.
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGTERM, &action, nullptr) != 0 || ::sigaction(SIGINT, &action, nullptr) != 0)
        return;
    m_notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
}

void TerminationSignals::readSignal()
{
    char byte = 0;
    if (::read(signalPipe[0], &byte, 1) != 1)
        return;
    Q_EMIT terminationRequested(int(byte));
    // Cleared only after the emit, so a repeat while the connected slots run still ends the
    // process.
    pending = 0;
}

} // namespace quorv::shell
