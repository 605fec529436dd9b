#include "reportexport.h"

#include "reportquery.h"

#include "db/meetingqueries.h"
#include "i18n/programtexts.h"
#include "platform/data/connection.h"
#include "platform/data/dataset.h"
#include "platform/data/packedrow.h"
#include "platform/data/resultloader.h"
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

char16_t unit(QChar c)
{
    return c.unicode();
}

char16_t unit(char c)
{
    return static_cast<unsigned char>(c);
}

// The number written by count digits from at; -1 when one of them is no digit.
template<typename View>
int digitsAt(View text, qsizetype at, qsizetype count)
{
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = unit(text[i]);
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The stored text "YYYY-MM-DD HH:MM:SS", or only its date.
template<typename View>
WallClock wallClockOfText(View text)
{
    if (text.size() < 10)
        return {};
    const QDate date(digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2));
    const QTime time = text.size() >= 19 ? QTime(digitsAt(text, 11, 2), digitsAt(text, 14, 2), digitsAt(text, 17, 2)) : QTime(0, 0);
    return {date, time};
}

WallClock wallClockOf(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString) {
        const QDateTime moment = value.toDateTime();
        return {moment.date(), moment.time()};
    }
    return wallClockOfText(QStringView(*static_cast<const QString *>(value.constData())));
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
    QList<QByteArrayView> values(std::max(start, key) + 1);
    for (int row : rows) {
        const QByteArray packed = report.packedRow(row);
        data::splitPackedRow(packed, values);
        QByteArrayView text;
        const WallClock moment = data::packedText(values.at(start), &text) ? wallClockOfText(text)
                                                                             : wallClockOf(data::unpackPackedValue(values.at(start)));
        const qint64 seconds = moment.date.isValid()
            ? moment.date.toJulianDay() * 86400 + moment.time.msecsSinceStartOfDay() / 1000
            : std::numeric_limits<qint64>::min();
        qint64 number = row;
        if (key >= 0 && !data::packedInteger(values.at(key), &number))
            number = data::unpackPackedValue(values.at(key)).toLongLong();
        keys << Keys{seconds, number};
    }
    std::stable_sort(rows.begin(), rows.end(), [&keys](int a, int b) {
        const Keys &x = keys.at(a);
        const Keys &y = keys.at(b);
        return x.start != y.start ? x.start > y.start : x.key < y.key;
    });
    return rows;
}

namespace {

// The report's rows written to a sheet from packed rows, as a query or a dataset holds them: texts
// go to the sheet as the UTF-8 they are stored in, with no value made for them on the way.
class ReportSheet
{
public:
    explicit ReportSheet(const QList<ReportColumn> &columns) : m_columns(columns)
    {
        m_book.addSheet(ReportExport::sheetName());
        QStringList captions;
        for (int i = 0; i < columns.size(); ++i) {
            m_book.setColumnWidth(i, columns.at(i).width / pixelsPerCharacter);
            captions << columns.at(i).caption;
        }
        m_book.setHeader(captions);
    }

    // fields: for each column, the index of its value in a row.
    void setFields(const QList<int> &fields)
    {
        m_fields = fields;
        m_values.resize(fields.isEmpty() ? 0 : *std::max_element(fields.cbegin(), fields.cend()) + 1);
    }

    void addRow(QByteArrayView packedRow)
    {
        data::splitPackedRow(packedRow, m_values);
        for (int i = 0; i < m_columns.size(); ++i)
            addCell(i, m_values.at(m_fields.at(i)));
        m_book.endRow();
    }

