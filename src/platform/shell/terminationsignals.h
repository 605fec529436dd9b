#pragma once

#include <QObject>

class QSocketNotifier;

namespace quorv::shell {

// Turns SIGTERM and SIGINT (a desktop logout, Ctrl+C in a terminal) into a Qt signal delivered on
// the event loop, so the program can close its window the ordinary way and save what it keeps.
// The handler only writes a byte to a pipe, which is all a signal handler may safely do. A second
// signal while the first is still being handled ends the process at once, so a program that hangs
// can still be stopped.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    // False when the pipe or the handlers could not be set up; the signals then keep their
    // default effect.
    bool isActive() const { return m_notifier != nullptr; }

Q_SIGNALS:
    // signalNumber is SIGTERM or SIGINT.
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace quorv::shell
