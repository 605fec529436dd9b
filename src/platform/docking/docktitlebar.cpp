/*
 * Builds the caption bar for a dock panel and keeps its two buttons in step with the panel's
 * floating state, its features and the maximized flag. The constructor connects the buttons and
 * the dock's signals to setMaximized and updateButtons. setMaximized hides the parent main
 * window's other visible, docked panels and remembers them in m_hidden, then shows them again on
 * restore. updateButtons alone sets button visibility, icons and tooltips, so each state change
 * ends by calling it.
 */
#include "docktitlebar.h"

#include "platform/strings/stringsstore.h"

#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QStyle>
#include <QToolButton>

namespace quorv::docking {

namespace {

// Both caption buttons share this look. With no focus policy, a click leaves keyboard focus in the
// panel's content, and the icons are 12 pixels.
QToolButton *captionButton(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(12, 12));
    return button;
}

} // namespace

DockTitleBar::DockTitleBar(QDockWidget *dock) : QWidget(dock), m_dock(dock)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 2, 2);
    layout->setSpacing(1);
    m_caption = new QLabel(dock->windowTitle(), this);
    m_caption->setTextFormat(Qt::PlainText);
    layout->addWidget(m_caption, 1);
    m_maximize = captionButton(this);
    m_maximize->setObjectName(QStringLiteral("maximizeButton"));
    m_float = captionButton(this);
    m_float->setObjectName(QStringLiteral("floatButton"));
    layout->addWidget(m_maximize);
    layout->addWidget(m_float);

    // Toggles from the stored flag rather than from the button; setMaximized ignores a request
    // that matches the current state.
    connect(m_maximize, &QToolButton::clicked, this, [this] { setMaximized(!m_maximized); });
    connect(m_float, &QToolButton::clicked, this, [this] {
        // Restoring first shows the hidden panels again before this one leaves the dock area.
        // setMaximized(true) refuses a floating panel in any case.
        setMaximized(false);
        m_dock->setFloating(!m_dock->isFloating());
    });
    connect(dock, &QDockWidget::windowTitleChanged, m_caption, &QLabel::setText);
    connect(dock, &QDockWidget::topLevelChanged, this, &DockTitleBar::updateButtons);
    connect(dock, &QDockWidget::featuresChanged, this, &DockTitleBar::updateButtons);
    // Tooltips come from the strings store, so a change of its texts refreshes them here.
    connect(&strings::StringsStore::instance(), &strings::StringsStore::changed, this, &DockTitleBar::updateButtons);
    updateButtons();
}

QSize DockTitleBar::sizeHint() const
{
    // The height is the caption's height or 16, whichever is larger, plus 6. For example, a
    // 14-pixel label gives 16 + 6 = 22.
    return {QWidget::sizeHint().width(), qMax(m_caption->sizeHint().height(), 16) + 6};
}

void DockTitleBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    Q_UNUSED(event);
    // Only a docked panel toggles on double-click, matching setMaximized, which refuses to
    // maximize a floating one.
    if (!m_dock->isFloating())
        setMaximized(!m_maximized);
}

void DockTitleBar::setMaximized(bool maximized)
{
    // Maximizing needs a QMainWindow as the dock's parent; otherwise nothing happens and no signal
    // is emitted.
    auto *window = qobject_cast<QMainWindow *>(m_dock->parentWidget());
    if (maximized == m_maximized || !window || (maximized && m_dock->isFloating()))
        return;
    m_maximized = maximized;
    if (maximized) {
        // Only the window's direct dock children are considered. Floating or already hidden panels
        // are not recorded, so a restore never shows a panel that was hidden before.
        for (QDockWidget *other : window->findChildren<QDockWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (other != m_dock && other->isVisible() && !other->isFloating()) {
                m_hidden << other;
                other->hide();
            }
        }
    } else {
        // A panel deleted while hidden reads as a null QPointer and is skipped.
        for (const QPointer<QDockWidget> &other : std::as_const(m_hidden)) {
            if (other)
                other->show();
        }
        m_hidden.clear();
    }
    updateButtons();
    Q_EMIT maximizedChanged(maximized);
}

void DockTitleBar::updateButtons()
{
    const bool floating = m_dock->isFloating();
    m_maximize->setVisible(!floating);
    m_maximize->setIcon(style()->standardIcon(m_maximized ? QStyle::SP_TitleBarNormalButton : QStyle::SP_TitleBarMaxButton));
    m_maximize->setToolTip(strings::text(m_maximized ? QStringLiteral("dockRestore") : QStringLiteral("dockMaximize")));
    // The float button appears only when the dock's features allow floating.
    m_float->setVisible(m_dock->features() & QDockWidget::DockWidgetFloatable);
    m_float->setIcon(style()->standardIcon(floating ? QStyle::SP_TitleBarNormalButton : QStyle::SP_TitleBarShadeButton));
    m_float->setToolTip(strings::text(floating ? QStringLiteral("dockDock") : QStringLiteral("dockFloat")));
}

} // namespace quorv::docking
