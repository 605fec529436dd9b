/*
 * Shows a fixed caption over an event subject that is collapsed to single spaces, wrapped to the
 * label's width in at most subjectLines lines and cut with an ellipsis. setSubject stores the full
 * text; refreshSubject() fits it again whenever the subject, the size or the font changes, and
 * puts the full text in the tool tip.
 */
#include "platform/scheduler/controlbox.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTextLayout>
#include <QVBoxLayout>

namespace quorv::scheduler {

ControlBox::ControlBox(QWidget *parent)
    : QFrame(parent), m_captionLabel(new QLabel(this)), m_subjectLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("controlBox"));
    m_captionLabel->setObjectName(QStringLiteral("lbSelectedEvent"));
    m_captionLabel->setText(QStringLiteral("Selected event:"));
    m_subjectLabel->setObjectName(QStringLiteral("cxDBLabel1"));
    m_subjectLabel->setTextFormat(Qt::PlainText);
    m_subjectLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label shows what refreshSubject() fitted to its width, so its text never widens the panel.
    m_subjectLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Gives refreshSubject() a width to wrap to before the label has been laid out.
    m_subjectLabel->setMinimumWidth(141);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(m_captionLabel);
    layout->addWidget(m_subjectLabel);
    layout->addStretch();
    refreshSubject();
}

QString ControlBox::caption() const
{
    return m_captionLabel->text();
}

void ControlBox::setCaption(const QString &caption)
{
    m_captionLabel->setText(caption);
}

void ControlBox::setSubject(const QString &subject)
{
    m_subject = subject;
    refreshSubject();
}

QString ControlBox::shownSubject() const
{
    return m_subjectLabel->text();
}

QString ControlBox::wrapAndElide(const QString &text, const QFont &font, int width, int maxLines)
{
    // Simplifying collapses newlines and runs of spaces, so line breaks in the text never add
    // lines.
    const QString simplified = text.simplified();
    if (simplified.isEmpty() || maxLines < 1)
        return {};
    // A zero or negative width is raised to 1 so that line layout always moves forward.
    width = std::max(width, 1);
    QTextLayout layout(simplified, font);
    QTextOption option;
    // Breaking anywhere as a fallback keeps one long word from overflowing the width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // With maxLines 2 the first line is laid out normally, and the second gets everything from
        // its start onward, elided.
        if (lines.size() == maxLines - 1) {
            // The last line takes all that is left and is cut with an ellipsis where it overflows.
            const QString rest = simplified.mid(line.textStart());
            lines << QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        // Trimming removes the space left at a word-boundary break.
        lines << simplified.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines.join(QLatin1Char('\n'));
}

void ControlBox::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    refreshSubject();
}

void ControlBox::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        refreshSubject();
}

void ControlBox::refreshSubject()
{
    const QFontMetrics metrics(m_subjectLabel->font());
    // The height is fixed to exactly subjectLines lines, so the panel does not jump as subjects
    // change.
    m_subjectLabel->setFixedHeight(metrics.lineSpacing() * subjectLines + 2);
    // Before the label is laid out its width can be 0 or 1; the minimum width is used then.
    const int width = m_subjectLabel->width() > 1 ? m_subjectLabel->width() : m_subjectLabel->minimumWidth();
    m_subjectLabel->setText(wrapAndElide(m_subject, m_subjectLabel->font(), width, subjectLines));
    m_subjectLabel->setToolTip(m_subject);
}

} // namespace quorv::scheduler
