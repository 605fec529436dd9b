/*
 * Exercises DatasetModel over a two-row ITEM table, rebuilt for every test by init: a fresh
 * database, a Dataset selecting ITEM ordered by ID, and a model tester that checks each signal the
 * model emits. The tests cover what the model reports (counts, headers, editability), how setData
 * edits the dataset and posts a row when another row is touched, how appended rows are reverted or
 * submitted, how changes made outside the grid (a rolled-back delete, refreshKey) reach the model,
 * and a real QTableView editing a cell. Stored results are read back with scalar queries on the
 * connection, independently of the model.
 */
#include "itemtable.h"
#include "support/testdatabase.h"

#include "platform/data/dataset.h"
#include "platform/data/datasetmodel.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace quorv;
using data::Dataset;
using data::DatasetModel;

// The grid model: what a table view shows and what its edits do to the dataset and the database.
class DatasetModelTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> m_database;
    std::unique_ptr<data::Connection> m_connection;
    std::unique_ptr<Dataset> m_items;
    std::unique_ptr<DatasetModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;

    // Counts the stored rows straight from the table, so it shows what reached the database
    // whatever the model holds.
    int storedCount()
    {
        return m_connection->scalar(QStringLiteral("SELECT count(*) FROM ITEM")).toInt();
    }

