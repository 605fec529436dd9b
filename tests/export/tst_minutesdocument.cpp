/*
 * Exercises the minutes export inside the test process: ExportToWordTemplate takes one meeting's
 * row, participants and assignments, fills the chosen language's template and writes the result to
 * the given path, a .docx or, for a .pdf path, a PDF. PackageReader reads the written package back
 * for bookmark text, tables and paragraphs, while python-docx, pdftotext and pdfinfo cross-check
 * the output independently. User copies of templates are written through
 * MinutesTemplate::userCopyPath and removed both before and after every test, so each test sees
 * only the installed templates unless it places a copy itself. main builds a QGuiApplication first
 * because rich-text minutes are laid out as Qt text documents.
 */
#include "meetingfixture.h"
#include "packagereader.h"

#include "export/exporttowordtemplate.h"
#include "export/minutestemplate.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using quorv::exporting::ExportToWordTemplate;
using quorv::exporting::MinutesExportOptions;
using quorv::exporting::MinutesTemplate;
using quorv::test::PackageReader;

namespace {

// Kept in the same order as the expected column of missingValuesGetPlaceholders_data, since the
// test reads the bookmarks in this order and compares whole lists.
const QStringList textBookmarks = {QStringLiteral("Date"),     QStringLiteral("Subject"), QStringLiteral("Start"),
                                   QStringLiteral("Finish"),   QStringLiteral("Location"), QStringLiteral("Agenda"),
                                   QStringLiteral("MOM")};

// Returns every part of the package as name to bytes; the result of open is not checked, so a
// package the reader cannot open gives an empty map.
QMap<QString, QByteArray> unzip(const QString &path)
{
    PackageReader reader;
    reader.open(path);
    QMap<QString, QByteArray> parts;
    for (const QString &name : reader.partNames())
        parts.insert(name, reader.part(name));
    return parts;
}

} // namespace

class MinutesDocumentTest : public QObject
{
    Q_OBJECT

private:
    quorv::test::MeetingFixture m_fixture;
    QTemporaryDir m_out;
    int m_count = 0;

    // Pre-increments, so the first call gives minutes1.docx and the second minutes2.docx; every
    // export in the run gets its own file in m_out, which lives as long as the test object.
    QString target() { return m_out.filePath(QStringLiteral("minutes%1.docx").arg(++m_count)); }
    bool exportMeeting(int id, const QString &path, const QString &language, QString *error)
    {
        MinutesExportOptions options;
        options.language = language;
        // The same program folder that installedPath is given, so the export and the tests look at
        // the same installed templates.
        options.programFolder = QStringLiteral(QUORV_PROGRAM_DIR);
        return ExportToWordTemplate(*m_fixture.connection, id, path, options, error);
    }
    // Places a user's edited copy of a template, made from the installed one by change().
    void placeUserCopy(const QString &language, const std::function<void(QMap<QString, QByteArray> &)> &change)
    {
        // Starts from the installed template's bytes, so the copy differs from it only in what
        // change() alters.
        QMap<QString, QByteArray> parts = unzip(MinutesTemplate::installedPath(language, QStringLiteral(QUORV_PROGRAM_DIR)));
        change(parts);
        const QString path = MinutesTemplate::userCopyPath(language);
        // The folder of the user copy may not exist yet in the test locations.
        QDir().mkpath(QFileInfo(path).path());
        // A failing QVERIFY here returns only from this helper; the calling test goes on and fails
        // on what follows.
        QVERIFY(quorv::test::writePackage(path, parts));
    }
    void removeUserCopies()
    {
        // All four languages the tests export in, so a copy left by any test, or by a run that
        // stopped midway, cannot change the next test.
        for (const char *language : {"RU", "EN", "DE", "FR"})
            QFile::remove(MinutesTemplate::userCopyPath(QString::fromLatin1(language)));
    }
    int fullMeeting()
    {
        // Fills every column the template shows, mixing scripts and giving the minutes markup,
        // entities and a list item, so each conversion path is reached in one meeting.
        const int id = m_fixture.insert(
            QStringLiteral("INSERT INTO MEETING (MEET_SUBJECT, MEET_ADRESS, START, FINISH, MEET_DESCR, MEET_MOM) VALUES (?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("Бюджет 2027 — Q1"), QStringLiteral("Raum 4, Zürich"), QStringLiteral("2026-12-14 09:05:07"),
             QStringLiteral("2026-12-14 11:30:00"), QStringLiteral("1. Budget\n2. Hiring\n3. Другое"),
             QStringLiteral("<html><body><p>We agreed on <b>the budget</b>.</p><p>Hiring is &lt;paused&gt; &amp; reviewed.</p>"
                            "<ul><li>Решение принято</li></ul></body></html>")});
        const int anna = m_fixture.participant(id, QStringLiteral("Анна Петрова"), QStringLiteral("CFO"), QStringLiteral("ACME"));
        const int bob = m_fixture.participant(id, QStringLiteral("Bob"));
        m_fixture.assignment(id, bob, 0, QStringLiteral("Review the plan"));
        m_fixture.assignment(id, anna, 1, QStringLiteral("Подготовить бюджет"));
        return id;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Switches QStandardPaths to its test locations before any path is requested; the check
        // that follows stops the run at once when the EN template is not installed under the
        // program folder.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(QFileInfo::exists(MinutesTemplate::installedPath(QStringLiteral("EN"), QStringLiteral(QUORV_PROGRAM_DIR))));
    }
    void init()
    {
        QUORV_MEETING_FIXTURE_INIT(m_fixture);
        // Removed before each test as well, in case an earlier run ended before its cleanup.
        removeUserCopies();
    }
    void cleanup()
    {
        m_fixture.tearDown();
        removeUserCopies();
    }

