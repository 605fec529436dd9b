/*
 * Tests exporting the assignments report to .xls. Each case builds a meeting database through
 * MeetingFixture, opens the report through openReportColumns or the MeetingQueries dataset, and
 * writes it with ReportExport. It then reads the sheet back cell by cell through XlsReadBack to
 * compare captions, values and cell kinds. init stores three meetings out of start order, with
 * participants and assignments, and cleanup tears the fixture down, so every case starts from the
 * same rows. Further cases cover the streamed export, wall-clock times, a caller's own layout and
 * order, a missing field, path correction and the quorv command line.
 */
#include "meetingfixture.h"
#include "xlsreadback.h"

#include "content/reportexport.h"
#include "content/reportquery.h"
#include "db/meetingqueries.h"
#include "platform/data/dataset.h"
#include "support/quorvprocess.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace quorv;
using content::ReportExport;
using Kind = test::XlsCell::Kind;

namespace {

// Hidden files are included, so a failed command that left any file behind in the folder would
// change the listing.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

// Every cell of the first sheet as kind and value, row by row.
QList<QList<test::XlsCell>> readSheet(const QString &path, QString *error)
{
    // If the file cannot be opened, the empty list is returned with error set. Callers detect this
    // through isEmpty or a size check.
    test::XlsReadBack back;
    QList<QList<test::XlsCell>> rows;
    if (!back.open(path, error))
        return rows;
    // Reads the full rowCount by columnCount grid, so every row has the same width and empty cells
    // come back with their own kind.
    for (int r = 0; r < back.rowCount(); ++r) {
        QList<test::XlsCell> row;
        for (int c = 0; c < back.columnCount(); ++c)
            row << back.cell(r, c);
        rows << row;
    }
    return rows;
}

// Drops the kinds so that a row can be compared with a plain QVariantList of expected values.
QVariantList valuesOf(const QList<test::XlsCell> &row)
{
    QVariantList values;
    for (const test::XlsCell &cell : row)
        values << cell.value;
    return values;
}

} // namespace

// The assignments report written to .xls from a real database, read back by libfreexl.
class ReportExportTest : public QObject
{
    Q_OBJECT

private:
    test::MeetingFixture m_fixture;
    QList<int> m_assignments; // keys, in the order the report lists them newest meeting first

    // Stores a meeting whose start and finish are the same database text. It returns the new key,
    // or -1 if insert got none back.
    int meetingAt(const QString &subject, const QString &start)
    {
        return m_fixture.insert(QStringLiteral("INSERT INTO MEETING (MEET_SUBJECT, START, FINISH) VALUES (?, ?, ?)"),
                                {subject, start, start});
    }
    // Participant, done and term are QVariant so a test can store NULL in them; the note is NULL
    // unless given.
    int assignment(int meeting, const QVariant &participant, const QVariant &done, const QString &text, const QVariant &term,
                   const QVariant &note = {})
    {
        return m_fixture.insert(QStringLiteral("INSERT INTO ASSIGNMENT (ASSIGNMENT, DONE, NOTE, MEETING_ID, PARTICIPANT_ID, TERM_DATE) "
                                               "VALUES (?, ?, ?, ?, ?, ?)"),
                                {text, done, note, meeting, participant, term});
    }

