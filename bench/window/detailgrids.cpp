// The main window's detail grids with a large meeting: a click on a meeting of 500 participants and
// 2,000 assignments until both grids are filled, laid out and painted, and a name typed into the
// participants grid and posted, per row. The real main window over an SQLite file of its own, offscreen.

#include "support/benchmain.h"
#include "support/benchrandom.h"
#include "support/rawsqlite.h"

#include "app/tmain.h"
#include "db/meetingqueries.h"
#include "db/meetingstorage.h"
#include "db/schemaversion.h"
#include "meetings/meetingscontroller.h"
#include "platform/data/connection.h"
#include "platform/data/dataset.h"
#include "platform/scheduler/dayview.h"
#include "platform/scheduler/schedulercontrol.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDateTime>
#include <QHash>
#include <QTabWidget>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace quorv;
using Clock = std::chrono::steady_clock;
using bench::Random;

// Sizes of the generated file. smallMeetings counts every small meeting: the one on the big
// meeting's day plus 29 on the days before, each with 5 participants and 2 assignments. clicks and
// postedRows are the repetition counts of the two benchmarks.
constexpr int bigParticipants = 500;
constexpr int bigAssignments = 2000;
constexpr int smallMeetings = 30;
constexpr int smallParticipants = 5;
constexpr int smallAssignments = 2;
constexpr int clicks = 15;
constexpr int postedRows = 100;

// Men and women as pairs of surname forms, so that a name reads as one person.
const char *const surnames[][2] = {
    {"Иванов", "Иванова"},       {"Смирнов", "Смирнова"},   {"Кузнецов", "Кузнецова"}, {"Попов", "Попова"},
    {"Соколов", "Соколова"},     {"Лебедев", "Лебедева"},   {"Козлов", "Козлова"},     {"Новиков", "Новикова"},
    {"Морозов", "Морозова"},     {"Волков", "Волкова"},     {"Алексеев", "Алексеева"}, {"Степанов", "Степанова"},
    {"Никитин", "Никитина"},     {"Захаров", "Захарова"},   {"Белоусов", "Белоусова"}, {"Гончаров", "Гончарова"},
    {"Тихомиров", "Тихомирова"}, {"Воробьёв", "Воробьёва"}, {"Фёдоров", "Фёдорова"},   {"Шестаков", "Шестакова"},
};
const char *const maleNames[] = {"Александр", "Дмитрий", "Сергей", "Андрей", "Алексей",
                                 "Михаил",    "Игорь",   "Олег",   "Павел",  "Виктор"};
const char *const femaleNames[] = {"Елена",    "Ольга", "Наталья", "Татьяна", "Ирина",
                                   "Светлана", "Мария", "Анна",    "Юлия",    "Марина"};
// Indexed like surnames: [0] is the male form and [1] the female one, chosen by person()'s woman
// flag.
const char *const patronymics[][2] = {
    {"Александрович", "Александровна"},
    {"Сергеевич", "Сергеевна"},
    {"Викторович", "Викторовна"},
    {"Николаевич", "Николаевна"},
    {"Петрович", "Петровна"},
    {"Владимирович", "Владимировна"},
    {"Юрьевич", "Юрьевна"},
    {"Игоревич", "Игоревна"},
};
const char *const jobs[] = {"Генеральный директор",
                            "Главный инженер",
                            "Начальник отдела снабжения",
                            "Юрисконсульт",
                            "Ведущий экономист",
                            "Руководитель проекта",
                            "Инженер-сметчик",
                            "Главный бухгалтер",
                            "Специалист по закупкам",
                            "Заместитель директора по строительству"};
const char *const companies[] = {"ООО «Стройинвест»",   "АО «Северные сети»",    "ООО «Техноком»",
                                 "ПАО «Энергомаш»",     "ООО «Горизонт-Проект»", "ГУП «Водоканал»",
                                 "ООО «Альфа Логистик»"};
// A verb and an object open an assignment's text, and sentence() appends clauses to it; notes are
// built from remarks alone.
const char *const verbs[] = {
    "Подготовить", "Согласовать", "Направить", "Проверить",    "Обеспечить",
    "Представить", "Разработать", "Уточнить",  "Организовать", "Довести до сведения участников"};
const char *const objects[] = {
    "проект договора поставки",     "смету на второй этап",     "график производства работ",
    "перечень замечаний заказчика", "отчёт о выполнении плана", "письмо в адрес подрядчика",
    "техническое задание",          "протокол разногласий",     "расчёт стоимости оборудования",
    "акт сверки взаиморасчётов",    "план закупок на квартал"};
