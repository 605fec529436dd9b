// A click on a meeting in the calendar until its details are read: the pieces of the main window
// around the calendar (SchedulerControl, MeetingStorage, ShownMeeting, MeetingsController) over the
// 50,000-meeting database, offscreen. Each repetition clicks another meeting with participants and
// assignments, spread over the ten years, so no click finds its rows in a cache of the previous one.

#include "figures.h"

#include "support/benchmain.h"
#include "support/meetingdata.h"

#include "db/meetingqueries.h"
#include "db/meetingstorage.h"
#include "db/schemaversion.h"
#include "meetings/meetingscontroller.h"
#include "meetings/shownmeeting.h"
#include "platform/alerts/alertmanager.h"
#include "platform/data/connection.h"
#include "platform/scheduler/controlbox.h"
#include "platform/scheduler/dayview.h"
#include "platform/scheduler/schedulercontrol.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTextEdit>
#include <QVBoxLayout>

#include <chrono>
#include <memory>
#include <string>

namespace quorv::bench::window {

namespace {

using Clock = std::chrono::steady_clock;
// The number of measured clicks; one more meeting is picked for the warm-up.
constexpr int clickedMeetings = 41;

// The window's pieces as the main window wires them, built once and kept for every click.
struct ClickScene
{
    data::Connection connection;
    std::unique_ptr<db::MeetingQueries> queries;
    std::unique_ptr<QWidget> window;
    scheduler::SchedulerControl *sched = nullptr;
    std::unique_ptr<db::MeetingStorage> storage;
    std::unique_ptr<meetings::ShownMeeting> shownMeeting;
    std::unique_ptr<meetings::MeetingsController> controller;
    QList<qint64> meetings; // the meetings to click, in turn
    // Index of the next meeting to click. It keeps growing across repetitions and is taken modulo
    // the list size.
    int next = 0;
    // Set by build or by the warm-up click; when it is not empty, every repetition is skipped.
    std::string error;