    void fullMeetingFillsEveryPlace();
    void missingValuesGetPlaceholders_data();
    void missingValuesGetPlaceholders();
    void assignmentsWithoutParticipants();
    void everyLanguageHasItsTemplate_data();
    void everyLanguageHasItsTemplate();
    void secondReaderAgrees();
    void pdfHoldsTheSameContent();
    void pdfKeepsAnAssignmentLongerThanAPage();
    void userCopyComesFirst();
    void templateWithoutTheStyleStillGivesADocument();
    void failuresLeaveNoFile_data();
    void failuresLeaveNoFile();
};

void MinutesDocumentTest::fullMeetingFillsEveryPlace()
{
    const int id = fullMeeting();
    // The tables below list only this meeting's two participants and two assignments, which shows
    // nothing from this second meeting was taken.
    m_fixture.meeting(QStringLiteral("Another meeting")); // must not leak into this one's document
    const QString path = target();
    QString error;
    QVERIFY2(exportMeeting(id, path, QStringLiteral("EN"), &error), qPrintable(error));

    PackageReader reader;
    QVERIFY2(reader.open(path), qPrintable(reader.error()));
    // An empty string means the reader found nothing wrong with the package's structure.
    QCOMPARE(reader.packageProblem(), QString());
    QCOMPARE(reader.bookmarkText(QStringLiteral("Date")), QStringLiteral("12/14/26"));
    QCOMPARE(reader.bookmarkText(QStringLiteral("Subject")), QStringLiteral("Бюджет 2027 — Q1"));
    QCOMPARE(reader.bookmarkText(QStringLiteral("Start")), QStringLiteral("9:05:07 AM"));
    QCOMPARE(reader.bookmarkText(QStringLiteral("Finish")), QStringLiteral("11:30:00 AM"));
    QCOMPARE(reader.bookmarkText(QStringLiteral("Location")), QStringLiteral("Raum 4, Zürich"));
    QCOMPARE(reader.bookmarkText(QStringLiteral("Agenda")), QStringLiteral("1. Budget\n2. Hiring\n3. Другое"));
    // The HTML is flattened to text: each paragraph and list item becomes one line, bold is
    // dropped and entities are decoded, so "&lt;paused&gt; &amp;" reads "<paused> &".
    QCOMPARE(reader.bookmarkText(QStringLiteral("MOM")),
             QStringLiteral("We agreed on the budget.\nHiring is <paused> & reviewed.\nРешение принято"));

    // One table for each list bookmark, as both lists have entries.
    QCOMPARE(reader.tableCount(), 2);
    QCOMPARE(reader.bookmarkTable(QStringLiteral("Participants")),
             (QList<QStringList>{{QStringLiteral("#"), QStringLiteral("Name"), QStringLiteral("Job position"), QStringLiteral("Company")},
                                 {QStringLiteral("1"), QStringLiteral("Анна Петрова"), QStringLiteral("CFO"), QStringLiteral("ACME")},
                                 {QStringLiteral("2"), QStringLiteral("Bob"), QString(), QString()}}));
    // Done is left out; the executor's name is looked up among this meeting's participants.
    QCOMPARE(reader.bookmarkTable(QStringLiteral("Assignments")),
             (QList<QStringList>{{QStringLiteral("#"), QStringLiteral("Name"), QStringLiteral("Assignment"), QStringLiteral("Term"),
                                  QStringLiteral("Note")},
                                 {QStringLiteral("1"), QStringLiteral("Bob"), QStringLiteral("Review the plan"), QStringLiteral("12/31/26"), QString()},
                                 {QStringLiteral("2"), QStringLiteral("Анна Петрова"), QStringLiteral("Подготовить бюджет"),
                                  QStringLiteral("12/31/26"), QString()}}));
    // Both tables must take the template's TableGrid style and a first grid column 500 wide.
    for (const QString &table : {QStringLiteral("Participants"), QStringLiteral("Assignments")}) {
        const pugi::xml_node tbl = reader.bookmarkTableNode(table);
        QCOMPARE(PackageReader::attribute(PackageReader::child(PackageReader::child(tbl, "tblPr"), "tblStyle"), "val"),
                 QStringLiteral("TableGrid"));
        QCOMPARE(PackageReader::attribute(PackageReader::child(PackageReader::child(tbl, "tblGrid"), "gridCol"), "w"),
                 QStringLiteral("500"));
    }
}

