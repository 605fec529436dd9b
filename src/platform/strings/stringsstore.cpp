#include "stringsstore.h"

#include "calendarstrings.h"
#include "datastrings.h"

namespace quorv::strings {

StringsStore::StringsStore(QObject *parent) : QObject(parent) {}

StringsStore &StringsStore::instance()
{
    static StringsStore *store = [] {
        auto *created = new StringsStore;
        registerCalendarStrings(*created);
        registerDataStrings(*created);
        return created;
    }();
    return *store;
}

void StringsStore::registerDefault(const QString &identity, const QString &text)
{
    m_defaults.insert(identity, text);
}

QString StringsStore::text(const QString &identity) const
{
    auto override = m_overrides.constFind(identity);
    if (override != m_overrides.constEnd())
        return *override;
    return m_defaults.value(identity, identity);
}

void StringsStore::setOverride(const QString &identity, const QString &text)
{
    auto existing = m_overrides.constFind(identity);
    if (existing != m_overrides.constEnd() && *existing == text)
        return;
    m_overrides.insert(identity, text);
    Q_EMIT changed();
}

QString text(const QString &identity)
{
    return StringsStore::instance().text(identity);
}

} // namespace quorv::strings
