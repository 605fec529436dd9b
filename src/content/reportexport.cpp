#include "reportexport.h"

#include "i18n/programtexts.h"
#include "platform/data/dataset.h"
#include "platform/xls/workbookwriter.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <numeric>

namespace quorv::content {

QString ReportExport::sheetName()
{
    return i18n::text(QStringLiteral("reportSheetName"));
}

namespace {

// The grid's widths are pixels; a character of the sheet's 10-point Arial is about 7 of them.
constexpr double pixelsPerCharacter = 7.0;
constexpr int progressStep = 5000;

// A date/time as the report holds it: a local date/time, or its stored text "YYYY-MM-DD HH:MM:SS".
struct WallClock
{
    QDate date;
    QTime time;
};

int digitsAt(QStringView text, qsizetype at, qsizetype count)
{
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

WallClock wallClockOf(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString) {
        const QDateTime moment = value.toDateTime();
        return {moment.date(), moment.time()};
    }
    const QString text = value.toString();
    if (text.size() < 10)
        return {};
    const QDate date(digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2));
    const QTime time = text.size() >= 19 ? QTime(digitsAt(text, 11, 2), digitsAt(text, 14, 2), digitsAt(text, 17, 2)) : QTime(0, 0);
    return {date, time};
}

QVariant exportedValue(const QVariant &value, ReportValue kind)
{
    if (kind == ReportValue::DoneFlag) // an empty flag shows a clear box, so it exports as false
        return value.typeId() == QMetaType::QString && *static_cast<const QString *>(value.constData()) == QLatin1String("Y");
    if (value.isNull())
        return {};
    switch (kind) {
    case ReportValue::Date: {
        const WallClock moment = wallClockOf(value);
        return moment.date.isValid() ? QVariant(moment.date) : QVariant();
    }
    case ReportValue::DateOrDateTime: {
        const WallClock moment = wallClockOf(value);
        if (!moment.date.isValid())
            return {};
        if (!moment.time.isValid() || moment.time == QTime(0, 0))
            return moment.date;
        // UTC only carries the wall-clock time: no zone moves it.
        return QDateTime(moment.date, moment.time, Qt::UTC);
    }
    case ReportValue::Number:
        return value.toDouble();
    case ReportValue::Text:
    case ReportValue::DoneFlag:
        break;
    }
    return value.typeId() == QMetaType::QString ? value : QVariant(value.toString());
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
    // Wall-clock seconds compare as the grid shows the starts, and far faster than local date/times.
    struct Keys
    {
        qint64 start; // a meeting without a start counts as the oldest
        qint64 key;
    };
    QList<Keys> keys;
    keys.reserve(rows.size());
    for (int row : rows) {
        const QVariant value = report.value(row, start);
        const WallClock moment = value.isNull() ? WallClock{} : wallClockOf(value);
        const qint64 seconds = moment.date.isValid()
            ? moment.date.toJulianDay() * 86400 + moment.time.msecsSinceStartOfDay() / 1000
            : std::numeric_limits<qint64>::min();
        keys << Keys{seconds, key >= 0 ? report.value(row, key).toLongLong() : row};
    }
    std::stable_sort(rows.begin(), rows.end(), [&keys](int a, int b) {
        const Keys &x = keys.at(a);
        const Keys &y = keys.at(b);
        return x.start != y.start ? x.start > y.start : x.key < y.key;
    });
    return rows;
}

bool ReportExport::write(const data::Dataset &report, const QList<ReportColumn> &columns, const QList<int> &rows,
                         const QString &path, QString *error, const Progress &progress, int *cutCells)
{
    QList<int> fields;
    for (const ReportColumn &column : columns) {
        const int field = report.fieldIndex(column.field);
        if (field < 0) {
            *error = i18n::text(QStringLiteral("reportNoFieldForColumn")).arg(column.field, column.caption);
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
            *error = i18n::text(QStringLiteral("reportNoRow")).arg(row);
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
    if (cutCells)
        *cutCells = book.cutTexts();
    return book.save(path, error);
}

} // namespace quorv::content
