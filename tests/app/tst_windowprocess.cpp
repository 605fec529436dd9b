/*
 * Runs the real program as a separate process inside a private session and checks two things: that
 * a second start raises the window already running, and that a termination signal closes the
 * program the way a user's close does. Session gives each test its own runtime, home, config and
 * data folders, plus an environment for the child process. In the first test, this process claims
 * the single instance name before the real program starts. In the second test, the program is
 * signalled and the settings file it leaves behind is then read.
 */
#include "platform/settings/settingskeys.h"
#include "platform/settings/settingsstore.h"
#include "platform/shell/singleinstance.h"
#include "support/quorvprocess.h"
#include "tmain.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace quorv;

namespace {

// A desktop session of the test's own: runtime folder, home, settings and documents, so that no
// other Quorv of this user takes part and nothing of the user's is touched.
struct Session
{
    Session()
    {
        const QString runtime = folder.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        // Only the owner may read, write or enter the runtime folder, which is the mode a desktop
        // runtime folder is expected to have.
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("HOME"), folder.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
        // The child runs without a display, so the tests need no desktop session.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // This process also gets the runtime folder, so the SingleInstance claimed in the first
        // test meets the child in the same folder.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    QString database() const { return folder.filePath(QStringLiteral("Quorv.db")); }
    QString settingsFile() const { return folder.filePath(QStringLiteral("config/Quorv/Quorv.conf")); }
    bool listening() const
    {
        // Counts as listening as soon as any file or system entry, such as a local socket, appears
        // in the runtime folder.
        return !QDir(environment.value(QStringLiteral("XDG_RUNTIME_DIR"))).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot).isEmpty();
    }

    QTemporaryDir folder;
    // The child inherits everything else from this process's own environment; the constructor only
    // overrides the session variables.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

} // namespace

// The main window as a running program meets it: a second start, and the end of the session.
class WindowProcessTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secondStartRaisesTheRunningWindow()
    {
        Session session;
        // This process is the running instance; the second start is the real program.
        shell::SingleInstance instance(QStringLiteral("Quorv"));
        // The claim must be made before the second start, or the second program would become the
        // running instance itself.
        QVERIFY(instance.claim());
        app::Tmain window({session.database(), session.folder.filePath(QStringLiteral("settings.conf")), session.folder.path(), 1033});
        connect(&instance, &shell::SingleInstance::raiseRequested, &window, &app::Tmain::bringForward);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The window is minimised first, so that a raise can be seen afterwards as it leaving the
        // minimised state.
        window.showMinimized();
        QTRY_VERIFY(window.isMinimized());

        QProcess second;
        second.setProcessEnvironment(session.environment);
        second.start(QStringLiteral(QUORV_BINARY), {QStringLiteral("--database"), session.database()});
        // The second program is expected to hand its request over and end by itself with exit code
        // 0.
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 20000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY(!window.isMinimized());
        QVERIFY(window.isVisible());
    }

    void terminationClosesAsTheUserWould_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("logout") << int(SIGTERM);
        QTest::newRow("Ctrl+C") << int(SIGINT);
    }

    void terminationClosesAsTheUserWould()
    {
        QFETCH(int, signalNumber);
        Session session;
        QProcess program;
        program.setProcessEnvironment(session.environment);
        program.start(QStringLiteral(QUORV_BINARY), {QStringLiteral("--database"), session.database()});
        QVERIFY(program.waitForStarted());
        // Waits until the single-instance socket and the database file both exist, which together
        // show that the program has started up.
        QTRY_VERIFY_WITH_TIMEOUT(session.listening() && QFile::exists(session.database()), 20000);
        // The database exists once the window is showing; let it reach its event loop.
        QTest::qWait(1500);

        ::kill(pid_t(program.processId()), signalNumber);
        // If the signal is not handled, the process is killed outright, so that no program
        // outlives the test, and the test then fails.
        if (!program.waitForFinished(20000)) {
            program.kill();
            program.waitForFinished();
            QFAIL("the program did not end");
        }
        // A normal exit with code 0 shows that the signal was caught; under the default handling,
        // SIGTERM and SIGINT would end the process as a crash.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        const settings::SettingsStore store(session.settingsFile());
        // The settings checked below are present only if the window's closing path ran and stored
        // them.
        const QVariant width = store.ReadRegistryParam(settings::ACurrentStoreKey, settings::SchedulerPanelWidthValue);
        QVERIFY2(width.toInt() > 0, qPrintable(width.toString()));
        QCOMPARE(store.ReadRegistryParam(settings::ACurrentStoreKey, settings::ShowDateNavValue).toString(), QStringLiteral("0"));
        QVERIFY(!store.ReadRegistryParam(settings::ACurrentStoreKey, settings::LanguageValue).toString().isEmpty());
    }
};

QTEST_MAIN(WindowProcessTest)
#include "tst_windowprocess.moc"
