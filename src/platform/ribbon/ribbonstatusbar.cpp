/*
 * Builds the three-panel status bar and keeps the keyboard-state panel in step with a
 * KeyboardStateTracker that the bar owns. Text panels are reached by index through textPanel.
 * textPanel returns null for the keyboard panel and for unknown indexes, so calls with those
 * indexes do nothing.
 */
#include "platform/ribbon/ribbonstatusbar.h"

#include "platform/ribbon/keyboardstatepanel.h"
#include "platform/ribbon/keyboardstatetracker.h"
#include "platform/ribbon/ribbonstyle.h"
#include "platform/ribbon/statuspanel.h"

namespace quorv::ribbon {

RibbonStatusBar::RibbonStatusBar(QWidget *parent) : QStatusBar(parent)
{
    setFont(style::statusBarFont());
    m_first = new StatusPanel(firstPanelWidth, this);
    m_first->setObjectName(QStringLiteral("statusPanel0"));
    m_keyboard = new KeyboardStatePanel(this);
    m_keyboard->setObjectName(QStringLiteral("statusPanel1"));
    m_last = new StatusPanel(lastPanelWidth, this);
    m_last->setObjectName(QStringLiteral("statusPanel2"));
    // The order of insertion sets the panels' order from left to right, matching the indexes in
    // their object names.
    addWidget(m_first);
    addWidget(m_keyboard);
    addWidget(m_last);

    m_tracker = new KeyboardStateTracker(this);
    // Shown once here so the panel is correct before the tracker reports its first change.
    m_keyboard->showStates(m_tracker->states());
    connect(m_tracker, &KeyboardStateTracker::statesChanged, this,
            [this] { m_keyboard->showStates(m_tracker->states()); });
    // Re-emitted by the status bar, so listeners connect here rather than to the tracker.
    connect(m_tracker, &KeyboardStateTracker::overwriteModeChanged, this, &RibbonStatusBar::overwriteModeChanged);
}

void RibbonStatusBar::setPanelText(int panel, const QString &text)
{
    if (QLabel *label = textPanel(panel))
        label->setText(text);
}

QString RibbonStatusBar::panelText(int panel) const
{
    if (panel == keyboardPanel)
        return m_keyboard->text();
    const QLabel *label = textPanel(panel);
    return label ? label->text() : QString();
}

bool RibbonStatusBar::overwriteMode() const
{
    return m_tracker->overwriteMode();
}

void RibbonStatusBar::setOverwriteMode(bool overwrite)
{
    m_tracker->setOverwriteMode(overwrite);
}

StatusPanel *RibbonStatusBar::textPanel(int panel) const
{
    switch (panel) {
    case 0:
        return m_first;
    case 2:
        return m_last;
    default:
        return nullptr;
    }
}

} // namespace quorv::ribbon
