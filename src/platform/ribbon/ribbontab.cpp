/*
 * Lays out a ribbon tab's groups in a row and picks each group's mode for the current width. A
 * widthsChanged signal from any group is batched into one queued planModes call, while a resize
 * plans at once. planModes collects every group's cached widths and hands them, with the free
 * width and the spacing, to GroupModePlanner. It then applies the returned modes to the groups by
 * index.
 */
#include "platform/ribbon/ribbontab.h"

#include "platform/ribbon/groupmodeplanner.h"
#include "platform/ribbon/ribbongroup.h"

#include <QHBoxLayout>

namespace quorv::ribbon {

RibbonTab::RibbonTab(const QString &objectName, const QString &caption, ScreenTipRepository *tips, int smallGlyph,
                     int largeGlyph, QWidget *parent)
    : QWidget(parent), m_caption(caption), m_tips(tips), m_smallGlyph(smallGlyph), m_largeGlyph(largeGlyph)
{
    setObjectName(objectName);
    // An ignored width, together with the zero minimum width, lets the window shrink the tab
    // freely; the groups change mode to fit instead.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(2, 2, 2, 0);
    m_layout->setSpacing(0);
    // The stretch stays last: addGroup inserts each group at the current count, just before the
    // stretch, so the groups pack to the left.
    m_layout->addStretch(1);
}

void RibbonTab::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    Q_EMIT captionChanged(caption);
}

RibbonGroup *RibbonTab::addGroup(const QString &objectName, const QString &caption)
{
    auto *group = new RibbonGroup(objectName, caption, m_tips, m_smallGlyph, m_largeGlyph, this);
    m_layout->insertWidget(int(m_groups.size()), group);
    m_groups.append(group);
    connect(group, &RibbonGroup::widthsChanged, this, &RibbonTab::schedulePlan);
    schedulePlan();
    return group;
}

RibbonGroup *RibbonTab::group(const QString &objectName) const
{
    for (RibbonGroup *candidate : m_groups)
        if (candidate->objectName() == objectName)
            return candidate;
    return nullptr;
}

void RibbonTab::setGlyphSizes(int smallGlyph, int largeGlyph)
{
    m_smallGlyph = smallGlyph;
    m_largeGlyph = largeGlyph;
    for (RibbonGroup *member : std::as_const(m_groups)) {
        // Blocked so each group's widthsChanged does not queue a plan; a single plan follows
        // directly.
        const QSignalBlocker quiet(member);
        member->setGlyphSizes(smallGlyph, largeGlyph);
    }
    planModes();
}

QSize RibbonTab::minimumSizeHint() const
{
    return QSize(0, QWidget::minimumSizeHint().height());
}

void RibbonTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    planModes();
}

// Many actions change at once (a selection enables a dozen commands): plan once after them all.
void RibbonTab::schedulePlan()
{
    if (m_planScheduled)
        return;
    m_planScheduled = true;
    // Queued, so it runs after the current event. m_planScheduled stays true until then, so later
    // calls add nothing.
    QMetaObject::invokeMethod(this, &RibbonTab::planModes, Qt::QueuedConnection);
}

void RibbonTab::planModes()
{
    m_planScheduled = false;
    QList<ModeWidths> widths;
    widths.reserve(m_groups.size());
    for (const RibbonGroup *member : std::as_const(m_groups))
        widths.append(member->widths());
    const QMargins margins = m_layout->contentsMargins();
    // The free width inside the margins: a tab 800 pixels wide has 800 - 2 - 2 = 796.
    const int available = width() - margins.left() - margins.right();
    const QList<ButtonMode> modes = GroupModePlanner::plan(available, widths, m_layout->spacing());
    for (qsizetype index = 0; index < m_groups.size(); ++index)
        m_groups[index]->setMode(modes[index]);
}

} // namespace quorv::ribbon
