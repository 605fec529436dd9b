#include "field.h"

#include "platform/strings/stringsstore.h"

#include <QDateTime>

#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace quorv::data {

namespace {
const QString storageFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
}

QString dateTimeToStorage(const QDateTime &value)
{
    // Written digit by digit: this runs for every date of every row that is posted, copied or
    // imported, and a formatted print costs thirty times as much.
    const QDateTime local = value.timeSpec() == Qt::LocalTime ? value : value.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    const int year = date.year();
    if (year < 0 || year > 9999)
        return local.toString(storageFormat);
    char16_t text[19];
    auto put = [&text](int at, int number, int digits) {
        for (int i = digits - 1; i >= 0; --i, number /= 10)
            text[at + i] = char16_t(u'0' + number % 10);
    };
    put(0, year, 4);
    text[4] = u'-';
    put(5, date.month(), 2);
    text[7] = u'-';
    put(8, date.day(), 2);
    text[10] = u' ';
    put(11, time.hour(), 2);
    text[13] = u':';
    put(14, time.minute(), 2);
    text[16] = u':';
    put(17, time.second(), 2);
    return QString(reinterpret_cast<const QChar *>(text), 19);
}

namespace {

// A local date and time as QDateTime holds it: building one asks the C library for the zone's
// offset, which costs as much as reading the rest of a meeting's row. Meetings share their times
// (several rooms start at 09:00 on one day), so the recently built ones are kept, per thread, and
// forgotten when TZ changes.
QDateTime localDateTime(QDate date, QTime time)
{
    struct Entry
    {
        qint64 key = std::numeric_limits<qint64>::min();
        QDateTime value;
    };
    constexpr int bits = 12;
    thread_local std::array<Entry, 1 << bits> recent;
    thread_local std::string zone;
    const char *tz = std::getenv("TZ");
    if (zone != (tz ? tz : "")) {
        zone = tz ? tz : "";
        for (Entry &entry : recent)
            entry.key = std::numeric_limits<qint64>::min();
    }
    const qint64 key = date.toJulianDay() * 86'400'000 + time.msecsSinceStartOfDay();
    Entry &entry = recent[std::size_t((quint64(key) * 0x9E3779B97F4A7C15ull) >> (64 - bits))];
    if (entry.key != key) {
        entry.value = QDateTime(date, time);
        entry.key = key;
    }
    return entry.value;
}

// "YYYY-MM-DD HH:MM:SS" read digit by digit: the format parser costs far more than the value.
bool parseStorageForm(const QString &text, QDateTime *result)
{
    if (text.size() != 19 || text.at(4) != u'-' || text.at(7) != u'-' || text.at(10) != u' ' || text.at(13) != u':'
        || text.at(16) != u':')
        return false;
    auto digits = [&](int from, int count, int *value) {
        *value = 0;
        for (int i = from; i < from + count; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < u'0' || c > u'9')
                return false;
            *value = *value * 10 + (c - u'0');
        }
        return true;
    };
    int year, month, day, hour, minute, second;
    if (!digits(0, 4, &year) || !digits(5, 2, &month) || !digits(8, 2, &day) || !digits(11, 2, &hour)
        || !digits(14, 2, &minute) || !digits(17, 2, &second))
        return false;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return false;
    *result = localDateTime(date, time);
    return result->isValid();
}
} // namespace

QDateTime dateTimeFromStorage(const QString &text)
{
    QDateTime result;
    if (parseStorageForm(text, &result))
        return result;
    result = QDateTime::fromString(text, storageFormat);
    if (!result.isValid())
        result = QDateTime::fromString(text, Qt::ISODate);
    if (!result.isValid()) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid())
            result = date.startOfDay();
    }
    return result;
}

bool normaliseFieldValue(const FieldDef &field, QVariant &value, QString *error)
{
    auto refuse = [&](const QString &why) {
        if (error)
            *error = strings::text(QStringLiteral("dataValueRefused"))
                         .arg(value.toString().left(60), field.name, why);
        return false;
    };
    if (value.isNull()) {
        value = QVariant();
        return true;
    }

    switch (field.type) {
    case FieldType::Counter:
    case FieldType::Integer: {
        bool ok = false;
        const qlonglong number = value.toLongLong(&ok);
        if (!ok) {
            const QString text = value.toString().trimmed();
            if (text.isEmpty() && value.typeId() == QMetaType::QString) {
                value = QVariant(); // an emptied cell holds no number
                return true;
            }
            return refuse(strings::text(QStringLiteral("dataNotWholeNumber")));
        }
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            return refuse(strings::text(QStringLiteral("dataOutOfRange32")));
        value = int(number);
        return true;
    }
    case FieldType::Float: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            return refuse(strings::text(QStringLiteral("dataNotNumber")));
        value = number;
        return true;
    }
    case FieldType::Text:
    case FieldType::Memo: {
        QString text = value.toString();
        if (field.type == FieldType::Text && field.size > 0 && text.size() > field.size)
            return refuse(strings::text(QStringLiteral("dataTextTooLong")).arg(field.size));
        value = text;
        return true;
    }
    case FieldType::DateTime: {
        QDateTime when;
        if (value.typeId() == QMetaType::QDateTime)
            when = value.toDateTime().toLocalTime();
        else if (value.typeId() == QMetaType::QDate)
            when = value.toDate().startOfDay();
        else
            when = dateTimeFromStorage(value.toString());
        if (!when.isValid())
            return refuse(strings::text(QStringLiteral("dataNotDateTime")));
        // The stores keep whole seconds; keeping more here would make the row differ from its stored self.
        when.setTime(QTime(when.time().hour(), when.time().minute(), when.time().second()));
        value = when;
        return true;
    }
    case FieldType::Blob:
        value = value.toByteArray();
        return true;
    case FieldType::Variant:
        return true;
    }
    return true;
}

} // namespace quorv::data