    // Writes the default visible columns in newest-meeting-first order into the fixture's folder.
    // A failed write only warns and still returns the path, so the following readSheet is what
    // fails the test.
    QString writeDefault(const data::Dataset &report, const QString &name)
    {
        const QString path = m_fixture.database().folder() + u'/' + name;
        QString error;
        const auto columns = content::visibleColumns(content::defaultReportColumns());
        if (!ReportExport::write(report, columns, ReportExport::newestMeetingFirst(report), path, &error))
            qWarning("%s", qPrintable(error));
        return path;
    }

private Q_SLOTS:
    // The done values 1, 0 and -1 give a done, an open and an undetermined assignment. Each
    // participant belongs to the meeting it was created for.
    void init()
    {
        QUORV_MEETING_FIXTURE_INIT(m_fixture);
        // Three meetings, not stored in the order of their starts.
        const int march = meetingAt(QStringLiteral("Budget review"), QStringLiteral("2026-03-02 09:00:00"));
        const int may = meetingAt(QStringLiteral("Планёрка отдела продаж"), QStringLiteral("2026-05-11 14:30:00"));
        const int january = meetingAt(QStringLiteral("Kick-off"), QStringLiteral("2026-01-20 16:00:00"));
        const int anna = m_fixture.participant(march, QStringLiteral("Anna Berg"));
        const int ivan = m_fixture.participant(may, QStringLiteral("Иван Петров"));
        const int olga = m_fixture.participant(may, QStringLiteral("Ольга Смирнова"));
        const int paul = m_fixture.participant(january, QStringLiteral("Paul Durand"));
        const int marchFirst = assignment(march, anna, 1, QStringLiteral("Send the figures"), QStringLiteral("2026-03-09 00:00:00"));
        const int mayFirst = assignment(may, olga, 0, QStringLiteral("Обзвонить клиентов"), QStringLiteral("2026-05-15 17:45:00"),
                                        QStringLiteral("срочно"));
        const int januaryFirst = assignment(january, paul, -1, QStringLiteral("Book the room"), QVariant());
        const int maySecond = assignment(may, ivan, 1, QStringLiteral("Подготовить отчёт"), QStringLiteral("2026-05-20 00:00:00"));
        assignment(march, QVariant(), 0, QStringLiteral("Nobody's task"), QStringLiteral("2026-03-10 00:00:00")); // not listed
        m_assignments = {mayFirst, maySecond, marchFirst, januaryFirst};
    }

    void cleanup() { m_fixture.tearDown(); }

    // What the command line writes: the designed columns with English captions, newest meeting
    // first, dates as dates, the done flag as a boolean.
    void defaultLayout()
    {
        QString error;
        const auto columns = content::visibleColumns(content::defaultReportColumns());
        const auto report = content::openReportColumns(*m_fixture.connection, columns, &error);
        QVERIFY2(report, qPrintable(error));
        // Four rows, not five: the assignment stored without a participant is not in the report.
        QCOMPARE(report->recordCount(), 4);
        const QString path = writeDefault(*report, QStringLiteral("report.xls"));

        const auto rows = readSheet(path, &error);
        QVERIFY2(!rows.isEmpty(), qPrintable(error));
        // Five sheet rows: one row of captions followed by the four assignments.
        QCOMPARE(rows.size(), 5);
        QCOMPARE(valuesOf(rows.at(0)), (QVariantList{u"Date"_qs, u"Subject"_qs, u"Assignment"_qs, u"Executor's name"_qs, u"Term"_qs, u"Done"_qs}));
        // Rows follow meeting start, newest first, whatever order the meetings were inserted in. A
        // term with a time of day reads back as a UTC QDateTime holding the stored clock time. The
        // undetermined flag -1 is written as 0.
        const QList<QVariantList> expected = {
            {QDate(2026, 5, 11), u"Планёрка отдела продаж"_qs, u"Обзвонить клиентов"_qs, u"Ольга Смирнова"_qs,
             QDateTime(QDate(2026, 5, 15), QTime(17, 45), Qt::UTC), 0},
            {QDate(2026, 5, 11), u"Планёрка отдела продаж"_qs, u"Подготовить отчёт"_qs, u"Иван Петров"_qs, QDate(2026, 5, 20), 1},
            {QDate(2026, 3, 2), u"Budget review"_qs, u"Send the figures"_qs, u"Anna Berg"_qs, QDate(2026, 3, 9), 1},
            // No due date leaves the cell empty; an undetermined flag shows a clear box.
            {QDate(2026, 1, 20), u"Kick-off"_qs, u"Book the room"_qs, u"Paul Durand"_qs, QVariant(), 0},
        };
        for (int r = 0; r < expected.size(); ++r)
            QCOMPARE(valuesOf(rows.at(r + 1)), expected.at(r));
        // First data row: a date, three texts, a date-time term with a time of day, and the done
        // flag as an integer.
        const QList<Kind> kinds = {Kind::Date, Kind::Text, Kind::Text, Kind::Text, Kind::DateTime, Kind::Integer};
        for (int c = 0; c < kinds.size(); ++c)
            QCOMPARE(rows.at(1).at(c).kind, kinds.at(c));
        // This row's term falls at midnight, so it is written as a Date cell rather than a
        // DateTime.
        QCOMPARE(rows.at(2).at(4).kind, Kind::Date);
        QCOMPARE(rows.at(4).at(4).kind, Kind::Null);
    }

