#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QTextStream;

namespace quorv::app {

// What a subcommand is given: the chosen database, its own arguments and options, and where to
// write. Progress and errors go to err, results to out.
struct SubcommandCall
{
    QString database;                // as chosen by --database, QUORV_DATABASE or the default
    QStringList arguments;           // positional arguments after the command's words
    QHash<QString, QString> options; // "--to" → value; a flag given maps to an empty value
    QTextStream &out;
    QTextStream &err;
    bool databaseIsDefault = false; // neither --database nor QUORV_DATABASE chose it
};

struct Subcommand
{
    QStringList words;         // "db", "init"
    QString synopsis;          // "db copy --to TARGET"
    QString summary;           // one line for --help
    QStringList valueOptions;  // options that take a value: "--to"
    int minArguments = 0;
    int maxArguments = 0;
    std::function<int(const SubcommandCall &)> run; // the exit code
    QStringList flagOptions{}; // options that take no value: "--update"
    // Rich text (the minutes) needs Qt's text layout, which needs a GUI application; the command
    // still opens no window and needs no display.
    bool needsTextLayout = false;
};

// The subcommands Quorv knows; each subsystem adds its own.
class SubcommandRegistry
{
public:
    void add(Subcommand command) { m_commands << std::move(command); }
    const QList<Subcommand> &all() const { return m_commands; }
    // The command whose words begin the positional arguments, longest first.
    const Subcommand *match(const QStringList &positional) const;
    // Whether some command has that option as a flag, which takes no value.
    bool isFlag(const QString &option) const;

private:
    QList<Subcommand> m_commands;
};

// The parsed command line. With no command the window starts.
struct CommandLine
{
    bool help = false;
    bool version = false;
    // Opens the calendar alone over a generated week, touching no database and no settings.
    bool demoCalendar = false;
    QString database;
    const Subcommand *command = nullptr;
    QStringList arguments;
    QHash<QString, QString> options;
    QString error; // a usage error, printed with a hint to --help

    static CommandLine parse(const QStringList &arguments, const SubcommandRegistry &registry);
};

QString helpText(const SubcommandRegistry &registry);

} // namespace quorv::app
