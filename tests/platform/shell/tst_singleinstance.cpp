/*
 * Tests the single-instance guard in this process and through separate probe processes, whose
 * printed lines the Probe class waits for. initTestCase points XDG_RUNTIME_DIR at a private folder
 * before any probe starts, so every server name lands there. The cases cover the form of the
 * server name, handover to a running or stopped instance, takeover after a killed instance or a
 * leftover file, four starts at once, and the line protocol the server reads. Each case takes a
 * fresh key from uniqueKey.
 */
#include "platform/shell/instancename.h"
#include "platform/shell/singleinstance.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using quorv::shell::SingleInstance;

namespace {

// Generous limits for real processes on a loaded machine; they only keep a broken run from hanging.
constexpr int processLimitMs = 20000;

// A key of its own for every case and every run, so that parallel runs never meet.
QString uniqueKey(const char *what)
{
    // The pid separates parallel runs and the counter separates cases in one run, giving keys such
    // as QuorvTest_stale_4242_3.
    static int counter = 0;
    return QStringLiteral("QuorvTest_%1_%2_%3").arg(QLatin1String(what)).arg(QCoreApplication::applicationPid()).arg(++counter);
}

// A probe process that claims a key and reports on its standard output.
class Probe
{
public:
    explicit Probe(const QString &key)
    {
        // INSTANCE_PROBE is the probe program's path, fixed when the test is built.
        m_process.setProgram(QStringLiteral(INSTANCE_PROBE));
        m_process.setArguments({key});
        m_process.start();
    }
    // A probe may still be stopped by SIGSTOP, so it is continued first. Closing its standard
    // input makes its read return zero so it quits. It is killed only if it outlasts the limit.
    ~Probe()
    {
        if (m_process.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(m_process.processId()), SIGCONT);
            m_process.closeWriteChannel();
            if (!m_process.waitForFinished(processLimitMs))
                m_process.kill();
            m_process.waitForFinished(processLimitMs);
        }
    }

    // Waits until the probe has printed the line or has ended; true when the line came.
    bool waitForLine(const QString &line)
    {
        // Output is collected across reads and matched as whole lines, so a line that is still
        // only partly written never counts.
        for (;;) {
            m_output += QString::fromUtf8(m_process.readAllStandardOutput());
            if (m_output.split(u'\n').contains(line))
                return true;
            // This check comes after the last read, so a process that printed the line and then
            // exited still returns true.
            if (m_process.state() == QProcess::NotRunning)
                return false;
            // waitForReadyRead also fails when the process ends, so the state check lets the loop
            // go round once more to read what the process wrote last.
            if (!m_process.waitForReadyRead(processLimitMs) && m_process.state() != QProcess::NotRunning)
                return false;
        }
    }
    bool finishedWithSuccess()
    {
        // waitForFinished fails on a process that has already ended, so only a process that is
        // still running counts as a timeout.
        if (!m_process.waitForFinished(processLimitMs) && m_process.state() != QProcess::NotRunning)
            return false;
        m_output += QString::fromUtf8(m_process.readAllStandardOutput());
        // The probe exits with 0 after handing over and with 2 on a usage error.
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    void signal(int number) { ::kill(static_cast<pid_t>(m_process.processId()), number); }
    void waitUntilGone() { m_process.waitForFinished(processLimitMs); }
    QString output() const { return m_output; }
    QString errors() { return QString::fromUtf8(m_process.readAllStandardError()); }

private:
    QProcess m_process;
    QString m_output;
};

// Leaves a Unix socket file at the path with nobody listening, as a crash leaves it.
bool leaveDeadSocketFile(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path needs room for a terminating zero, which the zero-initialised address supplies; a
    // path that is too long gives false without creating anything.
    if (static_cast<size_t>(encoded.size()) >= sizeof address.sun_path)
        return false;
    memcpy(address.sun_path, encoded.constData(), static_cast<size_t>(encoded.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Closing the descriptor leaves the bound file on disk, with no listener behind it.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 && ::listen(fd, 1) == 0;
    ::close(fd);
    return bound && QFileInfo::exists(path);
}

} // namespace

class SingleInstanceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void serverName_data();
    void serverName();

    void secondStartHandsOver_data();
    void secondStartHandsOver();
    void deadInstanceIsTakenOver_data();
    void deadInstanceIsTakenOver();
    void simultaneousStartsLeaveOneRunning();

    void differentKeysDoNotInterfere();
    void requests_data();
    void requests();

private:
    // A short base under /tmp keeps the server names short enough for a Unix socket address, which
    // serverName checks against 100 bytes.
    QTemporaryDir m_runtimeFolder{QStringLiteral("/tmp/qrv-XXXXXX")};
};

void SingleInstanceTest::initTestCase()
{
    // A private runtime folder of this run, which the probes inherit, as a desktop login gives one.
    QVERIFY(m_runtimeFolder.isValid());
    // The folder is owner-only, as a desktop runtime folder is.
    QVERIFY(QFile::setPermissions(m_runtimeFolder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtimeFolder.path()));
}

void SingleInstanceTest::serverName_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("otherKey");
    QTest::newRow("plain") << "Quorv" << "Quorv2";
    QTest::newRow("case differs") << "Quorv" << "quorv";
    // Characters a server name cannot carry are dropped from the readable part, never from the hash.
    QTest::newRow("slashes and spaces") << "a/b c" << "abc";
    QTest::newRow("cyrillic") << QStringLiteral("Кворв") << QStringLiteral("Кворв!");
    // The name pattern allows a readable part of no fewer than one character, so even an empty key
    // must yield a valid name.
    QTest::newRow("empty") << "" << " ";
    // Keys longer than the 24-character readable part differ only through the hash.
    QTest::newRow("very long") << QString(500, u'k') << QString(501, u'k');
}