const char *const clauses[] = {"с учётом замечаний, высказанных на совещании",
                               "и представить на утверждение руководителю",
                               "в срок до конца недели",
                               "совместно с юридическим отделом",
                               "по согласованию с финансовой службой",
                               "с приложением подтверждающих документов",
                               "для рассмотрения на следующем совещании",
                               "с указанием ответственных и сроков",
                               "после получения ответа от контрагента",
                               "с копией в отдел капитального строительства"};
const char *const remarks[] = {"Срок перенесён по просьбе исполнителя",
                               "Ждём ответа от контрагента",
                               "Материалы переданы в канцелярию",
                               "Требуется подпись директора",
                               "Выполнено частично",
                               "Вопрос обсуждался повторно",
                               "Согласовано устно, письменного ответа нет",
                               "На контроле у заместителя директора",
                               "Исполнитель в командировке до конца месяца"};

// A text of min to max characters: the opening, then pieces after the separator (none twice), cut at a
// word.
template <std::size_t N>
QString sentence(Random &random, const QString &opening, const char *const (&pieces)[N], const QString &separator,
                 int min, int max)
{
    // The loop appends whole pieces until the text reaches target, so it can overshoot target by
    // up to one piece; it is cut only when it passes max - 1.
    const int target = random.between(min, max);
    // Pieces are taken in rotation from a random start, wrapping modulo N, so no piece repeats and
    // at most N are added even if target is never reached.
    const int first = random.between(0, int(N) - 1);
    QString text = opening;
    for (std::size_t i = 0; i < N && text.size() < target; ++i)
        text += (text.isEmpty() ? QString() : separator) + QString::fromUtf8(pieces[(std::size_t(first) + i) % N]);
    // Cuts at the last space at or before index max - 1, leaving room for the final period. With
    // max 300 and a 340-character text, the result is at most 299 characters, or 300 with the
    // period.
    if (text.size() > max - 1)
        text.truncate(text.lastIndexOf(QLatin1Char(' '), max - 1));
    // A cut after a separator leaves its comma or period behind. For example, a cut just before
    // "и" in ", и представить…" leaves a trailing comma, which is dropped here so that exactly one
    // period ends the text.
    while (text.endsWith(QLatin1Char(',')) || text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text + QLatin1Char('.');
}

// A participant as written, and the name shortened as it is often typed over ("Иванов И. С.").
struct Person
{
    // The form stored in FIO: surname, name and patronymic.
    QString full;
    // The surname followed by two initials, as built by person().
    QString brief;
};

Person person(Random &random)
{
    // 0 gives the male forms and 1 the female ones; it indexes both pair tables and picks the list
    // of first names.
    const int woman = random.between(0, 1);
    const QString surname = QString::fromUtf8(random.pick(surnames)[woman]);
    const QString name = QString::fromUtf8(woman ? random.pick(femaleNames) : random.pick(maleNames));
    const QString patronymic = QString::fromUtf8(random.pick(patronymics)[woman]);
    return {surname + u' ' + name + u' ' + patronymic,
            surname + u' ' + name.front() + QStringLiteral(". ") + patronymic.front() + u'.'};
}

// A participant row whose name is typed over in turn with its two forms.
struct EditedName
{
    // The participant's row ID in the file.
    qint64 id = 0;
    Person names;
    bool brief = false; // the form the file holds now
    // Gives the form the row does not hold now, so every write changes FIO. The caller flips brief
    // only after the write has been committed.
    QString next() const { return brief ? names.full : names.brief; }
};

// The file: one big meeting and one small one on the same day, and a month of small meetings before.
struct MeetingFile
{
    // Both IDs come from sqlite3_last_insert_rowid when the meeting is inserted.
    qint64 bigMeeting = 0;
    qint64 smallMeeting = 0;
    QHash<qint64, Person> bigPeople;     // the big meeting's participants by ID
    // Built from a QHash, so the order follows hash iteration; across all small meetings it holds
    // 150 rows.
    std::vector<EditedName> otherPeople; // the small meetings' participants, for the baseline
};

// SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed on
// return. Returns false on a failed bind so that callers can chain binds with &&.
bool bindText(sqlite3_stmt *statement, int position, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return sqlite3_bind_text(statement, position, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

// A time as the file stores it.
QString stamp(const QDate &date, int hour)
{
    // For example, hour 14 gives that day's "14:00:00" time after the date. Meeting ends pass hour
    // + hours, such as 10 + 2 = 12.
    return QDateTime(date, QTime(hour, 0)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The schema is created through the application's own openMeetingDatabase, and that connection is
// closed. All rows are then inserted through raw prepared statements in one transaction. Returns
// false with error filled in on any failure.
bool writeMeetingFile(const QString &path, MeetingFile *file, std::string *error)
{
    {
        // The block scope destroys this connection before the raw one opens the same file.
        data::Connection connection;
        QString message;
        if (!db::openMeetingDatabase(connection, data::ConnectionTarget::sqliteFile(path),
                                     data::Connection::OpenMode::CreateIfMissing, &message)) {
            *error = message.toStdString();
            return false;
        }
        connection.close();
    }
    bench::RawDatabase raw;
    bench::RawStatement room, meeting, participant, assignment;
    // In the meeting INSERT, ?2 and ?3 are each bound once but fill both the time columns and
    // START/FINISH. The remaining columns get the constants in the SQL. If any prepare fails, the
    // function returns before anything is committed.
    if (!raw.open(path) || !raw.execute("BEGIN") ||
        !room.prepare(raw.handle(), "INSERT INTO RESOURCES (RESOURCE_NAME, RESOURCE_COLOR) VALUES (?, ?)") ||
        !meeting.prepare(raw.handle(), "INSERT INTO MEETING (MEET_DATE, MEET_TIME_FROM, MEET_TIME_TO, MEET_SUBJECT, "
                                       "START, FINISH, RESOURCE_ID, EVENT_TYPE, OPTIONS, RECURRENCE_INDEX, STATE) "
                                       "VALUES (?1, ?2, ?3, ?4, ?2, ?3, ?5, 0, 2, -1, 2)") ||
        !participant.prepare(raw.handle(),
                             "INSERT INTO PARTICIPANT (FIO, JOB_TITLE, COMPANY, MEETING_ID) VALUES (?, ?, ?, ?)") ||
        !assignment.prepare(raw.handle(), "INSERT INTO ASSIGNMENT (FIO, ASSIGNMENT, DONE, NOTE, MEETING_ID, "
                                          "PARTICIPANT_ID, TERM_DATE) VALUES (?, ?, ?, ?, ?, ?, ?)")) {
        *error = raw.lastError().empty() ? std::string(sqlite3_errmsg(raw.handle())) : raw.lastError();
        return false;
    }
    // Accumulates success across all inserts. Once it is false, && skips the later text binds and
    // runs, although the bare sqlite3_bind_int calls still execute. It is checked only before
    // COMMIT.
    bool written = true;
    // Three rooms. The RESOURCE_ID values passed below range from 1 to 3, one for each row
    // inserted here.
    for (const char *name : {"Переговорная «Север»", "Переговорная «Юг»", "Конференц-зал"}) {
        written = written && bindText(room.get(), 1, QString::fromUtf8(name));
        sqlite3_bind_int(room.get(), 2, 0x3366cc);
        written = written && room.run();
    }
    // Every draw below comes from this one seeded generator, in a fixed order.
    Random random(0xde7a11'5b16ULL);
    const QDate day(2025, 11, 12);
    // A meeting with its participants and assignments; returns its ID.
    const auto addMeeting = [&](const QDate &date, int hour, int hours, int roomId, const QString &subject, int people,
                                int tasks, QHash<qint64, Person> *peopleById) -> qint64 {
        // MEET_DATE is the day at midnight; the start and finish fall on that day at hour and at
        // hour + hours.
        written = written && bindText(meeting.get(), 1, stamp(date, 0)) &&
                  bindText(meeting.get(), 2, stamp(date, hour)) &&
                  bindText(meeting.get(), 3, stamp(date, hour + hours)) && bindText(meeting.get(), 4, subject);
        sqlite3_bind_int(meeting.get(), 5, roomId);
        written = written && meeting.run();
        // Read right after the meeting insert, before the participant inserts replace the last
        // rowid.
        const qint64 id = sqlite3_last_insert_rowid(raw.handle());
        // This meeting's participants as (row ID, full name), so that assignments take their
        // executor only from this meeting. An assignment's FIO copies the executor's full name.
        std::vector<std::pair<qint64, QString>> present;
        for (int p = 0; p < people; ++p) {
            const Person who = person(random);
            written = written && bindText(participant.get(), 1, who.full) &&
                      bindText(participant.get(), 2, QString::fromUtf8(random.pick(jobs))) &&
                      bindText(participant.get(), 3, QString::fromUtf8(random.pick(companies)));
            sqlite3_bind_int64(participant.get(), 4, id);
            written = written && participant.run();
            present.emplace_back(sqlite3_last_insert_rowid(raw.handle()), who.full);
            // Keyed by row ID, which is unique across meetings, so the small meetings can share
            // one hash without collisions.
            peopleById->insert(present.back().first, who);
        }
        for (int t = 0; t < tasks; ++t) {
            // Needs people > 0. For the big meeting the index falls between 0 and 499.
            const auto &[executor, name] = present[std::size_t(random.between(0, people - 1))];
            const QString opening =
                QString::fromUtf8(random.pick(verbs)) + u' ' + QString::fromUtf8(random.pick(objects));
            const QString task = sentence(random, opening, clauses, QStringLiteral(", "), 20, 300);
            const QString note = sentence(random, QString(), remarks, QStringLiteral(". "), 20, 300);
            written = written && bindText(assignment.get(), 1, name) && bindText(assignment.get(), 2, task) &&
                      bindText(assignment.get(), 4, note) &&
                      bindText(assignment.get(), 7, stamp(date.addDays(random.between(3, 60)), 0));
            // t = 0, 3, 6 and so on are marked done: 667 of the big meeting's 2,000 assignments,
            // and one of each small meeting's two.
            sqlite3_bind_int(assignment.get(), 3, t % 3 == 0 ? 1 : 0); // a third done
            sqlite3_bind_int64(assignment.get(), 5, id);
            sqlite3_bind_int64(assignment.get(), 6, executor);
            written = written && assignment.run();
        }
        return id;
    };
    // The big meeting runs from 10 to 12 in room 1 and the small one from 14 to 15 in room 2, on
    // the same day, so both appear in one day view.
    file->bigMeeting = addMeeting(day, 10, 2, 1, QStringLiteral("Годовое собрание подрядчиков"), bigParticipants,
                                  bigAssignments, &file->bigPeople);
    QHash<qint64, Person> others;
    file->smallMeeting = addMeeting(day, 14, 1, 2, QStringLiteral("Планёрка отдела снабжения"), smallParticipants,
                                    smallAssignments, &others);
    // m runs from 1 to 29, one meeting per earlier day. Rooms cycle through 1 + m % 3, which gives
    // 2, 3, 1 and so on.
    for (int m = 1; m < smallMeetings; ++m)
        addMeeting(day.addDays(-m), 9, 1, 1 + m % 3, QStringLiteral("Оперативное совещание № %1").arg(m),
                   smallParticipants, smallAssignments, &others);
    for (auto it = others.cbegin(); it != others.cend(); ++it)
        file->otherPeople.push_back({it.key(), it.value(), false});
    // COMMIT runs only if every bind and insert succeeded. Otherwise the error text is taken from
    // the raw wrapper, or from SQLite when the wrapper has none.
    if (!written || !raw.execute("COMMIT")) {
        *error = raw.lastError().empty() ? std::string(sqlite3_errmsg(raw.handle())) : raw.lastError();
        return false;
    }
    return true;
}

// Counts the paint events a widget receives: a forced repaint of a hidden grid paints nothing.
class PaintCounter : public QObject
{
public:
    // Only ever grows; callers compare it before and after a repaint.
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false passes the event on to the viewport, so the filter only counts and never
        // blocks painting.
        return false;
    }
};

// The real main window over the file, 1400x900, built once and kept for every repetition.
struct GridScene
{
    // Holds the database file and the settings file; it is removed at finish.
    QTemporaryDir folder;
    MeetingFile file;
    std::unique_ptr<app::Tmain> window;
    grid::DataGrid *participants = nullptr;
    grid::DataGrid *assignments = nullptr;
    // [0] counts the participants grid's viewport and [1] the assignments grid's.
    PaintCounter painted[2];
    bench::RawDatabase raw;
    // begin, update and commit time the baseline UPDATE; select reads FIO back to check a post.
    bench::RawStatement begin, update, commit, select;
    // Both persist across repetitions, because the scene is built only once, so each repetition
    // takes the next row.
    std::size_t nextOther = 0;
    int nextRow = 0;
    std::string error;

    bool build();
    // Selects the meeting as a press on it would and returns what lies under its centre.
    bool aimAt(qint64 id, scheduler::ViewHitTest *hit);
    // Lays out and paints both grids now, as the event loop would before the user sees them.
    bool layOutAndPaint();
    // The click, then the grids settled and the event loop drained; not measured.
    bool show(qint64 id);
    // True only if the controller shows this meeting, and both datasets' record counts and both
    // grid models' row counts match the expected values.
    bool showsDetailsOf(qint64 id, int participantRows, int assignmentRows);
    // Reads a participant's FIO through the separate raw connection; it is empty if no row
    // matches.
    QString stored(qint64 participantId);
};

bool GridScene::build()
{
    const QString path = folder.filePath(QStringLiteral("detail-grids.db"));
    if (!folder.isValid()) {
        error = "cannot create a temporary folder";
        return false;
    }
    if (!writeMeetingFile(path, &file, &error))
        return false;
    // The window opens the same file through its own connection.
    window = std::make_unique<app::Tmain>(
        app::TmainOptions{path, folder.filePath(QStringLiteral("settings.conf")), folder.path(), 1033});
    window->resize(1400, 900);
    window->show();
    QCoreApplication::processEvents();
    if (!window->startupError().isEmpty()) {
        error = window->startupError().toStdString();
        return false;
    }
    window->resize(1400, 900);
    participants = window->elements().gParticipants;
    assignments = window->elements().gAssignments;
    // The participants tab is made current so that both grids can be visible for the check below.
    window->elements().pcProtocol->setCurrentWidget(window->elements().pgParticipants);
    // The filters sit on the viewports, where the grids actually paint.
    participants->viewport()->installEventFilter(&painted[0]);
    assignments->viewport()->installEventFilter(&painted[1]);
    QCoreApplication::processEvents();
    if (!participants->isVisible() || !assignments->isVisible()) {
        error = "the detail grids are not shown";
        return false;
    }
    // A second raw connection to the same file, used beside the window's own.
    if (!raw.open(path) || !begin.prepare(raw.handle(), "BEGIN") || !commit.prepare(raw.handle(), "COMMIT") ||
        !update.prepare(raw.handle(), "UPDATE PARTICIPANT SET FIO = ? WHERE ID = ?") ||
        !select.prepare(raw.handle(), "SELECT FIO FROM PARTICIPANT WHERE ID = ?")) {
        error = raw.lastError().empty() ? std::string(sqlite3_errmsg(raw.handle())) : raw.lastError();
        return false;
    }
    // The first click of a run prepares statements and fills caches: not what a user waits for.
    return show(file.bigMeeting) && show(file.smallMeeting);
}

bool GridScene::aimAt(qint64 id, scheduler::ViewHitTest *hit)
{
    // Switches to the day view on the meeting's start date and selects its occurrence. After
    // draining events, it finds a layout piece whose centre lies on this meeting and returns the
    // hit test taken there.
    scheduler::SchedulerControl *sched = window->elements().sched;
    sched->setActiveView(scheduler::SchedulerControl::View::Day);
    sched->goToDate(window->evStorage()->event(id).start.date());
    scheduler::Occurrence occurrence;
    // The last matching occurrence wins; if none is visible, occurrence stays null and selection
    // fails.
    for (const scheduler::Occurrence &shown : sched->visibleEvents())
        if (shown.eventId() == id)
            occurrence = shown;
    if (occurrence.isNull() || !sched->selectEvent(occurrence)) {
        error = "meeting " + std::to_string(id) + " cannot be selected";
        return false;
    }
    QCoreApplication::processEvents();
    scheduler::DayView *day = sched->dayView();
    // A piece's centre counts only if the occurrence found there is this meeting; pieces of other
    // meetings are passed over.
    for (const auto &piece : day->layout().pieces()) {
        const QPoint centre = piece.rect.center().toPoint();
        if (day->occurrenceAt(centre).eventId() == id) {
            *hit = day->hitTest(centre);
            // Succeeds only when the hit lands on an event, which is what schedClick needs.
            return hit->isEvent();
        }
    }
    error = "meeting " + std::to_string(id) + " is not on screen";
    return false;
}

bool GridScene::layOutAndPaint()
{
    // Success needs at least one new paint event on each viewport. repaint() paints synchronously,
    // so the counts grow before it returns, but only while the grid is visible.
    const int before[2] = {painted[0].paints, painted[1].paints};
    for (grid::DataGrid *grid : {participants, assignments}) {
        // Forces the item layout now instead of leaving it to a delayed layout in the event loop.
        grid->doItemsLayout();
        grid->viewport()->repaint();
    }
    if (painted[0].paints == before[0] || painted[1].paints == before[1]) {
        error = "a detail grid was not painted";
        return false;
    }
    return true;
}

bool GridScene::show(qint64 id)
{
    scheduler::ViewHitTest hit;
    if (!aimAt(id, &hit))
        return false;
    // The same handler a press on the calendar reaches, given the hit from aimAt.
    window->meetingsController()->schedClick(hit);
    const bool shown = layOutAndPaint();
    QCoreApplication::processEvents();
    // Fails if either grid was not painted or the controller shows another meeting.
    return shown && window->meetingsController()->detailMeetingId() == id;
}

bool GridScene::showsDetailsOf(qint64 id, int participantRows, int assignmentRows)
{
    const db::MeetingQueries &queries = *window->queries();
    return window->meetingsController()->detailMeetingId() == id &&
           queries.dsetParticipants->recordCount() == participantRows &&
           queries.dsetAssignments->recordCount() == assignmentRows &&
           participants->model()->rowCount() == participantRows && assignments->model()->rowCount() == assignmentRows;
}

QString GridScene::stored(qint64 participantId)
{
    // The statement is reset after each step so it can be bound and run again on the next call.
    sqlite3_bind_int64(select.get(), 1, participantId);
    QString name;
    if (sqlite3_step(select.get()) == SQLITE_ROW)
        name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(select.get(), 0)));
    sqlite3_reset(select.get());
    return name;
}

GridScene &gridScene()
{
    // Built once, on first use by either benchmark; a failed build leaves its message in error for
    // each benchmark to report. The teardown finalizes every statement before closing the raw
    // connection, since SQLite will not close a connection that still has open statements, and it
    // destroys the window before removing the folder.
    static GridScene *scene = [] {
        auto *s = new GridScene;
        s->build();
        bench::atFinish([s] {
            s->begin.finalize();
            s->update.finalize();
            s->commit.finalize();
            s->select.finalize();
            s->raw.close();
            s->window.reset();
            s->folder.remove();
        });
        return s;
    }();
    return *scene;
}

// Each repetition first shows the small meeting and aims at the big one, neither of which is
// timed. It then times only the click until both grids are laid out and painted.
void details_click_to_grids(benchmark::State &state)
{
    GridScene &scene = gridScene();
    if (!scene.error.empty()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    double milliseconds = 0;
    for (auto _ : state) {
        // The small meeting first, so that the click on the big one reads its rows again.
        scheduler::ViewHitTest hit;
        // aimAt stays outside the timing, so switching views, selecting and hit testing are not
        // measured.
        if (!scene.show(scene.file.smallMeeting) || !scene.aimAt(scene.file.bigMeeting, &hit)) {
            state.SkipWithError(scene.error.c_str());
            break;
        }
        const auto start = Clock::now();
        scene.window->meetingsController()->schedClick(hit);
        const bool painted = scene.layOutAndPaint();
        const auto finish = Clock::now();
        // Events left over from the click are handled after finish, outside the measured time.
        QCoreApplication::processEvents();
        // The checks run after timing: 500 participant rows and 2,000 assignment rows in both the
        // datasets and the grids.
        if (!painted || !scene.showsDetailsOf(scene.file.bigMeeting, bigParticipants, bigAssignments)) {
            state.SkipWithError(painted ? "the click did not fill the grids with the big meeting"
                                        : scene.error.c_str());
            break;
        }
        const double seconds = std::chrono::duration<double>(finish - start).count();
        state.SetIterationTime(seconds);
        // With one iteration per repetition, this holds the single click of the last repetition.
        milliseconds = seconds * 1000.0;
    }
    state.counters["ms"] = milliseconds;
    state.counters["participants"] = bigParticipants;
    state.counters["assignments"] = bigAssignments;
}

// Each repetition types over one name in the big meeting's participants grid and times setData
// plus submit. It confirms the name through the raw connection, then separately times a raw
// BEGIN/UPDATE/COMMIT on a participant of another meeting.
void grid_post_row(benchmark::State &state)
{
    GridScene &scene = gridScene();
    if (!scene.error.empty()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    QAbstractItemModel *model = scene.participants->model();
    const int nameColumn = scene.participants->columnOf(QStringLiteral("vParticipantsName"));
    const int idColumn = scene.participants->columnOf(QStringLiteral("vParticipantsID"));
    double milliseconds = 0;
    double baselineMilliseconds = 0;
    for (auto _ : state) {
        // The big meeting is shown again only if another meeting's details are up; that show is
        // not timed.
        if (scene.window->meetingsController()->detailMeetingId() != scene.file.bigMeeting &&
            !scene.show(scene.file.bigMeeting)) {
            state.SkipWithError(scene.error.c_str());
            break;
        }
        // nextRow persists across repetitions, so rows rotate from 0; with 100 repetitions, rows 0
        // to 99 are each posted once.
        const int row = scene.nextRow++ % bigParticipants;
        // The ID is read from the row itself, so the two name forms come from bigPeople for that
        // exact participant.
        const qint64 id = model->index(row, idColumn).data(Qt::EditRole).toLongLong();
        const Person names = scene.file.bigPeople.value(id);
        const QModelIndex cell = model->index(row, nameColumn);
        // Gives brief if the cell holds the full form, and full for anything else, so each post
        // changes the stored value.
        const QString typed = cell.data(Qt::EditRole).toString() == names.full ? names.brief : names.full;

        auto start = Clock::now();
        // Both calls must return true; submit posts the edited row.
        const bool posted = model->setData(cell, typed, Qt::EditRole) && model->submit();
        auto finish = Clock::now();
        // Reading FIO through the separate connection confirms that the new name reached the file.
        if (!posted || scene.stored(id) != typed) {
            state.SkipWithError(posted ? "the posted name is not in the file"
                                       : qPrintable(scene.window->queries()->dsetParticipants->lastError()));
            break;
        }
        const double seconds = std::chrono::duration<double>(finish - start).count();

        // The same UPDATE of a participant of another meeting, through the C interface.
        EditedName &other = scene.file.otherPeople[scene.nextOther++ % scene.file.otherPeople.size()];
        // next() gives the form the row does not hold; other.brief flips only after the commit
        // succeeds.
        const QByteArray otherName = other.next().toUtf8();
        start = Clock::now();
        bool updated = scene.begin.run();
        // SQLITE_STATIC binds without a copy, so otherName must outlive the UPDATE run; it lives
        // until the end of the loop body.
        sqlite3_bind_text(scene.update.get(), 1, otherName.constData(), int(otherName.size()), SQLITE_STATIC);
        sqlite3_bind_int64(scene.update.get(), 2, other.id);
        // sqlite3_changes == 1 confirms that exactly one row was updated.
        updated = updated && scene.update.run() && sqlite3_changes(scene.raw.handle()) == 1 && scene.commit.run();
        finish = Clock::now();
        if (!updated) {
            state.SkipWithError(sqlite3_errmsg(scene.raw.handle()));
            break;
        }
        other.brief = !other.brief;
        // Events queued by either write are handled here, outside both timings.
        QCoreApplication::processEvents();

        // The iteration time is the grid post alone; the raw UPDATE appears only as the sqlite3_ms
        // counter.
        state.SetIterationTime(seconds);
        milliseconds = seconds * 1000.0;
        baselineMilliseconds = std::chrono::duration<double>(finish - start).count() * 1000.0;
    }
    state.counters["ms"] = milliseconds;
    state.counters["sqlite3_ms"] = baselineMilliseconds;
}

// A repetition per click and per posted row: the figures are the medians.
BENCHMARK(details_click_to_grids)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(clicks)
    ->DisplayAggregatesOnly();
BENCHMARK(grid_post_row)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(postedRows)
    ->DisplayAggregatesOnly();

} // namespace

int main(int argc, char **argv)
{
    using namespace quorv::bench;
    addCounter("details_click_to_grids_ms", "details_click_to_grids", "ms", 50);
    addCounter("grid_post_row_ms", "grid_post_row", "ms", 5);
    return benchmarkMain(argc, argv, [](int &count, char **arguments) {
        // Uses offscreen rendering unless QT_QPA_PLATFORM is already set, so the window can be
        // built without a display. The variable is set before the factory creates the application.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // A QApplication rather than a plain QCoreApplication, because the benchmark builds
        // widgets.
        return std::unique_ptr<QCoreApplication>(std::make_unique<QApplication>(count, arguments));
    });
}
