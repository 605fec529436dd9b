/*
 * Builds a test database holding one room and two meetings today, opens the main window on it, and
 * picks a meeting in the calendar the way a user does. Call setUp first: it fills budget and
 * staffing with the new IDs, which show, storedMinutes and clickMeeting then rely on. When setUp
 * fails, the reason is left in error.
 */
#pragma once

#include "support/testdatabase.h"

#include "app/tmain.h"
#include "db/schemaversion.h"
#include "meetings/meetingscontroller.h"
#include "platform/scheduler/dayview.h"
#include "platform/scheduler/schedulercontrol.h"

#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace quorv::test {

// A database with two meetings today in the Blue room, Budget at 10:00 and Staffing at 11:00,
// with the minutes each is given.
struct TwoMeetings
{
    test::TestDatabase database;
    QTemporaryDir home;
    // Both IDs stay 0 until setUp inserts the meetings.
    int budget = 0;
    int staffing = 0;

    QString error;

    bool setUp(const QVariant &budgetMinutes = {}, const QVariant &staffingMinutes = {})
    {
        data::Connection connection;
        // The database's own error is copied in first, so an invalid database still reports why; a
        // failed open then overwrites it.
        error = database.error();
        if (!database.isValid() || !db::openMeetingDatabase(connection, database.target(),
                                                            data::Connection::OpenMode::CreateIfMissing, &error))
            return false;
        const int room = connection
                             .scalar(QStringLiteral("INSERT INTO RESOURCES (RESOURCE_NAME, RESOURCE_COLOR) "
                                                    "VALUES ('Blue room', 16711680) RETURNING RESOURCE_ID"))
                             .toInt();
        // Times are plain text. For hour 10 a meeting runs from "<today> 10:00:00" to "<today>
        // 11:00:00".
        auto meeting = [&](const QString &subject, int hour, const QVariant &minutes) {
            const QString today = QDate::currentDate().toString(Qt::ISODate);
            return connection
                .scalar(QStringLiteral("INSERT INTO MEETING (MEET_SUBJECT, START, FINISH, RESOURCE_ID, MEET_MOM) "
                                       "VALUES (?, ?, ?, ?, ?) RETURNING ID"),
                        QVariantList{subject, QString(today + QStringLiteral(" %1:00:00").arg(hour)),
                                     QString(today + QStringLiteral(" %1:00:00").arg(hour + 1)), room, minutes})
                .toInt();
        };
        budget = meeting(QStringLiteral("Budget"), 10, budgetMinutes);
        staffing = meeting(QStringLiteral("Staffing"), 11, staffingMinutes);
        // Returns true only when both inserts returned positive IDs; the room's ID is not checked.
        return budget > 0 && staffing > 0;
    }

    std::unique_ptr<app::Tmain> show()
    {
        auto window = std::make_unique<app::Tmain>(
            app::TmainOptions{database.location(), home.filePath(QStringLiteral("settings.conf")), home.path(), 1033});
        window->show();
        // Returns null when the window never becomes active; otherwise it also switches to the
        // minutes page.
        if (!QTest::qWaitForWindowActive(window.get()))
            return nullptr;
        window->elements().pcProtocol->setCurrentWidget(window->elements().pgMOM);
        return window;
    }

    QString storedMinutes(int meeting) const
    {
        data::Connection connection;
        if (!connection.open(database.target()))
            return QStringLiteral("(the database cannot be opened)");
        return connection.scalar(QStringLiteral("SELECT MEET_MOM FROM MEETING WHERE ID = ?"), {meeting}).toString();
    }
};

// Clicks the meeting in the calendar, as a user picks the meeting whose details are shown.
inline bool clickMeeting(app::Tmain &window, int id)
{
    scheduler::SchedulerControl *sched = window.elements().sched;
    for (const scheduler::Occurrence &occurrence : sched->visibleEvents()) {
        // Selecting the meeting first makes the scheduler show and lay it out; a failed selection
        // ends the click early.
        if (occurrence.eventId() == id && !sched->selectEvent(occurrence))
            return false;
    }
    scheduler::DayView *day = sched->dayView();
    for (const scheduler::DayLayout::Piece &piece : day->layout().pieces()) {
        const QPoint centre = piece.rect.center().toPoint();
        // Hit-tests the centre of each laid-out piece and clicks the first one that belongs to the
        // meeting. Success means the controller now shows that meeting's details.
        if (day->occurrenceAt(centre).eventId() == id) {
            QTest::mouseClick(day, Qt::LeftButton, {}, centre);
            return window.meetingsController()->detailMeetingId() == id;
        }
    }
    return false;
}

} // namespace quorv::test