private Q_SLOTS:
    void init()
    {
        QUORV_REQUIRE_ENGINE();
        QString error;
        QVERIFY2(test::openItemDatabase(m_database, m_connection, &error), qPrintable(error));
        // These two rows are what every test counts on: 'first' with AMOUNT 1 and 'second' with
        // AMOUNT 2, in ID order.
        QVERIFY(m_connection->exec(QStringLiteral("INSERT INTO ITEM (NAME, AMOUNT) VALUES ('first', 1), ('second', 2)")));
        m_items = std::make_unique<Dataset>(*m_connection);
        m_items->setSql(QStringLiteral("SELECT * FROM ITEM ORDER BY ID"));
        m_items->setFieldDefs(test::itemFields());
        m_model = std::make_unique<DatasetModel>(m_items.get());
        // The tester is attached before open(), so the signals sent while the dataset fills are
        // checked too; in QtTest mode a broken model contract fails the running test.
        m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(m_items->open());
    }

    void cleanup()
    {
        // Torn down in reverse order of creation: the tester watches the model, the model wraps
        // the dataset, and the dataset was built on the connection.
        m_tester.reset();
        m_model.reset();
        m_items.reset();
        m_connection.reset();
        m_database.reset();
    }

    void showsRowsAndFields()
    {
        QCOMPARE(m_model->rowCount(), 2);
        // Column 1 is NAME and column 2 is AMOUNT, as the later edits show; the rest come from
        // test::itemFields().
        QCOMPARE(m_model->columnCount(), 7);
        QCOMPARE(m_model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("NAME"));
        // A caption replaces the field name in the header; without one the field name is shown.
        m_model->setHeaderCaption(1, QStringLiteral("Name"));
        QCOMPARE(m_model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
        QCOMPARE(m_model->data(m_model->index(1, 1)).toString(), QStringLiteral("second"));
        QVERIFY(!(m_model->flags(m_model->index(0, 0)) & Qt::ItemIsEditable)); // the counter
        QVERIFY(m_model->flags(m_model->index(0, 1)) & Qt::ItemIsEditable);
        // Closing the dataset empties the model as well.
        m_items->close();
        QCOMPARE(m_model->rowCount(), 0);
    }

    void editsGoThroughTheDatasetAndPostOnLeavingTheRow()
    {
        // The spy is on the dataset, not the model, to show the edit goes through Dataset's own
        // field handling.
        QSignalSpy changed(m_items.get(), &Dataset::fieldChanged);
        QVERIFY(m_model->setData(m_model->index(0, 1), QStringLiteral("renamed")));
        QCOMPARE(changed.count(), 1);
        // The first edit only puts the dataset in Edit state; nothing has been stored yet.
        QCOMPARE(m_items->state(), Dataset::State::Edit);
        QCOMPARE(m_model->data(m_model->index(0, 1)).toString(), QStringLiteral("renamed"));
        // AMOUNT takes whole numbers, so the field refuses "many" and setData returns false.
        QVERIFY(!m_model->setData(m_model->index(0, 2), QStringLiteral("many"))); // refused by the field
        QVERIFY(m_model->setData(m_model->index(1, 2), 20)); // another row: the first one is posted
        // The edit on row 1 is still pending until submit posts it.
        QVERIFY(m_model->submit());
        // AMOUNT = 1 picks out the row that was 'first', proving the row-0 edit was stored when
        // row 1 was touched.
        QCOMPARE(m_connection->scalar(QStringLiteral("SELECT NAME FROM ITEM WHERE AMOUNT = 1")).toString(), QStringLiteral("renamed"));
        QCOMPARE(m_connection->scalar(QStringLiteral("SELECT count(*) FROM ITEM WHERE AMOUNT = 20")).toInt(), 1);
    }

    void rowsAreAppendedRevertedAndRemoved()
    {
        // Row 2 is one past the end, so this appends a blank row.
        QVERIFY(m_model->insertRows(2, 1));
        QCOMPARE(m_model->rowCount(), 3);
        QVERIFY(m_model->setData(m_model->index(2, 1), QStringLiteral("third")));
        // revert() drops the unposted new row, so neither the model nor the table keeps it.
        m_model->revert();
        QCOMPARE(m_model->rowCount(), 2);
        QCOMPARE(storedCount(), 2);

        QVERIFY(m_model->insertRows(2, 1));
        QVERIFY(m_model->setData(m_model->index(2, 1), QStringLiteral("third")));
        QVERIFY(m_model->submit());
        // Column 0 holds the key, filled as soon as the row is posted without reopening the
        // dataset.
        QVERIFY(!m_model->data(m_model->index(2, 0)).isNull()); // the new key shows at once
        QCOMPARE(storedCount(), 3);

        // Deletion is stored at once: the count falls to 1 without a submit.
        QVERIFY(m_model->removeRows(0, 2));
        QCOMPARE(m_model->rowCount(), 1);
        QCOMPARE(m_model->data(m_model->index(0, 1)).toString(), QStringLiteral("third"));
        QCOMPARE(storedCount(), 1);
    }

    void rowsChangedOutsideTheGridReachTheModel()
    {
        // A delete that the caller's transaction undoes puts the row back where it was.
        QVERIFY(m_connection->beginTransaction());
        // This delete runs inside the caller's transaction.
        QVERIFY(m_model->removeRows(0, 1));
        QCOMPARE(m_model->rowCount(), 1);
        // After the rollback the model holds 2 rows again, with 'first' back at row 0.
        QVERIFY(m_connection->rollbackTransaction());
        QCOMPARE(m_model->rowCount(), 2);
        QCOMPARE(m_model->data(m_model->index(0, 1)).toString(), QStringLiteral("first"));

        // Rows followed by key arrive as insertions, changes and removals.
        QVERIFY(m_connection->exec(QStringLiteral("INSERT INTO ITEM (NAME, AMOUNT) VALUES ('third', 3)")));
        // The key the database gave the new row, which the dataset has not seen yet.
        const QVariant third = m_connection->scalar(QStringLiteral("SELECT ID FROM ITEM WHERE NAME = 'third'"));
        QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);
        // An unknown key adds the row at the end (row 2), with a single rowsInserted.
        QCOMPARE(m_items->refreshKey(third), Dataset::RefreshOutcome::Added);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(m_model->data(m_model->index(2, 1)).toString(), QStringLiteral("third"));

        QVERIFY(m_connection->exec(QStringLiteral("UPDATE ITEM SET NAME = 'renamed' WHERE NAME = 'third'")));
        // Created only now, so the insertion above is not counted.
        QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
        // A key already present whose row changed is replaced in place, with one dataChanged.
        QCOMPARE(m_items->refreshKey(third), Dataset::RefreshOutcome::Replaced);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_model->data(m_model->index(2, 1)).toString(), QStringLiteral("renamed"));

        const QVariant first = m_items->keyValue(0);
        QVERIFY(m_connection->exec(QStringLiteral("DELETE FROM ITEM WHERE ID = ?"), {first}));
        // Removing row 0 moves 'second' up to row 0.
        QCOMPARE(m_items->refreshKey(first), Dataset::RefreshOutcome::Removed);
        QCOMPARE(m_model->rowCount(), 2);
        QCOMPARE(m_model->data(m_model->index(0, 1)).toString(), QStringLiteral("second"));
    }

    void aTableViewEditsThroughTheModel()
    {
        QTableView view;
        view.setModel(m_model.get());
        view.show();
        // The view must be exposed before the key clicks can reach the editor.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QModelIndex cell = m_model->index(1, 1);
        view.setCurrentIndex(cell);
        view.edit(cell);
        // For a text cell the default delegate's editor is a QLineEdit inside the viewport.
        auto *editor = view.viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        // Selecting everything makes the typed text replace 'second' rather than add to it.
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("typed in the grid"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits on the next turn of the event loop.
        QTRY_COMPARE(m_items->value(1, 1).toString(), QStringLiteral("typed in the grid"));
        // The commit only changed the dataset; submit posts it to the table.
        QVERIFY(m_model->submit());
        QCOMPARE(m_connection->scalar(QStringLiteral("SELECT NAME FROM ITEM WHERE AMOUNT = 2")).toString(),
                 QStringLiteral("typed in the grid"));
    }
};

// QTEST_MAIN, since the last test needs a widget application.
QTEST_MAIN(DatasetModelTest)
#include "tst_datasetmodel.moc"
