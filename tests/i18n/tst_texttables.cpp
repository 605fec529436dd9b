/*
 * Checks the compiled-in text tables for shape and placeholder agreement, tests the placeholder
 * counter that check uses, and follows two messages, an engine error and a program summary,
 * through a series of language switches. Each table line is split on tabs and must have as many
 * fields as the header names, with no identity repeated. Within a line, every text other than "-"
 * must carry the same sorted placeholders as the first such text.
 */
#include "i18n/languageswitcher.h"
#include "i18n/messagecatalogue.h"
#include "i18n/programtexts.h"
#include "platform/ical/calendarreader.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace quorv;

namespace {

// A Qt resource path, so the tables are read from what the test binary embeds rather than from
// disk.
const QString tablesFolder = QStringLiteral(":/quorv/i18n");

// The details a text leaves for the program to fill in, sorted: %1 … %9 and %s, each as often as it
// occurs. "%%" is a literal percent sign, not a detail.
QStringList placeholdersOf(const QString &text)
{
    QStringList found;
    // Stops one short of the end because a placeholder needs a following character; a lone '%' at
    // the end is ignored, so "%1%" gives only %1.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('%'))
            continue;
        const QChar next = text.at(i + 1);
        if (next == QLatin1Char('%')) {
            // Skipping the second '%' keeps "%%1" from counting as %1.
            ++i;
        } else if ((next >= QLatin1Char('1') && next <= QLatin1Char('9')) || next == QLatin1Char('s')) {
            found << text.mid(i, 2);
            ++i;
        }
    }
    // Sorted so reordered placeholders compare equal: "%2 : %1" gives %1, %2.
    found.sort();
    return found;
}

QStringList linesOf(const QString &table)
{
    // An unopenable table yields an empty list, which the header check then reports.
    QFile file(tablesFolder + QLatin1Char('/') + table);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Splits on '\n' only; a final newline leaves an empty last line, which the row loop skips.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

} // namespace

