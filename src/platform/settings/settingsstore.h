#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace quorv::settings {

// The user's hierarchical store of settings, addressed by registry-style key paths below Software\Quorv
// ("Software\Quorv\Scheduler\Current") and value names. Every operation opens the store afresh and lets it
// go at the end, so a failure in one never leaves state behind for the next. Failures never throw and
// never show anything: the results say what happened and the caller's default applies.
//
// Values the program writes itself are strings. Layouts of components are kept as bytes in their own form.
// Writes go to a temporary file that is renamed into place, so a failed write leaves the old file whole.
class SettingsStore
{
public:
    // The user's own store: HKEY_CURRENT_USER\Software\Quorv on Windows, the user's Quorv conf file elsewhere.
    SettingsStore();
    // A store kept in the given conf file, for tests and for a portable installation.
    explicit SettingsStore(const QString &confFilePath);

    // The text of the value: the empty text when the value is absent; the integer -1 when the key is not
    // below Software\Quorv, the store cannot be read, or the value is not text.
    QVariant ReadRegistryParam(const QString &paramKey, const QString &paramName) const;
    // Stores paramValue as text: the integer 1 when it reached the store, -1 when the write failed, and an
    // empty (invalid) variant when the key cannot be opened, in which case nothing was written.
    QVariant WriteRegistryParam(const QString &paramKey, const QString &paramName, const QString &paramValue) const;

    // A component's saved layout (QMainWindow::saveState, a grid's layout stream) as opaque bytes.
    bool storeLayout(const QString &key, const QString &name, const QByteArray &layout) const;
    // The stored bytes, or nothing when the layout is absent, unreadable or not bytes.
    std::optional<QByteArray> restoreLayout(const QString &key, const QString &name) const;

    // Where the store lives: the conf file, or the registry path on Windows.
    QString location() const { return m_location; }

    // The group below the store's root that a key path names, or nothing when the path is not below
    // Software\Quorv. The root itself is the empty group.
    static std::optional<QString> groupForKeyPath(const QString &keyPath);

private:
    // The opened key, or nothing when it cannot be opened.
    std::unique_ptr<QSettings> openKey(const QString &keyPath) const;
    bool writeValue(QSettings &key, const QString &name, const QVariant &value) const;

    QString m_location;
    QSettings::Format m_format;
};

} // namespace quorv::settings
