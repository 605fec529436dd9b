/*
 * Checks that the data toolkit's messages come from StringsStore. The first test requires that
 * every identity listed by dataIdentities is unique, begins with "data" and has a non-empty
 * default whose %n placeholders run from %1 without gaps. The second sets an override wording for
 * five identities, triggers the matching failure on a real Connection, ConnectionTarget parser,
 * field normaliser or Dataset, and compares the message read back. A scope guard writes the
 * default wording back after each row, so later rows and tests see the defaults.
 */
#include "platform/data/connection.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/strings/datastrings.h"
#include "platform/strings/stringsstore.h"

#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace quorv;
using strings::StringsStore;

// The data toolkit's messages come from the strings store, so that a language can word them.
class DataStringsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyIdentityHasADefaultWithItsPlaceholdersInOrder()
    {
        const QStringList identities = strings::dataIdentities();
        QVERIFY(!identities.isEmpty());
        // Turning the list into a set drops duplicates, so equal sizes mean each identity is
        // listed once.
        QCOMPARE(QSet<QString>(identities.begin(), identities.end()).size(), identities.size());
        static const QRegularExpression placeholder(QStringLiteral("%(\\d+)"));
        for (const QString &identity : identities) {
            QVERIFY2(identity.startsWith(QLatin1String("data")), qPrintable(identity));
            const QString text = StringsStore::instance().defaultText(identity);
            QVERIFY2(!text.isEmpty(), qPrintable(identity));
            // %1 … %n, none missing: arg() would otherwise fill the wrong places.
            QSet<int> numbers;
            for (const auto &match : placeholder.globalMatch(text))
                numbers << match.captured(1).toInt();
            // For example, a text using %1 and %3 gives the set {1, 3}; its size is 2, so 1 and 2
            // are required and the missing %2 fails. A number repeated in the text counts once.
            for (int n = 1; n <= numbers.size(); ++n)
                QVERIFY2(numbers.contains(n), qPrintable(identity + QStringLiteral(": ") + text));
        }
    }

    void messagesFollowTheWordingOfTheLanguage_data()
    {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QString>("wording");
        QTest::addColumn<QString>("expected"); // "<path>" stands for the missing file's path
        QTest::newRow("missing file") << "dataFileMissing"
                                      << "Fehlt: %1"
                                      << "Fehlt: <path>";
        QTest::newRow("unknown kind of target") << "dataTargetNotUnderstood"
                                                << "Unbekannt: %1"
                                                << "Unbekannt: mysql://db/quorv";
        // The numbers are out of order on purpose: the value fills %1, the field name %2 and the
        // reason %3, whatever their places in the wording.
        QTest::newRow("refused value") << "dataValueRefused"
                                       << "%2 ≠ «%1» (%3)"
                                       << "AMOUNT ≠ «seven» (it is not a whole number)";
        QTest::newRow("query without a connection") << "dataNotConnected"
                                                    << "Keine Verbindung."
                                                    << "Keine Verbindung.";
        QTest::newRow("unknown field") << "dataNoSuchField"
                                       << "Kein Feld %1."
                                       << "Kein Feld NOPE.";
    }

    void messagesFollowTheWordingOfTheLanguage()
    {
        QFETCH(QString, identity);
        QFETCH(QString, wording);
        QFETCH(QString, expected);
        StringsStore &store = StringsStore::instance();
        store.setOverride(identity, wording);
        // The default text is set back as the override, since no call removes it.
        const auto restore = qScopeGuard([&] { store.setOverride(identity, store.defaultText(identity)); });

        QTemporaryDir folder;
        // The temporary folder is empty, so this path names a file that does not exist.
        const QString missing = folder.filePath(QStringLiteral("missing.db"));
        data::Connection connection;
        QString message;
        if (identity == QLatin1String("dataFileMissing")) {
            // Opening a missing SQLite file fails rather than creating it.
            QVERIFY(!connection.open(data::ConnectionTarget::sqliteFile(missing)));
            message = connection.lastError();
        } else if (identity == QLatin1String("dataTargetNotUnderstood")) {
            // The parser writes its error through the pointer and refuses the unknown scheme.
            QVERIFY(!data::ConnectionTarget::parse(QStringLiteral("mysql://db/quorv"), &message));
        } else if (identity == QLatin1String("dataValueRefused")) {
            QVariant value = QStringLiteral("seven");
            // "seven" cannot become an integer, so the value is refused and the message is filled.
            QVERIFY(!data::normaliseFieldValue(data::FieldDef::integer(QStringLiteral("AMOUNT")), value, &message));
        } else {
            // The connection was never opened.
            data::Dataset dataset(connection);
            // Opening the dataset fails on the closed connection; setValue fails on the field
            // NOPE, which the dataset does not have.
            QVERIFY(identity == QLatin1String("dataNotConnected") ? !dataset.open()
                                                                  : !dataset.setValue(QStringLiteral("NOPE"), 1));
            message = dataset.lastError();
        }
        // The path is compared in native separators, as the message shows it.
        QCOMPARE(message, QString(expected).replace(QStringLiteral("<path>"), QDir::toNativeSeparators(missing)));
    }
};

// No widgets are needed, so the GUI-less main is enough.
QTEST_GUILESS_MAIN(DataStringsTest)
#include "tst_datastrings.moc"