    bool build();
    // Selects the meeting as a press on it would and returns what lies under its centre.
    bool aimAt(qint64 id, scheduler::ViewHitTest *hit, std::string *why);
    bool detailsShow(qint64 id) const;
};

// The queries must open before storage is made, because storage takes their datasets. The
// controller comes last, since its context points at every other piece.
bool ClickScene::build()
{
    QString message;
    if (!db::openMeetingDatabase(connection, data::ConnectionTarget::sqliteFile(meetingDatabase()),
                                 data::Connection::OpenMode::ExistingOnly, &message)) {
        error = message.toStdString();
        return false;
    }
    queries = std::make_unique<db::MeetingQueries>(connection);
    if (!queries->openAtStartup(&message)) {
        error = message.toStdString();
        return false;
    }
    window = std::make_unique<QWidget>();
    // A fixed size gives the day view the same layout on every run.
    window->resize(1110, 900);
    auto *layout = new QVBoxLayout(window.get());
    sched = new scheduler::SchedulerControl;
    auto *minutes = new QTextEdit;
    auto *agenda = new QPlainTextEdit;
    auto *box = new scheduler::ControlBox;
    layout->addWidget(sched, 1);
    layout->addWidget(minutes);
    layout->addWidget(agenda);
    storage = std::make_unique<db::MeetingStorage>(connection, queries->DsetMeetings, queries->dsetResources);
    sched->setStorage(storage.get());
    sched->setControlBox(box);
    sched->dayView()->setGroupByResource(true);
    meetings::ShownMeetingParts parts;
    parts.queries = queries.get();
    parts.minutes = minutes;
    parts.agenda = agenda;
    parts.showSubject = [box](const QString &subject) { box->setSubject(subject); };
    shownMeeting = std::make_unique<meetings::ShownMeeting>(parts);
    meetings::MeetingsContext context;
    context.window = window.get();
    context.queries = queries.get();
    context.evStorage = storage.get();
    context.sched = sched;
    context.shown = shownMeeting.get();
    context.dxAlert = new alerts::AlertManager(window.get());
    context.acSaveMeeting = new QAction(window.get());
    context.acScheduler = new QAction(window.get());
    context.acAgenda = new QAction(window.get());
    // Texts pass through unchanged and confirmations always answer no, so no dialog stops a click.
    context.text = [](const QString &entry) { return entry; };
    context.confirm = [](const QString &, const QString &) { return false; };
    controller = std::make_unique<meetings::MeetingsController>(context);
    // Showing the window and handling its events gives the scheduler a laid-out day view before
    // anything is hit-tested.
    window->show();
    QCoreApplication::processEvents();

    QSqlQuery query(connection.database());
    const bool found = query.exec(QStringLiteral(
        "SELECT m.ID FROM MEETING m WHERE EXISTS (SELECT 1 FROM PARTICIPANT p WHERE p.MEETING_ID = m.ID) "
        "AND EXISTS (SELECT 1 FROM ASSIGNMENT a WHERE a.MEETING_ID = m.ID) ORDER BY m.ID"));
    QList<qint64> candidates;
    while (found && query.next())
        candidates << query.value(0).toLongLong();
    // One more than the clicks: the first is a warm-up that is not measured.
    if (candidates.size() < clickedMeetings + 1) {
        error = "the file has too few meetings with participants and assignments";
        return false;
    }
    // The picks are the middle of equal slices of the ID-ordered candidates. With 42,000
    // candidates, step is 1000 and the indices are 500, 1500, up to 41500. The largest index,
    // 41*step + step/2, always stays below the count.
    const qsizetype step = candidates.size() / (clickedMeetings + 1);
    for (int i = 0; i <= clickedMeetings; ++i)
        meetings << candidates.at(i * step + step / 2);
    return true;
}

bool ClickScene::aimAt(qint64 id, scheduler::ViewHitTest *hit, std::string *why)
{
    // A meeting that is not found comes back with a different id, which is how a missing meeting
    // is told apart.
    const scheduler::SchedulerEvent event = storage->event(id);
    if (event.id != id) {
        *why = "meeting " + std::to_string(id) + " is not in the calendar";
        return false;
    }
    sched->goToDate(event.start.date());
    scheduler::Occurrence occurrence;
    // When the meeting appears more than once, the last visible occurrence is the one selected.
    for (const scheduler::Occurrence &shown : sched->visibleEvents())
        if (shown.eventId() == id)
            occurrence = shown;
    if (occurrence.isNull() || !sched->selectEvent(occurrence)) {
        *why = "meeting " + std::to_string(id) + " cannot be selected";
        return false;
    }
    // The selection changes the day view's layout, so events are handled before its pieces are
    // read.
    QCoreApplication::processEvents();
    scheduler::DayView *day = sched->dayView();
    for (const auto &piece : day->layout().pieces()) {
        const QPoint centre = piece.rect.center().toPoint();
        // Only a piece whose centre maps back to this meeting is used, so a click there reaches
        // this meeting and not one that overlaps it.
        if (day->occurrenceAt(centre).eventId() == id) {
            *hit = day->hitTest(centre);
            // A piece can match by occurrence and still fail here when the hit test there is not
            // on an event.
            return hit->isEvent();
        }
    }
    *why = "meeting " + std::to_string(id) + " is not on screen";
    return false;
}

bool ClickScene::detailsShow(qint64 id) const
{
    // Each detail dataset must be open and filtered on this meeting. A dataset still open for the
    // previous click fails the check.
    for (const data::Dataset *detail : {queries->dsetParticipants, queries->dsetAssignments, queries->dsetAttachment})
        if (!detail->isOpen() || detail->parameter(0).toLongLong() != id)
            return false;
    // Every picked meeting has participants and assignments, so empty datasets mean the details
    // were not loaded.
    return shownMeeting->id() == id && queries->dsetParticipants->recordCount() > 0
           && queries->dsetAssignments->recordCount() > 0;
}

ClickScene &clickScene()
{
    // Built on the first call and shared by every repetition, so the file is opened and the window
    // laid out only once per process.
    static ClickScene *scene = [] {
        auto *s = new ClickScene;
        if (s->build()) {
            // The first click of a run prepares statements and fills caches: not what a user waits for.
            scheduler::ViewHitTest hit;
            // takeFirst takes the warm-up meeting out of the list, leaving exactly clickedMeetings
            // for measured clicks. A failed aim stores its reason in error.
            if (s->aimAt(s->meetings.takeFirst(), &hit, &s->error))
                s->controller->schedClick(hit);
        }
        atFinish([s] {
            // Torn down dependents first: the controller, then the shown meeting, the window and
            // the storage, then the queries, and the connection last.
            s->controller.reset();
            s->shownMeeting.reset();
            s->window.reset();
            s->storage.reset();
            s->queries.reset();
            s->connection.close();
        });
        return s;
    }();
    return *scene;
}

void click_to_details(benchmark::State &state)
{
    ClickScene &scene = clickScene();
    if (!scene.error.empty()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    double milliseconds = 0;
    for (auto _ : state) {
        // With one iteration per repetition, repetition k clicks the k-th remaining meeting.
        const qint64 id = scene.meetings.at(scene.next++ % scene.meetings.size());
        scheduler::ViewHitTest hit;
        std::string why;
        if (!scene.aimAt(id, &hit, &why)) {
            state.SkipWithError(why.c_str());
            break;
        }
        // Only the click handler is timed; aiming and the check of the details fall outside the
        // measured span.
        const auto start = Clock::now();
        scene.controller->schedClick(hit);
        const auto finish = Clock::now();
        if (!scene.detailsShow(id)) {
            why = "a click on meeting " + std::to_string(id) + " did not show its details";
            state.SkipWithError(why.c_str());
            break;
        }
        const double seconds = std::chrono::duration<double>(finish - start).count();
        state.SetIterationTime(seconds);
        // With Iterations(1) this holds the one click of the repetition, which the ms counter
        // reports.
        milliseconds = seconds * 1000.0;
    }
    state.counters["ms"] = milliseconds;
}

// A repetition per meeting: the figure is the median click.
BENCHMARK(click_to_details)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(clickedMeetings)
    ->DisplayAggregatesOnly();

} // namespace

void addClickFigures()
{
    // Registers the benchmark's "ms" counter under the figure name click_to_details_ms.
    addCounter("click_to_details_ms", "click_to_details", "ms", 50);
}

} // namespace quorv::bench::window