void SingleInstanceTest::serverName()
{
    QFETCH(QString, key);
    QFETCH(QString, otherKey);
    const QString name = quorv::shell::instanceServerName(key);
    // The same key must give the same name every time, or a second start could not find the first.
    QCOMPARE(quorv::shell::instanceServerName(key), name);
    QVERIFY(quorv::shell::instanceServerName(otherKey) != name);

    // The name is a readable part of 1 to 24 characters, a dash, then 24 hex digits.
    static const QRegularExpression validName(QStringLiteral("^[A-Za-z0-9_]{1,24}-[0-9a-f]{24}$"));
    QVERIFY2(validName.match(QFileInfo(name).fileName()).hasMatch(), qPrintable(name));
    // A Unix socket path must fit into the address structure.
    QVERIFY2(QFile::encodeName(name).size() < 100, qPrintable(name));
    // Out of other users' reach: in the user's own runtime folder.
    QCOMPARE(QFileInfo(name).absolutePath(), QFileInfo(m_runtimeFolder.path()).absoluteFilePath());
}

void SingleInstanceTest::secondStartHandsOver_data()
{
    QTest::addColumn<bool>("firstIsFrozen");
    QTest::newRow("running instance answers") << false;
    // A busy instance reads the request once it is free; the second start does not wait for it.
    QTest::newRow("running instance is frozen") << true;
}

void SingleInstanceTest::secondStartHandsOver()
{
    QFETCH(bool, firstIsFrozen);
    const QString key = uniqueKey("handover");
    Probe first(key);
    QVERIFY2(first.waitForLine(QStringLiteral("claimed")), qPrintable(first.output() + first.errors()));
    if (firstIsFrozen)
        first.signal(SIGSTOP);

    Probe second(key);
    QVERIFY(second.finishedWithSuccess());
    QCOMPARE(second.output(), QStringLiteral("handed over\n"));

    if (firstIsFrozen)
        first.signal(SIGCONT);
    // After SIGCONT the first probe reads the queued request and reports it.
    QVERIFY2(first.waitForLine(QStringLiteral("raise requested")), qPrintable(first.output()));
}

void SingleInstanceTest::deadInstanceIsTakenOver_data()
{
    QTest::addColumn<QString>("leftBehind");
    QTest::newRow("instance killed") << "killed";
    QTest::newRow("socket file of a dead server") << "socket file";
    QTest::newRow("plain file in the way") << "plain file";
}

void SingleInstanceTest::deadInstanceIsTakenOver()
{
    QFETCH(QString, leftBehind);
    const QString key = uniqueKey("stale");
    const QString name = quorv::shell::instanceServerName(key);
    if (leftBehind == u"killed") {
        Probe crashed(key);
        QVERIFY(crashed.waitForLine(QStringLiteral("claimed")));
        crashed.signal(SIGKILL);
        crashed.waitUntilGone();
    } else if (leftBehind == u"socket file") {
        QVERIFY(leaveDeadSocketFile(name));
    } else {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("left over");
    }
    // Without something at the name, this case would test only a fresh start.
    QVERIFY2(QFileInfo::exists(name), "the name must be taken before the new start");

    Probe restarted(key);
    QVERIFY2(restarted.waitForLine(QStringLiteral("claimed")), qPrintable(restarted.output() + restarted.errors()));
    // It really serves the name: a later start hands over to it.
    Probe later(key);
    QVERIFY(later.finishedWithSuccess());
    QCOMPARE(later.output(), QStringLiteral("handed over\n"));
    QVERIFY(restarted.waitForLine(QStringLiteral("raise requested")));
}

