#pragma once

#include "platform/ribbon/screentip.h"

#include <QHash>
#include <QObject>

#include <memory>
#include <optional>

class QAction;

namespace quorv::ribbon {

class ScreenTipPopup;

// The screen tips of a ribbon's actions, and the one window they show in. A tip goes away with
// its action.
class ScreenTipRepository : public QObject
{
    Q_OBJECT

public:
    explicit ScreenTipRepository(QObject *parent = nullptr);
    ~ScreenTipRepository() override;

    void setTip(QAction *action, const ScreenTip &tip);
    void removeTip(QAction *action);
    std::optional<ScreenTip> tip(const QAction *action) const;

    // Shows the action's tip under anchor, headed by the action's hint as it is now. False, and
    // nothing shown, when the action has no tip.
    bool showTip(const QAction *action, QWidget *anchor);
    void hideTip();

    // The tip window, created on first use.
    ScreenTipPopup *popup();

private:
    QHash<const QAction *, ScreenTip> m_tips;
    std::unique_ptr<ScreenTipPopup> m_popup;
};

} // namespace quorv::ribbon
