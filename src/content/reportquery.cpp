#include "reportquery.h"

#include "db/meetingqueries.h"
#include "i18n/programtexts.h"
#include "platform/data/dataset.h"

#include <algorithm>

namespace quorv::content {

bool reportColumnsQuery(const QList<ReportColumn> &columns, ReportColumnsQuery *query, QString *error)
{
    const QString reportSql = db::reportQuerySql();
    const data::FieldDefs reportFields = db::reportQueryFields();
    QStringList wanted = {QStringLiteral("START"), QStringLiteral("K")};
    for (const ReportColumn &column : columns)
        if (!wanted.contains(column.field, Qt::CaseInsensitive))
            wanted << column.field;

    QStringList select;
    data::FieldDefs fields;
    for (const QString &name : wanted) {
        const auto found = std::find_if(reportFields.cbegin(), reportFields.cend(),
                                        [&](const data::FieldDef &field) { return field.name.compare(name, Qt::CaseInsensitive) == 0; });
        if (found == reportFields.cend()) {
            *error = i18n::text(QStringLiteral("reportNoField")).arg(name);
            return false;
        }
        data::FieldDef field = *found;
        // Date/times are read as their stored wall-clock text ("2026-03-29 02:30:00"): that is what
        // the sheet shows, with no trip through the local time zone, which may lack that hour.
        if (field.type == data::FieldType::DateTime)
            field = {field.name, data::FieldType::Text, 0, true};
        fields << field;
        // A name the report query gives in quotes keeps its case there, and must be quoted here too.
        const bool quoted = reportSql.contains(QStringLiteral("AS \"%1\"").arg(found->name));
        select << (quoted ? QStringLiteral("r.\"%1\"").arg(found->name) : QStringLiteral("r.") + found->name);
    }

    // A meeting without a start counts as the oldest.
    query->sql = QStringLiteral("SELECT %1 FROM (%2) r ORDER BY r.START DESC NULLS LAST, r.\"K\"")
                     .arg(select.join(QStringLiteral(", ")), reportSql);
    query->fields = fields;
    return true;
}

std::unique_ptr<data::Dataset> openReportColumns(data::Connection &connection, const QList<ReportColumn> &columns,
                                                 QString *error)
{
    ReportColumnsQuery query;
    if (!reportColumnsQuery(columns, &query, error))
        return nullptr;
    auto dataset = std::make_unique<data::Dataset>(connection);
    dataset->setObjectName(QStringLiteral("dsetRepAssignments"));
    dataset->setSql(query.sql);
    dataset->setFieldDefs(query.fields);
    if (!dataset->open()) {
        *error = dataset->lastError();
        return nullptr;
    }
    return dataset;
}

} // namespace quorv::content
