/*
 * Reads stored text as a bounded whole number or an on/off switch; anything that is not text, such
 * as a failed read's -1, gives the fallback.
 */
#include "platform/settings/storedvalues.h"

#include <QString>

namespace quorv::settings {

std::optional<int> storedWholeNumber(const QVariant &stored, int maximum)
{
    if (stored.metaType().id() != QMetaType::QString)
        return std::nullopt;
    const QString text = stored.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Only ASCII digits: QString::toInt would also take a sign, and QChar::isDigit other scripts' digits.
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const int number = text.toInt(&ok);
    // "007" gives 7; digits too many for an int make toInt fail and give nothing.
    if (!ok || number <= 0 || number > maximum)
        return std::nullopt;
    return number;
}

bool storedSwitchIsOn(const QVariant &stored)
{
    // No trimming here, so " 1" is off.
    return stored.metaType().id() == QMetaType::QString && stored.toString() == QLatin1String("1");
}

} // namespace quorv::settings