void MinutesDocumentTest::missingValuesGetPlaceholders_data()
{
    QTest::addColumn<QVariantList>("values"); // subject, location, start, finish, agenda, minutes
    QTest::addColumn<QStringList>("expected"); // Date, Subject, Start, Finish, Location, Agenda, MOM

    const QString date = QStringLiteral("< Date is not completed >");
    const QString start = QStringLiteral("< Start time is not completed >");
    // With every column null, each text bookmark shows its placeholder.
    QTest::newRow("everything null")
        << QVariantList{QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}
        << QStringList{date, QStringLiteral("< Subject is not completed >"), start, QStringLiteral("< Finish time is not completed >"),
                       QStringLiteral("< Location is not completed >"), QStringLiteral("< Agenda is not completed >"),
                       QStringLiteral("< Minutes of meeting are not completed >")};
    // Subject and location count as missing only when null; agenda and minutes when empty.
    QTest::newRow("empty texts")
        << QVariantList{QString(""), QString(""), QStringLiteral("2026-03-01 14:00:00"), QVariant(), QString(""), QString("")}
        << QStringList{QStringLiteral("3/1/26"), QString(), QStringLiteral("2:00:00 PM"), QStringLiteral("< Finish time is not completed >"),
                       QString(), QStringLiteral("< Agenda is not completed >"), QStringLiteral("< Minutes of meeting are not completed >")};
    // Markup whose paragraphs hold no text counts as missing, the same as null minutes.
    QTest::newRow("minutes whose text is empty")
        << QVariantList{QStringLiteral("S"), QStringLiteral("L"), QVariant(), QStringLiteral("2026-03-01 15:00:00"), QStringLiteral("A"),
                        QStringLiteral("<html><body><p></p></body></html>")}
        << QStringList{date, QStringLiteral("S"), start, QStringLiteral("3:00:00 PM"), QStringLiteral("L"), QStringLiteral("A"),
                       QStringLiteral("< Minutes of meeting are not completed >")};
    // Minutes without markup are written as they are, the newline kept as a line break.
    QTest::newRow("minutes stored as plain text keep their lines")
        << QVariantList{QStringLiteral("S"), QStringLiteral("L"), QVariant(), QVariant(), QStringLiteral("A"), QStringLiteral("one\ntwo")}
        << QStringList{date, QStringLiteral("S"), start, QStringLiteral("< Finish time is not completed >"), QStringLiteral("L"),
                       QStringLiteral("A"), QStringLiteral("one\ntwo")};
}

