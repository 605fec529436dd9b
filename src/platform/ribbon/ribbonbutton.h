#pragma once

#include "platform/ribbon/buttonmode.h"

#include <QPointer>
#include <QToolButton>

namespace quorv::ribbon {

class ScreenTipRepository;

// A ribbon button. It shows itself in one of the four modes, can tell its size in any of them
// without switching (a drop-down arrow included), and on hover shows its action's screen tip when there is one (else
// the plain hint).
class RibbonButton : public QToolButton
{
    Q_OBJECT

public:
    explicit RibbonButton(ScreenTipRepository *tips, QWidget *parent = nullptr);

    void setMode(ButtonMode mode, int smallGlyph, int largeGlyph);
    ButtonMode mode() const { return m_mode; }
    QSize sizeHintFor(ButtonMode mode, int smallGlyph, int largeGlyph) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;

private:
    QPointer<ScreenTipRepository> m_tips;
    ButtonMode m_mode = ButtonMode::LargeWithText;
    int m_smallGlyph = 16;
    int m_largeGlyph = 32;
};

} // namespace quorv::ribbon
