#pragma once

#include <QList>
#include <QString>

namespace quorv::content {

// How a column of the assignments report shows its value, and so how it is exported.
enum class ReportValue {
    Text,
    Date,           // the day only, "dd.mm.yyyy"
    DateOrDateTime, // the day, with the time of day when it is not midnight
    DoneFlag,       // a check box: "Y" ticked, anything else clear
    Number,
};

// One column of the assignments report grid.
struct ReportColumn
{
    QString name;    // the grid column: "vRepMEET_DATE"
    QString field;   // the report query's field: "START"
    QString caption; // the header, in the interface language
    ReportValue value = ReportValue::Text;
    int width = 100; // in the grid's pixels
    bool visible = true;
};

// The report's columns as designed, in their order, with their English captions; the note is hidden.
QList<ReportColumn> defaultReportColumns();

QList<ReportColumn> visibleColumns(const QList<ReportColumn> &columns);

} // namespace quorv::content
