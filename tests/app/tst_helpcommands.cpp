/*
 * Runs the help tab's commands over a real app::Tmain. HelpWindow fills a database of the test
 * engine with one room and optional meetings today, builds the window over it and swaps the
 * HelpCommands URL opener for one that records addresses. Static helpers and address constants are
 * checked without a window. The other tests trigger actions by name and compare recorded
 * addresses, shown alerts and the guide window, each over its own fixture.
 */
#include "support/testdatabase.h"

#include "commandtable.h"
#include "db/meetingqueries.h"
#include "db/schemaversion.h"
#include "helpcommands.h"
#include "i18n/languageswitcher.h"
#include "i18n/messagecatalogue.h"
#include "platform/alerts/alertmanager.h"
#include "platform/alerts/alertwindow.h"
#include "platform/scheduler/daylayout.h"
#include "platform/scheduler/dayview.h"
#include "platform/scheduler/schedulercontrol.h"
#include "tmain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QUrlQuery>

using namespace quorv;

namespace {

// A main window over a database of the test engine, whose opened addresses are recorded instead
// of reaching a browser.
struct HelpWindow
{
    // Each fixture owns its database; its error() is what a failing setUp reports.
    test::TestDatabase database;
    // Holds settings.conf and is also passed to the window as a folder.
    QTemporaryDir home;
    std::unique_ptr<app::Tmain> window;
    // Looked up among the window's children in setUp; null until then, or when none is found.
    app::HelpCommands *help = nullptr;
    // Every address the help commands asked to open, in order; nothing reaches a browser.
    QList<QUrl> opened;

    // Meetings today in one room: subject and location.
    bool setUp(const QList<std::pair<QString, QString>> &meetings = {})
    {
        // Used only to insert the data; the window opens the database itself from
        // database.location().
        data::Connection connection;
        QString error;
        // CreateIfMissing lets the open succeed on a database that does not exist yet; an invalid
        // database fails setUp before anything is written.
        if (!database.isValid() ||
            !db::openMeetingDatabase(connection, database.target(), data::Connection::OpenMode::CreateIfMissing, &error))
            return false;
        // Today's date puts the meetings in the day view, which onlineMeetingOpensTheFirstSelected
        // relies on when it expects both to be visible.
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        // RETURNING gives the new room's id, which every meeting shares; the room is inserted even
        // when no meetings are asked for.
        const QVariant room = connection.scalar(
            QStringLiteral("INSERT INTO RESOURCES (RESOURCE_NAME, RESOURCE_COLOR) VALUES ('Blue room', 16711680) RETURNING RESOURCE_ID"));
        int hour = 10;
        for (const auto &[subject, location] : meetings) {
            // The hour is padded to two digits, so hour 10 gives today followed by " 10:00:00",
            // and the finish is 11:00:00.
            const QString start = today + QStringLiteral(" %1:00:00").arg(hour, 2, 10, QLatin1Char('0'));
            const QString finish = today + QStringLiteral(" %1:00:00").arg(hour + 1, 2, 10, QLatin1Char('0'));
            // The location goes into MEET_ADRESS; the online-meeting tests read it back as the
            // last segment of the opened address.
            if (!connection.exec(QStringLiteral("INSERT INTO MEETING (MEET_SUBJECT, MEET_ADRESS, START, FINISH, RESOURCE_ID) "
                                                "VALUES (?, ?, ?, ?, ?)"),
                                 {subject, location, start, finish, room}))
                return false;
            ++hour;
        }
        window = std::make_unique<app::Tmain>(
            app::TmainOptions{database.location(), home.filePath("settings.conf"), home.path(), 1033});
        // setUp fails if the window has no HelpCommands child, so no test goes on with a null
        // help.
        help = window->findChild<app::HelpCommands *>();
        if (!help)
            return false;
        // The lambda keeps this, which stays valid because the window it hands the opener to
        // belongs to the same fixture.
        help->setUrlOpener([this](const QUrl &url) { opened.append(url); });
        return true;
    }

    bool show()
    {
        window->show();
        // Succeeds only when the window is exposed and reported no startup error.
        return QTest::qWaitForWindowExposed(window.get()) && window->startupError().isEmpty();
    }

    void trigger(const char *command) { window->commands().action(QString::fromLatin1(command))->trigger(); }
    QList<alerts::AlertWindow *> alerts() const { return window->dxAlert()->shownAlerts(); }

