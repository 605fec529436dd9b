/*
 * Tests StringsStore, which keeps a default text for each identity and an optional override that
 * takes precedence, and emits changed when an override alters the shown text. It also tests the
 * calendar texts that registerCalendarStrings puts into a store and that calendarIdentities lists.
 * The process-wide store reached through text() and StringsStore::instance() is expected to hold
 * these defaults without this test registering them.
 */
#include "platform/strings/calendarstrings.h"
#include "platform/strings/stringsstore.h"

#include <QSignalSpy>
#include <QTest>

using namespace quorv::strings;

class TestStringsStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void overrideOverDefault();
    void calendarDefaults_data();
    void calendarDefaults();
    void everyCalendarIdentityRegistered();
};

void TestStringsStore::overrideOverDefault()
{
    StringsStore store;
    // The spy is attached before registerDefault, so the count of 2 below also shows that
    // registering a default emits no changed.
    QSignalSpy changed(&store, &StringsStore::changed);
    store.registerDefault(QStringLiteral("scxFree"), QStringLiteral("Free"));
    QCOMPARE(store.text(QStringLiteral("scxFree")), QStringLiteral("Free"));
    QVERIFY(!store.hasOverride(QStringLiteral("scxFree")));

    store.setOverride(QStringLiteral("scxFree"), QStringLiteral("Frei"));
    // Each of the two different overrides emits changed once, and the later one replaces the
    // earlier.
    store.setOverride(QStringLiteral("scxFree"), QStringLiteral("Свободен"));
    QCOMPARE(store.text(QStringLiteral("scxFree")), QStringLiteral("Свободен"));
    QCOMPARE(store.defaultText(QStringLiteral("scxFree")), QStringLiteral("Free"));
    QCOMPARE(changed.size(), 2);
    // The same text again changes nothing on screen.
    store.setOverride(QStringLiteral("scxFree"), QStringLiteral("Свободен"));
    QCOMPARE(changed.size(), 2);
    // An empty override is a text like any other.
    store.setOverride(QStringLiteral("scxFree"), QString());
    QCOMPARE(store.text(QStringLiteral("scxFree")), QString());

    // An unknown identity shows itself, and an override gives it a text.
    QCOMPARE(store.text(QStringLiteral("scxNoSuchText")), QStringLiteral("scxNoSuchText"));
    store.setOverride(QStringLiteral("scxNoSuchText"), QStringLiteral("now known"));
    QCOMPARE(store.text(QStringLiteral("scxNoSuchText")), QStringLiteral("now known"));
    // An override does not register the identity, so isKnown stays false.
    QVERIFY(!store.isKnown(QStringLiteral("scxNoSuchText")));
}

void TestStringsStore::calendarDefaults_data()
{
    QTest::addColumn<QString>("identity");
    QTest::addColumn<QString>("expected");
    // The expected texts keep the %s placeholders and the & mnemonic markers unchanged.
    QTest::newRow("time range") << "secxTimeRange"
                                << "%s to %s";
    QTest::newRow("untitled") << "scxUntitledEvent"
                              << "Untitled event";
    QTest::newRow("new event") << "scxpmNewEvent"
                               << "&New Event";
    QTest::newRow("new all-day event") << "scxpmNewAllDayEvent"
                                       << "New All Day &Event";
    QTest::newRow("today") << "scxpmToday"
                           << "T&oday";
    QTest::newRow("go to date") << "scxpmGoToDate"
                                << "Go &to Date...";
    QTest::newRow("label none") << "scxEventLabelNone"
                                << "None";
    QTest::newRow("label 0") << "scxEventLabel0"
                             << "Important";
    QTest::newRow("label 9") << "scxEventLabel9"
                             << "Phone Call";
    QTest::newRow("out of office") << "scxpmOutOfOffice"
                                   << "&Out Of Office";
    QTest::newRow("delete confirmation") << "scxDeleteConfirmation"
                                         << "This item has been changed. Are you sure you want to delete it?";
    QTest::newRow("quotes kept") << "scxTwoOccurrencesPerDay"
                                 << "Two occurrences of \"%s\" cannot fall on the same day.";
}

void TestStringsStore::calendarDefaults()
{
    QFETCH(QString, identity);
    QFETCH(QString, expected);
    StringsStore store;
    registerCalendarStrings(store);
    QCOMPARE(store.text(identity), expected);
    QCOMPARE(text(identity), expected); // the process's store has them too
}

void TestStringsStore::everyCalendarIdentityRegistered()
{
    const QStringList identities = calendarIdentities();
    // A set of the same size shows that none of the 209 identities is listed twice, and the checks
    // on the first and last entries fix the order.
    QCOMPARE(identities.size(), 209);
    QCOMPARE(QSet<QString>(identities.begin(), identities.end()).size(), 209);
    QCOMPARE(identities.first(), QStringLiteral("secxTimeRange"));
    QCOMPARE(identities.last(), QStringLiteral("scxAdvance15m"));
    for (const QString &identity : identities) {
        QVERIFY2(StringsStore::instance().isKnown(identity), qPrintable(identity));
        // Every calendar identity must also have a non-empty default in the process-wide store.
        QVERIFY2(!StringsStore::instance().defaultText(identity).isEmpty(), qPrintable(identity));
    }
}

QTEST_GUILESS_MAIN(TestStringsStore)
#include "tst_stringsstore.moc"
