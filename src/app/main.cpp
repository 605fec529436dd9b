#include "calendardemo.h"
#include "commandline.h"
#include "databasecommands.h"
#include "exchangecommands.h"
#include "minutescommands.h"
#include "reportcommands.h"
#include "db/databaselocation.h"
#include "i18n/programtexts.h"
#include "platform/data/localtimezone.h"
#include "platform/shell/singleinstance.h"
#include "fadein.h"
#include "lookandfeel.h"
#include "platform/glyphs/icontheme.h"
#include "platform/shell/terminationsignals.h"
#include "programicon.h"
#include "tmain.h"
#include "tsplash.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTextStream>

#include <memory>

#include <unistd.h>

using namespace quorv;

namespace {

app::SubcommandRegistry subcommands()
{
    app::SubcommandRegistry registry;
    app::addDatabaseCommands(registry);
    app::addExchangeCommands(registry);
    app::addReportCommands(registry);
    app::addMinutesCommands(registry);
    return registry;
}

void describeProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("Quorv"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORV_VERSION));
}

} // namespace

int main(int argc, char *argv[])
{
    data::readLocalTimeZoneOnce();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const app::SubcommandRegistry registry = subcommands();
    const app::CommandLine commandLine = app::CommandLine::parse(arguments, registry);

    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!commandLine.error.isEmpty()) {
        err << commandLine.error << Qt::endl << "Run quorv --help for the commands and options." << Qt::endl;
        return 2;
    }
    if (commandLine.help) {
        out << app::helpText(registry);
        return 0;
    }
    if (commandLine.version) {
        out << "Quorv " << QUORV_VERSION << Qt::endl;
        return 0;
    }

    if (commandLine.command) {
        // A subcommand runs without a window and never hands over to a running instance.
        std::unique_ptr<QCoreApplication> application;
        if (commandLine.command->needsTextLayout) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            // Without a desktop session there is no runtime folder; give Qt one instead of a warning.
            if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
                const QString runtime = QDir::tempPath() + QStringLiteral("/quorv-runtime-%1").arg(getuid());
                if (QDir().mkpath(runtime) && QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
                    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
            }
            application = std::make_unique<QGuiApplication>(argc, argv);
        } else {
            application = std::make_unique<QCoreApplication>(argc, argv);
        }
        describeProgram();
        const QString database = db::chooseDatabase(commandLine.database, qEnvironmentVariable("QUORV_DATABASE"),
                                                    QCoreApplication::applicationDirPath());
        const bool databaseIsDefault = commandLine.database.isEmpty() && qEnvironmentVariableIsEmpty("QUORV_DATABASE");
        const app::SubcommandCall call{database, commandLine.arguments, commandLine.options, out, err, databaseIsDefault};
        return commandLine.command->run(call);
    }

    QApplication application(argc, argv);
    describeProgram();
    if (commandLine.demoCalendar) {
        glyphs::setUpIconTheme();
        app::applyLightGreyLook(application);
        return app::runCalendarDemo();
    }
    // One window per user: a second start brings the running one forward and ends at once.
    shell::SingleInstance instance(QStringLiteral("Quorv"));
    if (!instance.claim())
        return 0;
    QApplication::setWindowIcon(app::programIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("quorv"));
    glyphs::setUpIconTheme();
    app::applyLightGreyLook(application);

    // The splash stands while the main window is built.
    auto splash = std::make_unique<app::TSplash>();
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents();

    app::TmainOptions options;
    options.database = db::chooseDatabase(commandLine.database, qEnvironmentVariable("QUORV_DATABASE"),
                                          QCoreApplication::applicationDirPath());
    app::Tmain window(options);
    QObject::connect(&instance, &shell::SingleInstance::raiseRequested, &window, &app::Tmain::bringForward);
    splash.reset();
    window.connection().close();

    // Showing connects to the database while the window is still fully transparent, so a database
    // that cannot be opened is reported without a half-built window ever appearing.
    window.setWindowOpacity(0.0);
    window.show();
    if (!window.startupError().isEmpty()) {
        window.hide();
        QMessageBox::critical(nullptr, QStringLiteral("Quorv"),
                              i18n::text(QStringLiteral("startupCannotOpenDatabase")).arg(window.startupError()));
        return 1;
    }
    app::fadeIn(&window);

    // A logout or Ctrl+C in the terminal closes the window as the user would, settings saved.
    shell::TerminationSignals termination;
    QObject::connect(&termination, &shell::TerminationSignals::terminationRequested, &window, &QWidget::close);
    return QApplication::exec();
}