    // quorv report-xls reads the rows straight from the database and keeps none: its workbook is
    // the one written from the open report, row for row, a meeting without a start last.
    void streamedFromDatabase()
    {
        // The meeting has no start at all. Its single done assignment must come last in both
        // workbooks.
        const int undated = m_fixture.insert(QStringLiteral("INSERT INTO MEETING (MEET_SUBJECT) VALUES (?)"), {u"Someday"_qs});
        const int person = m_fixture.participant(undated, QStringLiteral("Eva"));
        assignment(undated, person, 1, QStringLiteral("Whenever"), QVariant());
        QString error;
        const auto columns = content::visibleColumns(content::defaultReportColumns());
        const auto report = content::openReportColumns(*m_fixture.connection, columns, &error);
        QVERIFY2(report, qPrintable(error));
        const auto fromReport = readSheet(writeDefault(*report, QStringLiteral("open.xls")), &error);
        // Six rows: the captions plus five assignments, the undated one now included.
        QVERIFY2(fromReport.size() == 6, qPrintable(error));

        const QString path = m_fixture.database().folder() + QStringLiteral("/streamed.xls");
        int rows = 0;
        QList<int> told;
        // Records each progress call as a done,total pair. The expected {5, 5} means exactly one
        // call for the five rows.
        const auto progress = [&told](int done, int total) { told << done << total; };
        QVERIFY2(ReportExport::writeFromDatabase(*m_fixture.connection, columns, path, &error, progress, nullptr, &rows),
                 qPrintable(error));
        // rows receives the count of assignments written, five here.
        QCOMPARE(rows, 5);
        QCOMPARE(told, (QList<int>{5, 5}));
        const auto streamed = readSheet(path, &error);
        QCOMPARE(streamed.size(), fromReport.size());
        for (int r = 0; r < streamed.size(); ++r)
            QCOMPARE(valuesOf(streamed.at(r)), valuesOf(fromReport.at(r)));
        // The last row is the undated meeting's; column 2 holds the assignment text.
        QCOMPARE(streamed.last().at(2).value, QVariant(u"Whenever"_qs));
    }

    // A due time in the hour that the clocks skip in spring is exported as it was entered.
    void wallClockTimes()
    {
        // The meeting start and the term share the same skipped clock time. The date cell must
        // still show that day, and the term must keep its unshifted time.
        const int meeting = meetingAt(QStringLiteral("Spring"), QStringLiteral("2026-03-29 02:30:00"));
        const int person = m_fixture.participant(meeting, QStringLiteral("Eva"));
        assignment(meeting, person, 0, QStringLiteral("Night shift"), QStringLiteral("2026-03-29 02:30:00"));
        QString error;
        const auto columns = content::visibleColumns(content::defaultReportColumns());
        const auto report = content::openReportColumns(*m_fixture.connection, columns, &error);
        QVERIFY2(report, qPrintable(error));
        const auto rows = readSheet(writeDefault(*report, QStringLiteral("spring.xls")), &error);
        QVERIFY2(rows.size() == 6, qPrintable(error));
        // Finds the row by its text, so the check does not depend on where the new meeting sorts
        // among the others.
        QList<test::XlsCell> night;
        for (const auto &row : rows)
            if (row.at(2).value == QVariant(u"Night shift"_qs))
                night = row;
        QCOMPARE(night.size(), 6);
        QCOMPARE(night.at(0).value, QVariant(QDate(2026, 3, 29)));
        QCOMPARE(night.at(4).kind, Kind::DateTime);
        QCOMPARE(night.at(4).value, QVariant(QDateTime(QDate(2026, 3, 29), QTime(2, 30), Qt::UTC)));
    }

