/*
 * Parses the program's arguments in two passes. The first sorts them into the help, version and
 * demo switches, long options with their values, and positional words. The second matches the
 * words to a registered subcommand and checks each option against that command. A long option
 * takes its value after '=' or from the next argument, unless some registered command declares it
 * a flag. The first error found returns at once in the result's error text, with the rest of the
 * result only as far as parsing got.
 */
#include "commandline.h"

#include "i18n/programtexts.h"

#include <QCoreApplication>

#include <algorithm>

namespace quorv::app {

// The longest matching prefix wins: with commands "db" and "db init", the words db init x match
// both and "db init" is chosen; of two equally long, the first registered stays.
const Subcommand *SubcommandRegistry::match(const QStringList &positional) const
{
    const Subcommand *best = nullptr;
    for (const Subcommand &command : m_commands) {
        if (positional.size() < command.words.size() || positional.mid(0, command.words.size()) != command.words)
            continue;
        if (!best || command.words.size() > best->words.size())
            best = &command;
    }
    return best;
}

// A flag of any command counts, because the first pass runs before the command is known.
bool SubcommandRegistry::isFlag(const QString &option) const
{
    return std::any_of(m_commands.cbegin(), m_commands.cend(),
                       [&](const Subcommand &command) { return command.flagOptions.contains(option); });
}

CommandLine CommandLine::parse(const QStringList &arguments, const SubcommandRegistry &registry)
{
    CommandLine result;
    QStringList positional;
    QList<QPair<QString, QString>> options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
            result.help = true;
        } else if (argument == QLatin1String("-v") || argument == QLatin1String("--version")) {
            result.version = true;
        } else if (argument == QLatin1String("--demo-calendar")) {
            result.demoCalendar = true;
        } else if (argument.startsWith(QLatin1String("--"))) {
            const qsizetype eq = argument.indexOf(QLatin1Char('='));
            // The split is at the first '=', so --x=a=b gives the value a=b, and --x= gives an
            // empty value.
            QString name = eq < 0 ? argument : argument.left(eq);
            QString value;
            if (eq >= 0) {
                value = argument.mid(eq + 1);
            } else if (registry.isFlag(name)) {
                // A flag stands alone: what follows it is not its value.
            } else if (i + 1 < arguments.size()) {
                value = arguments.at(++i);
            } else {
                result.error = i18n::text(QStringLiteral("cliOptionNeedsValue")).arg(name);
                return result;
            }
            options.append({name, value});
        } else if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            result.error = i18n::text(QStringLiteral("cliUnknownOption")).arg(argument);
            return result;
        } else {
            positional << argument;
        }
    }
    // Help and version skip command matching and option checks, but errors met while splitting
    // have already returned.
    if (result.help || result.version)
        return result;
    if (result.demoCalendar && !positional.isEmpty()) {
        result.error = i18n::text(QStringLiteral("cliDemoTakesNoCommand"));
        return result;
    }

    if (!positional.isEmpty()) {
        result.command = registry.match(positional);
        if (!result.command) {
            result.error = i18n::text(QStringLiteral("cliUnknownCommand")).arg(positional.join(QLatin1Char(' ')));
            return result;
        }
        // For "db init a b" matched by "db init", the arguments are a and b, which must number
        // from minArguments to maxArguments.
        result.arguments = positional.mid(result.command->words.size());
        if (result.arguments.size() < result.command->minArguments
            || result.arguments.size() > result.command->maxArguments) {
            result.error = i18n::text(QStringLiteral("cliUsage")).arg(result.command->synopsis);
            return result;
        }
    }
    for (const auto &[name, value] : options) {
        // Accepted with or without a command; when given twice, the last value wins.
        if (name == QLatin1String("--database")) {
            result.database = value;
        } else if (result.command && result.command->valueOptions.contains(name)) {
            result.options.insert(name, value);
        } else if (result.command && result.command->flagOptions.contains(name)) {
            // Only the --flag=value form can bring a value here, and it is refused.
            if (!value.isEmpty()) {
                result.error = i18n::text(QStringLiteral("cliOptionTakesNoValue")).arg(name);
                return result;
            }
            result.options.insert(name, QString());
        } else {
            // Options of another command only, and any option other than --database when no
            // command was given, end here.
            result.error = i18n::text(QStringLiteral("cliUnknownOption")).arg(name);
            return result;
        }
    }
    return result;
}

QString helpText(const SubcommandRegistry &registry)
{
    QString text = i18n::text(QStringLiteral("cliHelp"));
    int width = 0;
    for (const Subcommand &command : registry.all())
        width = std::max(width, int(command.synopsis.size()));
    for (const Subcommand &command : registry.all())
        text += QStringLiteral("  %1  %2\n").arg(command.synopsis, -width).arg(command.summary);
    text += i18n::text(QStringLiteral("cliHelpPostgreSqlUrl"));
    return text;
}

} // namespace quorv::app