void SingleInstanceTest::simultaneousStartsLeaveOneRunning()
{
    const QString key = uniqueKey("together");
    std::vector<std::unique_ptr<Probe>> probes;
    // All four are started before any of them is waited on, so their claims race.
    for (int i = 0; i < 4; ++i)
        probes.push_back(std::make_unique<Probe>(key));

    int claimed = 0;
    int handedOver = 0;
    for (auto &probe : probes) {
        // A probe that does not claim exits after handing over, so waitForLine returns false and
        // its exit and output are then checked; all four must end up counted one way or the other.
        if (probe->waitForLine(QStringLiteral("claimed")))
            ++claimed;
        else if (probe->finishedWithSuccess() && probe->output() == u"handed over\n")
            ++handedOver;
    }
    QCOMPARE(claimed, 1);
    QCOMPARE(handedOver, 3);
}

void SingleInstanceTest::differentKeysDoNotInterfere()
{
    const QString firstKey = uniqueKey("first");
    // Both spies are attached before claiming, so no raise can be missed.
    SingleInstance first(firstKey);
    SingleInstance second(uniqueKey("second"));
    QSignalSpy firstRaised(&first, &SingleInstance::raiseRequested);
    QSignalSpy secondRaised(&second, &SingleInstance::raiseRequested);
    QVERIFY(first.claim());
    QVERIFY(second.claim());
    QVERIFY(first.isListening());
    QVERIFY(second.isListening());

    SingleInstance anotherStartOfFirst(firstKey);
    QVERIFY(!anotherStartOfFirst.claim());
    // QTRY runs the event loop, which lets the first server read the request; the second spy must
    // stay at zero.
    QTRY_COMPARE_WITH_TIMEOUT(firstRaised.count(), 1, processLimitMs);
    QCOMPARE(secondRaised.count(), 0);
}

void SingleInstanceTest::requests_data()
{
    QTest::addColumn<QByteArrayList>("writes");
    QTest::addColumn<int>("expectedRaises");
    QTest::addColumn<bool>("dropped");
    const QByteArray request = "single-instance/1 raise\n";
    QTest::newRow("one request") << QByteArrayList{request} << 1 << false;
    // The server must keep the first piece until a newline completes the line.
    QTest::newRow("request in two writes") << QByteArrayList{"single-inst", "ance/1 raise\n"} << 1 << false;
    QTest::newRow("two requests") << QByteArrayList{request + request} << 2 << false;
    // The version 2 line is skipped, but the version 1 line in the same write still counts.
    QTest::newRow("other version ignored") << QByteArrayList{"single-instance/2 raise\n" + request} << 1 << false;
    QTest::newRow("unknown words ignored") << QByteArrayList{"hello\n", request} << 1 << false;
    QTest::newRow("binary line ignored") << QByteArrayList{QByteArray("\0\xff\x01\n", 4) + request} << 1 << false;
    // An endless line is cut off rather than collected.
    QTest::newRow("endless line") << QByteArrayList{QByteArray(4096, 'x') + request} << 0 << true;
}

void SingleInstanceTest::requests()
{
    QFETCH(QByteArrayList, writes);
    QFETCH(int, expectedRaises);
    QFETCH(bool, dropped);

    SingleInstance running(uniqueKey("requests"));
    QVERIFY(running.claim());
    QSignalSpy raised(&running, &SingleInstance::raiseRequested);

    QLocalSocket client;
    client.connectToServer(running.serverName());
    QVERIFY(client.waitForConnected(processLimitMs));
    for (const QByteArray &piece : writes) {
        client.write(piece);
        client.flush();
        // Running the event loop between pieces lets the server read each piece as a separate
        // arrival.
        QTest::qWait(0);
    }
    if (dropped) {
        // The dropped connection shows up as the client becoming unconnected.
        QTRY_COMPARE_WITH_TIMEOUT(client.state(), QLocalSocket::UnconnectedState, processLimitMs);
        QCOMPARE(raised.count(), 0);
        // The instance still serves the next start.
        QLocalSocket next;
        next.connectToServer(running.serverName());
        QVERIFY(next.waitForConnected(processLimitMs));
        next.write("single-instance/1 raise\n");
        next.flush();
        QTRY_COMPARE_WITH_TIMEOUT(raised.count(), 1, processLimitMs);
    } else {
        // The last line is a good request, read after every line before it.
        QTRY_VERIFY_WITH_TIMEOUT(raised.count() >= expectedRaises, processLimitMs);
        // Waiting for at least the expected count and then comparing exactly also catches extra
        // raises.
        QCOMPARE(raised.count(), expectedRaises);
    }
}

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "tst_singleinstance.moc"