    // The report window hands over its own query, columns, captions and row order.
    void callerLayout()
    {
        // Uses the report window's own dataset instead of the narrow query that openReportColumns
        // builds.
        db::MeetingQueries queries(*m_fixture.connection);
        QVERIFY2(queries.dsetRepAssignments->open(), qPrintable(queries.dsetRepAssignments->lastError()));
        data::Dataset &report = *queries.dsetRepAssignments;

        QList<content::ReportColumn> columns = content::defaultReportColumns();
        // Default index 5 is the note, which is hidden by default. Index 3 is the executor and
        // index 1 the subject, as the expected captions confirm.
        columns[5].visible = true; // the note
        columns[5].caption = QStringLiteral("Комментарий");
        columns[3].caption = QStringLiteral("Исполнитель");
        // The move is made before visibleColumns filters, so the executor leads. The captions
        // become executor, date, subject, assignment, term, note, done.
        columns.move(3, 0);
        columns = content::visibleColumns(columns);

        // The grid sorted by the assignment text, ascending.
        QList<int> order = ReportExport::newestMeetingFirst(report);
        const int text = report.fieldIndex(QStringLiteral("ASSIGNMENT"));
        std::sort(order.begin(), order.end(),
                  [&](int a, int b) { return report.value(a, text).toString() < report.value(b, text).toString(); });

        const QString path = m_fixture.database().folder() + QStringLiteral("/window.xls");
        QString error;
        QVERIFY2(ReportExport::write(report, columns, order, path, &error), qPrintable(error));
        const auto rows = readSheet(path, &error);
        QVERIFY2(!rows.isEmpty(), qPrintable(error));
        QCOMPARE(valuesOf(rows.at(0)),
                 (QVariantList{u"Исполнитель"_qs, u"Date"_qs, u"Subject"_qs, u"Assignment"_qs, u"Term"_qs, u"Комментарий"_qs, u"Done"_qs}));
        QStringList texts;
        for (int r = 1; r < rows.size(); ++r)
            texts << rows.at(r).at(3).value.toString();
        QCOMPARE(texts, (QStringList{u"Book the room"_qs, u"Send the figures"_qs, u"Обзвонить клиентов"_qs, u"Подготовить отчёт"_qs}));
        // The third row is the only assignment stored with a note, and its executor now sits in
        // the first column.
        QCOMPARE(rows.at(3).at(5).value, QVariant(u"срочно"_qs));
        QCOMPARE(rows.at(3).at(0).value, QVariant(u"Ольга Смирнова"_qs));

        // The full query and the narrow one give the same workbook in the default layout.
        const auto narrow = content::openReportColumns(*m_fixture.connection,
                                                       content::visibleColumns(content::defaultReportColumns()), &error);
        QVERIFY2(narrow, qPrintable(error));
        const auto fromFull = readSheet(writeDefault(report, QStringLiteral("full.xls")), &error);
        const auto fromNarrow = readSheet(writeDefault(*narrow, QStringLiteral("narrow.xls")), &error);
        // Both workbooks have the captions plus the same four assignments, compared value by
        // value.
        QCOMPARE(fromFull.size(), 5);
        for (int r = 0; r < fromFull.size(); ++r)
            QCOMPARE(valuesOf(fromFull.at(r)), valuesOf(fromNarrow.at(r)));
    }

    // A column naming a field the dataset lacks makes write fail, names that field in the error
    // and leaves no file at the path.
    void missingField()
    {
        db::MeetingQueries queries(*m_fixture.connection);
        QVERIFY(queries.dsetRepAssignments->open());
        QList<content::ReportColumn> columns = content::defaultReportColumns();
        columns[1].field = QStringLiteral("NO_SUCH_FIELD");
        const QString path = m_fixture.database().folder() + QStringLiteral("/missing.xls");
        QString error;
        // The order {0} asks for the first record only; the failure comes from the field, not from
        // the rows.
        QVERIFY(!ReportExport::write(*queries.dsetRepAssignments, columns, {0}, path, &error));
        QVERIFY(error.contains(QStringLiteral("NO_SUCH_FIELD")));
        QVERIFY(!QFile::exists(path));
    }

