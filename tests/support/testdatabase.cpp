/*
 * Gives each test a database for the engine named by QUORV_TEST_ENGINE. SQLite uses a file in a
 * temporary folder. PostgreSQL uses a new database made through the admin URL in
 * QUORV_TEST_POSTGRESQL and dropped in the destructor. The target is only usable when m_valid is
 * set.
 */
#include "testdatabase.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>

namespace quorv::test {

namespace {

QString adminUrl()
{
    return qEnvironmentVariable("QUORV_TEST_POSTGRESQL");
}

} // namespace

data::Engine testEngine()
{
    return qEnvironmentVariable("QUORV_TEST_ENGINE") == QLatin1String("postgresql") ? data::Engine::PostgreSql
                                                                                     : data::Engine::Sqlite;
}

QString engineName()
{
    return testEngine() == data::Engine::PostgreSql ? QStringLiteral("postgresql") : QStringLiteral("sqlite");
}

bool engineAvailable(QString *why)
{
    // SQLite needs no server; PostgreSQL needs an admin URL to be set.
    if (testEngine() == data::Engine::Sqlite || !adminUrl().isEmpty())
        return true;
    *why = QStringLiteral("No PostgreSQL server for tests: set QUORV_TEST_POSTGRESQL to a URL");
    return false;
}

TestDatabase::TestDatabase(data::Engine engine)
{
    if (engine == data::Engine::Sqlite) {
        m_target = data::ConnectionTarget::sqliteFile(m_folder.filePath(QStringLiteral("test.db")));
        // The target is valid only if the temporary folder was created.
        m_valid = m_folder.isValid();
        return;
    }
    m_adminUrl = adminUrl();
    auto admin = data::ConnectionTarget::parse(m_adminUrl, &m_error);
    // The error is left in m_error and m_valid stays false.
    if (!admin)
        return;
    static QAtomicInt counter;
    // The process id, the time modulo 10^8 ms and a process-wide counter keep names apart between
    // processes and within one process.
    const QString name = QStringLiteral("quorv_test_%1_%2_%3")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QDateTime::currentMSecsSinceEpoch() % 100000000)
                             .arg(counter.fetchAndAddRelaxed(1));
    data::Connection connection;
    if (!connection.open(*admin) || !connection.exec(QStringLiteral("CREATE DATABASE %1").arg(name))) {
        m_error = connection.lastError();
        return;
    }
    m_target = *admin;
    // Same server and credentials as the admin target, with the new database.
    m_target.databaseName = name;
    m_valid = true;
}

TestDatabase::~TestDatabase()
{
    if (m_target.engine != data::Engine::PostgreSql || !m_valid)
        return;
    data::Connection connection;
    if (auto admin = data::ConnectionTarget::parse(m_adminUrl); admin && connection.open(*admin))
        connection.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_target.databaseName));
}

} // namespace quorv::test
