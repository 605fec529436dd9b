#include "reportcolumns.h"

namespace quorv::content {

QList<ReportColumn> defaultReportColumns()
{
    return {
        {QStringLiteral("vRepMEET_DATE"), QStringLiteral("START"), QStringLiteral("Date"), ReportValue::Date, 84, true},
        {QStringLiteral("vRepMEET_SUBJECT"), QStringLiteral("MEET_SUBJECT"), QStringLiteral("Subject"), ReportValue::Text, 209, true},
        {QStringLiteral("vRepASSIGNMENT"), QStringLiteral("ASSIGNMENT"), QStringLiteral("Assignment"), ReportValue::Text, 413, true},
        {QStringLiteral("vRepNAME"), QStringLiteral("p.FIO"), QStringLiteral("Executor's name"), ReportValue::Text, 176, true},
        {QStringLiteral("vRepTERM_DATE"), QStringLiteral("TERM_DATE"), QStringLiteral("Term"), ReportValue::DateOrDateTime, 79, true},
        {QStringLiteral("vRepNOTE"), QStringLiteral("NOTE"), QStringLiteral("Note"), ReportValue::Text, 100, false},
        {QStringLiteral("vRepDONE"), QStringLiteral("DN"), QStringLiteral("Done"), ReportValue::DoneFlag, 100, true},
    };
}

QList<ReportColumn> visibleColumns(const QList<ReportColumn> &columns)
{
    QList<ReportColumn> visible;
    for (const ReportColumn &column : columns)
        if (column.visible)
            visible << column;
    return visible;
}

} // namespace quorv::content
