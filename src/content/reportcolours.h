#pragma once

#include <QColor>
#include <QDate>
#include <QVariant>

namespace quorv::content {

// An open assignment overdue is drawn in red, one due today at midnight in orange.
inline const QColor overdueColour{255, 0, 0};
inline const QColor dueTodayColour{237, 145, 5};

// The colour of a report row by its due date and its done text ("Y" is done): red when it is open
// and due before today (an empty due date counts as before any date), orange when it is open and
// due today at 00:00, and an invalid colour (the normal one) otherwise. A due time later on today
// is neither.
QColor reportRowColour(const QVariant &termDate, const QVariant &done, const QDate &today);

} // namespace quorv::content
