#include "twomeetings.h"

#include "app/commandtable.h"
#include "content/attachmentscontroller.h"
#include "content/documentarea.h"
#include "db/meetingqueries.h"
#include "platform/alerts/alertmanager.h"
#include "platform/alerts/alertwindow.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>

using namespace quorv;
using test::clickMeeting;
using test::TwoMeetings;

namespace {

// Files on the "desktop" of the test, and the drop of some of them on the window as the desktop's
// file manager makes it: a drag of file URLs.
struct Desktop
{
    QTemporaryDir folder;

    QString file(const QString &name, const QByteArray &content = "content")
    {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        return file.fileName();
    }

    static void drop(app::Tmain &window, const QStringList &paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        const QPointF at(window.width() / 2.0, window.height() / 2.0);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &drop);
    }
};

// The file names recorded for a meeting, sorted.
QStringList recorded(const TwoMeetings &data, int meeting)
{
    data::Connection connection;
    QStringList names;
    if (!connection.open(data.database.target()))
        return {QStringLiteral("(the database cannot be opened)")};
    // One text of the names, as both engines can give it.
    const int count = connection.scalar(QStringLiteral("SELECT COUNT(*) FROM ATTACHMENT WHERE MEETING_ID = ?"), {meeting}).toInt();
    for (int row = 0; row < count; ++row)
        names << connection
                     .scalar(QStringLiteral("SELECT ATTACH_FILE_NAME FROM ATTACHMENT WHERE MEETING_ID = ? "
                                            "ORDER BY ATTACH_FILE_NAME, ID LIMIT 1 OFFSET %1").arg(row),
                             {meeting})
                     .toString();
    return names;
}

QStringList alertTexts(const app::Tmain &window)
{
    QStringList texts;
    for (const alerts::AlertWindow *alert : window.dxAlert()->shownAlerts())
        texts << alert->text();
    return texts;
}

} // namespace

