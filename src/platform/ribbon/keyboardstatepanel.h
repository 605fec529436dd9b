#pragma once

#include "platform/ribbon/keyboardstates.h"

#include <QWidget>

class QLabel;

namespace quorv::ribbon {

// The status bar's keyboard panel: CAPS, NUM and SCRL, dimmed while their lock is off, then INS
// or OVR.
class KeyboardStatePanel : public QWidget
{
    Q_OBJECT

public:
    explicit KeyboardStatePanel(QWidget *parent = nullptr);

    void showStates(const KeyboardStates &states);

    QLabel *label(KeyboardStates::Indicator indicator) const;
    // The indicators' texts as shown, separated by spaces.
    QString text() const;

private:
    QList<QLabel *> m_labels; // in the order of KeyboardStates::Indicator
};

} // namespace quorv::ribbon
