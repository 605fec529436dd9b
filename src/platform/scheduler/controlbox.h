#pragma once

#include <QFrame>
#include <QString>

class QLabel;

namespace quorv::scheduler {

// The panel beside the date navigator: the caption `lbSelectedEvent` ("Selected event:") over the
// subject of the current meeting (`cxDBLabel1`), word-wrapped in at most two lines and ending with
// an ellipsis when it does not fit. The full subject is the subject label's tool tip.
class ControlBox : public QFrame
{
    Q_OBJECT

public:
    static constexpr int subjectLines = 2;

    explicit ControlBox(QWidget *parent = nullptr);

    QString caption() const;
    void setCaption(const QString &caption);
    QString subject() const { return m_subject; }
    void setSubject(const QString &subject);
    // The text the subject label shows now.
    QString shownSubject() const;

    // `text` broken into lines of at most `width` pixels, at most `maxLines` of them; the last line
    // ends with an ellipsis when text was left out.
    static QString wrapAndElide(const QString &text, const QFont &font, int width, int maxLines);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void refreshSubject();

    QLabel *m_captionLabel;
    QLabel *m_subjectLabel;
    QString m_subject;
};

} // namespace quorv::scheduler
