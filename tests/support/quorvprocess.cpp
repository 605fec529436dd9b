/*
 * Starts the built quorv binary with the given arguments, waits for it and collects its exit code
 * and output. runQuorv sets the environment; runQuorvOnFullDisk limits the file size in the child,
 * so writes past the limit fail.
 */
#include "quorvprocess.h"

#include <QProcess>

#include <csignal>

#include <sys/resource.h>

namespace quorv::test {

namespace {

QuorvRun run(QProcess &process, const QStringList &arguments)
{
    process.start(QStringLiteral(QUORV_BINARY), arguments);
    QuorvRun result;
    // Long enough for a 100 MB file; a command that takes longer counts as hung.
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // A crash gives -1 instead of the exit code.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

} // namespace

QuorvRun runQuorv(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    return run(process, arguments);
}

QuorvRun runQuorvOnFullDisk(const QStringList &arguments, qint64 fileSizeLimit)
{
    QProcess process;
    // The modifier runs in the child before the program starts, so only the child gets the limit.
    process.setChildProcessModifier([fileSizeLimit] {
        // The soft and hard limits are equal, so the child cannot raise the limit again.
        const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_IGN); // a failed write, not a killed process
    });
    return run(process, arguments);
}

} // namespace quorv::test
