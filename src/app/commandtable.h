#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QObject>
#include <QString>

class QAction;

namespace quorv::app {

// How a command acts, which decides whether it is enabled.
enum class CommandKind {
    // Runs a handler named after it with "Execute" appended; disabled until that handler is bound.
    Handler,
    // Has no handler: shown disabled, does nothing.
    NoHandler,
    // Has no handler but checks and unchecks itself, so it stays enabled.
    SelfChecking,
    // A standard editing command (clipboard, undo, rich-text format) that acts on the focused text
    // control; enabled while a control it can act on has the focus.
    StandardEdit,
};

// One entry of the command table, with the texts and keys stored in the design. The language
// procedures later replace captions and hints with the chosen language's.
struct CommandSpec
{
    const char *name;
    const char *category;
    const char *caption;
    const char *hint;
    const char *shortcut; // in portable text form ("Ctrl+Shift+R"); empty for none
    int glyph;            // index into the glyph lists; -1 for none
    CommandKind kind;
    bool checkable = false;
};

// The program's commands (ActionList1): every command as a QAction named after it, with its
// caption, hint, shortcut, category (the action's "category" property) and glyph number (the
// "glyph" property). Buttons and menu entries are bound to these actions; a command's shortcut
// works wherever the user is in the main window, placed on a button or not.
class CommandTable : public QObject
{
    Q_OBJECT

public:
    // The stored table, in its order: the program's commands, then the standard editing commands.
    static const QList<CommandSpec> &specs();

    explicit CommandTable(QObject *parent = nullptr);

    QAction *action(const QString &name) const { return m_actions.value(name); }
    QAction *operator[](const char *name) const { return action(QString::fromLatin1(name)); }
    QList<QAction *> actions() const { return m_ordered; }
    const CommandSpec *spec(const QString &name) const;

    // Binds a command's handler (a slot named after the command with "Execute" appended, or any
    // callable) and enables the command. Returns false for an unknown command or one without a handler.
    template<typename Receiver, typename Slot>
    bool bindHandler(const QString &name, Receiver *receiver, Slot slot);

private:
    bool prepareBinding(const QString &name);

    QHash<QString, QAction *> m_actions;
    QList<QAction *> m_ordered;
    QSet<QString> m_bound;
};

} // namespace quorv::app

#include <QAction>

namespace quorv::app {

template<typename Receiver, typename Slot>
bool CommandTable::bindHandler(const QString &name, Receiver *receiver, Slot slot)
{
    if (!prepareBinding(name))
        return false;
    connect(m_actions.value(name), &QAction::triggered, receiver, slot);
    return true;
}

} // namespace quorv::app
