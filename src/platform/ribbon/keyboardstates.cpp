/*
 * Maps key presses onto the four flags of KeyboardStates, and turns those flags into each
 * indicator's text and lit state.
 */
#include "platform/ribbon/keyboardstates.h"

namespace quorv::ribbon {

// Each call inverts the flag, so two presses of the same key restore it. The caller decides
// whether a press should count.
bool KeyboardStates::toggleFor(int key)
{
    switch (key) {
    case Qt::Key_CapsLock:
        m_capsLock = !m_capsLock;
        return true;
    case Qt::Key_NumLock:
        m_numLock = !m_numLock;
        return true;
    case Qt::Key_ScrollLock:
        m_scrollLock = !m_scrollLock;
        return true;
    case Qt::Key_Insert:
        m_overwrite = !m_overwrite;
        return true;
    default:
        return false;
    }
}

bool KeyboardStates::isLockKey(int key)
{
    // Insert toggles a state in toggleFor but is not a lock key here.
    return key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock;
}

QString KeyboardStates::text(Indicator indicator) const
{
    switch (indicator) {
    case Indicator::CapsLock:
        return QStringLiteral("CAPS");
    case Indicator::NumLock:
        return QStringLiteral("NUM");
    case Indicator::ScrollLock:
        return QStringLiteral("SCRL");
    case Indicator::InsertMode:
        break;
    }
    // Only InsertMode reaches this line; its text follows m_overwrite.
    return m_overwrite ? QStringLiteral("OVR") : QStringLiteral("INS");
}

bool KeyboardStates::isLit(Indicator indicator) const
{
    switch (indicator) {
    case Indicator::CapsLock:
        return m_capsLock;
    case Indicator::NumLock:
        return m_numLock;
    case Indicator::ScrollLock:
        return m_scrollLock;
    case Indicator::InsertMode:
        break;
    }
    // The insert indicator never dims.
    return true;
}

} // namespace quorv::ribbon
