#include "twomeetings.h"

#include "app/importfiledialog.h"
#include "db/meetingqueries.h"
#include "db/meetingstorage.h"
#include "meetings/exchangecontroller.h"
#include "platform/alerts/alertmanager.h"
#include "platform/alerts/alertwindow.h"
#include "platform/data/dataset.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QTest>
#include <QTimer>

using namespace quorv;
using test::TwoMeetings;

namespace {

// Two events, one of them in a room the database does not know yet.
const char *const twoEvents = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n"
                              "BEGIN:VEVENT\r\nUID:a@test\r\nDTSTART:20261214T090000\r\nDTEND:20261214T100000\r\n"
                              "SUMMARY:Imported review\r\nRESOURCES:Green room\r\nEND:VEVENT\r\n"
                              "BEGIN:VEVENT\r\nUID:b@test\r\nDTSTART:20261215T090000\r\nDTEND:20261215T093000\r\n"
                              "SUMMARY:Imported stand-up\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

QStringList alertTexts(const app::Tmain &window)
{
    QStringList texts;
    for (const alerts::AlertWindow *alert : window.dxAlert()->shownAlerts())
        texts << alert->caption() + QStringLiteral(": ") + alert->text();
    return texts;
}

} // namespace

// Import and export of iCalendar files from the main window, over its own database and calendar.
class ExchangeWindowTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TwoMeetings> m_fresh; // a database of its own for every test
    std::unique_ptr<app::Tmain> m_window;
    std::unique_ptr<meetings::ExchangeController> m_exchange;
    QString m_chosen; // what the file dialog gives; empty: cancelled
    bool m_update = false; // whether its check box to update meetings imported before is on

    QString write(const QString &name, const QByteArray &content)
    {
        QFile file(m_fresh->home.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return {};
        return file.fileName();
    }
    qlonglong meetingsStored()
    {
        return m_window->connection().scalar(QStringLiteral("SELECT count(*) FROM MEETING")).toLongLong();
    }
    QStringList calendarSubjects() const
    {
        QStringList subjects;
        for (const auto &event : m_window->evStorage()->events())
            subjects << event.caption;
        subjects.sort();
        return subjects;
    }

private Q_SLOTS:
    void init()
    {
        QUORV_REQUIRE_ENGINE();
        m_fresh = std::make_unique<TwoMeetings>();
        QVERIFY2(m_fresh->setUp(), qPrintable(m_fresh->error));
        m_window = m_fresh->show();
        QVERIFY(m_window);
        m_update = false;
        meetings::ExchangeContext context;
        context.connection = &m_window->connection();
        context.queries = m_window->queries();
        context.meetings = m_window->meetingsController();
        context.dxAlert = m_window->dxAlert();
        context.window = m_window.get();
        context.askImportFile = [this] { return meetings::ImportChoice{m_chosen, m_update}; };
        context.askSavePath = [this] { return m_chosen; };
        context.text = [](const QString &entry) { return entry; };
        m_exchange = std::make_unique<meetings::ExchangeController>(context);
    }

    void cleanup()
    {
        m_exchange.reset();
        m_window.reset();
        m_fresh.reset();
    }

    // The events become meetings, the calendar shows them and their new room at once, and the
    // window says so; a cancelled dialog does nothing.
    void importingAddsToTheCalendar()
    {
        m_chosen.clear();
        m_exchange->acCalendarImportExecute();
        QVERIFY(alertTexts(*m_window).isEmpty());

        m_chosen = write(QStringLiteral("two.ics"), twoEvents);
        m_exchange->acCalendarImportExecute();
        QCOMPARE(meetingsStored(), 4);
        QCOMPARE(calendarSubjects(), QStringList({"Budget", "Imported review", "Imported stand-up", "Staffing"}));
        QStringList rooms;
        for (const auto &resource : m_window->evStorage()->resources())
            rooms << resource.name;
        QVERIFY2(rooms.contains(QStringLiteral("Green room")), qPrintable(rooms.join(u',')));
        QCOMPARE(alertTexts(*m_window), QStringList{QStringLiteral("msgImportCalendar: textImportCalendar")});
    }

    // With the dialog's check box on, a second import updates the meetings of the first, and the
    // alert says how many were added and updated.
    void importingWithUpdate()
    {
        m_chosen = write(QStringLiteral("two.ics"), twoEvents);
        m_update = true;
        m_exchange->acCalendarImportExecute();
        m_exchange->acCalendarImportExecute();
        QCOMPARE(meetingsStored(), 4);
        QCOMPARE(calendarSubjects(), QStringList({"Budget", "Imported review", "Imported stand-up", "Staffing"}));
        QCOMPARE(alertTexts(*m_window), QStringList({QStringLiteral("msgImportCalendar: textImportCalendar\n2 meetings added, 0 updated."),
                                                     QStringLiteral("msgImportCalendar: textImportCalendar\n0 meetings added, 2 updated.")}));
    }

    // The window's open dialog has the check box that chooses an update.
    void importDialogAsksWhetherToUpdate_data()
    {
        QTest::addColumn<bool>("update");
        QTest::newRow("box left off") << false;
        QTest::newRow("box checked") << true;
    }

    void importDialogAsksWhetherToUpdate()
    {
        QFETCH(bool, update);
        const QString path = write(QStringLiteral("two.ics"), twoEvents);
        bool answered = false;
        QTimer::singleShot(0, m_window.get(), [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            auto *box = dialog ? dialog->findChild<QCheckBox *>(QStringLiteral("cbUpdateImported")) : nullptr;
            if (!box || !box->isVisible() || box->isChecked()) {
                if (dialog)
                    dialog->reject();
                return;
            }
            box->setChecked(update);
            dialog->selectFile(path);
            static_cast<QDialog *>(dialog)->accept(); // QFileDialog::accept, which is protected there
            answered = true;
        });
        app::FileDialogSpec spec;
        spec.name = QStringLiteral("odCalendar");
        spec.title = QStringLiteral("Import calendar");
        spec.filter = QStringLiteral("iCalendar data files (*.ics)");
        const meetings::ImportChoice choice = app::askImportFile(m_window.get(), spec, m_fresh->home.path());
        QVERIFY(answered);
        QCOMPARE(choice.path, path);
        QCOMPARE(choice.updateImported, update);
    }

    // A file that cannot be read leaves the calendar as it was and says why, never "imported".
    void aFailedImportChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("broken event") << QByteArray(twoEvents).replace("DTSTART:20261215T090000", "DTSTART:20261315T090000");
        QTest::newRow("not a calendar") << QByteArray("%PDF-1.4\n");
    }

    void aFailedImportChangesNothing()
    {
        QFETCH(QByteArray, content);
        m_chosen = write(QStringLiteral("broken.ics"), content);
        m_exchange->acCalendarImportExecute();
        QCOMPARE(meetingsStored(), 2);
        QCOMPARE(calendarSubjects(), QStringList({"Budget", "Staffing"}));
        const QStringList alerts = alertTexts(*m_window);
        QCOMPARE(alerts.size(), 1);
        QVERIFY2(alerts.first().startsWith(QStringLiteral("msgImportCalendar: ")), qPrintable(alerts.first()));
        QVERIFY2(!alerts.first().contains(QStringLiteral("textImportCalendar")), qPrintable(alerts.first()));
    }

    // Export writes every meeting, adding the extension when the name has none; a file that
    // cannot be written is said so.
    void exportingWritesEveryMeeting()
    {
        m_chosen = m_fresh->home.filePath(QStringLiteral("calendar"));
        m_exchange->acCalendarExportExecute();
        QFile written(m_chosen + QStringLiteral(".ics"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray content = written.readAll();
        QCOMPARE(content.count("BEGIN:VEVENT"), 2);
        QVERIFY(content.contains("SUMMARY:Budget"));
        QVERIFY(alertTexts(*m_window).isEmpty());

        m_chosen = m_fresh->home.filePath(QStringLiteral("no/such/folder/calendar.ics"));
        m_exchange->acCalendarExportExecute();
        const QStringList alerts = alertTexts(*m_window);
        QCOMPARE(alerts.size(), 1);
        QVERIFY2(alerts.first().startsWith(QStringLiteral("msgSaveError: ")), qPrintable(alerts.first()));
    }

    // Chosen in the dialog, the open database itself is refused in words and left as it was: the
    // window goes on with its data.
    void exportingOntoTheOpenDatabaseIsRefused()
    {
        if (test::testEngine() != data::Engine::Sqlite)
            QSKIP("files are SQLite's");
        m_chosen = m_window->connection().target().filePath;
        QFile database(m_chosen);
        QVERIFY(database.open(QIODevice::ReadOnly));
        const QByteArray before = database.readAll();
        database.close();
        m_exchange->acCalendarExportExecute();
        const QStringList alerts = alertTexts(*m_window);
        QCOMPARE(alerts.size(), 1);
        QVERIFY2(alerts.first().contains(QLatin1String("open database")), qPrintable(alerts.first()));
        QVERIFY(database.open(QIODevice::ReadOnly));
        QCOMPARE(database.readAll(), before);
        QCOMPARE(meetingsStored(), 2);
    }
};

QTEST_MAIN(ExchangeWindowTest)
#include "tst_exchangewindow.moc"
