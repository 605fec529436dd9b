#pragma once

#include "platform/data/connection.h"

#include <QTemporaryDir>

namespace quorv::test {

// The engine this run of a test executable is for: QUORV_TEST_ENGINE=sqlite (the default) or postgresql.
data::Engine testEngine();
QString engineName();

// Skips the test case when the engine's server is not given, unless QUORV_REQUIRE_POSTGRESQL is
// set (as the project's test command does): then a missing server fails it.
#define QUORV_REQUIRE_ENGINE()                                                                      \
    do {                                                                                            \
        QString why_;                                                                               \
        if (!quorv::test::engineAvailable(&why_)) {                                                 \
            if (qEnvironmentVariableIsSet("QUORV_REQUIRE_POSTGRESQL"))                              \
                QFAIL(qPrintable(why_));                                                            \
            QSKIP(qPrintable(why_));                                                                \
        }                                                                                           \
    } while (false)

bool engineAvailable(QString *why);

// A new, empty database for one test: a file in a temporary folder, or a database of its own on
// the PostgreSQL server of QUORV_TEST_POSTGRESQL (a URL of a database the user may create
// databases from, such as postgresql://postgres@127.0.0.1:5432/postgres), dropped afterwards.
class TestDatabase
{
public:
    explicit TestDatabase(data::Engine engine = testEngine());
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    bool isValid() const { return m_valid; }
    QString error() const { return m_error; }
    const data::ConnectionTarget &target() const { return m_target; }
    QString location() const { return m_target.toString(); }
    // A folder for files of the test.
    QString folder() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    data::ConnectionTarget m_target;
    QString m_adminUrl;
    bool m_valid = false;
    QString m_error;
};

} // namespace quorv::test
