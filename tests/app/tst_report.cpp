#include "twomeetings.h"

#include "app/commandtable.h"
#include "content/reportcolours.h"
#include "content/reportcontroller.h"
#include "db/meetingqueries.h"

#include <QAction>
#include <QDockWidget>
#include <QMenu>

using namespace quorv;
using test::clickMeeting;
using test::TwoMeetings;

namespace {

// Budget has Anna's assignment due yesterday and open; Staffing has Boris's due today and open,
// Clara's due yesterday and done, and an attached file.
struct ReportData : TwoMeetings
{
    int staffingAssignment = 0;

    bool fill()
    {
        if (!setUp())
            return false;
        data::Connection connection;
        if (!connection.open(database.target()))
            return false;
        const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
        const QString today = QDate::currentDate().toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
        auto assign = [&](int meeting, const QString &name, const QString &due, int done) {
            const int participant =
                connection
                    .scalar(QStringLiteral("INSERT INTO PARTICIPANT (FIO, MEETING_ID) VALUES (?, ?) RETURNING ID"),
                            {name, meeting})
                    .toInt();
            return connection
                .scalar(QStringLiteral("INSERT INTO ASSIGNMENT (FIO, ASSIGNMENT, DONE, MEETING_ID, PARTICIPANT_ID, "
                                       "TERM_DATE) VALUES (?, 'Report', ?, ?, ?, ?) RETURNING ID"),
                        {name, done, meeting, participant, due})
                .toInt();
        };
        assign(budget, QStringLiteral("Anna"), yesterday, 0);
        staffingAssignment = assign(staffing, QStringLiteral("Boris"), today, 0);
        assign(staffing, QStringLiteral("Clara"), yesterday, 1);
        return staffingAssignment > 0
               && connection.exec(QStringLiteral("INSERT INTO ATTACHMENT (MEETING_ID, ATTACH_FILE_NAME) VALUES (?, 'cv.pdf')"),
                                  {staffing});
    }
};

// The colour the report grid draws a row of an executor in.
QColor colourOf(const app::Tmain &window, const QString &executor)
{
    const QAbstractItemModel *model = window.elements().gRep->model();
    const int name = window.elements().gRep->columnOf(QStringLiteral("vRepNAME"));
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, name).data().toString() == executor)
            return model->index(row, name).data(Qt::ForegroundRole).value<QColor>();
    return Qt::magenta;
}

} // namespace

// The report of all assignments: its colours, and going from a row to its meeting's details.
class ReportTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QUORV_REQUIRE_ENGINE(); }

    void overdueAndDueTodayAreColoured()
    {
        ReportData data;
        QVERIFY2(data.fill(), qPrintable(data.error));
        auto window = data.show();
        QVERIFY(window);
        window->commands().action(QStringLiteral("acShowRepAssignments"))->trigger();
        QVERIFY(window->elements().dpReportOnOrders->isVisible());
        QCOMPARE(colourOf(*window, QStringLiteral("Anna")), content::overdueColour);
        QCOMPARE(colourOf(*window, QStringLiteral("Boris")), content::dueTodayColour);
        QCOMPARE(colourOf(*window, QStringLiteral("Clara")), QColor());
    }

    // The details move to the row's meeting, its attachments included, with the assignment focused;
    // the calendar keeps its selection when the meeting is not among those shown.
    void goingToAnAssignmentShowsItsMeetingsDetails()
    {
        ReportData data;
        QVERIFY2(data.fill(), qPrintable(data.error));
        auto window = data.show();
        QVERIFY(window);
        QVERIFY(clickMeeting(*window, data.budget));
        db::MeetingQueries &queries = *window->queries();
        QVERIFY(queries.dsetAttachment->isEmpty());

        QVERIFY(queries.dsetRepAssignments->locate(QStringLiteral("AssignmentID"), data.staffingAssignment));
        QAction *entry = nullptr;
        for (QAction *action : window->elements().pmRepAssignments->actions())
            if (action->objectName() == QLatin1String("GotoAssignment"))
                entry = action;
        QVERIFY(entry && entry->isEnabled());
        entry->trigger();

        QCOMPARE(window->meetingsController()->detailMeetingId(), qint64(data.staffing));
        QCOMPARE(queries.dsetAssignments->value(QStringLiteral("ID")).toInt(), data.staffingAssignment);
        QCOMPARE(queries.dsetAttachment->parameter(0).toInt(), data.staffing);
        QCOMPARE(queries.dsetAttachment->recordCount(), 1);
        QCOMPARE(queries.dsetAttachment->value(QStringLiteral("ATTACH_FILE_NAME")).toString(), QStringLiteral("cv.pdf"));
    }

    void aNewAssignmentAppearsAfterRefresh()
    {
        ReportData data;
        QVERIFY2(data.fill(), qPrintable(data.error));
        auto window = data.show();
        QVERIFY(window);
        const int before = window->queries()->dsetRepAssignments->recordCount();
        {
            data::Connection connection;
            QVERIFY(connection.open(data.database.target()));
            const int participant = connection.scalar(QStringLiteral("SELECT MIN(ID) FROM PARTICIPANT")).toInt();
            QVERIFY(connection.exec(QStringLiteral("INSERT INTO ASSIGNMENT (FIO, ASSIGNMENT, DONE, MEETING_ID, "
                                                   "PARTICIPANT_ID) VALUES ('Anna', 'More', 0, ?, ?)"),
                                    {data.budget, participant}));
        }
        QCOMPARE(window->queries()->dsetRepAssignments->recordCount(), before);
        window->commands().action(QStringLiteral("acRepAssignmentRefresh"))->trigger();
        QCOMPARE(window->queries()->dsetRepAssignments->recordCount(), before + 1);
    }
};

QTEST_MAIN(ReportTest)
#include "tst_report.moc"
