#pragma once

#include <QHash>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>

#include <span>

namespace quorv::strings {

// The texts that the toolkit's widgets draw, by identity ("scxpmNewEvent"): each component
// registers its English defaults, a language puts its wording in as overrides, and a widget asks
// for text(identity) whenever it draws or builds a menu. changed() tells open widgets to
// retranslate. An override stays for the life of the store.
class StringsStore : public QObject
{
    Q_OBJECT

public:
    explicit StringsStore(QObject *parent = nullptr);

    // The process's store, with every component's defaults registered.
    static StringsStore &instance();

    // Registers (or replaces) the default of an identity.
    void registerDefault(const QString &identity, const QString &text);
    // The override if there is one, else the default, else the identity itself (so that a
    // forgotten registration shows up on screen rather than as an empty text).
    QString text(const QString &identity) const;
    QString defaultText(const QString &identity) const { return m_defaults.value(identity); }
    bool hasOverride(const QString &identity) const { return m_overrides.contains(identity); }
    bool isKnown(const QString &identity) const { return m_defaults.contains(identity); }
    void setOverride(const QString &identity, const QString &text);

    // The language the toolkit formats dates in: the day and month names the calendar draws
    // follow it. English (United States) until a language sets it.
    QLocale locale() const { return m_locale; }
    void setLocale(const QLocale &locale);
    // Every identity with a default, sorted.
    QStringList identities() const;

    // Holds changed() back while it lives and emits it once at its end if anything changed, so
    // that open widgets retranslate once per language switch rather than once per text.
    class ChangeBatch
    {
    public:
        explicit ChangeBatch(StringsStore &store);
        ~ChangeBatch();
        ChangeBatch(const ChangeBatch &) = delete;
        ChangeBatch &operator=(const ChangeBatch &) = delete;

    private:
        StringsStore &m_store;
    };

Q_SIGNALS:
    void changed();

private:
    void noteChange();

    int m_batchDepth = 0;
    bool m_changedInBatch = false;
    QHash<QString, QString> m_defaults;
    QHash<QString, QString> m_overrides;
    QLocale m_locale{QLocale::English, QLocale::UnitedStates};
};

// Shorthand for StringsStore::instance().text(identity).
QString text(const QString &identity);

// A component's table of texts: identity and English default, as source literals.
struct DefaultText
{
    const char *identity;
    const char *text;
};

void registerDefaults(StringsStore &store, std::span<const DefaultText> defaults);
QStringList identitiesOf(std::span<const DefaultText> defaults);

} // namespace quorv::strings
