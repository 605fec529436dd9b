#include "support/quorvprocess.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace quorv;

// Starting Quorv while it runs: the window is brought forward and the second start ends; the
// subcommands are never handed over.
class SingleStartTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secondStartHandsOverAndSubcommandsStillRun()
    {
        QTemporaryDir folder;
        // A runtime folder of the test's own, so that no other Quorv of this user takes part.
        const QString runtime = folder.filePath(QStringLiteral("runtime"));
        QVERIFY(QDir().mkpath(runtime));
        QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QString database = folder.filePath(QStringLiteral("Quorv.db"));

        QProcess first;
        first.setProcessEnvironment(environment);
        first.start(QStringLiteral(QUORV_BINARY), {QStringLiteral("--database"), database});
        QVERIFY(first.waitForStarted());
        // The running window listens in the runtime folder once it has claimed its place.
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(runtime).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot).isEmpty(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(database), 20000);

        const test::QuorvRun second = test::runQuorv({QStringLiteral("--database"), database}, environment);
        QCOMPARE(second.exitCode, 0);
        QCOMPARE(first.state(), QProcess::Running);

        const test::QuorvRun check = test::runQuorv({QStringLiteral("--database"), database, QStringLiteral("db"), QStringLiteral("check")}, environment);
        QVERIFY2(check.exitCode == 0 && check.out.contains(QStringLiteral("Result: ok")), qPrintable(check.out + check.err));

        first.terminate();
        if (!first.waitForFinished(10000)) {
            first.kill();
            first.waitForFinished();
        }
    }
};

QTEST_GUILESS_MAIN(SingleStartTest)
#include "tst_singlestart.moc"
