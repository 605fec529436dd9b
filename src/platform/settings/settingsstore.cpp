#include "platform/settings/settingsstore.h"

#include "platform/settings/settingskeys.h"

#include <QStringList>

namespace quorv::settings {

namespace {

const QString storeOrganisation = QStringLiteral("Quorv");

// A value name is one level of the store: the separators of key paths cannot be part of it.
bool isValueName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

} // namespace

SettingsStore::SettingsStore()
    : m_format(QSettings::NativeFormat)
{
#ifdef Q_OS_WIN
    m_location = QStringLiteral("HKEY_CURRENT_USER\\") + AStoreRoot;
#else
    m_location = QSettings(QSettings::NativeFormat, QSettings::UserScope, storeOrganisation, storeOrganisation).fileName();
#endif
}

SettingsStore::SettingsStore(const QString &confFilePath)
    : m_location(confFilePath)
    , m_format(QSettings::IniFormat)
{
}

std::optional<QString> SettingsStore::groupForKeyPath(const QString &keyPath)
{
    const QStringList rootParts = AStoreRoot.split(QLatin1Char('\\'));
    const QStringList parts = keyPath.split(QLatin1Char('\\'));
    if (parts.size() < rootParts.size())
        return std::nullopt;
    // Registry key names ignore case, so the root matches in any case; the levels below keep theirs.
    for (qsizetype i = 0; i < rootParts.size(); ++i) {
        if (parts.at(i).compare(rootParts.at(i), Qt::CaseInsensitive) != 0)
            return std::nullopt;
    }
    const QStringList levels = parts.mid(rootParts.size());
    for (const QString &level : levels) {
        if (level.isEmpty() || level.contains(QLatin1Char('/')))
            return std::nullopt;
    }
    return levels.join(QLatin1Char('/'));
}

std::unique_ptr<QSettings> SettingsStore::openKey(const QString &keyPath) const
{
    const std::optional<QString> group = groupForKeyPath(keyPath);
    if (!group)
        return nullptr;
    auto key = std::make_unique<QSettings>(m_location, m_format);
    // A damaged file still gives what can be read of it, and the next write replaces it by a sound one;
    // QSettings reports the damage only on the first parse in a process, so refusing it would not even
    // be consistent.
    if (key->status() == QSettings::AccessError)
        return nullptr;
    key->setAtomicSyncRequired(true);
    if (!group->isEmpty())
        key->beginGroup(*group);
    return key;
}

bool SettingsStore::writeValue(QSettings &key, const QString &name, const QVariant &value) const
{
    // A store opened damaged keeps reporting FormatError, which hides a failed sync: ask about access first.
    const bool writable = key.isWritable();
    key.setValue(name, value);
    key.sync();
    return writable && key.status() != QSettings::AccessError;
}

QVariant SettingsStore::ReadRegistryParam(const QString &paramKey, const QString &paramName) const
{
    const std::unique_ptr<QSettings> key = openKey(paramKey);
    if (!key || !isValueName(paramName))
        return -1;
    if (!key->contains(paramName))
        return QString();
    const QVariant value = key->value(paramName);
    if (value.metaType().id() != QMetaType::QString)
        return -1;
    return value.toString();
}

QVariant SettingsStore::WriteRegistryParam(const QString &paramKey, const QString &paramName,
                                           const QString &paramValue) const
{
    const std::unique_ptr<QSettings> key = openKey(paramKey);
    if (!key)
        return {};
    if (!isValueName(paramName))
        return -1;
    return writeValue(*key, paramName, paramValue) ? 1 : -1;
}

bool SettingsStore::storeLayout(const QString &key, const QString &name, const QByteArray &layout) const
{
    const std::unique_ptr<QSettings> opened = openKey(key);
    return opened && isValueName(name) && writeValue(*opened, name, layout);
}

std::optional<QByteArray> SettingsStore::restoreLayout(const QString &key, const QString &name) const
{
    const std::unique_ptr<QSettings> opened = openKey(key);
    if (!opened || !isValueName(name) || !opened->contains(name))
        return std::nullopt;
    const QVariant value = opened->value(name);
    if (value.metaType().id() != QMetaType::QByteArray)
        return std::nullopt;
    return value.toByteArray();
}

} // namespace quorv::settings
