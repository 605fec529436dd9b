/*
 * Holds the designed column layouts of the minutes' participants and assignments tables, each with
 * its captions in four languages and a relative width. Each list is built once, on its first call,
 * and returned by reference; MinutesContent falls back to these when the window's grids give no
 * columns of their own.
 */
#include "minutescolumns.h"

namespace quorv::exporting {

// The grids' layouts are kept here until the grids themselves can say which columns they show.

QString MinutesColumn::caption(const QString &language) const
{
    // Codes are matched exactly, so any other code, lowercase "ru" included, gets the English
    // caption.
    if (language == QLatin1String("RU"))
        return captionRU;
    if (language == QLatin1String("DE"))
        return captionDE;
    if (language == QLatin1String("FR"))
        return captionFR;
    return captionEN;
}

// The "#" column has no field, so the content builder numbers its rows; its weight is never used
// because tableShape skips the first column, and the remaining 4, 3 and 3 give the name column
// 4/10 of the width.
const QList<MinutesColumn> &participantColumns()
{
    static const QList<MinutesColumn> columns = {
        {QString(), QStringLiteral("#"), QStringLiteral("№"), QStringLiteral("#"), QStringLiteral("#"), 1},
        {QStringLiteral("FIO"), QStringLiteral("Name"), QStringLiteral("ФИО"), QStringLiteral("Name"), QStringLiteral("Name"), 4},
        {QStringLiteral("JOB_TITLE"), QStringLiteral("Job position"), QStringLiteral("Должность"),
         QStringLiteral("Berufliche Stellung"), QStringLiteral("Job position"), 3},
        {QStringLiteral("COMPANY"), QStringLiteral("Company"), QStringLiteral("Компания"), QStringLiteral("Unternehmen"),
         QStringLiteral("Company"), 3},
    };
    return columns;
}

const QList<MinutesColumn> &assignmentColumns()
{
    // "Done" has to stay last: MinutesContent drops the last entry to leave it out, so a column
    // placed after it would be dropped instead.
    static const QList<MinutesColumn> columns = {
        {QString(), QStringLiteral("#"), QStringLiteral("№"), QStringLiteral("#"), QStringLiteral("#"), 1},
        {QStringLiteral("PARTICIPANT_ID"), QStringLiteral("Name"), QStringLiteral("ФИО"), QStringLiteral("Name"),
         QStringLiteral("Name"), 3},
        {QStringLiteral("ASSIGNMENT"), QStringLiteral("Assignment"), QStringLiteral("Поручения"), QStringLiteral("Abtretung"),
         QStringLiteral("Assignment"), 5},
        {QStringLiteral("TERM_DATE"), QStringLiteral("Term"), QStringLiteral("Срок"), QStringLiteral("Begriff"),
         QStringLiteral("Term"), 3},
        {QStringLiteral("NOTE"), QStringLiteral("Note"), QStringLiteral("Комментарий"), QStringLiteral("Notiz"),
         QStringLiteral("Note"), 3},
        {QStringLiteral("DONE"), QStringLiteral("Done"), QStringLiteral("Выполнено"), QStringLiteral("Erledigt"),
         QStringLiteral("Done"), 1},
    };
    return columns;
}

} // namespace quorv::exporting
