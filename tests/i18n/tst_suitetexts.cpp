/*
 * Feeds a local StringsStore from a LanguageSwitcher and checks the calendar and grid texts, and
 * the store's locale, after a sequence of setLanguage calls. The fixture registers the English
 * defaults first, then routes the switcher's scheduler and grid callbacks into applySchedulerTexts
 * and applyGridTexts on that same store, so each switch rewrites the store's two tables. Rows list
 * several languages to show which identities a later table leaves untouched. The last test uses
 * the process-wide store instead, to count changed() signals.
 */
#include "i18n/languageswitcher.h"
#include "i18n/messagecatalogue.h"
#include "i18n/suitetexts.h"
#include "platform/strings/calendarstrings.h"
#include "platform/strings/gridstrings.h"
#include "platform/strings/stringsstore.h"

#include <QTest>

using namespace quorv;

namespace {

// A store of the calendar's and the grids' English defaults, fed by a switcher as the window's
// store is.
struct SuiteFixture
{
    // Passes nullptr where the language test passes its holidays.
    SuiteFixture() : switcher(catalogue, nullptr)
    {
        // Registering the defaults first gives every identity its English text before any switch
        // writes over it.
        strings::registerCalendarStrings(store);
        strings::registerGridStrings(store);
        switcher.setSchedulerTexts([this](const QString &code) { i18n::applySchedulerTexts(store, code); });
        switcher.setGridTexts([this](const QString &code) { i18n::applyGridTexts(store, code); });
    }

    strings::StringsStore store;
    i18n::MessageCatalogue catalogue;
    i18n::LanguageSwitcher switcher;
};

} // namespace