// Every language table the program compiles in is read the same way: a header naming the columns,
// then an identity and one text per language on each line. A line that lacks a column, a translation
// that drops or adds a detail, or an identity given twice silently shows the wrong text on screen.
class TextTablesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tableIsWellFormed_data()
    {
        QTest::addColumn<QString>("table");
        // Sorted by name so the data rows come out in a stable order.
        const QStringList tables = QDir(tablesFolder).entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
        // Requiring both named tables makes an empty or mispackaged resource folder fail here
        // instead of producing no rows.
        QVERIFY(tables.contains(QStringLiteral("programtexts.tsv")));
        QVERIFY(tables.contains(QStringLiteral("toolkittexts.tsv")));
        for (const QString &table : tables)
            QTest::newRow(qPrintable(table)) << table;
    }

    void tableIsWellFormed()
    {
        QFETCH(QString, table);
        const QStringList lines = linesOf(table);
        QVERIFY2(!lines.isEmpty() && lines.first().startsWith(QLatin1String("# ")), "the table opens with no header");
        // The header is "# " followed by tab-separated column names; the count includes the
        // identity column, so two columns means one language.
        const qsizetype columns = lines.first().mid(2).split(QLatin1Char('\t')).size();
        QVERIFY2(columns >= 2, "the header names no language");

        QSet<QString> identities;
        for (qsizetype number = 1; number < lines.size(); ++number) {
            const QString &line = lines.at(number);
            // Blank lines and '#' comment lines carry no identity and are skipped.
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList fields = line.split(QLatin1Char('\t'));
            // number + 1 turns the zero-based list index into the line number an editor shows.
            const QString where = QStringLiteral("%1 line %2 (%3)").arg(table).arg(number + 1).arg(fields.first());
            QVERIFY2(
                fields.size() == columns,
                qPrintable(
                    QStringLiteral("%1: %2 columns, the header names %3").arg(where).arg(fields.size()).arg(columns)));
            QVERIFY2(!identities.contains(fields.first()),
                     qPrintable(where + QStringLiteral(": the identity is given twice")));
            identities.insert(fields.first());

            // A "-" gives no text: the first column that has one is the one the others follow.
            const QStringList texts = fields.mid(1);
            const auto reference =
                std::find_if(texts.cbegin(), texts.cend(), [](const QString &t) { return t != QLatin1String("-"); });
            // A line whose every text is "-" has nothing to compare.
            if (reference == texts.cend())
                continue;
            const QStringList expected = placeholdersOf(*reference);
            for (const QString &text : texts) {
                if (text == QLatin1String("-"))
                    continue;
                QVERIFY2(placeholdersOf(text) == expected,
                         qPrintable(QStringLiteral("%1: \"%2\" has %3 where \"%4\" has %5")
                                        .arg(where, text, placeholdersOf(text).join(QLatin1Char(' ')), *reference,
                                             expected.join(QLatin1Char(' ')))));
            }
        }
    }

    void placeholdersAreCountedAndPercentSignsAreNot_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("placeholders");
        QTest::newRow("in order") << "%1 of %2" << QStringList{"%1", "%2"};
        QTest::newRow("reordered") << "%2 : %1" << QStringList{"%1", "%2"};
        QTest::newRow("repeated") << "%1 closes the %1" << QStringList{"%1", "%1"};
        QTest::newRow("printf style") << "%s - %s" << QStringList{"%s", "%s"};
        QTest::newRow("escaped percent") << "100%% of %1" << QStringList{"%1"};
        QTest::newRow("percent after a number") << "%1%" << QStringList{"%1"};
        QTest::newRow("none") << "Done" << QStringList{};
    }

    void placeholdersAreCountedAndPercentSignsAreNot()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, placeholders);
        QCOMPARE(placeholdersOf(text), placeholders);
    }

    // An engine's error and a command's summary follow each switch, French included, and English
    // brings back the defaults the code was written with.
    void messagesFollowEachLanguageSwitch()
    {
        // A fresh temporary folder is given where a calendar file is expected, so opening it fails
        // and the reader's error names the folder.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = QDir(folder.path()).absolutePath();
        auto engineMessage = [&] {
            ical::CalendarReader reader;
            // Returns an empty string if opening unexpectedly succeeds, which then fails every
            // comparison.
            return reader.open(path) ? QString() : reader.errorString();
        };
        auto programMessage = [] {
            // The two arg() calls fill %1 and %2 in turn with the count and the file name.
            return i18n::text(QStringLiteral("exchangeExported")).arg(3).arg(QStringLiteral("week.ics"));
        };

        const QString englishEngine = QStringLiteral("Cannot read %1: it is a folder").arg(path);
        const QString englishProgram = QStringLiteral("Exported 3 meetings to week.ics.");
        // Before any switch both messages are in English.
        QCOMPARE(engineMessage(), englishEngine);
        QCOMPARE(programMessage(), englishProgram);

        i18n::MessageCatalogue catalogue;
        i18n::LanguageSwitcher switcher(catalogue, nullptr);
        const struct
        {
            const char *code;
            QString engine;
            QString program;
        } steps[] = {
            {"RU", QStringLiteral("Не удаётся прочитать %1: это папка").arg(path),
             QStringLiteral("Встреч экспортировано: 3, в week.ics.")},
            {"FR", QStringLiteral("Impossible de lire %1 : c’est un dossier").arg(path),
             QStringLiteral("3 réunions exportées vers week.ics.")},
            {"EN", englishEngine, englishProgram},
        };
        // Steps run in order on one switcher, so each also checks that the previous language's
        // text was replaced; EN last checks that the defaults come back.
        for (const auto &step : steps) {
            QVERIFY(switcher.setLanguage(QString::fromLatin1(step.code)));
            QCOMPARE(engineMessage(), step.engine);
            QCOMPARE(programMessage(), step.program);
        }
    }
};

QTEST_MAIN(TextTablesTest)
#include "tst_texttables.moc"
