#pragma once

#include "platform/ribbon/buttonmode.h"

#include <QIcon>
#include <QList>
#include <QWidget>

#include <optional>

class QAction;
class QGridLayout;
class QLabel;
class QToolButton;

namespace quorv::ribbon {

class RibbonButton;
class ScreenTipRepository;

// A captioned group of controls on a ribbon tab. In the large modes its controls stand in one
// row; in the small modes buttons stack two to a column. The tab sets the mode; the group knows
// its width in every mode.
class RibbonGroup : public QWidget
{
    Q_OBJECT

public:
    RibbonGroup(const QString &objectName, const QString &caption, ScreenTipRepository *tips, int smallGlyph,
                int largeGlyph, QWidget *parent = nullptr);

    QString caption() const;
    void setCaption(const QString &caption);

    // A button bound to the action: its text, glyph, hint, enabled and checked states follow the
    // action for as long as both live.
    QToolButton *addAction(QAction *action);
    // A button that drops down a menu of the items (which stay owned by the caller).
    QToolButton *addMenuButton(const QString &objectName, const QString &caption, const QIcon &icon,
                               const QList<QAction *> &items);
    // Any other control; it keeps its own size in every mode.
    void addWidget(QWidget *widget);

    QList<QToolButton *> buttons() const;

    ButtonMode mode() const { return m_mode; }
    void setMode(ButtonMode mode);
    int widthFor(ButtonMode mode) const;
    ModeWidths widths() const;

    void setGlyphSizes(int smallGlyph, int largeGlyph);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The group's width in some mode may have changed: a caption, text, glyph size or font changed,
    // or a control was added. Changes in the size of a control added with addWidget are not seen.
    void widthsChanged();

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    using Column = QList<QWidget *>;
    // Forgets the measured widths and tells the tab; for any change that may alter them.
    void contentChanged();
    int measureWidth(ButtonMode mode) const;
    QList<Column> columnsFor(ButtonMode mode) const;
    int itemWidth(QWidget *item, ButtonMode mode) const;
    int contentHeight() const;
    void addItem(QWidget *item);
    void arrange();

    QWidget *m_content = nullptr;
    QGridLayout *m_grid = nullptr;
    QLabel *m_caption = nullptr;
    QList<QWidget *> m_items;
    ScreenTipRepository *m_tips = nullptr;
    ButtonMode m_mode = ButtonMode::LargeWithText;
    int m_smallGlyph;
    int m_largeGlyph;
    mutable std::optional<ModeWidths> m_widths;
};

} // namespace quorv::ribbon
