#include "support/testdatabase.h"

#include "db/schemaversion.h"
#include "platform/grid/datagrid.h"
#include "platform/scheduler/eventdialog.h"
#include "platform/scheduler/occurrencechoice.h"
#include "platform/scheduler/recurrenceeditor.h"
#include "platform/scheduler/schedulermenus.h"
#include "platform/strings/stringsstore.h"
#include "tmain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

using namespace quorv;

namespace {

// The window on a database with one meeting today in a room, with one participant; the system
// language is Russian, so the window starts in Russian.
struct RussianWindow
{
    test::TestDatabase database{data::Engine::Sqlite};
    QTemporaryDir home;
    std::unique_ptr<app::Tmain> window;

    bool open()
    {
        data::Connection connection;
        QString error;
        if (!database.isValid()
            || !db::openMeetingDatabase(connection, database.target(), data::Connection::OpenMode::CreateIfMissing,
                                        &error))
            return false;
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        const int room = connection
                             .scalar(QStringLiteral("INSERT INTO RESOURCES (RESOURCE_NAME, RESOURCE_COLOR) VALUES "
                                                    "('Blue room', 16711680) RETURNING RESOURCE_ID"))
                             .toInt();
        const int meeting =
            connection
                .scalar(QStringLiteral("INSERT INTO MEETING (MEET_SUBJECT, START, FINISH, RESOURCE_ID) VALUES "
                                       "('Budget 2027', ?, ?, ?) RETURNING ID"),
                        QVariantList{QString(today + QStringLiteral(" 10:00:00")),
                                     QString(today + QStringLiteral(" 11:00:00")), room})
                .toInt();
        if (!connection.exec(QStringLiteral("INSERT INTO PARTICIPANT (FIO, MEETING_ID) VALUES ('Anna Petrova', ?)"),
                             {meeting}))
            return false;
        connection.close();
        window = std::make_unique<app::Tmain>(
            app::TmainOptions{database.location(), home.filePath("settings.conf"), home.path(), 1049});
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }

    void switchTo(const QString &code)
    {
        window->elements().cbLang->setCurrentText(code);
        QCoreApplication::processEvents();
    }
};

// Texts that are not the interface's wording: the data of the fixture, the program's name, the
// language box's codes and the names of the keys the status bar shows the state of.
const QStringList dataTexts = {"Budget 2027", "Blue room", "Anna Petrova", "Quorv", "RU",  "DE",
                               "EN",          "FR",        "CAPS",         "NUM",   "SCRL", "INS", "OVR"};

QString withoutShortcutMark(QString text)
{
    text.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
    return text;
}

// Every text a visible widget of these windows shows, or holds as its tool tip, or that an open
// menu lists, as "where: text".
QStringList shownTexts(const QList<QWidget *> &windows)
{
    QStringList shown;
    auto add = [&shown](const QWidget *where, const QString &text) {
        if (!text.trimmed().isEmpty())
            shown << where->metaObject()->className() + QStringLiteral(" ") + where->objectName()
                         + QStringLiteral(": ") + text;
    };
    for (QWidget *window : windows) {
        QList<QWidget *> widgets = window->findChildren<QWidget *>();
        widgets.prepend(window);
        for (QWidget *widget : std::as_const(widgets)) {
            if (!widget->isVisible())
                continue;
            if (widget->isWindow())
                add(widget, widget->windowTitle());
            add(widget, widget->toolTip());
            if (auto *label = qobject_cast<QLabel *>(widget))
                add(widget, label->text());
            else if (auto *tool = qobject_cast<QToolButton *>(widget)) {
                if (tool->toolButtonStyle() != Qt::ToolButtonIconOnly || tool->icon().isNull())
                    add(widget, tool->text());
            } else if (auto *button = qobject_cast<QAbstractButton *>(widget))
                add(widget, button->text());
            else if (auto *group = qobject_cast<QGroupBox *>(widget))
                add(widget, group->title());
            else if (auto *dock = qobject_cast<QDockWidget *>(widget))
                add(widget, dock->windowTitle());
            else if (auto *box = qobject_cast<QComboBox *>(widget))
                for (int item = 0; item < box->count(); ++item)
                    add(widget, box->itemText(item));
            else if (auto *tabs = qobject_cast<QTabBar *>(widget))
                for (int tab = 0; tab < tabs->count(); ++tab)
                    add(widget, tabs->tabText(tab));
            else if (auto *header = qobject_cast<QHeaderView *>(widget))
                for (int section = 0; section < header->count(); ++section)
                    if (!header->isSectionHidden(section))
                        add(widget, header->model()->headerData(section, header->orientation()).toString());
            if (auto *menu = qobject_cast<QMenu *>(widget))
                for (const QAction *entry : menu->actions())
                    if (!entry->isSeparator())
                        add(widget, entry->text());
        }
    }
    return shown;
}

// The texts the store holds in the language in effect, as a widget may show them: whole, without
// the shortcut mark, and as patterns where the program fills in details.
struct StoreTexts
{
    StoreTexts()
    {
        const strings::StringsStore &store = strings::StringsStore::instance();
        for (const QString &identity : store.identities()) {
            const QString text = store.text(identity);
            for (const QString &line : text.split(QLatin1Char('\n'))) {
                whole.insert(line);
                whole.insert(withoutShortcutMark(line));
            }
            whole.insert(text);
            static const QRegularExpression detail(QStringLiteral("%(\\d|s|d)"));
            if (text.contains(detail)) {
                QStringList pieces = withoutShortcutMark(text).split(detail);
                for (QString &piece : pieces)
                    piece = QRegularExpression::escape(piece);
                filled << QRegularExpression(QLatin1Char('^') + pieces.join(QStringLiteral(".+")) + QLatin1Char('$'),
                                             QRegularExpression::DotMatchesEverythingOption);
            }
        }
        // The calendar names days and months in the store's language.
        const QLocale locale = names = store.locale();
        for (int day = 1; day <= 7; ++day)
            whole << locale.dayName(day, QLocale::LongFormat) << locale.dayName(day, QLocale::ShortFormat);
        for (int month = 1; month <= 12; ++month)
            whole << locale.standaloneMonthName(month) << locale.monthName(month);
    }