void MinutesDocumentTest::missingValuesGetPlaceholders()
{
    QFETCH(QVariantList, values);
    QFETCH(QStringList, expected);
    // The values are bound by position, in the order the data column's comment lists them.
    const int id = m_fixture.insert(
        QStringLiteral("INSERT INTO MEETING (MEET_SUBJECT, MEET_ADRESS, START, FINISH, MEET_DESCR, MEET_MOM) VALUES (?, ?, ?, ?, ?, ?)"), values);
    QVERIFY(id > 0);
    const QString path = target();
    QString error;
    QVERIFY2(exportMeeting(id, path, QStringLiteral("EN"), &error), qPrintable(error));

    PackageReader reader;
    QVERIFY(reader.open(path));
    QStringList actual;
    for (const QString &bookmark : textBookmarks)
        actual << reader.bookmarkText(bookmark);
    QCOMPARE(actual, expected);
    // A meeting with no participants and no assignments gets no table; each list bookmark holds
    // placeholder text instead.
    QCOMPARE(reader.tableCount(), 0);
    QCOMPARE(reader.bookmarkText(QStringLiteral("Participants")), QStringLiteral("< List of participants is empty >"));
    QCOMPARE(reader.bookmarkText(QStringLiteral("Assignments")), QStringLiteral("< List of assignments is empty >"));
}

void MinutesDocumentTest::assignmentsWithoutParticipants()
{
    const int id = m_fixture.meeting(QStringLiteral("Follow-up"));
    const int other = m_fixture.meeting(QStringLiteral("Other"));
    // The executor is a participant of the other meeting, not of the one exported.
    const int stranger = m_fixture.participant(other, QStringLiteral("Someone else"));
    m_fixture.assignment(id, stranger, 0, QStringLiteral("Call the supplier"));
    const QString path = target();
    QString error;
    QVERIFY2(exportMeeting(id, path, QStringLiteral("EN"), &error), qPrintable(error));

    PackageReader reader;
    QVERIFY(reader.open(path));
    // Only the assignments table is written; the empty participant list becomes placeholder text.
    QCOMPARE(reader.tableCount(), 1);
    QCOMPARE(reader.bookmarkText(QStringLiteral("Participants")), QStringLiteral("< List of participants is empty >"));
    // The executor belongs to another meeting: no name.
    QCOMPARE(reader.bookmarkTable(QStringLiteral("Assignments")).value(1),
             (QStringList{QStringLiteral("1"), QString(), QStringLiteral("Call the supplier"), QStringLiteral("12/31/26"), QString()}));
}

void MinutesDocumentTest::everyLanguageHasItsTemplate_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("participantsHeader");
    QTest::addColumn<QString>("emptyAssignments");
    QTest::addColumn<QString>("title"); // the template's own heading

    // Each language brings its own date and time formats: RU and FR write a four-digit year, DE a
    // two-digit one, EN uses a 12-hour clock with AM or PM.
    QTest::newRow("RU") << QStringLiteral("RU") << QStringLiteral("14.12.2026") << QStringLiteral("10:00:00")
                        << QStringList{QStringLiteral("№"), QStringLiteral("ФИО"), QStringLiteral("Должность"), QStringLiteral("Компания")}
                        << QStringLiteral("< Поручения не указаны >") << QStringLiteral("Протокол совещания");
    QTest::newRow("EN") << QStringLiteral("EN") << QStringLiteral("12/14/26") << QStringLiteral("10:00:00 AM")
                        << QStringList{QStringLiteral("#"), QStringLiteral("Name"), QStringLiteral("Job position"), QStringLiteral("Company")}
                        << QStringLiteral("< List of assignments is empty >") << QStringLiteral("Minutes of Meeting");
    QTest::newRow("DE") << QStringLiteral("DE") << QStringLiteral("14.12.26") << QStringLiteral("10:00:00")
                        << QStringList{QStringLiteral("#"), QStringLiteral("Name"), QStringLiteral("Berufliche Stellung"), QStringLiteral("Unternehmen")}
                        << QStringLiteral("< Die Aufgabenliste ist leer >") << QStringLiteral("Besprechungsprotokoll");
    QTest::newRow("FR") << QStringLiteral("FR") << QStringLiteral("14/12/2026") << QStringLiteral("10:00:00")
                        << QStringList{QStringLiteral("#"), QStringLiteral("Name"), QStringLiteral("Job position"), QStringLiteral("Company")}
                        << QStringLiteral("< La liste des devoirs est vide >") << QStringLiteral("Compte rendu de réunion");
}