    // Whatever extension was chosen, the written name ends in lower-case ".xls". Only the last
    // part of the file name is examined, so a dot in a folder name is ignored.
    void xlsPath_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("already .xls") << u"/home/anna/report.xls"_qs << u"/home/anna/report.xls"_qs;
        QTest::newRow(".xlsx replaced") << u"/home/anna/report.xlsx"_qs << u"/home/anna/report.xls"_qs;
        QTest::newRow("upper case") << u"/home/anna/REPORT.XLS"_qs << u"/home/anna/REPORT.xls"_qs;
        QTest::newRow("no extension") << u"/home/anna/report"_qs << u"/home/anna/report.xls"_qs;
        // A bare trailing dot is dropped before ".xls" is added.
        QTest::newRow("trailing dot") << u"/home/anna/report."_qs << u"/home/anna/report.xls"_qs;
        // The proposed name ends in today's date: its last part is not an extension.
        QTest::newRow("date at the end") << u"/home/anna/Отчет по поручениям от 14.12.2026"_qs
                                         << u"/home/anna/Отчет по поручениям от 14.12.2026.xls"_qs;
        // The dot belongs to the folder name, so ".xls" is appended to the file name.
        QTest::newRow("dot in the folder") << u"/home/anna.b/report"_qs << u"/home/anna.b/report.xls"_qs;
    }

    void xlsPath()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QCOMPARE(ReportExport::xlsPath(chosen), written);
    }

    // quorv report-xls as a script runs it.
    void command()
    {
        // The fixture's target is passed as --database, so the command reads the same database the
        // tests filled.
        const QString folder = m_fixture.database().folder();
        const QString database = m_fixture.target().toString();
        m_fixture.connection->close(); // the command opens the database itself
        auto run = [](const QStringList &arguments) {
            const test::QuorvRun result = test::runQuorv(arguments);
            return std::tuple{result.exitCode, result.out, result.err};
        };

        // The chosen path has no extension; the file is written with ".xls" appended, as xlsPath
        // gives. Standard output names both the count and the path.
        auto [code, out, err] = run({u"--database"_qs, database, u"report-xls"_qs, folder + u"/Report 14.12.2026"_qs});
        QVERIFY2(code == 0, qPrintable(err));
        const QString written = folder + u"/Report 14.12.2026.xls"_qs;
        QVERIFY2(out.contains(u"Wrote 4 assignments"_qs) && out.contains(written), qPrintable(out));
        QString error;
        const auto rows = readSheet(written, &error);
        QVERIFY2(rows.size() == 5, qPrintable(error));
        QCOMPARE(rows.at(1).at(2).value, QVariant(u"Обзвонить клиентов"_qs));

        // Failures: a clear message, a non-zero exit, no file.
        const QStringList before = filesIn(folder);
        // An unwritable output folder exits with 1 and says so on standard error.
        std::tie(code, out, err) = run({u"--database"_qs, database, u"report-xls"_qs, folder + u"/no/such/folder/r.xls"_qs});
        QCOMPARE(code, 1);
        QVERIFY2(err.contains(u"Cannot write"_qs), qPrintable(err));
        // A database file that does not exist also exits with 1, naming the file.
        std::tie(code, out, err) = run({u"--database"_qs, folder + u"/absent.db"_qs, u"report-xls"_qs, folder + u"/r.xls"_qs});
        QCOMPARE(code, 1);
        QVERIFY2(err.contains(u"absent.db"_qs), qPrintable(err));
        QCOMPARE(filesIn(folder), before);
        // Leaving out the output path exits with 2, apart from the runtime failures' 1.
        std::tie(code, out, err) = run({u"--database"_qs, database, u"report-xls"_qs});
        QCOMPARE(code, 2);
    }
};

QTEST_GUILESS_MAIN(ReportExportTest)
#include "tst_reportexport.moc"
