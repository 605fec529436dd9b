/*
 * Builds the ribbon from a header row (tab bar, stretch, optional corner widget) over a stacked
 * panel that holds one RibbonTab per header. m_tabs, the tab bar and the stack are appended
 * together, so one index names the same tab in all three. Tab changes, whether from clicks or
 * setCurrentTab, run through the tab bar's currentChanged into showTabAt. showTabAt switches the
 * stack and emits currentTabChanged. Glyph sizes and the screen tip repository are shared with
 * every tab.
 */
#include "platform/ribbon/ribbon.h"

#include "platform/ribbon/ribbonstyle.h"
#include "platform/ribbon/ribbontab.h"
#include "platform/ribbon/screentiprepository.h"

#include <QHBoxLayout>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace quorv::ribbon {

namespace {

// Upper bound, in logical pixels, for both glyph sizes.
constexpr int maximumGlyph = 256;

} // namespace

Ribbon::Ribbon(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ribbon"));
    // currentTabChanged reaches queued connections and signal spies too.
    qRegisterMetaType<RibbonTab *>();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setStyleSheet(style::ribbonStyleSheet());
    setFont(style::buttonFont());
    m_tips = new ScreenTipRepository(this);

    m_tabRow = new QWidget(this);
    m_tabRow->setObjectName(QStringLiteral("ribbonTabRow"));
    m_tabRow->setAttribute(Qt::WA_StyledBackground);
    m_tabBar = new QTabBar(m_tabRow);
    m_tabBar->setObjectName(QStringLiteral("ribbonTabBar"));
    m_tabBar->setFont(style::tabFont());
    m_tabBar->setDrawBase(false);
    m_tabBar->setExpanding(false);
    m_tabBar->setFocusPolicy(Qt::NoFocus);
    m_tabBar->setUsesScrollButtons(true);
    m_tabRowLayout = new QHBoxLayout(m_tabRow);
    m_tabRowLayout->setContentsMargins(4, 0, 4, 0);
    m_tabRowLayout->setSpacing(4);
    m_tabRowLayout->addWidget(m_tabBar, 0, Qt::AlignBottom);
    // The stretch pushes a corner widget added later to the right end of the row.
    m_tabRowLayout->addStretch(1);

    m_panel = new QStackedWidget(this);
    m_panel->setObjectName(QStringLiteral("ribbonPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabRow);
    layout->addWidget(m_panel);

    connect(m_tabBar, &QTabBar::currentChanged, this, &Ribbon::showTabAt);
    connect(m_tabBar, &QTabBar::tabBarDoubleClicked, this, [this](int index) {
        // A double-click outside any header gives -1 and does not toggle.
        if (index >= 0)
            setCollapsed(!m_collapsed);
    });
    auto *toggle = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1), this);
    // The shortcut works anywhere in the ribbon's window, not only while the ribbon has focus.
    toggle->setContext(Qt::WindowShortcut);
    connect(toggle, &QShortcut::activated, this, [this] { setCollapsed(!m_collapsed); });
}

Ribbon::~Ribbon() = default;

RibbonTab *Ribbon::addTab(const QString &objectName, const QString &caption)
{
    // The new tab takes the current glyph sizes and the shared tip repository.
    auto *tab = new RibbonTab(objectName, caption, m_tips, m_smallGlyph, m_largeGlyph, m_panel);
    m_tabs.append(tab);
    m_panel->addWidget(tab);
    const int index = m_tabBar->addTab(caption);
    // The header index is looked up from the tab's position in m_tabs at each caption change,
    // rather than captured when the tab is added.
    connect(tab, &RibbonTab::captionChanged, this,
            [this, tab](const QString &text) { m_tabBar->setTabText(int(m_tabs.indexOf(tab)), text); });
    if (index == 0)
        showTabAt(0);
    return tab;
}

RibbonTab *Ribbon::tab(const QString &objectName) const
{
    // Linear search; the first tab with this name wins.
    for (RibbonTab *candidate : m_tabs)
        if (candidate->objectName() == objectName)
            return candidate;
    return nullptr;
}

void Ribbon::setCurrentTab(RibbonTab *tab)
{
    const qsizetype index = m_tabs.indexOf(tab);
    // A tab not in the ribbon is ignored. Otherwise the tab bar's currentChanged runs showTabAt.
    if (index >= 0)
        m_tabBar->setCurrentIndex(int(index));
}

RibbonTab *Ribbon::currentTab() const
{
    return qobject_cast<RibbonTab *>(m_panel->currentWidget());
}

void Ribbon::setCornerWidget(QWidget *widget)
{
    if (widget == m_corner)
        return;
    // The QPointer is null if the earlier widget was already deleted elsewhere.
    delete m_corner;
    m_corner = widget;
    // Added after the stretch, so the widget sits at the right end of the row.
    if (widget)
        m_tabRowLayout->addWidget(widget, 0, Qt::AlignVCenter);
}

void Ribbon::setGlyphSizes(int smallGlyph, int largeGlyph)
{
    // Nonsense sizes fall back to the defaults rather than giving invisible or giant buttons.
    if (smallGlyph <= 0 || smallGlyph > maximumGlyph)
        smallGlyph = defaultSmallGlyph;
    if (largeGlyph <= 0 || largeGlyph > maximumGlyph)
        largeGlyph = qMin(2 * smallGlyph, maximumGlyph);
    m_smallGlyph = smallGlyph;
    m_largeGlyph = largeGlyph;
    for (RibbonTab *member : std::as_const(m_tabs))
        member->setGlyphSizes(smallGlyph, largeGlyph);
    updateGeometry();
}

void Ribbon::setScreenTip(QAction *action, const ScreenTip &tip)
{
    m_tips->setTip(action, tip);
}

void Ribbon::setCollapsed(bool collapsed)
{
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    // Only the panel hides; the header row stays so the groups can be brought back.
    m_panel->setVisible(!collapsed);
    updateGeometry();
    Q_EMIT collapsedChanged(collapsed);
}

QSize Ribbon::minimumSizeHint() const
{
    // A width of 0 means the ribbon's contents put no lower bound on how narrow the layout may
    // make it.
    return QSize(0, QWidget::minimumSizeHint().height());
}

void Ribbon::showTabAt(int index)
{
    if (index < 0 || index >= m_tabs.size())
        return;
    RibbonTab *tab = m_tabs[index];
    if (m_tabBar->currentIndex() != index)
        m_tabBar->setCurrentIndex(index);
    if (m_panel->currentWidget() == tab)
        return;
    m_panel->setCurrentWidget(tab);
    Q_EMIT currentTabChanged(tab);
}

} // namespace quorv::ribbon
