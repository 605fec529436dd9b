/*
 * Lists the report grid's columns in display order. Each column has two identifiers, a translated
 * caption, a value kind, a width and a visibility flag. visibleColumns filters that list and keeps
 * its order.
 */
#include "reportcolumns.h"

#include "i18n/programtexts.h"

namespace quorv::content {

QList<ReportColumn> defaultReportColumns()
{
    // The note column is the only one hidden by default; the captions are looked up on each call,
    // so they follow the interface language in force at that moment.
    return {
        {QStringLiteral("vRepMEET_DATE"), QStringLiteral("START"), i18n::text(QStringLiteral("reportColumnDate")),
         ReportValue::Date, 84, true},
        {QStringLiteral("vRepMEET_SUBJECT"), QStringLiteral("MEET_SUBJECT"),
         i18n::text(QStringLiteral("reportColumnSubject")), ReportValue::Text, 209, true},
        {QStringLiteral("vRepASSIGNMENT"), QStringLiteral("ASSIGNMENT"),
         i18n::text(QStringLiteral("reportColumnAssignment")), ReportValue::Text, 413, true},
        {QStringLiteral("vRepNAME"), QStringLiteral("p.FIO"), i18n::text(QStringLiteral("reportColumnExecutor")),
         ReportValue::Text, 176, true},
        {QStringLiteral("vRepTERM_DATE"), QStringLiteral("TERM_DATE"), i18n::text(QStringLiteral("reportColumnTerm")),
         ReportValue::DateOrDateTime, 79, true},
        {QStringLiteral("vRepNOTE"), QStringLiteral("NOTE"), i18n::text(QStringLiteral("reportColumnNote")),
         ReportValue::Text, 100, false},
        {QStringLiteral("vRepDONE"), QStringLiteral("DN"), i18n::text(QStringLiteral("reportColumnDone")),
         ReportValue::DoneFlag, 100, true},
    };
}

QList<ReportColumn> visibleColumns(const QList<ReportColumn> &columns)
{
    // With the default columns this keeps six of the seven.
    QList<ReportColumn> visible;
    for (const ReportColumn &column : columns)
        if (column.visible)
            visible << column;
    return visible;
}

} // namespace quorv::content
