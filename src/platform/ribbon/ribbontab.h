#pragma once

#include <QList>
#include <QWidget>

class QHBoxLayout;

namespace quorv::ribbon {

class RibbonGroup;
class ScreenTipRepository;

// One page of the ribbon: its groups side by side. Whenever its width or a group's content
// changes it lets GroupModePlanner choose each group's mode, so the right-most groups shrink
// first and grow back first.
class RibbonTab : public QWidget
{
    Q_OBJECT

public:
    RibbonTab(const QString &objectName, const QString &caption, ScreenTipRepository *tips, int smallGlyph,
              int largeGlyph, QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

    RibbonGroup *addGroup(const QString &objectName, const QString &caption);
    RibbonGroup *group(const QString &objectName) const;
    QList<RibbonGroup *> groups() const { return m_groups; }

    void setGlyphSizes(int smallGlyph, int largeGlyph);

    // The groups shrink to fit the tab's width; the tab never asks for more.
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void captionChanged(const QString &caption);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void schedulePlan();
    void planModes();

    QString m_caption;
    QHBoxLayout *m_layout = nullptr;
    QList<RibbonGroup *> m_groups;
    ScreenTipRepository *m_tips = nullptr;
    int m_smallGlyph;
    int m_largeGlyph;
    bool m_planScheduled = false;
};

} // namespace quorv::ribbon