    bool save(const QString &path, QString *error, int *cutCells)
    {
        if (cutCells)
            *cutCells = m_book.cutTexts();
        return m_book.save(path, error);
    }

private:
    void addCell(int column, QByteArrayView value)
    {
        const ReportValue kind = m_columns.at(column).value;
        QByteArrayView text;
        if (!data::packedText(value, &text)) {
            // Numbers, and whatever else a database may hold, as the values they are.
            m_book.addValue(column, exportedValue(data::unpackPackedValue(value), kind));
            return;
        }
        switch (kind) {
        case ReportValue::Text:
            m_book.addUtf8Text(column, text);
            return;
        case ReportValue::DoneFlag: // an empty flag shows a clear box, so it exports as false
            m_book.addBoolean(column, text == "Y");
            return;
        case ReportValue::Date:
            m_book.addDate(column, wallClockOfText(text).date);
            return;
        case ReportValue::DateOrDateTime: {
            const WallClock moment = wallClockOfText(text);
            if (!moment.time.isValid() || moment.time == QTime(0, 0))
                m_book.addDate(column, moment.date);
            else if (moment.date.isValid()) // UTC only carries the wall-clock time: no zone moves it.
                m_book.addDateTime(column, QDateTime(moment.date, moment.time, Qt::UTC));
            return;
        }
        case ReportValue::Number:
            break;
        }
        m_book.addValue(column, exportedValue(data::unpackPackedValue(value), kind));
    }

    QList<ReportColumn> m_columns;
    QList<int> m_fields;
    QList<QByteArrayView> m_values;
    xls::WorkbookWriter m_book;
};

} // namespace

bool ReportExport::write(const data::Dataset &report, const QList<ReportColumn> &columns, const QList<int> &rows,
                         const QString &path, QString *error, const Progress &progress, int *cutCells)
{
    if (const QString refusal = report.connection().ownFileRefusal(path); !refusal.isEmpty()) {
        *error = refusal;
        return false;
    }
    QList<int> fields;
    for (const ReportColumn &column : columns) {
        const int field = report.fieldIndex(column.field);
        if (field < 0) {
            *error = i18n::text(QStringLiteral("reportNoFieldForColumn")).arg(column.field, column.caption);
            return false;
        }
        fields << field;
    }

    ReportSheet sheet(columns);
    sheet.setFields(fields);
    const int total = int(rows.size());
    for (int done = 0; done < total; ++done) {
        const int row = rows.at(done);
        if (row < 0 || row >= report.recordCount()) {
            *error = i18n::text(QStringLiteral("reportNoRow")).arg(row);
            return false;
        }
        sheet.addRow(report.packedRow(row));
        if (progress && (done + 1) % progressStep == 0)
            progress(done + 1, total);
    }
    if (progress)
        progress(total, total);
    return sheet.save(path, error, cutCells);
}

bool ReportExport::writeFromDatabase(data::Connection &connection, const QList<ReportColumn> &columns, const QString &path,
                                     QString *error, const Progress &progress, int *cutCells, int *rowCount)
{
    if (const QString refusal = connection.ownFileRefusal(path); !refusal.isEmpty()) {
        *error = refusal;
        return false;
    }
    ReportColumnsQuery query;
    if (!reportColumnsQuery(columns, &query, error))
        return false;
    QList<int> fields;
    for (const ReportColumn &column : columns) {
        const auto found = std::find_if(query.fields.cbegin(), query.fields.cend(), [&](const data::FieldDef &field) {
            return field.name.compare(column.field, Qt::CaseInsensitive) == 0;
        });
        fields << int(found - query.fields.cbegin());
    }
    int total = 0;
    if (progress) {
        const QVariant count = connection.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) r").arg(db::reportQuerySql()));
        if (!count.isValid()) {
            *error = connection.lastError();
            return false;
        }
        total = count.toInt();
    }

    ReportSheet sheet(columns);
    sheet.setFields(fields);
    int done = 0;
    const data::ResultReader reader{{}, [&](const QByteArray &row) {
                                        sheet.addRow(row);
                                        if (++done % progressStep == 0 && progress)
                                            progress(done, std::max(total, done));
                                        return true;
                                    }};
    if (!data::readResult(connection, query.sql, {}, reader, error))
        return false;
    if (progress)
        progress(done, std::max(total, done));
    if (rowCount)
        *rowCount = done;
    return sheet.save(path, error, cutCells);
}

} // namespace quorv::content
