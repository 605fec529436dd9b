#include "twomeetings.h"

#include "packagereader.h"

#include "db/meetingqueries.h"
#include "export/minutescontroller.h"
#include "export/minutestemplate.h"
#include "i18n/messagecatalogue.h"
#include "platform/alerts/alertmanager.h"
#include "platform/alerts/alertwindow.h"
#include "platform/data/dataset.h"
#include "platform/grid/datagrid.h"
#include "platform/richedit/richtexteditor.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

using namespace quorv;
using exporting::MinutesController;
using exporting::MinutesTemplate;
using test::clickMeeting;
using test::TwoMeetings;

// The minutes document from the window: the shown meeting, its unsaved minutes, the grids' columns
// as shown, the proposed name and folder; and the template's own copy for editing.
class MinutesWindowTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TwoMeetings> m_fresh;
    std::unique_ptr<app::Tmain> m_window;
    std::unique_ptr<MinutesController> m_minutes;
    QString m_proposed;
    QString m_chosen; // what the save dialog gives; empty: cancelled
    QList<QUrl> m_opened;
    bool m_desktopOpens = true; // whether the desktop has a program for the file

    // The document's text, all its parts' XML with the tags left out.
    static QString documentText(const QString &path)
    {
        test::PackageReader reader;
        if (!reader.open(path))
            return {};
        QString text = QString::fromUtf8(reader.part(QStringLiteral("word/document.xml")));
        text.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
        return text.simplified();
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        QUORV_REQUIRE_ENGINE();
        m_fresh = std::make_unique<TwoMeetings>();
        QVERIFY2(m_fresh->setUp(QStringLiteral("Stored minutes")), qPrintable(m_fresh->error));
        {
            data::Connection connection;
            QVERIFY(connection.open(m_fresh->database.target()));
            QVERIFY(connection.exec(QStringLiteral("UPDATE MEETING SET MEET_SUBJECT = 'Q3: plan/budget?' WHERE ID = ?"),
                                    {m_fresh->budget}));
            for (const char *name : {"Anna Berg", "Boris Lenz"})
                QVERIFY(connection.exec(QStringLiteral("INSERT INTO PARTICIPANT (FIO, JOB_TITLE, MEETING_ID) VALUES (?, 'Secret job', ?)"),
                                        {QString::fromLatin1(name), m_fresh->budget}));
        }
        QFile::remove(MinutesTemplate::userCopyPath(QStringLiteral("EN")));
        m_window = m_fresh->show();
        QVERIFY(m_window);
        exporting::MinutesContext context;
        context.connection = &m_window->connection();
        context.meetings = m_window->meetingsController();
        context.gParticipants = m_window->elements().gParticipants;
        context.gAssignments = m_window->elements().gAssignments;
        context.MOMEditor = m_window->elements().MOMEditor;
        context.dxAlert = m_window->dxAlert();
        context.window = m_window.get();
        context.programFolder = QStringLiteral(QUORV_PROGRAM_DIR);
        context.documentsFolder = [this] { return m_fresh->home.path(); };
        context.language = [] { return QStringLiteral("EN"); };
        context.askSavePath = [this](const QString &proposed) {
            m_proposed = proposed;
            return m_chosen;
        };
        context.open = [this](const QUrl &url) {
            m_opened << url;
            return m_desktopOpens;
        };
        context.text = [](const QString &entry) { return i18n::MessageCatalogue::textIn(QStringLiteral("EN"), entry); };
        m_minutes = std::make_unique<MinutesController>(context);
        m_proposed.clear();
        m_opened.clear();
    }

    void cleanup()
    {
        m_minutes.reset();
        m_window.reset();
        m_fresh.reset();
        QFile::remove(MinutesTemplate::userCopyPath(QStringLiteral("EN")));
    }

    // No event selected: a warning, no dialog.
    void noSelectedEvent()
    {
        m_chosen = m_fresh->home.filePath(QStringLiteral("never.docx"));
        m_minutes->acExportToWordExecute();
        QVERIFY(m_proposed.isEmpty());
        QCOMPARE(m_window->dxAlert()->shownAlerts().size(), 1);
        QCOMPARE(m_window->dxAlert()->shownAlerts().first()->text(), QStringLiteral("Select an event"));
    }

    // The shown meeting, with the minutes as typed and the participants' columns as the grid shows
    // them, saved under a name that is no path, in the meeting's folder, and opened.
    void theShownMeetingAsTheWindowShowsIt()
    {
        QVERIFY(clickMeeting(*m_window, m_fresh->budget));
        m_window->elements().MOMEditor->setPlainText(QStringLiteral("Typed but not saved"));
        grid::DataGrid *participants = m_window->elements().gParticipants;
        participants->setColumnHidden(participants->columnOf(QStringLiteral("vParticipantsJobName")), true);
        // Another event selected meanwhile with the keyboard does not change what is exported.
        m_window->meetingsController()->GotoEventByID(m_fresh->staffing);

        m_chosen.clear();
        m_minutes->acExportToWordExecute();
        const QFileInfo proposed(m_proposed);
        QCOMPARE(proposed.fileName(), QStringLiteral("Minutes of Meeting-Q3 planbudget %1.docx")
                                          .arg(QLocale(QLocale::English, QLocale::UnitedStates)
                                                   .toString(QDate::currentDate(), QLocale::ShortFormat)
                                                   .replace(u'/', u'-')));
        QCOMPARE(proposed.dir().dirName(), QStringLiteral("Q3 planbudget-[%1]").arg(m_fresh->budget));
        QVERIFY(proposed.dir().exists());
        QVERIFY(m_opened.isEmpty());

        m_chosen = m_fresh->home.filePath(QStringLiteral("budget"));
        m_minutes->acExportToWordExecute();
        const QString written = m_chosen + QStringLiteral(".docx");
        QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(written)});
        const QString text = documentText(written);
        QVERIFY2(text.contains(QStringLiteral("Q3: plan/budget?")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Typed but not saved")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("Stored minutes")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Anna Berg")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("Secret job")) && !text.contains(QStringLiteral("Job position")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("Staffing")), qPrintable(text));

        // A desktop with no program for the file: the document is saved, and the window says why
        // it does not open.
        m_desktopOpens = false;
        m_window->dxAlert()->closeAll();
        m_minutes->acExportToWordExecute();
        QVERIFY(QFileInfo(written).isFile());
        QCOMPARE(m_window->dxAlert()->shownAlerts().size(), 1);
        QVERIFY2(m_window->dxAlert()->shownAlerts().first()->text().contains(QDir::toNativeSeparators(written)),
                 qPrintable(m_window->dxAlert()->shownAlerts().first()->text()));
    }

    // The template command copies the template to the user's data folder and opens the copy; a
    // later export takes the user's copy.
    void theTemplateIsEditedAsTheUsersCopy()
    {
        m_minutes->acWordTemplateExecute();
        const QString copy = MinutesTemplate::userCopyPath(QStringLiteral("EN"));
        QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(copy)});
        QVERIFY(QFileInfo(copy).isFile());
        QVERIFY(QFileInfo(copy).isWritable());
        QCOMPARE(MinutesTemplate::locate(QStringLiteral("EN"), QStringLiteral(QUORV_PROGRAM_DIR)), copy);

        // Opened again, the copy is not replaced.
        QFile file(copy);
        QVERIFY(file.open(QIODevice::Append));
        file.write(" ");
        file.close();
        const qint64 edited = QFileInfo(copy).size();
        m_minutes->acWordTemplateExecute();
        QCOMPARE(QFileInfo(copy).size(), edited);
    }
};

QTEST_MAIN(MinutesWindowTest)
#include "tst_minuteswindow.moc"
