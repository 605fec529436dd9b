// Claims the single instance named by its argument, as the program does at start, and prints
// "claimed", "handed over" and "raise requested" as they happen. It runs until its standard
// input is closed.
#include "platform/shell/singleinstance.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    if (app.arguments().size() != 2) {
        QTextStream(stderr) << "usage: instanceprobe KEY\n";
        return 2;
    }
    quorv::shell::SingleInstance instance(app.arguments().at(1));
    if (!instance.claim()) {
        out << "handed over\n";
        return 0;
    }
    if (!instance.isListening())
        QTextStream(stderr) << "running unguarded: " << instance.errorString() << '\n';
    QObject::connect(&instance, &quorv::shell::SingleInstance::raiseRequested, &app,
                     [&out] { out << "raise requested\n" << Qt::flush; });
    out << "claimed\n" << Qt::flush;

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&app] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });
    return app.exec();
}