// The calendar's and the grids' texts in each language: each table's first and last entries, the
// ones with shortcut marks and placeholders, the ones a table leaves empty or out (those keep what
// the language before wrote), and French, which has no table of its own.
class SuiteTextsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textAfterSwitches_data()
    {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QString>("shown");
        using L = QStringList;

        // The calendar's table.
        QTest::newRow("EN first") << L{"EN"} << "secxTimeRange" << "%s-%s";
        // Russian and German put spaces around the dash while English has none, so a switch back
        // to English must rewrite it.
        QTest::newRow("RU first spaced") << L{"RU"} << "secxTimeRange" << "%s - %s";
        QTest::newRow("DE first spaced") << L{"DE"} << "secxTimeRange" << "%s - %s";
        QTest::newRow("RU then EN first") << L{"RU", "EN"} << "secxTimeRange" << "%s-%s";
        // With only French applied, the store keeps the text registered for secxTimeRange, which
        // differs from the English table's "%s-%s".
        QTest::newRow("FR alone keeps the component's own") << L{"FR"} << "secxTimeRange" << "%s to %s";
        QTest::newRow("RU last") << L{"RU"} << "scxAdvance15m" << "За 15 минут до начала";
        QTest::newRow("DE last") << L{"DE"} << "scxAdvance15m" << "15 Minuten vor Beginn";
        QTest::newRow("RU shortcut mark") << L{"RU"} << "scxpmNewEvent" << "&Новая встреча";
        // The expected German text carries no '&'.
        QTest::newRow("DE moved shortcut mark") << L{"DE"} << "scxpmNewAllDayEvent" << "Neues ganztägiges Event";
        QTest::newRow("DE placeholder")
            << L{"DE"} << "scxEditRecurringEventDescription"
            << "„%s“ ist ein wiederkehrendes Ereignis. Möchten Sie nur dieses Vorkommen oder die gesamte Serie öffnen?";
        QTest::newRow("FR keeps Russian calendar text") << L{"RU", "FR"} << "scxpmNewEvent" << "&Новая встреча";
        QTest::newRow("FR keeps German calendar text") << L{"DE", "FR"} << "scxUntitledEvent" << "Veranstaltung ohne Titel";

        // The grids' table.
        QTest::newRow("grid EN first") << L{"EN"} << "scxGridFindPanelClearButtonCaption" << "Clear";
        QTest::newRow("grid RU first") << L{"RU"} << "scxGridFindPanelClearButtonCaption" << "Очистить";
        QTest::newRow("grid DE no data") << L{"DE"} << "scxGridNoDataInfoText" << "<Keine Daten zum Anzeigen>";
        // Russian leaves cxSFilterDialogUse empty in the store; the next row shows English writing
        // "Use" back.
        QTest::newRow("grid RU left empty") << L{"RU"} << "cxSFilterDialogUse" << "";
        QTest::newRow("grid RU empty then EN") << L{"RU", "EN"} << "cxSFilterDialogUse" << "Use";
        QTest::newRow("grid RU last") << L{"RU"} << "scxTreeListAllNodesMenuItem" << "Все узлы";
        // Tree-list, bar and print-preview texts stay Russian after EN or DE, so those tables
        // leave these identities out; only the RU, DE, EN row brings print preview back to
        // English.
        QTest::newRow("tree list stays Russian in EN") << L{"RU", "EN"} << "scxTreeListAllNodesMenuItem" << "Все узлы";
        QTest::newRow("tree list stays Russian in DE") << L{"RU", "DE"} << "scxTreeListNoneMenuItem" << "Нет";
        QTest::newRow("bar item stays Russian in EN") << L{"RU", "EN"} << "dxSBAR_CP_ADDBUTTON" << "Добавить &кнопку";
        QTest::newRow("bar caption stays Russian in DE") << L{"RU", "DE"} << "dxSBAR_CP_CAPTION" << "По&дпись:";
        QTest::newRow("print preview stays Russian in DE") << L{"RU", "DE"} << "sdxPrintPreview"
                                                           << "Предварительный просмотр";
        QTest::newRow("print preview back in EN") << L{"RU", "DE", "EN"} << "sdxPrintPreview" << "Print Preview";
        QTest::newRow("FR keeps Russian grid text") << L{"RU", "FR"} << "scxGridNoDataInfoText"
                                                    << "Нет данных для отображения";
        // The expected text is the process store's default, so in English the fixture's store must
        // still equal it whatever that default reads.
        QTest::newRow("grid EN default never touched") << L{"EN"} << "scxTreeListNoneMenuItem"
                                                       << strings::StringsStore::instance().defaultText(
                                                              QStringLiteral("scxTreeListNoneMenuItem"));
    }

    void textAfterSwitches()
    {
        QFETCH(QStringList, languages);
        QFETCH(QString, identity);
        QFETCH(QString, shown);
        SuiteFixture fixture;
        for (const QString &code : languages)
            QVERIFY(fixture.switcher.setLanguage(code));
        QCOMPARE(fixture.store.text(identity), shown);
    }

    // The calendar draws day and month names in the language's locale; French keeps the one before.
    void dayAndMonthNamesFollowTheLanguage_data()
    {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("sunday");
        QTest::addColumn<QString>("october");
        using L = QStringList;
        QTest::newRow("EN") << L{"EN"} << "Sunday" << "October";
        QTest::newRow("RU") << L{"RU"} << "воскресенье" << "октябрь";
        QTest::newRow("DE") << L{"DE"} << "Sonntag" << "Oktober";
        // French keeps the previous locale, so German names remain after DE then FR.
        QTest::newRow("DE then FR") << L{"DE", "FR"} << "Sonntag" << "Oktober";
        QTest::newRow("RU then EN") << L{"RU", "EN"} << "Sunday" << "October";
    }

    void dayAndMonthNamesFollowTheLanguage()
    {
        QFETCH(QStringList, languages);
        QFETCH(QString, sunday);
        QFETCH(QString, october);
        SuiteFixture fixture;
        for (const QString &code : languages)
            QVERIFY(fixture.switcher.setLanguage(code));
        // QLocale numbers days from Monday as 1, so day 7 is Sunday and month 10 is October.
        QCOMPARE(fixture.store.locale().dayName(7, QLocale::LongFormat), sunday);
        QCOMPARE(fixture.store.locale().standaloneMonthName(10), october);
    }

    // Widgets retranslate on changed(): a switch of hundreds of texts tells them once.
    void aSwitchTellsOnce()
    {
        // Uses the shared store rather than a fixture, since changed() is counted on
        // StringsStore::instance().
        i18n::MessageCatalogue catalogue;
        i18n::LanguageSwitcher switcher(catalogue, nullptr); // the process's store
        // The first switch happens before connecting, so its signal is not counted and the count
        // starts from a known language.
        QVERIFY(switcher.setLanguage(QStringLiteral("EN")));
        int told = 0;
        connect(&strings::StringsStore::instance(), &strings::StringsStore::changed, this, [&told] { ++told; });
        QVERIFY(switcher.setLanguage(QStringLiteral("RU")));
        QCOMPARE(told, 1);
        // Switching to the language already in place must emit nothing.
        QVERIFY(switcher.setLanguage(QStringLiteral("RU")));
        QCOMPARE(told, 1); // nothing changed, nothing told
        QVERIFY(switcher.setLanguage(QStringLiteral("EN")));
        QCOMPARE(told, 2);
    }
};

QTEST_GUILESS_MAIN(SuiteTextsTest)
#include "tst_suitetexts.moc"
