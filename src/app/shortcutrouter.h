#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QShortcut;
class QWidget;

namespace quorv::app {

// Settles a key that several commands share by where the keyboard focus is: the first route
// whose area holds the focus wins, a route without an area catches the rest. Qt itself fires
// nothing on an ambiguous shortcut, so the shared commands keep their key for display only
// (widget context, on buttons that never take the focus) and this router fires them.
class ShortcutRouter : public QObject
{
    Q_OBJECT

public:
    explicit ShortcutRouter(QWidget *window);

    // Routes key to command while the focus is inside area (or anywhere, for a null area).
    // Routes are tried in the order they were added.
    void addRoute(const QKeySequence &key, QAction *command, QWidget *area = nullptr);

    // The command key would fire now, or null.
    QAction *commandFor(const QKeySequence &key) const;

private:
    struct Route
    {
        QKeySequence key;
        QPointer<QAction> command;
        QPointer<QWidget> area;
        bool catchAll = false;
    };

    void fire(const QKeySequence &key);

    QWidget *m_window;
    QList<Route> m_routes;
    QList<QShortcut *> m_shortcuts;
};

} // namespace quorv::app
