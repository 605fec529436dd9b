#pragma once

#include "platform/ribbon/keyboardstates.h"

#include <QObject>
#include <QSet>

namespace quorv::ribbon {

// Keeps KeyboardStates live for the whole program. The Insert key (without Shift, Ctrl, Alt or
// Meta, which make it copy or paste) toggles the program's overwrite mode wherever the focus is.
// The lock keys are read from the X server's lights where that works, and otherwise counted from
// the key presses the program sees.
class KeyboardStateTracker : public QObject
{
    Q_OBJECT

public:
    explicit KeyboardStateTracker(QObject *parent = nullptr);

    const KeyboardStates &states() const { return m_states; }

    bool overwriteMode() const { return m_states.overwrite(); }
    void setOverwriteMode(bool overwrite);

    // True when the lock states come from the system rather than from counting key presses.
    bool readsSystemIndicators() const { return m_readsSystemIndicators; }
    void refreshLockIndicators();

Q_SIGNALS:
    void statesChanged();
    void overwriteModeChanged(bool overwrite);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void handleKeyPress(int key, Qt::KeyboardModifiers modifiers);
    void update(const KeyboardStates &states);

    KeyboardStates m_states;
    // A key press travels up from the focus widget to its parents and the application's filter
    // sees it at each step; a key counts once until it is released.
    QSet<int> m_held;
    bool m_readsSystemIndicators = false;
};

} // namespace quorv::ribbon
