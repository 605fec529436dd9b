#include "field.h"

#include <QDateTime>

#include <limits>

namespace quorv::data {

namespace {
const QString storageFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
}

QString dateTimeToStorage(const QDateTime &value)
{
    return value.toLocalTime().toString(storageFormat);
}

QDateTime dateTimeFromStorage(const QString &text)
{
    QDateTime result = QDateTime::fromString(text, storageFormat);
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
            *error = QStringLiteral("The value \"%1\" cannot be stored in the field %2: %3.")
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
            return refuse(QStringLiteral("it is not a whole number"));
        }
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            return refuse(QStringLiteral("it is out of the range of a 32-bit number"));
        value = int(number);
        return true;
    }
    case FieldType::Float: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            return refuse(QStringLiteral("it is not a number"));
        value = number;
        return true;
    }
    case FieldType::Text:
    case FieldType::Memo: {
        QString text = value.toString();
        if (field.type == FieldType::Text && field.size > 0 && text.size() > field.size)
            return refuse(QStringLiteral("it is longer than %1 characters").arg(field.size));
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
            return refuse(QStringLiteral("it is not a date and time"));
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