    // The centre of the meeting's piece in the day view, after bringing it into view.
    QPoint centreOf(const QString &subject) const
    {
        scheduler::DayView *view = window->elements().sched->dayView();
        // Each piece's centre is tested with occurrenceAt, so a returned point is one that
        // actually hits the meeting; a null point means no piece has that caption.
        for (const scheduler::DayLayout::Piece &piece : view->layout().pieces()) {
            const QPoint centre = piece.rect.center().toPoint();
            if (view->occurrenceAt(centre).caption() == subject)
                return centre;
        }
        return {};
    }
};

} // namespace

// The help tab's commands, the about box and the online-meeting link over a real window.
class HelpCommandsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Set once so that the about text can be checked for "9.8.7".
    void initTestCase() { QApplication::setApplicationVersion(QStringLiteral("9.8.7")); }
    void init() { QUORV_REQUIRE_ENGINE(); }

    void locationIsOnePathSegment_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QByteArray>("segment");

        QTest::newRow("event identifier") << "abc-123" << QByteArray("abc-123");
        QTest::newRow("unreserved kept") << "A.z_0~-" << QByteArray("A.z_0~-");
        // Neither a slash nor a question mark may move the address off the event path.
        QTest::newRow("path and query characters") << "a b/../x?y" << QByteArray("a%20b%2F..%2Fx%3Fy");
        QTest::newRow("empty: the bare base") << "" << QByteArray();
        QTest::newRow("non-ASCII as UTF-8") << "Встреча 1" << QByteArray("%D0%92%D1%81%D1%82%D1%80%D0%B5%D1%87%D0%B0%201");
        // What looks encoded is text of its own: the percent sign is encoded too.
        QTest::newRow("already encoded") << "%41" << QByteArray("%2541");
        QTest::newRow("fragment") << "x#y" << QByteArray("x%23y");
    }

    void locationIsOnePathSegment()
    {
        QFETCH(QString, location);
        QFETCH(QByteArray, segment);
        const QUrl url = app::HelpCommands::onlineMeetingUrl(location);
        QVERIFY(url.isValid());
        // The base is followed directly by the segment, so it must end with its own slash;
        // playlistAddressesHaveTheirServicesShape checks that its path is "/event/".
        QCOMPARE(url.toEncoded(), QByteArray(app::helpaddresses::onlineMeetingBase) + segment);
        // Whatever the location holds, the address keeps the base's host and has no query or
        // fragment.
        QVERIFY(!url.hasQuery());
        QVERIFY(!url.hasFragment());
        QCOMPARE(url.host(), QUrl(QString::fromLatin1(app::helpaddresses::onlineMeetingBase)).host());
    }

    // The playlists follow the text of the editable language box, which setEditText can set to
    // anything, not only one of its items.
    void videoPlaylistFollowsTheLanguageBox_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("russian");

        QTest::newRow("RU") << "RU" << true;
        QTest::newRow("EN") << "EN" << false;
        QTest::newRow("DE") << "DE" << false;
        QTest::newRow("FR") << "FR" << false;
        // Only the exact code counts; anything typed into the box gets the other playlists.
        QTest::newRow("typed ru") << "ru" << false;
        QTest::newRow("typed word") << "Russian" << false;
    }

    void videoPlaylistFollowsTheLanguageBox()
    {
        QFETCH(QString, value);
        QFETCH(bool, russian);
        HelpWindow fixture;
        QVERIFY2(fixture.setUp(), qPrintable(fixture.database.error()));
        QComboBox *box = fixture.window->elements().cbLang;
        box->setEditText(value);
        QCOMPARE(box->currentText(), value);

        // Both actions run on a window never shown; each opens one address, in trigger order, and
        // neither alerts.
        fixture.trigger("acYouTube");
        fixture.trigger("acRuTube");
        using namespace app::helpaddresses;
        // Only exactly "RU" picks the Russian playlists; every other row expects the other two.
        const QList<QUrl> expected = {QUrl(QString::fromLatin1(russian ? youTubeRussian : youTubeOther)),
                                      QUrl(QString::fromLatin1(russian ? ruTubeRussian : ruTubeOther))};
        QCOMPARE(fixture.opened, expected);
        QVERIFY(fixture.alerts().isEmpty());
    }

    // Without a window: each service's addresses have that service's path shape, and the Russian
    // and other playlists differ, so videoPlaylistFollowsTheLanguageBox cannot pass with one
    // address serving both.
    void playlistAddressesHaveTheirServicesShape()
    {
        using namespace app::helpaddresses;
        for (const char *youTube : {youTubeRussian, youTubeOther}) {
            const QUrl url(QString::fromLatin1(youTube));
            QCOMPARE(url.path(), QStringLiteral("/playlist"));
            QVERIFY(QUrlQuery(url).hasQueryItem(QStringLiteral("list")));
        }
        for (const char *ruTube : {ruTubeRussian, ruTubeOther}) {
            const QString path = QUrl(QString::fromLatin1(ruTube)).path();
            QVERIFY2(path.startsWith(QStringLiteral("/plst/")), ruTube);
        }
        QVERIFY(QString::fromLatin1(youTubeRussian) != QString::fromLatin1(youTubeOther));
        QVERIFY(QString::fromLatin1(ruTubeRussian) != QString::fromLatin1(ruTubeOther));
        QVERIFY(QUrl(QString::fromLatin1(onlineMeetingBase)).path() == QStringLiteral("/event/"));
    }

    void onlineMeetingWithNoMeetingsDoesNothing()
    {
        HelpWindow fixture;
        QVERIFY2(fixture.setUp(), qPrintable(fixture.database.error()));
        QVERIFY(fixture.show());
        // The meetings dataset is empty, so this is the case of no meetings rather than of no
        // selection.
        QVERIFY(fixture.window->queries()->DsetMeetings->isEmpty());
        // Action1 is the online-meeting command; with no meetings it neither opens an address nor
        // warns.
        fixture.trigger("Action1");
        QVERIFY(fixture.opened.isEmpty());
        QVERIFY(fixture.alerts().isEmpty());
    }

    void onlineMeetingWithoutSelectionWarns()
    {
        HelpWindow fixture;
        QVERIFY2(fixture.setUp({{QStringLiteral("Budget"), QStringLiteral("abc-123")}}), qPrintable(fixture.database.error()));
        QVERIFY(fixture.show());
        // A meeting is shown but nothing is selected: the command warns instead of opening.
        fixture.window->elements().sched->dayView()->clearSelection();
        fixture.trigger("Action1");
        QVERIFY(fixture.opened.isEmpty());
        QCOMPARE(fixture.alerts().size(), 1);
        // Caption and text come from the current catalogue, so the comparison holds in the
        // window's starting language.
        const i18n::MessageCatalogue &catalogue = i18n::MessageCatalogue::current();
        QCOMPARE(fixture.alerts().first()->caption(), catalogue.text(QStringLiteral("msgWarning")));
        QCOMPARE(fixture.alerts().first()->text(), catalogue.text(QStringLiteral("textEventNotSelected")));
    }

    void onlineMeetingOpensTheFirstSelected()
    {
        HelpWindow fixture;
        QVERIFY2(fixture.setUp({{QStringLiteral("Budget"), QStringLiteral("budget 10/11")},
                                {QStringLiteral("Review"), QStringLiteral("review-11")}}),
                 qPrintable(fixture.database.error()));
        QVERIFY(fixture.show());
        scheduler::SchedulerControl *sched = fixture.window->elements().sched;
        scheduler::DayView *view = sched->dayView();
        // The later meeting first, the earlier one added with Ctrl: the first selected is the later.
        const QList<scheduler::Occurrence> shown = sched->visibleEvents();
        QCOMPARE(shown.size(), 2);
        // The order of visibleEvents is not assumed: Review is picked by caption from either end.
        QVERIFY(view->selectEvent(shown.last().caption() == QStringLiteral("Review") ? shown.last() : shown.first()));
        const QPoint budget = fixture.centreOf(QStringLiteral("Budget"));
        QVERIFY(!budget.isNull());
        // Ctrl adds Budget to the selection, leaving Review first of the two selected.
        QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, budget);
        QCOMPARE(sched->selectedEvents().size(), 2);

        fixture.trigger("Action1");
        // Only Review's address opens: the command uses the first selected meeting, not the
        // earlier one, and opens one address however many are selected.
        QCOMPARE(fixture.opened, QList<QUrl>{app::HelpCommands::onlineMeetingUrl(QStringLiteral("review-11"))});
        QCOMPARE(fixture.opened.first().toEncoded(), QByteArray(app::helpaddresses::onlineMeetingBase) + "review-11");
        QVERIFY(fixture.alerts().isEmpty());
    }

    void aboutIsAnAlertWithTheVersionAndLibraries()
    {
        HelpWindow fixture;
        QVERIFY2(fixture.setUp(), qPrintable(fixture.database.error()));
        QVERIFY(fixture.show());
        fixture.trigger("acAbout");
        QCOMPARE(fixture.alerts().size(), 1);
        // The about box is a non-modal alert: no modal dialog is active, and nothing is opened.
        QVERIFY(!QApplication::activeModalWidget());
        const QString text = fixture.alerts().first()->text();
        QVERIFY2(fixture.alerts().first()->caption().contains(QStringLiteral("Quorv")), qPrintable(fixture.alerts().first()->caption()));
        // The text must name the set version, the licence and each library listed.
        for (const QString &part : {QStringLiteral("9.8.7"), QStringLiteral("Licence"), QStringLiteral("Qt 6"), QStringLiteral("SQLite"),
                                    QStringLiteral("libpq"), QStringLiteral("libical"), QStringLiteral("libzip"),
                                    QStringLiteral("pugixml"), QStringLiteral("libgsf")})
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" missing from: ") + text));
        QVERIFY(fixture.opened.isEmpty());
    }

    void userGuideInTheInterfaceLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("phrase");

        QTest::newRow("EN") << "EN" << "Quorv user guide" << "Exchange calendars";
        QTest::newRow("RU") << "RU" << "Руководство пользователя Quorv" << "Обмен календарями";
        QTest::newRow("DE") << "DE" << "Quorv-Benutzerhandbuch" << "Kalender austauschen";
        QTest::newRow("FR") << "FR" << "Guide de l’utilisateur de Quorv" << "Échanger des calendriers";
    }

    void userGuideInTheInterfaceLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, phrase);
        HelpWindow fixture;
        QVERIFY2(fixture.setUp(), qPrintable(fixture.database.error()));
        // The language follows the box's current text, checked before the guide opens.
        fixture.window->elements().cbLang->setCurrentText(language);
        QCOMPARE(fixture.window->languages()->language(), language);

        fixture.trigger("acUserGuide");
        QWidget *guide = fixture.help->userGuideWindow();
        QVERIFY(guide);
        // Visible but not modal, so the main window stays usable while the guide is open; its
        // links open outside it.
        QVERIFY(guide->isVisible());
        QVERIFY(!guide->isModal());
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(guide->windowTitle(), title);
        auto *text = guide->findChild<QTextBrowser *>();
        QVERIFY(text);
        QVERIFY(text->openExternalLinks());
        QVERIFY2(text->toPlainText().contains(phrase), qPrintable(text->toPlainText().left(200)));
        // Every page covers the same tasks: none is a stub.
        QVERIFY(text->toPlainText().contains(QStringLiteral(".ics")));
    }

    // A second trigger after the language changes does not open another window.
    void userGuideFollowsALanguageChange()
    {
        HelpWindow fixture;
        QVERIFY2(fixture.setUp(), qPrintable(fixture.database.error()));
        QComboBox *box = fixture.window->elements().cbLang;
        box->setCurrentText(QStringLiteral("EN"));
        fixture.trigger("acUserGuide");
        QWidget *guide = fixture.help->userGuideWindow();
        QVERIFY(guide);
        box->setCurrentText(QStringLiteral("DE"));
        fixture.trigger("acUserGuide");
        // The same window, now with the German page.
        QCOMPARE(fixture.help->userGuideWindow(), guide);
        QCOMPARE(guide->windowTitle(), QStringLiteral("Quorv-Benutzerhandbuch"));
    }

    void userGuideOpensWithF1()
    {
        HelpWindow fixture;
        QVERIFY2(fixture.setUp(), qPrintable(fixture.database.error()));
        QVERIFY(fixture.show());
        fixture.window->activateWindow();
        QTest::keyClick(fixture.window.get(), Qt::Key_F1);
        QVERIFY(fixture.help->userGuideWindow());
        QVERIFY(fixture.help->userGuideWindow()->isVisible());
    }

    // Unknown, empty and path-like codes all fall back to the English page, so a language code
    // cannot name another resource.
    void userGuidePageForUnknownLanguageIsEnglish()
    {
        QCOMPARE(app::HelpCommands::userGuidePage(QStringLiteral("XX")), QUrl(QStringLiteral("qrc:/quorv/guide/en.html")));
        QCOMPARE(app::HelpCommands::userGuidePage(QString()), QUrl(QStringLiteral("qrc:/quorv/guide/en.html")));
        QCOMPARE(app::HelpCommands::userGuidePage(QStringLiteral("../x")), QUrl(QStringLiteral("qrc:/quorv/guide/en.html")));
    }
};

QTEST_MAIN(HelpCommandsTest)
#include "tst_helpcommands.moc"
