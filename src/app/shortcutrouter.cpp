/*
 * Settles a key that several commands share by where the keyboard focus is. addRoute records each
 * key, command and area in the order added, and makes one window-wide shortcut per distinct key.
 * That shortcut calls fire, which asks commandFor for the first matching route and triggers its
 * command only when it is enabled.
 */
#include "shortcutrouter.h"

#include <QAction>
#include <QApplication>
#include <QShortcut>
#include <QWidget>

namespace quorv::app {

ShortcutRouter::ShortcutRouter(QWidget *window) : QObject(window), m_window(window) {}

void ShortcutRouter::addRoute(const QKeySequence &key, QAction *command, QWidget *area)
{
    // A key routed before already has its window shortcut; a second QShortcut on the same key
    // would make it ambiguous, so only the route is added.
    const bool known = std::any_of(m_routes.cbegin(), m_routes.cend(), [&](const Route &route) { return route.key == key; });
    m_routes.append({key, command, area, area == nullptr});
    // The command's own key must not compete with the router's.
    command->setShortcutContext(Qt::WidgetShortcut);
    if (known)
        return;
    auto *shortcut = new QShortcut(key, m_window);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, key] { fire(key); });
    m_shortcuts.append(shortcut);
}

QAction *ShortcutRouter::commandFor(const QKeySequence &key) const
{
    const QWidget *focus = QApplication::focusWidget();
    for (const Route &route : m_routes) {
        if (route.key != key || !route.command)
            continue;
        // A route whose command was deleted is skipped through its QPointer. A route whose area
        // was deleted can never match, since its area reads null.
        if (route.catchAll || (route.area && focus && (focus == route.area || route.area->isAncestorOf(focus))))
            return route.command;
    }
    return nullptr;
}

void ShortcutRouter::fire(const QKeySequence &key)
{
    if (QAction *command = commandFor(key); command && command->isEnabled())
        command->trigger();
}

} // namespace quorv::app