void MinutesDocumentTest::everyLanguageHasItsTemplate()
{
    QFETCH(QString, language);
    QFETCH(QString, date);
    QFETCH(QString, start);
    QFETCH(QStringList, participantsHeader);
    QFETCH(QString, emptyAssignments);
    QFETCH(QString, title);

    // One participant, so the participants table exists and its header row can be read, and no
    // assignments, so the placeholder text shows.
    const int id = m_fixture.meeting(QStringLiteral("Weekly"));
    m_fixture.participant(id, QStringLiteral("Anna"));
    const QString path = target();
    QString error;
    QVERIFY2(exportMeeting(id, path, language, &error), qPrintable(error));

    PackageReader reader;
    QVERIFY(reader.open(path));
    QCOMPARE(reader.packageProblem(), QString());
    // The first paragraph of the body is the template's own heading, which differs per language.
    QCOMPARE(reader.bodyParagraphs().value(0), title);
    QCOMPARE(reader.bookmarkText(QStringLiteral("Date")), date);
    QCOMPARE(reader.bookmarkText(QStringLiteral("Start")), start);
    QCOMPARE(reader.bookmarkTable(QStringLiteral("Participants")).value(0), participantsHeader);
    QCOMPARE(reader.bookmarkText(QStringLiteral("Assignments")), emptyAssignments);
}

void MinutesDocumentTest::secondReaderAgrees()
{
    const int id = fullMeeting();
    const QString path = target();
    QString error;
    // Exported in RU so the second reader also meets Cyrillic headers and the four-digit date
    // format.
    QVERIFY2(exportMeeting(id, path, QStringLiteral("RU"), &error), qPrintable(error));

    // python-docx reads the same document on its own.
    const QString script = QStringLiteral(
        "import docx, sys\n"
        "d = docx.Document(sys.argv[1])\n"
        "print(len(d.tables))\n"
        "for t in d.tables:\n"
        "    print('|'.join(c.text for c in t.rows[0].cells))\n"
        "    print('|'.join(c.text for c in t.rows[-1].cells))\n"
        "print(d.paragraphs[0].text)\n"
        "print(d.paragraphs[1].text)\n");
    QProcess python;
    // Needs python3 at this path with the docx module installed; without it the exit code check
    // fails.
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    QVERIFY(python.waitForFinished(60000));
    QCOMPARE(python.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'));
    // The script prints the table count, the first and last row of each table, then the first two
    // paragraphs: seven lines. mid drops the empty string that split leaves after the final
    // newline.
    QCOMPARE(lines.mid(0, 7), (QStringList{QStringLiteral("2"), QStringLiteral("№|ФИО|Должность|Компания"),
                                          QStringLiteral("2|Bob||"), QStringLiteral("№|ФИО|Поручения|Срок|Комментарий"),
                                          QStringLiteral("2|Анна Петрова|Подготовить бюджет|31.12.2026|"),
                                          QStringLiteral("Протокол совещания"), QStringLiteral("Бюджет 2027 — Q1")}));
}

// The PDF is the same document printed: poppler's pdftotext reads its headings, values and table
// rows in the .docx's order, Cyrillic included, on A4.
void MinutesDocumentTest::pdfHoldsTheSameContent()
{
    const int id = fullMeeting();
    const QString pdf = m_out.filePath(QStringLiteral("minutes.pdf"));
    QString error;
    QVERIFY2(exportMeeting(id, pdf, QStringLiteral("RU"), &error), qPrintable(error));
    QProcess reader;
    // -layout keeps the page layout in the text, and "-" sends the text to standard output.
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY2(reader.waitForFinished(60000) && reader.exitCode() == 0, qPrintable(reader.readAllStandardError()));
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    // Each search starts where the previous match ended, so the strings must appear in exactly
    // this order; a heading found at 0 with 18 characters moves the next search start to 18.
    qsizetype at = 0;
    // In the order the template has them.
    for (const QString &expected : {u"Протокол совещания"_qs, u"Бюджет 2027 — Q1"_qs, u"14.12.2026"_qs, u"09:05:07"_qs,
                                    u"Raum 4, Zürich"_qs, u"Участники"_qs, u"Анна Петрова"_qs, u"Bob"_qs, u"Повестка дня"_qs,
                                    u"Hiring"_qs, u"Ход совещания"_qs, u"the budget"_qs, u"Поручения"_qs, u"Review the plan"_qs,
                                    u"Подготовить бюджет"_qs}) {
        const qsizetype found = text.indexOf(expected, at);
        QVERIFY2(found >= 0, qPrintable(QStringLiteral("\"%1\" after position %2 in:\n%3").arg(expected).arg(at).arg(text)));
        at = found + expected.size();
    }
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished(60000));
    // pdfinfo names the page size, and the output must contain "(A4)".
    QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(QStringLiteral("(A4)")));
    // A PDF that cannot be written leaves nothing and says so.
    QVERIFY(!exportMeeting(id, m_out.filePath(QStringLiteral("no/such/folder/m.pdf")), QStringLiteral("EN"), &error));
    QVERIFY(!error.isEmpty());
}

