/*
 * Keeps one KeyboardStates current by filtering every event of the application. Key presses reach
 * handleKeyPress once per physical press. Lock-key releases and reactivation of the program
 * re-read the system lights when they can be read. Every change goes through update, which emits
 * statesChanged and, when the overwrite flag changed, overwriteModeChanged.
 */
#include "platform/ribbon/keyboardstatetracker.h"

#include "platform/ribbon/lockindicators.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

namespace quorv::ribbon {

KeyboardStateTracker::KeyboardStateTracker(QObject *parent) : QObject(parent)
{
    // Without an application instance no filter is installed, and states change only through
    // setOverwriteMode and refreshLockIndicators.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
    // This first read decides whether lock keys are read from the system or counted from presses.
    refreshLockIndicators();
}

void KeyboardStateTracker::setOverwriteMode(bool overwrite)
{
    KeyboardStates next = m_states;
    next.setOverwrite(overwrite);
    update(next);
}

void KeyboardStateTracker::refreshLockIndicators()
{
    const std::optional<LockIndicatorStates> lights = readLockIndicators();
    // A failed read switches to counting presses and leaves the lock flags as they were.
    m_readsSystemIndicators = lights.has_value();
    if (!lights)
        return;
    KeyboardStates next = m_states;
    next.setCapsLock(lights->capsLock);
    next.setNumLock(lights->numLock);
    next.setScrollLock(lights->scrollLock);
    update(next);
}

bool KeyboardStateTracker::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A list or grid takes Insert to add a row; the editors' typing mode is not meant. The
        // focus widget decides: the press is seen first on its way through the window.
        if (key->key() == Qt::Key_Insert && qobject_cast<QAbstractItemView *>(QApplication::focusWidget()))
            m_held.insert(key->key());
        if (!key->isAutoRepeat() && !m_held.contains(key->key())) {
            m_held.insert(key->key());
            handleKeyPress(key->key(), key->modifiers());
        }
        break;
    }
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // remove is true only for a key seen pressed, so a release whose press went unseen
        // refreshes nothing.
        if (!key->isAutoRepeat() && m_held.remove(key->key()) && m_readsSystemIndicators &&
            KeyboardStates::isLockKey(key->key()))
            refreshLockIndicators();
        break;
    }
    case QEvent::ApplicationStateChange:
        if (static_cast<QApplicationStateChangeEvent *>(event)->applicationState() != Qt::ApplicationActive)
            break;
        // Releases and lock changes made in other programs were not seen here.
        m_held.clear();
        if (m_readsSystemIndicators)
            refreshLockIndicators();
        break;
    default:
        break;
    }
    // The base filter does not consume the event, so every widget still receives it.
    return QObject::eventFilter(watched, event);
}

void KeyboardStateTracker::handleKeyPress(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Insert) {
        if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return;
    } else if (!KeyboardStates::isLockKey(key) || m_readsSystemIndicators) {
        return;
    }
    KeyboardStates next = m_states;
    next.toggleFor(key);
    update(next);
}

void KeyboardStateTracker::update(const KeyboardStates &states)
{
    // Equal states emit nothing, so repeated refreshes with unchanged lights are silent.
    if (states == m_states)
        return;
    const bool overwriteChanged = states.overwrite() != m_states.overwrite();
    m_states = states;
    Q_EMIT statesChanged();
    // m_states already holds the new value when either signal fires, so slots reading states() see
    // the change.
    if (overwriteChanged)
        Q_EMIT overwriteModeChanged(m_states.overwrite());
}

} // namespace quorv::ribbon