    bool holds(const QString &text) const
    {
        static const QRegularExpression numbersAndDates(QStringLiteral("^[\\d\\s.,:/\\-–+%()#№v]*$"));
        if (whole.contains(text) || dataTexts.contains(text) || numbersAndDates.match(text).hasMatch())
            return true;
        // A date in the system's format with the interface language's month names.
        if (names.toDate(text, QLocale().dateFormat(QLocale::ShortFormat)).isValid())
            return true;
        if (std::any_of(filled.cbegin(), filled.cend(),
                        [&text](const QRegularExpression &p) { return p.match(text).hasMatch(); }))
            return true;
        // A window title joins the item and the kind of window: "Budget 2027 - Event".
        const QStringList parts = text.split(QStringLiteral(" - "));
        return parts.size() > 1
               && std::all_of(parts.cbegin(), parts.cend(), [this](const QString &part) { return holds(part); });
    }

    QSet<QString> whole;
    QList<QRegularExpression> filled;
    QLocale names;
};

// The texts of `shown` that the store does not hold.
QStringList foreignTexts(const QStringList &shown)
{
    const StoreTexts store;
    QStringList foreign;
    for (const QString &entry : shown) {
        const QString text = entry.mid(entry.indexOf(QStringLiteral(": ")) + 2);
        const QStringList lines = text.split(QLatin1Char('\n'));
        if (!store.holds(text) && !std::all_of(lines.cbegin(), lines.cend(), [&store](const QString &line) {
                return store.holds(line.trimmed());
            }))
            foreign << entry;
    }
    return foreign;
}

} // namespace

// A started window speaks one language at a time: every text in sight comes from the strings
// store, in every language, and a switch rewrites the open dialogs and menus as well.
class LanguageWalkTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyTextInSightComesFromTheStore()
    {
        RussianWindow fixture;
        QVERIFY(fixture.open());
        QList<QWidget *> windows = openDialogsAndMenus(*fixture.window);
        windows.prepend(fixture.window.get());
        for (const QString &code : {QStringLiteral("RU"), QStringLiteral("DE"), QStringLiteral("FR"),
                                    QStringLiteral("EN")}) {
            fixture.switchTo(code);
            const QStringList foreign = foreignTexts(shownTexts(windows));
            QVERIFY2(foreign.isEmpty(), qPrintable(code + QStringLiteral(":\n") + foreign.join(QLatin1Char('\n'))));
        }
        qDeleteAll(windows.mid(1));
    }

    // Russian, then French over it, then English: the open dialogs and menus show what a window
    // opened in English shows, and Russian had changed them.
    void russianFrenchEnglishRestoresTheEnglishTexts()
    {
        RussianWindow fixture;
        QVERIFY(fixture.open());
        const QList<QWidget *> open = openDialogsAndMenus(*fixture.window);
        const QStringList russian = shownTexts(open);
        fixture.switchTo(QStringLiteral("FR"));
        fixture.switchTo(QStringLiteral("EN"));
        const QStringList afterSwitches = shownTexts(open);
        qDeleteAll(open);

        // The same dialogs and menus opened afresh in English.
        const QList<QWidget *> fresh = openDialogsAndMenus(*fixture.window);
        const QStringList english = shownTexts(fresh);
        qDeleteAll(fresh);
        QCOMPARE(afterSwitches, english);
        QVERIFY(russian != english);
        QVERIFY(english.contains(QStringLiteral("QRadioButton scxDaily: &Daily")));
        QVERIFY(russian.contains(QStringLiteral("QRadioButton scxDaily: &Ежедневно")));
    }

private:
    // The calendar's event and free-time menus, a grid's header menu, the event dialog, the
    // recurrence editor and the question about a series, all open at once.
    static QList<QWidget *> openDialogsAndMenus(app::Tmain &window)
    {
        QList<QWidget *> open;
        auto *menus = new scheduler::SchedulerMenus(nullptr, &window);
        scheduler::SchedulerEvent event;
        event.id = 1;
        event.caption = QStringLiteral("Budget 2027");
        event.start = QDate::currentDate().startOfDay().addSecs(10 * 3600);
        event.finish = event.start.addSecs(3600);
        open << menus->createEventMenu(event, true, &window) << menus->createFreeTimeMenu(&window)
             << window.elements().gParticipants->createHeaderMenu(1);
        auto *dialog = new scheduler::EventDialog(nullptr, &window);
        dialog->setEvent(event);
        open << dialog << new scheduler::RecurrenceEditor(nullptr, &window)
             << new scheduler::OccurrenceChoice(scheduler::OccurrenceChoice::Action::Open, event.caption, nullptr,
                                                &window);
        for (QWidget *widget : std::as_const(open)) {
            if (auto *menu = qobject_cast<QMenu *>(widget))
                menu->popup(window.geometry().center());
            else
                widget->show();
        }
        QCoreApplication::processEvents();
        return open;
    }
};

QTEST_MAIN(LanguageWalkTest)
#include "tst_languagewalk.moc"
