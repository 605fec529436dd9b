#pragma once

#include "platform/ribbon/screentip.h"

#include <QFrame>
#include <QPointer>

class QLabel;

namespace quorv::ribbon {

// The window a screen tip shows in: the header, then the picture beside the description, then
// the footer under a rule. It hides as soon as the mouse leaves or presses the widget it belongs
// to, or that widget hides.
class ScreenTipPopup : public QFrame
{
    Q_OBJECT

public:
    static constexpr int pictureSize = 32;
    static constexpr int maximumWidth = 320;

    explicit ScreenTipPopup(QWidget *parent = nullptr);

    void setContent(const QString &header, const ScreenTip &tip);
    QString header() const;
    QString description() const;
    QString footer() const;
    bool hasPicture() const;

    // Shows the tip under anchor, kept on anchor's screen.
    void showFor(QWidget *anchor);
    QWidget *anchor() const { return m_anchor; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void release();

    QLabel *m_header = nullptr;
    QLabel *m_picture = nullptr;
    QLabel *m_description = nullptr;
    QFrame *m_rule = nullptr;
    QLabel *m_footer = nullptr;
    QIcon m_pictureIcon;
    QPointer<QWidget> m_anchor;
};

} // namespace quorv::ribbon
