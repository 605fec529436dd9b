/*
 * Keeps two hashes of texts by identity, one of defaults and one of overrides, and a lookup tries
 * the override first. The process-wide store is built once with every component's table. Changes
 * to an override or to the locale pass through noteChange(). It emits changed() at once, or, while
 * a ChangeBatch lives, only at the batch's end.
 */
#include "stringsstore.h"

#include "calendarstrings.h"
#include "datastrings.h"
#include "enginestrings.h"
#include "gridstrings.h"
#include "toolkitstrings.h"

#include <utility>

namespace quorv::strings {

StringsStore::StringsStore(QObject *parent) : QObject(parent) {}

StringsStore &StringsStore::instance()
{
    // Built on the first call as a function-local static. Order matters only for identities that
    // two tables share, because the later registration replaces the earlier.
    static StringsStore *store = [] {
        auto *created = new StringsStore;
        registerCalendarStrings(*created);
        registerGridStrings(*created);
        registerDataStrings(*created);
        registerEngineStrings(*created);
        registerToolkitStrings(*created);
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
    // Example: with no override and no default for "foo", the result is "foo".
    return m_defaults.value(identity, identity);
}

void StringsStore::setOverride(const QString &identity, const QString &text)
{
    auto existing = m_overrides.constFind(identity);
    // Setting the same wording again emits nothing.
    if (existing != m_overrides.constEnd() && *existing == text)
        return;
    m_overrides.insert(identity, text);
    noteChange();
}

void StringsStore::setLocale(const QLocale &locale)
{
    if (locale == m_locale)
        return;
    m_locale = locale;
    noteChange();
}

void StringsStore::noteChange()
{
    if (m_batchDepth > 0)
        m_changedInBatch = true;
    else
        Q_EMIT changed();
}

StringsStore::ChangeBatch::ChangeBatch(StringsStore &store) : m_store(store)
{
    ++m_store.m_batchDepth;
}

StringsStore::ChangeBatch::~ChangeBatch()
{
    // Only the outermost batch emits, and exchange clears the flag so the next batch starts clean.
    if (--m_store.m_batchDepth == 0 && std::exchange(m_store.m_changedInBatch, false))
        Q_EMIT m_store.changed();
}

QStringList StringsStore::identities() const
{
    // Only defaults count, so an override for an unregistered identity is not listed.
    QStringList names = m_defaults.keys();
    names.sort();
    return names;
}

QString text(const QString &identity)
{
    return StringsStore::instance().text(identity);
}

void registerDefaults(StringsStore &store, std::span<const DefaultText> defaults)
{
    for (const DefaultText &entry : defaults)
        store.registerDefault(QString::fromLatin1(entry.identity), QString::fromUtf8(entry.text));
}

QStringList identitiesOf(std::span<const DefaultText> defaults)
{
    QStringList identities;
    identities.reserve(qsizetype(defaults.size()));
    for (const DefaultText &entry : defaults)
        identities << QString::fromLatin1(entry.identity);
    return identities;
}

} // namespace quorv::strings
