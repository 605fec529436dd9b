#include "reportexport.h"

#include "platform/data/dataset.h"
#include "platform/xls/workbookwriter.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <numeric>

namespace quorv::content {

namespace {

// The grid's widths are pixels; a character of the sheet's 10-point Arial is about 7 of them.
constexpr double pixelsPerCharacter = 7.0;
constexpr int progressStep = 5000;

QVariant exportedValue(const QVariant &value, ReportValue kind)
{
    if (kind == ReportValue::DoneFlag) // an empty flag shows a clear box, so it exports as false
        return value.toString() == QLatin1String("Y");
    if (value.isNull())
        return {};
    switch (kind) {
    case ReportValue::Date:
        return value.toDateTime().date();
    case ReportValue::DateOrDateTime: {
        const QDateTime moment = value.toDateTime();
        if (moment.time() == QTime(0, 0))
            return moment.date();
        return moment;
    }
    case ReportValue::Number:
        return value.toDouble();
    case ReportValue::Text:
    case ReportValue::DoneFlag:
        break;
    }
    return value.toString();
}

int keyField(const data::Dataset &report)
{
    for (const char *name : {"K", "AssignmentID", "a.ID"}) {
        const int field = report.fieldIndex(QLatin1String(name));
        if (field >= 0)
            return field;
    }
    return -1;
}

} // namespace

QString ReportExport::xlsPath(const QString &chosen)
{
    const QFileInfo info(chosen);
    const QString suffix = info.suffix();
    // A file type is named by letters (and maybe digits: "mp3"); a date's last part is only digits.
    static const QRegularExpression extension(QStringLiteral("^[A-Za-z][A-Za-z0-9]{0,7}$"));
    if (!suffix.isEmpty() && extension.match(suffix).hasMatch())
        return chosen.left(chosen.size() - suffix.size()) + QStringLiteral("xls");
    if (chosen.endsWith(u'.'))
        return chosen + QStringLiteral("xls");
    return chosen + QStringLiteral(".xls");
}

QList<int> ReportExport::newestMeetingFirst(const data::Dataset &report)
{
    QList<int> rows(report.recordCount());
    std::iota(rows.begin(), rows.end(), 0);
    const int start = report.fieldIndex(QStringLiteral("START"));
    const int key = keyField(report);
    if (start < 0)
        return rows;
    // The sort keys are read once: reading a packed value costs more than comparing it.
    struct Keys
    {
        QDateTime start;
        qint64 key;
    };
    QList<Keys> keys;
    keys.reserve(rows.size());
    for (int row : rows)
        keys << Keys{report.value(row, start).toDateTime(), key >= 0 ? report.value(row, key).toLongLong() : row};
    std::stable_sort(rows.begin(), rows.end(), [&keys](int a, int b) {
        const Keys &x = keys.at(a);
        const Keys &y = keys.at(b);
        if (x.start != y.start) // a meeting without a start counts as the oldest
            return !y.start.isValid() || (x.start.isValid() && x.start > y.start);
        return x.key < y.key;
    });
    return rows;
}

bool ReportExport::write(const data::Dataset &report, const QList<ReportColumn> &columns, const QList<int> &rows,
                         const QString &path, QString *error, const Progress &progress)
{
    QList<int> fields;
    for (const ReportColumn &column : columns) {
        const int field = report.fieldIndex(column.field);
        if (field < 0) {
            *error = QStringLiteral("The report has no field %1 for the column \"%2\".").arg(column.field, column.caption);
            return false;
        }
        fields << field;
    }

    xls::WorkbookWriter book;
    book.addSheet(sheetName());
    QStringList captions;
    for (int i = 0; i < columns.size(); ++i) {
        book.setColumnWidth(i, columns.at(i).width / pixelsPerCharacter);
        captions << columns.at(i).caption;
    }
    book.setHeader(captions);

    const int total = int(rows.size());
    QVariantList values;
    for (int done = 0; done < total; ++done) {
        const int row = rows.at(done);
        if (row < 0 || row >= report.recordCount()) {
            *error = QStringLiteral("The report has no row %1.").arg(row);
            return false;
        }
        values.clear();
        for (int i = 0; i < columns.size(); ++i)
            values << exportedValue(report.value(row, fields.at(i)), columns.at(i).value);
        book.appendRow(values);
        if (progress && (done + 1) % progressStep == 0)
            progress(done + 1, total);
    }
    if (progress)
        progress(total, total);
    return book.save(path, error);
}

} // namespace quorv::content
