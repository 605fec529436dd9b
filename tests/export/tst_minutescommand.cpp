/*
 * Runs the built program as a child process with its minutes command against the fixture's
 * database, once per data row, and checks the exit code, a piece of its error output and, when a
 * document is expected, the document's first paragraph and Subject bookmark. init gives each row a
 * fresh database with no meetings of the row's own yet; run then creates the meeting it exports
 * and substitutes its ID into the arguments. The child gets an empty data folder and no
 * QUORV_DATABASE variable, so only the arguments decide which database and which templates it
 * uses.
 */
#include "meetingfixture.h"
#include "packagereader.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using quorv::test::PackageReader;

class MinutesCommandTest : public QObject
{
    Q_OBJECT

private:
    quorv::test::MeetingFixture m_fixture;

private Q_SLOTS:
    // Runs before every data row, so each row's meeting is created in a fresh database.
    void init() { QUORV_MEETING_FIXTURE_INIT(m_fixture); }
    void cleanup() { m_fixture.tearDown(); }

    void run_data();
    void run();
};

void MinutesCommandTest::run_data()
{
    QTest::addColumn<QStringList>("arguments"); // after "--database DB minutes"; ID stands for the meeting's ID
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stderrHas");
    QTest::addColumn<QString>("title"); // the document's first paragraph; empty when none is written

    QTest::newRow("English by default") << QStringList{QStringLiteral("ID"), QStringLiteral("out.docx")} << 0 << QString()
                                        << QStringLiteral("Minutes of Meeting");
    QTest::newRow("German") << QStringList{QStringLiteral("ID"), QStringLiteral("out.docx"), QStringLiteral("--lang"), QStringLiteral("DE")}
                            << 0 << QStringLiteral("Datei in Word speichern") << QStringLiteral("Besprechungsprotokoll");
    // The rows show the split: wrong usage (an ID that is not a number, no output file) ends with
    // 2, failures at run time with 1.
    QTest::newRow("no such meeting") << QStringList{QStringLiteral("999"), QStringLiteral("out.docx")} << 1
                                     << QStringLiteral("no meeting with the ID 999") << QString();
    QTest::newRow("ID not a number") << QStringList{QStringLiteral("first"), QStringLiteral("out.docx")} << 2
                                     << QStringLiteral("not a meeting ID") << QString();
    QTest::newRow("file missing") << QStringList{QStringLiteral("ID")} << 2 << QString() << QString();
    // A language code holding a path step is refused as a template search error, not followed to
    // another folder.
    QTest::newRow("unknown language")
        << QStringList{QStringLiteral("ID"), QStringLiteral("out.docx"), QStringLiteral("--lang"), QStringLiteral("../EN")} << 1
        << QStringLiteral("Template search error") << QString();
    QTest::newRow("folder missing") << QStringList{QStringLiteral("ID"), QStringLiteral("missing/out.docx")} << 1
                                    << QStringLiteral("Cannot write") << QString();
}

void MinutesCommandTest::run()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, stderrHas);
    QFETCH(QString, title);

    const int id = m_fixture.meeting(QStringLiteral("Weekly"));
    QTemporaryDir work;
    QTemporaryDir home; // the program's data folder: no edited template copies of the user's own
    // If the meeting got ID 7, {"ID", "out.docx"} becomes {"7", "out.docx"}.
    arguments.replaceInStrings(QStringLiteral("ID"), QString::number(id));

    QProcess quorv;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    // Removed so a value set in the test's own environment cannot point the child at another
    // database.
    environment.remove(QStringLiteral("QUORV_DATABASE"));
    quorv.setProcessEnvironment(environment);
    quorv.setWorkingDirectory(work.path());
    quorv.start(QStringLiteral(QUORV_EXECUTABLE),
                QStringList{QStringLiteral("--database"), m_fixture.database().location(), QStringLiteral("minutes")} + arguments);
    // The test fails if the child runs longer than two minutes.
    QVERIFY(quorv.waitForFinished(120000));
    const QString errors = QString::fromUtf8(quorv.readAllStandardError());
    QCOMPARE(quorv.exitCode(), exitCode);
    QVERIFY2(errors.contains(stderrHas), qPrintable(errors));

    const QString written = QDir(work.path()).filePath(QStringLiteral("out.docx"));
    // No title means no document should exist: the working folder must hold no files at all,
    // hidden ones included, so a failed run leaves no partial output behind.
    if (title.isEmpty()) {
        QCOMPARE(QDir(work.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        return;
    }
    PackageReader reader;
    QVERIFY2(reader.open(written), qPrintable(reader.error()));
    // value(0) yields an empty string when there are no paragraphs, so the comparison fails
    // instead of reading past the list.
    QCOMPARE(reader.bodyParagraphs().value(0), title);
    QCOMPARE(reader.bookmarkText(QStringLiteral("Subject")), QStringLiteral("Weekly"));
}

QTEST_GUILESS_MAIN(MinutesCommandTest)
#include "tst_minutescommand.moc"
