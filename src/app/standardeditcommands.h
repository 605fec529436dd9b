#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QTextEdit;
class QWidget;

namespace quorv::app {

class CommandTable;

// The standard editing commands of the command table: clipboard, undo and redo, select all and
// delete act on whichever text control has the keyboard focus; the rich-text format commands act
// on the focused rich-text editor and show the state of the text at its caret. Each is enabled
// while a control it can act on has the focus.
class StandardEditCommands : public QObject
{
    Q_OBJECT

public:
    explicit StandardEditCommands(CommandTable &commands, QObject *parent = nullptr);

    // The control the commands act on now: the focused text control, or null.
    QWidget *target() const { return m_target; }

private:
    void followFocus(QWidget *now);
    void updateStates();
    void updateFormatChecks();
    QTextEdit *richTarget() const;
    void run(const char *method);
    void bind(const char *name, std::function<void()> handler);
    void bindRich(const char *name, const std::function<void(QTextEdit *)> &change);

    CommandTable &m_commands;
    QPointer<QWidget> m_target;
    QMetaObject::Connection m_formatConnection;
    QList<QAction *> m_richCommands;
};

} // namespace quorv::app
