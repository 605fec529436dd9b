/*
 * Checks how a language choice spreads from the combo box through the controller and switcher to
 * the message catalogue, the visible holiday location, the process-wide string store and three
 * text-table callbacks. Each test builds a fresh LanguageFixture, so the catalogue starts
 * unfilled. It then either calls chooseAtStartup with a stored setting and a Windows language
 * identifier, or types a code into the box as a user would. The assertions pin which texts French
 * replaces and which keep the previous language's wording, and how locales map to identifiers.
 */
#include "i18n/languagecontroller.h"
#include "i18n/languageswitcher.h"
#include "i18n/messagecatalogue.h"
#include "i18n/windowslanguage.h"
#include "platform/calendar/holidays.h"
#include "platform/strings/datastrings.h"
#include "platform/strings/stringsstore.h"

#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

using namespace quorv;
using i18n::LanguageSwitcher;

namespace {

// The language box, the label it resets, the holidays and a record of which built-in text tables
// were written last: what a language switch touches.
struct LanguageFixture
{
    // Member order matters here: catalogue and holidays are declared before switcher, and box,
    // label and switcher before controller, so each object is built before its address or
    // reference is handed on.
    LanguageFixture()
        : switcher(catalogue, &holidays), controller({&box, &label}, switcher, catalogue)
    {
        // One location per language with holidays of its own; the French startup rows expect
        // "USA", the English one, to stay visible.
        for (const char *location : {"Deutschland", "USA", "Россия"})
            holidays.addLocation(QString::fromUtf8(location));
        // Each callback only records the last code it was given, so a test can tell which built-in
        // tables a switch rewrote; an empty string means the callback was not called since
        // construction or the last clear().
        switcher.setSchedulerTexts([this](const QString &code) { schedulerTexts = code; });
        switcher.setGridTexts([this](const QString &code) { gridTexts = code; });
        switcher.setInterfaceCaptions([this](const QString &code) { captions = code; });
    }

    // Reads the fixture's own catalogue, so the result is whatever the languages applied so far
    // left in that entry.
    QString entry(const char *name) const { return catalogue.text(QString::fromLatin1(name)); }

    i18n::MessageCatalogue catalogue;
    scheduler::Holidays holidays;
    QComboBox box;
    QLabel label;
    LanguageSwitcher switcher;
    i18n::LanguageController controller;
    // Last codes passed to the scheduler, grid and caption callbacks.
    QString schedulerTexts;
    QString gridTexts;
    QString captions;
};

} // namespace

class LanguageSwitchTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Built without chooseAtStartup, the box must already list the four codes with French appended
    // last, accept typed text, and show nothing selected.
    void boxOffersFrenchAfterEnglish()
    {
        LanguageFixture f;
        QStringList items;
        for (int i = 0; i < f.box.count(); ++i)
            items << f.box.itemText(i);
        QCOMPARE(items, QStringList({"RU", "DE", "EN", "FR"}));
        QVERIFY(f.box.isEditable());
        QVERIFY(f.box.currentText().isEmpty());
    }

    // "stored" is what the settings returned (a string, or -1 where the store could not be read),
    // "system" the Windows language identifier; the expected box text, controller langCode and
    // sole visible holiday location follow.
    void startupChoice_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("system");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("langCode");
        QTest::addColumn<QString>("holidays");

        // A stored known code wins over the system language: this row expects EN and 1033 although
        // the system gives 1049.
        QTest::newRow("EN stored, Russian system") << QVariant("EN") << 1049 << "EN" << 1033 << "USA";
        QTest::newRow("RU stored, English system") << QVariant("RU") << 1033 << "RU" << 1049 << "Россия";
        QTest::newRow("DE stored, Russian system") << QVariant("DE") << 1049 << "DE" << 1031 << "Deutschland";
        QTest::newRow("nothing stored, German system") << QVariant("") << 1031 << "DE" << 1031 << "Deutschland";
        QTest::newRow("nothing stored, Russian system") << QVariant("") << 1049 << "RU" << 1049 << "Россия";
        // Only the exact identifiers count: German of Switzerland and Austria, and French, give English.
        QTest::newRow("nothing stored, Swiss German system") << QVariant("") << 2055 << "EN" << 2055 << "USA";
        QTest::newRow("nothing stored, Austrian system") << QVariant("") << 3079 << "EN" << 3079 << "USA";
        QTest::newRow("nothing stored, French system") << QVariant("") << 1036 << "EN" << 1036 << "USA";
        // A stored value that is not a code is treated like nothing stored, so the system
        // identifier decides.
        QTest::newRow("store unreadable, German system") << QVariant(-1) << 1031 << "DE" << 1031 << "Deutschland";
        QTest::newRow("typed junk stored, Russian system") << QVariant("Klingon") << 1049 << "RU" << 1049 << "Россия";
        // Codes match case-sensitively: "ru" names no language, and with a system identifier of
        // 1033 the result is English.
        QTest::newRow("lower-case code stored") << QVariant("ru") << 1033 << "EN" << 1033 << "USA";
        // French chosen by the user comes back; the holidays stay the English ones underneath.
        QTest::newRow("FR stored, German system") << QVariant("FR") << 1031 << "FR" << 1036 << "USA";
        QTest::newRow("FR stored, English system") << QVariant("FR") << 1033 << "FR" << 1036 << "USA";
    }

    void startupChoice()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, system);
        QFETCH(QString, box);
        QFETCH(int, langCode);
        QFETCH(QString, holidays);

        LanguageFixture f;
        f.controller.chooseAtStartup(stored, system);
        QCOMPARE(f.box.currentText(), box);
        QCOMPARE(f.controller.langCode(), langCode);
        QCOMPARE(f.switcher.language(), box);
        // Exactly one location may remain visible after the choice.
        QCOMPARE(f.holidays.visibleLocations(), QStringList{holidays});
        // The label is reset to the catalogue's current labelSelectedTask text, whichever language
        // supplied it.
        QCOMPARE(f.label.text(), f.entry("labelSelectedTask"));
        // No entry is left empty, French included.
        for (const QString &entry : f.catalogue.entries())
            QVERIFY2(!f.catalogue.text(entry).isEmpty(), qPrintable(entry));
    }

    // Starting in French: no earlier language wrote the catalogue, so entries French lacks hold
    // English, and the scheduler and grid callbacks get EN while only the captions get FR.
    void frenchStartLeavesEnglishWhereFrenchHasNoText()
    {
        LanguageFixture f;
        f.controller.chooseAtStartup(QVariant("FR"), 1049);
        QCOMPARE(f.entry("msgInfo"), QStringLiteral("Information"));
        QCOMPARE(f.entry("labelSelectedTask"), QStringLiteral("Événement sélectionné:"));
        QCOMPARE(f.entry("msgWarning"), QStringLiteral("Warning"));
        QCOMPARE(f.schedulerTexts, QStringLiteral("EN"));
        QCOMPARE(f.gridTexts, QStringLiteral("EN"));
        QCOMPARE(f.captions, QStringLiteral("FR"));
    }

    void russianThenFrenchThenEnglish()
    {
        LanguageFixture f;
        f.controller.chooseAtStartup(QVariant("RU"), 1033);
        // Typing into the box switches the language without any call to the controller.
        f.box.setCurrentText(QStringLiteral("FR"));

        // French covers these...
        QCOMPARE(f.entry("msgSaveError"), QStringLiteral("Enregistrer l'erreur"));
        QCOMPARE(f.entry("msgRepAssignmentSaveGridText"), QStringLiteral("La vue actuelle de la grille a été enregistrée "));
        QCOMPARE(f.label.text(), QStringLiteral("Événement sélectionné:"));
        QCOMPARE(f.captions, QStringLiteral("FR"));
        // ...and leaves the rest as Russian left it.
        QCOMPARE(f.entry("msgWarning"), QStringLiteral("Внимание"));
        QCOMPARE(f.entry("textEventNotSelected"), QStringLiteral("Выделите событие"));
        QCOMPARE(f.entry("textResourceName"), QStringLiteral("Наименование:"));
        QCOMPARE(f.entry("textFileDefaultCaption"), QStringLiteral("Протокол совещания "));
        QCOMPARE(f.holidays.visibleLocations(), QStringList{QStringLiteral("Россия")});
        QCOMPARE(f.schedulerTexts, QStringLiteral("RU"));
        QCOMPARE(f.gridTexts, QStringLiteral("RU"));

        // English rewrites every entry and table French left in Russian.
        f.box.setCurrentText(QStringLiteral("EN"));
        QCOMPARE(f.entry("msgSaveError"), QStringLiteral("Save error"));
        QCOMPARE(f.entry("msgWarning"), QStringLiteral("Warning"));
        QCOMPARE(f.entry("textEventNotSelected"), QStringLiteral("Select an event"));
        QCOMPARE(f.entry("textResourceName"), QStringLiteral("Name:"));
        QCOMPARE(f.label.text(), QStringLiteral("Selected event:"));
        QCOMPARE(f.holidays.visibleLocations(), QStringList{QStringLiteral("USA")});
        QCOMPARE(f.schedulerTexts, QStringLiteral("EN"));
        QCOMPARE(f.gridTexts, QStringLiteral("EN"));
        QCOMPARE(f.captions, QStringLiteral("EN"));
    }

    // A failed post tells the user in the interface language, and English brings the default back.
    void dataMessagesFollowTheLanguage()
    {
        LanguageFixture f;
        strings::StringsStore &store = strings::StringsStore::instance();
        const QString identity = QStringLiteral("dataRowChangedByOther");
        // Read before any switch, so this is the default wording the test later expects English to
        // restore.
        const QString english = store.defaultText(identity);
        QVERIFY(!english.isEmpty());
        f.controller.chooseAtStartup(QVariant("RU"), 1033);
        // QVERIFY2 prints the actual text if the wording check fails.
        QVERIFY2(store.text(identity).contains(QStringLiteral("другой пользователь")), qPrintable(store.text(identity)));
        f.box.setCurrentText(QStringLiteral("DE"));
        QVERIFY(store.text(identity).contains(QStringLiteral("anderen Benutzer")));
        f.box.setCurrentText(QStringLiteral("FR"));
        QVERIFY(store.text(identity).contains(QStringLiteral("un autre utilisateur")));
        f.box.setCurrentText(QStringLiteral("EN"));
        QCOMPARE(store.text(identity), english);
        f.box.setCurrentText(QStringLiteral("RU"));
        // The Russian wording of dataQueryFailed must keep exactly one line break.
        QCOMPARE(store.text(QStringLiteral("dataQueryFailed")).count(QLatin1Char('\n')), 1);
    }

    // Every message has its wording in each language, with the placeholders of its default.
    void dataMessagesHaveEveryWording()
    {
        LanguageFixture f;
        strings::StringsStore &store = strings::StringsStore::instance();
        // Matches a percent sign followed by one digit, so "%s" and a bare "%" are not counted
        // here.
        static const QRegularExpression placeholder(QStringLiteral("%\\d"));
        for (const char *code : {"RU", "DE", "FR"}) {
            f.box.setCurrentText(QString::fromLatin1(code));
            for (const QString &identity : strings::dataIdentities()) {
                const QString worded = store.text(identity);
                // A translation equal to the default would mean the wording stayed in English for
                // that language.
                QVERIFY2(worded != store.defaultText(identity), qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(code), identity)));
                QStringList expected;
                for (const auto &match : placeholder.globalMatch(store.defaultText(identity)))
                    expected << match.captured();
                QStringList found;
                for (const auto &match : placeholder.globalMatch(worded))
                    found << match.captured();
                // Sorting makes the comparison ignore order, so a translation may reorder %1 and
                // %2 but not drop or repeat one.
                expected.sort();
                found.sort();
                QCOMPARE(found, expected);
            }
        }
        // Ends in English because StringsStore::instance() is shared by the whole process, so
        // later tests start from the defaults.
        f.box.setCurrentText(QStringLiteral("EN"));
    }

    void typedTextThatIsNoLanguageOnlyResetsTheLabel()
    {
        LanguageFixture f;
        f.controller.chooseAtStartup(QVariant("DE"), 1033);
        f.label.setText(QStringLiteral("something else"));
        f.captions.clear();

        // "Deutsch" is no code, so the switcher keeps DE, the captions callback is not called, and
        // only the label is reset to the current catalogue text.
        f.box.setCurrentText(QStringLiteral("Deutsch"));
        QCOMPARE(f.label.text(), QStringLiteral("Ausgewähltes Ereignis:"));
        QVERIFY(f.captions.isEmpty());
        QCOMPARE(f.switcher.language(), QStringLiteral("DE"));
        QCOMPARE(f.holidays.visibleLocations(), QStringList{QStringLiteral("Deutschland")});
        // The box keeps what was typed: that is what is saved at close.
        QCOMPARE(f.controller.currentText(), QStringLiteral("Deutsch"));
    }

    // Rows map locale names to the identifiers windowsLanguageId returns; a bare language or a
    // country without an identifier of its own (de, ru_UA) gets the language's main one, and the C
    // locale gets 1033, the same as en_US.
    void windowsLanguageIdentifiers_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("id");
        QTest::newRow("de_DE") << "de_DE" << 1031;
        QTest::newRow("de_AT") << "de_AT" << 3079;
        QTest::newRow("de_CH") << "de_CH" << 2055;
        QTest::newRow("de alone") << "de" << 1031;
        QTest::newRow("en_US") << "en_US" << 1033;
        QTest::newRow("en_GB") << "en_GB" << 2057;
        QTest::newRow("ru_RU") << "ru_RU" << 1049;
        QTest::newRow("ru_UA falls back to Russian") << "ru_UA" << 1049;
        QTest::newRow("fr_FR") << "fr_FR" << 1036;
        QTest::newRow("C locale") << "C" << 1033;
    }

    void windowsLanguageIdentifiers()
    {
        QFETCH(QString, locale);
        QFETCH(int, id);
        QCOMPARE(i18n::windowsLanguageId(QLocale(locale)), id);
    }
};

// QTEST_MAIN rather than the GUI-less variant, since the fixture creates a QComboBox and a QLabel.
QTEST_MAIN(LanguageSwitchTest)
#include "tst_languageswitch.moc"
