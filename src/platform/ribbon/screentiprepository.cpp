/*
 * Keeps screen tips keyed by action and shows them in one popup, created on first use. Entries
 * follow their actions' lifetime: setTip connects destroyed once per action, and removeTip cuts
 * that link.
 */
#include "platform/ribbon/screentiprepository.h"

#include "platform/ribbon/screentippopup.h"

#include <QAction>

namespace quorv::ribbon {

ScreenTipRepository::ScreenTipRepository(QObject *parent) : QObject(parent) {}

ScreenTipRepository::~ScreenTipRepository() = default;

void ScreenTipRepository::setTip(QAction *action, const ScreenTip &tip)
{
    if (!action)
        return;
    if (!m_tips.contains(action))
        connect(action, &QObject::destroyed, this, [this, action] { m_tips.remove(action); });
    m_tips.insert(action, tip);
}

void ScreenTipRepository::removeTip(QAction *action)
{
    // Disconnects every destroyed connection from the action to this repository.
    if (m_tips.remove(action))
        disconnect(action, &QObject::destroyed, this, nullptr);
}

std::optional<ScreenTip> ScreenTipRepository::tip(const QAction *action) const
{
    const auto found = m_tips.constFind(action);
    if (found == m_tips.constEnd())
        return std::nullopt;
    return *found;
}

bool ScreenTipRepository::showTip(const QAction *action, QWidget *anchor)
{
    const std::optional<ScreenTip> found = tip(action);
    // setTip never stores a null action, so a null action returns here before toolTip is called.
    if (!found || !anchor)
        return false;
    popup()->setContent(action->toolTip(), *found);
    popup()->showFor(anchor);
    return true;
}

void ScreenTipRepository::hideTip()
{
    if (m_popup)
        m_popup->hide();
}

ScreenTipPopup *ScreenTipRepository::popup()
{
    // Created without a parent and owned by the unique_ptr, so it is a top-level window deleted
    // with the repository.
    if (!m_popup)
        m_popup = std::make_unique<ScreenTipPopup>();
    return m_popup.get();
}

} // namespace quorv::ribbon
