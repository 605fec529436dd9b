/*
 * Tests MessageCatalogue on its own: a new catalogue has empty entries and no language,
 * apply(code) fills the entries from one language and returns false for a code it does not know,
 * and textIn reads a language's table without any catalogue. Entries a language has no text for
 * keep what the previously applied language wrote.
 */
#include "i18n/messagecatalogue.h"

#include <QTest>

using quorv::i18n::MessageCatalogue;

// The texts the program shows, per language, and what a switch leaves in place.
class MessageCatalogueTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entriesStartEmpty()
    {
        MessageCatalogue catalogue;
        QVERIFY(catalogue.text(QStringLiteral("msgInfo")).isEmpty());
        QVERIFY(catalogue.language().isEmpty());
    }

    void everyLanguageHasItsTexts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("text");
        QTest::newRow("EN date") << "EN" << "textDateNotCompleted" << "< Date is not completed >";
        QTest::newRow("RU date") << "RU" << "textDateNotCompleted" << "< Дата не указана >";
        QTest::newRow("DE date") << "DE" << "textDateNotCompleted" << "< Datum ist nicht ausgefüllt >";
        QTest::newRow("FR date") << "FR" << "textDateNotCompleted" << "< La date n'est pas complétée >";
        // Trailing blanks are part of the texts.
        QTest::newRow("EN trailing blank") << "EN" << "textAssignmentsTransfering" << "Assignments transfering... ";
        QTest::newRow("RU accelerator") << "RU" << "textAddResource" << "&Добавить";
    }

    void everyLanguageHasItsTexts()
    {
        QFETCH(QString, code);
        QFETCH(QString, entry);
        QFETCH(QString, text);
        MessageCatalogue catalogue;
        QVERIFY(catalogue.apply(code));
        QCOMPARE(catalogue.text(entry), text);
        // Both the applied catalogue and the static lookup must give the same text for a language.
        QCOMPARE(MessageCatalogue::textIn(code, entry), text);
        QCOMPARE(catalogue.language(), code);
    }

    void frenchKeepsWhatItLacksFromTheLanguageBefore()
    {
        MessageCatalogue catalogue;
        QVERIFY(catalogue.apply(QStringLiteral("DE")));
        QVERIFY(catalogue.apply(QStringLiteral("FR")));
        // Warnung survives from German because French has no msgWarning, as the textIn check below
        // confirms.
        QCOMPARE(catalogue.text(QStringLiteral("msgWarning")), QStringLiteral("Warnung"));
        QCOMPARE(catalogue.text(QStringLiteral("msgInfo")), QStringLiteral("Information"));
        QVERIFY(MessageCatalogue::textIn(QStringLiteral("FR"), QStringLiteral("msgWarning")).isEmpty());
    }

    void unknownCodesChangeNothing_data()
    {
        QTest::addColumn<QString>("code");
        // Matching is exact: lower case, path-like text and the empty string are all rejected.
        QTest::newRow("lower case") << "en";
        QTest::newRow("typed path") << "../EN";
        QTest::newRow("empty") << "";
    }

    void unknownCodesChangeNothing()
    {
        QFETCH(QString, code);
        MessageCatalogue catalogue;
        QVERIFY(catalogue.apply(QStringLiteral("RU")));
        // A rejected code leaves both the language and the texts of the earlier RU apply in place.
        QVERIFY(!catalogue.apply(code));
        QCOMPARE(catalogue.language(), QStringLiteral("RU"));
        QCOMPARE(catalogue.text(QStringLiteral("msgInfo")), QStringLiteral("Информация"));
        QVERIFY(!MessageCatalogue::isLanguage(code));
    }

    void englishAndRussianAndGermanAreComplete()
    {
        for (const QString &code : {QStringLiteral("EN"), QStringLiteral("RU"), QStringLiteral("DE")}) {
            MessageCatalogue catalogue;
            QVERIFY(catalogue.apply(code));
            for (const QString &entry : catalogue.entries())
                QVERIFY2(!catalogue.text(entry).isEmpty(), qPrintable(code + QLatin1Char(' ') + entry));
        }
        // The set of entries exists before any language is applied, and holds 47 names.
        QCOMPARE(MessageCatalogue().entries().size(), 47);
    }
};

// GUI-less main suffices since no widget is built.
QTEST_GUILESS_MAIN(MessageCatalogueTest)
#include "tst_messagecatalogue.moc"
