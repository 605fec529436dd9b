#pragma once

#include "platform/ribbon/screentip.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QAction;
class QHBoxLayout;
class QStackedWidget;
class QTabBar;

namespace quorv::ribbon {

class RibbonTab;
class ScreenTipRepository;

// The ribbon that stands in for a menu bar: a row of tab headers with an optional corner widget
// on the right, and under it the current tab's groups. Ctrl+F1 or a double-click on a tab header
// collapses the groups to leave only the header row, and brings them back.
class Ribbon : public QWidget
{
    Q_OBJECT

public:
    static constexpr int defaultSmallGlyph = 16;
    static constexpr int defaultLargeGlyph = 32;

    explicit Ribbon(QWidget *parent = nullptr);
    ~Ribbon() override;

    RibbonTab *addTab(const QString &objectName, const QString &caption);
    RibbonTab *tab(const QString &objectName) const;
    QList<RibbonTab *> tabs() const { return m_tabs; }

    void setCurrentTab(RibbonTab *tab);
    RibbonTab *currentTab() const;

    // The widget stays owned by the ribbon; a later call replaces (and deletes) the earlier one.
    void setCornerWidget(QWidget *widget);
    QWidget *cornerWidget() const { return m_corner; }

    // Glyph sizes in logical pixels: 16 and 32 at 100 % scaling.
    void setGlyphSizes(int smallGlyph, int largeGlyph);
    int smallGlyphSize() const { return m_smallGlyph; }
    int largeGlyphSize() const { return m_largeGlyph; }

    void setScreenTip(QAction *action, const ScreenTip &tip);
    ScreenTipRepository *screenTips() const { return m_tips; }

    bool isCollapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);

    QTabBar *tabBar() const { return m_tabBar; }

    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void currentTabChanged(quorv::ribbon::RibbonTab *tab);
    void collapsedChanged(bool collapsed);

private:
    void showTabAt(int index);

    QWidget *m_tabRow = nullptr;
    QHBoxLayout *m_tabRowLayout = nullptr;
    QTabBar *m_tabBar = nullptr;
    QStackedWidget *m_panel = nullptr;
    QPointer<QWidget> m_corner;
    QList<RibbonTab *> m_tabs;
    ScreenTipRepository *m_tips = nullptr;
    int m_smallGlyph = defaultSmallGlyph;
    int m_largeGlyph = defaultLargeGlyph;
    bool m_collapsed = false;
};

} // namespace quorv::ribbon