// Files dropped on the window belong to the meeting whose attachments are shown, are copied into
// its folder and recorded, and go again with their last record.
class AttachmentsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QUORV_REQUIRE_ENGINE(); }

    // A folder among the dropped items is refused with an alert; the files before and after it
    // are copied and recorded for the shown meeting, even when another meeting was selected
    // meanwhile without its details being shown.
    void droppedFilesGoToTheShownMeeting()
    {
        TwoMeetings data;
        QVERIFY2(data.setUp(), qPrintable(data.error));
        auto window = data.show();
        QVERIFY(window);
        QVERIFY(clickMeeting(*window, data.budget));
        QVERIFY(window->meetingsController()->GotoEventByID(data.staffing));
        QCOMPARE(window->meetingsController()->detailMeetingId(), qint64(data.budget));

        Desktop desktop;
        QDir(desktop.folder.path()).mkdir(QStringLiteral("photos"));
        Desktop::drop(*window, {desktop.file(QStringLiteral("agenda.txt")), desktop.folder.filePath(QStringLiteral("photos")),
                                desktop.file(QStringLiteral("budget.xls"))});

        QCOMPARE(recorded(data, data.budget), QStringList({"agenda.txt", "budget.xls"}));
        QCOMPARE(recorded(data, data.staffing), QStringList());
        const QDir folder(content::meetingFolderPath(data.home.path(), QStringLiteral("Budget"), data.budget));
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), QStringList({"agenda.txt", "budget.xls"}));
        QCOMPARE(alertTexts(*window).size(), 1);
        QVERIFY(alertTexts(*window).first().contains(QStringLiteral("photos")));
        QCOMPARE(window->elements().pcProtocol->currentWidget(), window->elements().pgAttach);
        QCOMPARE(window->queries()->dsetAttachment->recordCount(), 2);
    }

    void aFileDroppedTwiceIsRecordedOnce()
    {
        TwoMeetings data;
        QVERIFY2(data.setUp(), qPrintable(data.error));
        auto window = data.show();
        QVERIFY(window);
        QVERIFY(clickMeeting(*window, data.budget));
        Desktop desktop;
        const QString file = desktop.file(QStringLiteral("notes.txt"));
        Desktop::drop(*window, {file});
        Desktop::drop(*window, {file});
        QCOMPARE(recorded(data, data.budget), QStringList{"notes.txt"});
        QCOMPARE(alertTexts(*window).size(), 1);
        QVERIFY(alertTexts(*window).first().contains(QStringLiteral("notes.txt")));
    }

    // Two older records naming one copy: the copy stays while one of them does.
    void aCopyGoesWithItsLastRecord()
    {
        TwoMeetings data;
        QVERIFY2(data.setUp(), qPrintable(data.error));
        {
            data::Connection connection;
            QVERIFY(connection.open(data.database.target()));
            for (int i = 0; i < 2; ++i)
                QVERIFY(connection.exec(QStringLiteral("INSERT INTO ATTACHMENT (MEETING_ID, ATTACH_FILE_NAME) VALUES (?, 'plan.txt')"),
                                        {data.budget}));
        }
        const QString folder = content::meetingFolderPath(data.home.path(), QStringLiteral("Budget"), data.budget);
        QVERIFY(QDir().mkpath(folder));
        QFile copy(QDir(folder).filePath(QStringLiteral("plan.txt")));
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.close();

        auto window = data.show();
        QVERIFY(window);
        QVERIFY(clickMeeting(*window, data.budget));
        content::AttachmentsController *attachments = window->attachmentsController();
        attachments->setDeleteConfirmation([](int) { return true; });
        grid::DataGrid *grid = window->elements().cxAttachment;
        grid->selectRow(0);
        attachments->acDeleteAttExecute();
        QCOMPARE(recorded(data, data.budget), QStringList{"plan.txt"});
        QVERIFY(copy.exists());
        grid->selectRow(0);
        attachments->acDeleteAttExecute();
        QCOMPARE(recorded(data, data.budget), QStringList());
        QVERIFY(!copy.exists());
    }

    // A shared database can hold any text as a file name: one that climbs out of the meeting's
    // folder opens nothing.
    void aStoredPathOpensNothing()
    {
        TwoMeetings data;
        QVERIFY2(data.setUp(), qPrintable(data.error));
        {
            data::Connection connection;
            QVERIFY(connection.open(data.database.target()));
            QVERIFY(connection.exec(QStringLiteral("INSERT INTO ATTACHMENT (MEETING_ID, ATTACH_FILE_NAME) VALUES (?, '../outside.txt')"),
                                    {data.budget}));
        }
        const QString area = content::documentArea(data.home.path());
        QVERIFY(QDir().mkpath(content::meetingFolderPath(data.home.path(), QStringLiteral("Budget"), data.budget)));
        QFile outside(QDir(area).filePath(QStringLiteral("outside.txt")));
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.close();

        auto window = data.show();
        QVERIFY(window);
        QVERIFY(clickMeeting(*window, data.budget));
        QList<QUrl> opened;
        window->attachmentsController()->setOpener([&opened](const QUrl &url) {
            opened << url;
            return true;
        });
        window->commands().action(QStringLiteral("acOpenAtt"))->trigger();
        QCOMPARE(opened, QList<QUrl>());
        window->attachmentsController()->setDeleteConfirmation([](int) { return true; });
        window->elements().cxAttachment->selectRow(0);
        window->commands().action(QStringLiteral("acDeleteAtt"))->trigger();
        QVERIFY(outside.exists());

        // The folder command opens the meeting's folder.
        window->commands().action(QStringLiteral("acAttachmentFolder"))->trigger();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().toLocalFile(),
                 content::meetingFolderPath(data.home.path(), QStringLiteral("Budget"), data.budget));
    }
};

QTEST_MAIN(AttachmentsTest)
#include "tst_attachments.moc"