void MinutesDocumentTest::pdfKeepsAnAssignmentLongerThanAPage()
{
    // 3,000 words in one table cell are several pages high: every page shows its next slice.
    const int id = m_fixture.meeting(QStringLiteral("Long one"));
    const int anna = m_fixture.participant(id, QStringLiteral("Anna"));
    QString words;
    // Builds "word1 word2 … word3000 " with a trailing space, so "word1 " below cannot match
    // "word1500".
    for (int i = 1; i <= 3000; ++i)
        words += QStringLiteral("word%1 ").arg(i);
    m_fixture.assignment(id, anna, 0, words + QStringLiteral("LASTWORD"));
    m_fixture.assignment(id, anna, 0, QStringLiteral("Short one after it"));
    const QString pdf = m_out.filePath(QStringLiteral("long.pdf"));
    QString error;
    QVERIFY2(exportMeeting(id, pdf, QStringLiteral("EN"), &error), qPrintable(error));
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY2(reader.waitForFinished(60000) && reader.exitCode() == 0, qPrintable(reader.readAllStandardError()));
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    // The first, a middle and a late word, the very last word and the row after the long one: a
    // slice lost at a page break would drop one of them.
    for (const QString &expected : {u"word1 "_qs, u"word1500 "_qs, u"word2999 "_qs, u"LASTWORD"_qs, u"Short one after it"_qs})
        QVERIFY2(text.contains(expected), qPrintable(expected));
}

void MinutesDocumentTest::userCopyComesFirst()
{
    placeUserCopy(QStringLiteral("DE"), [](QMap<QString, QByteArray> &parts) {
        // Only the heading text of the user copy changes; seeing it in the DE export shows the
        // user copy was used instead of the installed template.
        parts[QStringLiteral("word/document.xml")].replace("Besprechungsprotokoll", "Mein eigenes Protokoll");
    });
    const int id = m_fixture.meeting(QStringLiteral("Weekly"));
    const QString path = target();
    QString error;
    QVERIFY2(exportMeeting(id, path, QStringLiteral("DE"), &error), qPrintable(error));
    PackageReader reader;
    QVERIFY(reader.open(path));
    QCOMPARE(reader.bodyParagraphs().value(0), QStringLiteral("Mein eigenes Protokoll"));
}

