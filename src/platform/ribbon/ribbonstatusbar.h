#pragma once

#include <QStatusBar>

namespace quorv::ribbon {

class KeyboardStatePanel;
class KeyboardStateTracker;
class StatusPanel;

// The status bar under the ribbon, with three panels from the left: 0, a 391-pixel text panel;
// 1, the keyboard states; 2, a 300-pixel text panel kept empty for later use. The text panels
// give way in a narrow window.
class RibbonStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    static constexpr int panelCount = 3;
    static constexpr int keyboardPanel = 1;
    static constexpr int firstPanelWidth = 391;
    static constexpr int lastPanelWidth = 300;

    explicit RibbonStatusBar(QWidget *parent = nullptr);

    // Text panels only; the keyboard panel and unknown panels ignore it.
    void setPanelText(int panel, const QString &text);
    QString panelText(int panel) const;

    KeyboardStatePanel *keyboardStatePanel() const { return m_keyboard; }
    KeyboardStateTracker *keyboardStates() const { return m_tracker; }

    // The program's insert/overwrite mode; the Insert key toggles it anywhere in the program.
    bool overwriteMode() const;
    void setOverwriteMode(bool overwrite);

Q_SIGNALS:
    void overwriteModeChanged(bool overwrite);

private:
    StatusPanel *textPanel(int panel) const;

    StatusPanel *m_first = nullptr;
    KeyboardStatePanel *m_keyboard = nullptr;
    StatusPanel *m_last = nullptr;
    KeyboardStateTracker *m_tracker = nullptr;
};

} // namespace quorv::ribbon
