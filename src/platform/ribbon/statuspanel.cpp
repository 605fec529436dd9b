/*
 * Sizes a status label so that its preferred width caps its width, while its minimum width is zero
 * and its heights follow the label's text.
 */
#include "platform/ribbon/statuspanel.h"

namespace quorv::ribbon {

StatusPanel::StatusPanel(int preferredWidth, QWidget *parent) : QLabel(parent), m_preferredWidth(preferredWidth)
{
    setTextFormat(Qt::PlainText);
    setIndent(4);
    setMaximumWidth(preferredWidth);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize StatusPanel::sizeHint() const
{
    return QSize(m_preferredWidth, QLabel::sizeHint().height());
}

QSize StatusPanel::minimumSizeHint() const
{
    // Zero lets a narrow window squeeze the panel rather than grow.
    return QSize(0, QLabel::minimumSizeHint().height());
}

} // namespace quorv::ribbon