void MinutesDocumentTest::templateWithoutTheStyleStillGivesADocument()
{
    placeUserCopy(QStringLiteral("EN"), [](QMap<QString, QByteArray> &parts) {
        // The replacement renames the grid style; the checks below show the export then writes no
        // tblStyle and gives the table borders of its own, still producing both tables.
        parts[QStringLiteral("word/styles.xml")].replace("Сетка таблицы", "Some other grid");
    });
    const int id = fullMeeting();
    const QString path = target();
    QString error;
    QVERIFY2(exportMeeting(id, path, QStringLiteral("EN"), &error), qPrintable(error));
    PackageReader reader;
    QVERIFY(reader.open(path));
    QCOMPARE(reader.tableCount(), 2);
    const pugi::xml_node properties = PackageReader::child(reader.bookmarkTableNode(QStringLiteral("Participants")), "tblPr");
    QVERIFY(!PackageReader::child(properties, "tblStyle"));
    QVERIFY(PackageReader::child(properties, "tblBorders"));
}

void MinutesDocumentTest::failuresLeaveNoFile_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("userCopy"); // "", "garbage", "no MOM bookmark"
    QTest::addColumn<bool>("existingMeeting");
    QTest::addColumn<QString>("targetName");
    QTest::addColumn<QString>("message");

    QTest::newRow("no such meeting") << QStringLiteral("EN") << QString() << false << QStringLiteral("m.docx")
                                     << QStringLiteral("no meeting with the ID");
    QTest::newRow("language that names no folder") << QStringLiteral("../EN") << QString() << true << QStringLiteral("m.docx")
                                                   << QStringLiteral("Template search error");
    QTest::newRow("lower-case code") << QStringLiteral("en") << QString() << true << QStringLiteral("m.docx")
                                     << QStringLiteral("Template search error");
    QTest::newRow("damaged template") << QStringLiteral("EN") << QStringLiteral("garbage") << true << QStringLiteral("m.docx")
                                      << QStringLiteral("not a readable .docx package");
    QTest::newRow("template without a bookmark") << QStringLiteral("EN") << QStringLiteral("no MOM bookmark") << true
                                                 << QStringLiteral("m.docx") << QStringLiteral("lacks the bookmark(s) MOM");
    QTest::newRow("target folder missing") << QStringLiteral("EN") << QString() << true << QStringLiteral("no/such/folder/m.docx")
                                           << QStringLiteral("Cannot write");
}

void MinutesDocumentTest::failuresLeaveNoFile()
{
    QFETCH(QString, language);
    QFETCH(QString, userCopy);
    QFETCH(bool, existingMeeting);
    QFETCH(QString, targetName);
    QFETCH(QString, message);

    // Writes bytes that are not a readable package where the EN user copy is looked for, so the
    // export picks it and must report it as damaged.
    if (userCopy == QLatin1String("garbage")) {
        const QString path = MinutesTemplate::userCopyPath(language);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is closed when it leaves this block, so the bytes are on disk before the export
        // reads them.
        file.write("PK\x03\x04 this is not really a zip");
    } else if (userCopy == QLatin1String("no MOM bookmark")) {
        placeUserCopy(language, [](QMap<QString, QByteArray> &parts) {
            // Renaming the bookmark leaves the template without MOM, which the export must name in
            // its error.
            parts[QStringLiteral("word/document.xml")].replace("w:name=\"MOM\"", "w:name=\"Notes\"");
        });
    }
    // Rows without an existing meeting create none and export an ID the message must report as
    // missing.
    const int id = existingMeeting ? m_fixture.meeting(QStringLiteral("Weekly")) : 4711;
    // A fresh folder per row, so the listing below sees only what this export left.
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(targetName);
    QString error;
    QVERIFY(!exportMeeting(id, path, language, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
    // Neither the target nor any other file, hidden ones included, may remain after a failed
    // export.
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

int main(int argc, char **argv)
{
    // Rich-text minutes are laid out as Qt text documents; the program gives them a GUI application too.
    QGuiApplication application(argc, argv);
    // A custom main instead of a QTest macro, so the QGuiApplication exists before any test runs.
    MinutesDocumentTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_minutesdocument.moc"
