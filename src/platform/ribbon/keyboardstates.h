#pragma once

#include <QString>

namespace quorv::ribbon {

// The states the status bar shows: the three lock keys and the program's own insert/overwrite
// mode, and what each indicator reads for them.
class KeyboardStates
{
public:
    enum class Indicator { CapsLock, NumLock, ScrollLock, InsertMode };

    bool capsLock() const { return m_capsLock; }
    bool numLock() const { return m_numLock; }
    bool scrollLock() const { return m_scrollLock; }
    bool overwrite() const { return m_overwrite; }
    void setCapsLock(bool on) { m_capsLock = on; }
    void setNumLock(bool on) { m_numLock = on; }
    void setScrollLock(bool on) { m_scrollLock = on; }
    void setOverwrite(bool on) { m_overwrite = on; }

    // Flips the state a Qt::Key toggles: a lock key its lock, Insert the overwrite mode. False
    // for any other key.
    bool toggleFor(int key);
    static bool isLockKey(int key);

    // "CAPS", "NUM", "SCRL"; "INS" or "OVR".
    QString text(Indicator indicator) const;
    // A lock indicator is lit while its lock is on and dimmed while it is off; the insert mode
    // indicator is always lit, its text tells the mode.
    bool isLit(Indicator indicator) const;

    bool operator==(const KeyboardStates &) const = default;

private:
    bool m_capsLock = false;
    bool m_numLock = false;
    bool m_scrollLock = false;
    bool m_overwrite = false;
};

} // namespace quorv::ribbon
