#pragma once

#include <QFrame>

class QLabel;

namespace quorv::scheduler {

// The hint that follows the pointer over the calendar: a bold caption over a text, in a rounded
// box in the colour of inactive captions, Verdana 12 pixels. It never takes the focus and its
// width follows its text.
class TimeHint : public QFrame
{
    Q_OBJECT

public:
    explicit TimeHint(QWidget *parent = nullptr);

    // Shows the hint with its top-left corner at a global position.
    void showAt(const QPoint &globalPosition, const QString &caption, const QString &text);
    QString caption() const;
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_caption;
    QLabel *m_text;
};

} // namespace quorv::scheduler
