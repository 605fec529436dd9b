#include "support/testdatabase.h"

#include "db/meetingqueries.h"
#include "tmain.h"

#include <QFile>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace quorv;

// Showing the main window connects to the database and opens every query.
class MainWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QUORV_REQUIRE_ENGINE(); }

    void showingOpensANewDatabase()
    {
        test::TestDatabase database;
        QVERIFY2(database.isValid(), qPrintable(database.error()));
        QTemporaryDir home;
        app::Tmain window({database.location(), home.filePath("settings.conf"), home.path(), 1033});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY2(window.startupError().isEmpty(), qPrintable(window.startupError()));
        for (data::Dataset *query : window.queries()->all())
            QVERIFY2(query->isOpen(), qPrintable(query->objectName()));
    }

    void aDatabaseThatCannotBeOpenedIsReported()
    {
        if (test::testEngine() != data::Engine::Sqlite)
            QSKIP("files are SQLite's");
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Quorv.db"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a database");
        file.close();
        app::Tmain window({path, folder.filePath("settings.conf"), folder.path(), 1033});
        // The message box is modal; close it as a user would.
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->accept();
        });
        closer.start(20);
        window.show();
        QVERIFY2(window.startupError().contains(QStringLiteral("not an SQLite database")), qPrintable(window.startupError()));
    }
};

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
