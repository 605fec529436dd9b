#pragma once

#include <QObject>
#include <QString>

#include <thread>

namespace quorv::data {

// Whether a PostgreSQL server's process answers at all, asked without logging in: a connection
// and an SSL request, which every server answers with one byte before anything else. A stopped
// server refuses the connection; a frozen one (its process stopped, its machine paused) lets the
// kernel accept it and then says nothing. host is a name, an address, or the folder of a local
// socket (empty: the usual folder). Blocks for at most timeoutMilliseconds.
bool postgreSqlAnswers(const QString &host, int port, int timeoutMilliseconds);

// Asks postgreSqlAnswers() on a thread of its own, so that a frozen server never holds the window.
class ServerProbe : public QObject
{
    Q_OBJECT

public:
    explicit ServerProbe(QObject *parent = nullptr);
    // Waits for a question still out: at most its timeout.
    ~ServerProbe() override;

    // Asks; answered() follows. While a question is out another one is not asked.
    void ask(const QString &host, int port, int timeoutMilliseconds);
    bool isAsking() const { return m_asking; }

Q_SIGNALS:
    void answered(bool answers);

private:
    std::jthread m_thread;
    bool m_asking = false;
};

} // namespace quorv::data
