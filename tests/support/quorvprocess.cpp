#include "quorvprocess.h"

#include <QProcess>

namespace quorv::test {

QuorvRun runQuorv(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QUORV_BINARY), arguments);
    QuorvRun run;
    // Long enough for a 100 MB file; a command that takes longer counts as hung.
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace quorv::test
