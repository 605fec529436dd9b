// The meetings calendar of the main window over the 50,000-meeting database: loading it, a click on
// a meeting, and a teammate's change reaching it.

#include "figures.h"

#include "support/benchmain.h"

#include <QApplication>

int main(int argc, char **argv)
{
    using namespace quorv::bench;
    window::addStorageLoadFigures();
    window::addClickFigures();
    window::addTeammateFigures();
    return benchmarkMain(argc, argv, [](int &count, char **arguments) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::unique_ptr<QCoreApplication>(std::make_unique<QApplication>(count, arguments));
    });
}
