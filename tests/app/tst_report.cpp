#include "twomeetings.h"

#include "app/commandtable.h"
#include "content/documentarea.h"
#include "content/reportcolours.h"
#include "content/reportcontroller.h"
#include "db/meetingqueries.h"
#include "platform/settings/settingskeys.h"
#include "platform/settings/settingsstore.h"
#include "platform/alerts/alertmanager.h"
#include "platform/alerts/alertwindow.h"
#include "platform/scheduler/controlbox.h"
#include "xlsreadback.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QHeaderView>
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

    // The window with the report on screen, as a user looks at it (it is read when first shown).
    std::unique_ptr<app::Tmain> show()
    {
        auto window = TwoMeetings::show();
        if (window)
            window->commands().action(QStringLiteral("acShowRepAssignments"))->trigger();
        return window;
    }

    bool fill(const QVariant &budgetMinutes = {}, const QVariant &staffingMinutes = {})
    {
        if (!setUp(budgetMinutes, staffingMinutes))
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
        // It opens at its top row, the newest meeting's.
        QCOMPARE(window->elements().gRep->currentIndex().row(), 0);
        QCOMPARE(window->queries()->dsetRepAssignments->value(QStringLiteral("MEETING_ID")).toInt(), data.staffing);
        QCOMPARE(colourOf(*window, QStringLiteral("Anna")), content::overdueColour);
        QCOMPARE(colourOf(*window, QStringLiteral("Boris")), content::dueTodayColour);
        QCOMPARE(colourOf(*window, QStringLiteral("Clara")), QColor());
    }

    // The details move to the row's meeting, its attachments included, with the assignment focused;
    // the calendar keeps its selection when the meeting is not among those shown.
    void goingToAnAssignmentShowsItsMeetingsDetails()
    {
        ReportData data;
        QVERIFY2(data.fill(QStringLiteral("Budget minutes"), QStringLiteral("Staffing minutes")), qPrintable(data.error));
        auto window = data.show();
        QVERIFY(window);
        QVERIFY(clickMeeting(*window, data.budget));
        db::MeetingQueries &queries = *window->queries();
        QVERIFY(queries.dsetAttachment->isEmpty());
        QCOMPARE(window->elements().MOMEditor->toPlainText(), QStringLiteral("Budget minutes"));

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
        // The minutes page and the subject follow as well, and the minutes document is Staffing's.
        QCOMPARE(window->elements().MOMEditor->toPlainText(), QStringLiteral("Staffing minutes"));
        QCOMPARE(window->elements().controlBox->subject(), QStringLiteral("Staffing"));
    }

    // The proposed name never holds a folder separator, whatever the regional date looks like.
    void proposedNameHoldsNoSeparator_data()
    {
        QTest::addColumn<QLocale>("region");
        QTest::addColumn<QString>("name");
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << "Отчет по поручениям от 12-31-24";
        QTest::newRow("ru_RU") << QLocale(QLocale::Russian, QLocale::Russia) << "Отчет по поручениям от 31.12.2024";
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << "Отчет по поручениям от 31.12.24";
    }

    void proposedNameHoldsNoSeparator()
    {
        QFETCH(QLocale, region);
        QFETCH(QString, name);
        const QLocale before;
        QLocale::setDefault(region);
        const QString proposed = content::ReportController::proposedFileName(QDate(2024, 12, 31));
        QLocale::setDefault(before);
        QCOMPARE(proposed, name);
    }

    // The workbook holds the grid's rows in the grid's order under the visible columns' captions, is
    // always an .xls (the .xls name is asked about when it exists and was not the one chosen), a
    // text too long for a cell is cut with an alert that says so, and the file is opened.
    void savingToExcel()
    {
        ReportData data;
        QVERIFY2(data.fill(), qPrintable(data.error));
        auto window = data.show();
        QVERIFY(window);
        const QString chosen = data.home.filePath(QStringLiteral("report.xlsx"));
        const QString written = data.home.filePath(QStringLiteral("report.xls"));
        QFile existing(written);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();

        content::ReportContext context;
        context.queries = window->queries();
        context.meetings = window->meetingsController();
        context.gRep = window->elements().gRep;
        context.gAssignments = window->elements().gAssignments;
        context.dpReportOnOrders = window->elements().dpReportOnOrders;
        context.dxAlert = window->dxAlert();
        context.documentsFolder = [&data] { return data.home.path(); };
        QString proposed;
        context.askSavePath = [&](const QString &path) {
            proposed = path;
            return chosen;
        };
        QStringList asked;
        bool replace = false;
        context.confirmOverwrite = [&](const QString &path) {
            asked << path;
            return replace;
        };
        QList<QUrl> opened;
        context.open = [&opened](const QUrl &url) {
            opened << url;
            return true;
        };
        context.text = [](const QString &entry) { return entry; };
        content::ReportController report(context);

        report.acExcelSaveRepExecute();
        QCOMPARE(QFileInfo(proposed).path(), data.home.path());
        QVERIFY(proposed.endsWith(QStringLiteral(".xls")));
        QCOMPARE(asked, QStringList{written});
        QCOMPARE(QFileInfo(written).size(), 0); // not replaced
        QVERIFY(opened.isEmpty());

        replace = true;
        report.acExcelSaveRepExecute();
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(written)});
        QVERIFY(!QFileInfo::exists(chosen));
        test::XlsReadBack book;
        QString error;
        QVERIFY2(book.open(written, &error), qPrintable(error));
        QCOMPARE(book.rowCount(), 1 + window->queries()->dsetRepAssignments->recordCount());
        const QList<content::ReportColumn> columns = report.shownColumns();
        QCOMPARE(book.columnCount(), columns.size());
        for (int column = 0; column < columns.size(); ++column)
            QCOMPARE(book.cell(0, column).value.toString(), columns.at(column).caption);
        const QList<int> rows = report.shownRows();
        const int subject = window->queries()->dsetRepAssignments->fieldIndex(QStringLiteral("MEET_SUBJECT"));
        for (int row = 0; row < rows.size(); ++row)
            QCOMPARE(book.cell(1 + row, 1).value.toString(),
                     window->queries()->dsetRepAssignments->value(rows.at(row), subject).toString());

        QVERIFY(window->dxAlert()->shownAlerts().isEmpty());

        // A text longer than a cell holds is cut, and the export says how many cells were.
        // (The independent reader does not read texts that long back, so only the alert is looked at.)
        {
            data::Connection connection;
            QVERIFY(connection.open(data.database.target()));
            QVERIFY(connection.exec(QStringLiteral("UPDATE ASSIGNMENT SET ASSIGNMENT = ? WHERE ID = ?"),
                                    {QString(40000, QLatin1Char('x')), data.staffingAssignment}));
        }
        window->commands().action(QStringLiteral("acRepAssignmentRefresh"))->trigger();
        report.acExcelSaveRepExecute();
        QStringList alerts;
        for (const alerts::AlertWindow *alert : window->dxAlert()->shownAlerts())
            alerts << alert->text();
        QCOMPARE(alerts.size(), 1);
        QVERIFY2(alerts.first().startsWith(QStringLiteral("1 ")), qPrintable(alerts.first()));
        QCOMPARE(opened.size(), 2);
    }

    // Grouped by executor, with a group closed, the report exports every row, group by group.
    void groupedRowsAreExportedGroupByGroup()
    {
        ReportData data;
        QVERIFY2(data.fill(), qPrintable(data.error));
        auto window = data.show();
        QVERIFY(window);
        grid::DataGrid *grid = window->elements().gRep;
        grid->setGroupColumns({QStringLiteral("vRepNAME")});
        QCOMPARE(grid->model()->rowCount(), 6);
        QCOMPARE(grid->groupRowText(2), QStringLiteral("Executor's name: Boris (1)"));
        grid->setCurrentIndex(grid->model()->index(2, 0));
        QTest::keyClick(grid, Qt::Key_Left);
        QCOMPARE(grid->model()->rowCount(), 5);
        const data::Dataset *report = window->queries()->dsetRepAssignments;
        QStringList exported;
        for (int row : window->reportController()->shownRows())
            exported << report->value(row, report->fieldIndex(QStringLiteral("p.FIO"))).toString();
        QCOMPARE(exported, QStringList({"Anna", "Boris", "Clara"}));
    }

    // The saved layout comes back after a restart; resetting brings the designed one back for this
    // run and the next; a damaged stored layout leaves the designed one.
    void layoutsOutliveTheWindow()
    {
        ReportData data;
        QVERIFY2(data.fill(), qPrintable(data.error));
        const int subject = 1;
        const int note = 5;
        {
            auto window = data.show();
            QVERIFY(window);
            QHeaderView *header = window->elements().gRep->horizontalHeader();
            header->moveSection(header->visualIndex(subject), 0);
            window->elements().gRep->setColumnHidden(note, false);
            window->elements().gRep->sortByColumn(subject, Qt::AscendingOrder);
            window->elements().gRep->setGroupColumns({QStringLiteral("vRepNAME")});
            window->commands().action(QStringLiteral("acAssignmentsSaveSet"))->trigger();
        }
        {
            auto window = data.show();
            QVERIFY(window);
            QHeaderView *header = window->elements().gRep->horizontalHeader();
            QCOMPARE(header->visualIndex(subject), 0);
            QVERIFY(!header->isSectionHidden(note));
            QCOMPARE(header->sortIndicatorSection(), subject);
            QCOMPARE(window->elements().gRep->groupColumns(), QStringList{QStringLiteral("vRepNAME")});
            window->commands().action(QStringLiteral("acAssignmentsResetSets"))->trigger();
            QCOMPARE(header->visualIndex(subject), subject);
            QVERIFY(header->isSectionHidden(note));
            QVERIFY(window->elements().gRep->groupColumns().isEmpty());
        }
        {
            auto window = data.show();
            QVERIFY(window);
            QHeaderView *header = window->elements().gRep->horizontalHeader();
            QCOMPARE(header->visualIndex(subject), subject);
            QVERIFY(header->isSectionHidden(note));
            window->settingsStore().storeLayout(settings::AReportAssignmentsKey, settings::MainViewLayoutName,
                                                QByteArrayLiteral("QuorvReportLayout 1\nnot a layout at all"));
        }
        auto window = data.show();
        QVERIFY(window);
        QHeaderView *header = window->elements().gRep->horizontalHeader();
        QCOMPARE(header->visualIndex(subject), subject);
        QVERIFY(header->isSectionHidden(note));
    }

    // Filtering by one executor from the header's menu; the filter comes back after a restart and
    // goes with its file once cleared. A filter set is written only for an active filter, and a
    // missing one leaves the filter as it is.
    void theFilterOutlivesTheWindow()
    {
        ReportData data;
        QVERIFY2(data.fill(), qPrintable(data.error));
        const QString automatic = QDir(content::documentArea(data.home.path())).filePath(QStringLiteral("mfilter.txt"));
        const QString set = QDir::current().filePath(QStringLiteral("Quorv.txt"));
        QFile::remove(set);
        auto shownExecutors = [](const app::Tmain &window) {
            QStringList names;
            const QAbstractItemModel *model = window.elements().gRep->model();
            const int column = window.elements().gRep->columnOf(QStringLiteral("vRepNAME"));
            for (int row = 0; row < model->rowCount(); ++row)
                names << model->index(row, column).data().toString();
            names.sort();
            return names;
        };
        {
            auto window = data.show();
            QVERIFY(window);
            QCOMPARE(shownExecutors(*window), QStringList({"Anna", "Boris", "Clara"}));
            window->commands().action(QStringLiteral("acSaveFilterSet"))->trigger();
            QVERIFY(!QFile::exists(set));
            grid::DataGrid *grid = window->elements().gRep;
            std::unique_ptr<QMenu> menu(grid->createHeaderMenu(grid->columnOf(QStringLiteral("vRepNAME"))));
            QAction *boris = nullptr;
            for (QAction *entry : menu->actions())
                if (entry->text() == QLatin1String("Boris"))
                    boris = entry;
            QVERIFY(boris);
            boris->trigger();
            QCOMPARE(shownExecutors(*window), QStringList{"Boris"});
            window->commands().action(QStringLiteral("acSaveFilterSet"))->trigger();
            QVERIFY(QFile::exists(set));
            QVERIFY(window->close());
        }
        QVERIFY(QFile::exists(automatic));
        {
            auto window = data.show();
            QVERIFY(window);
            QCOMPARE(shownExecutors(*window), QStringList{"Boris"});
            window->elements().gRep->setFilter({});
            QCOMPARE(shownExecutors(*window), QStringList({"Anna", "Boris", "Clara"}));
            window->commands().action(QStringLiteral("acLoadFilterSet"))->trigger();
            QCOMPARE(shownExecutors(*window), QStringList{"Boris"});
            window->elements().gRep->setFilter({});
            QFile::remove(set);
            window->commands().action(QStringLiteral("acLoadFilterSet"))->trigger();
            QCOMPARE(shownExecutors(*window), QStringList({"Anna", "Boris", "Clara"}));
            QVERIFY(window->close());
        }
        QVERIFY(!QFile::exists(automatic));

        // A damaged automatic filter file is skipped at start.
        QVERIFY(QDir().mkpath(QFileInfo(automatic).path()));
        QFile damaged(automatic);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("QuorvGridFilter 1\n[{\"column\":");
        damaged.close();
        auto window = data.show();
        QVERIFY(window);
        QCOMPARE(shownExecutors(*window), QStringList({"Anna", "Boris", "Clara"}));
    }

    // "Reset" of the meetings' view brings the calendar's designed view and settings back.
    void theCalendarGoesBackToItsDesignedLayout()
    {
        ReportData data;
        QVERIFY2(data.fill(), qPrintable(data.error));
        auto window = data.show();
        QVERIFY(window);
        scheduler::SchedulerControl *sched = window->elements().sched;
        const int designedScale = sched->timeScale();
        sched->setActiveView(scheduler::SchedulerState::View::Agenda);
        sched->setTimeScale(designedScale == 15 ? 60 : 15);
        window->commands().action(QStringLiteral("acMeetsResetSets"))->trigger();
        QCOMPARE(sched->activeView(), scheduler::SchedulerState::View::Day);
        QCOMPARE(sched->timeScale(), designedScale);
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

    // What the report shows is current whenever it is shown: assignments added, renamed or ticked
    // in the window since the start are in it, and F5 in the report reads it again.
    void theReportIsCurrentWhenShown()
    {
        ReportData data;
        QVERIFY2(data.fill(), qPrintable(data.error));
        auto window = data.TwoMeetings::show(); // the report not shown yet
        QVERIFY(window);
        db::MeetingQueries &queries = *window->queries();
        QVERIFY(!queries.dsetRepAssignments->isOpen()); // read when first shown
        const int before = 3; // the assignments the data holds
        QVERIFY(clickMeeting(*window, data.budget));
        data::Dataset *assignments = queries.dsetAssignments;
        QVERIFY(assignments->append());
        QVERIFY(assignments->setValue(QStringLiteral("PARTICIPANT_ID"), queries.dsetParticipants->keyValue(0)));
        QVERIFY(assignments->setValue(QStringLiteral("ASSIGNMENT"), QStringLiteral("Plan the move")));
        QVERIFY(assignments->post());

        window->commands().action(QStringLiteral("acShowRepAssignments"))->trigger();
        data::Dataset *report = queries.dsetRepAssignments;
        QCOMPARE(report->recordCount(), before + 1);
        QVERIFY(report->locate(QStringLiteral("ASSIGNMENT"), QStringLiteral("Plan the move")));
        // Shown, it follows a tick at once.
        QVERIFY(assignments->setValue(QStringLiteral("DONE"), 1));
        QVERIFY(assignments->post());
        QTRY_COMPARE(report->value(QStringLiteral("DN")).toString(), QStringLiteral("Y"));

        {
            data::Connection connection;
            QVERIFY(connection.open(data.database.target()));
            QVERIFY(connection.exec(QStringLiteral("UPDATE ASSIGNMENT SET ASSIGNMENT = 'Renamed elsewhere' "
                                                   "WHERE ASSIGNMENT = 'Plan the move'")));
        }
        window->elements().gRep->setFocus();
        QTest::keyClick(window->elements().gRep, Qt::Key_F5);
        QVERIFY(report->locate(QStringLiteral("ASSIGNMENT"), QStringLiteral("Renamed elsewhere")));
    }
};

QTEST_MAIN(ReportTest)
#include "tst_report.moc"
