/*
 * Tests data::Dataset against a fresh item table: init builds a new database and connection for
 * each test slot, and cleanup drops the connection before the database. Helpers build a Dataset
 * over the ITEM table with the item field definitions, insert rows through it, and flatten rows to
 * "name:amount" text, so a dataset's rows can be compared with what a newly opened dataset reads
 * from the database. The slots cover value conversion and refusal, signal order, PostGuard cancel
 * and abandon, conflicts with a second Connection on the same target, fields read on demand,
 * parameters, read-only results, nested transactions, and refreshing single or many keys. Each
 * slot that has a _data partner runs once per row added there.
 */
#include "itemtable.h"
#include "support/testdatabase.h"

#include "platform/data/dataset.h"

#include <QSignalSpy>
#include <QTest>

using namespace quorv;
using data::Dataset;
using data::PostGuard;

// QTest runs each private slot as a test, with init before it and cleanup after it, so no test
// sees rows left by another.
class DatasetTest : public QObject
{
    Q_OBJECT

private:
    // Owns the per-test database. It is declared before m_connection, so it outlives the
    // connection even without cleanup's explicit reset order.
    std::unique_ptr<test::TestDatabase> m_database;
    // Opened on m_database by init and used by every helper. Tests that need a second user open
    // another Connection on m_database->target().
    std::unique_ptr<data::Connection> m_connection;

    // Returns an unopened dataset over the whole ITEM table. The where text is appended right
    // after the table name, so it must start with a space, as in " ORDER BY ID".
    std::unique_ptr<Dataset> items(data::Connection &connection, const QString &where = {})
    {
        auto dataset = std::make_unique<Dataset>(connection);
        dataset->setSql(QStringLiteral("SELECT * FROM [ITEM]") + where);
        // The declared fields must all appear in the result, or open fails (see
        // declaredFieldsMustMatchTheResult).
        dataset->setFieldDefs(test::itemFields());
        return dataset;
    }

    // Inserts one row through its own dataset and returns the key read back after post. Any
    // failing step short-circuits the condition and returns an invalid QVariant, which callers
    // check with isValid.
    QVariant addItem(const QString &name, int amount)
    {
        auto dataset = items(*m_connection);
        if (!dataset->open() || !dataset->append() || !dataset->setValue(QStringLiteral("NAME"), name)
            || !dataset->setValue(QStringLiteral("AMOUNT"), amount) || !dataset->post())
            return {};
        // This depends on post filling in the new row's key, which
        // newKeyIsReadableAfterPostAndNeverReused checks.
        return dataset->value(QStringLiteral("ID"));
    }

    // Reads the key straight from the table on the main connection. The result is invalid when no
    // row has that name yet, which refreshFollowsChangesMadeElsewhere relies on for names that
    // only another connection creates.
    QVariant keyOf(const QString &name)
    {
        return m_connection->scalar(QStringLiteral("SELECT ID FROM ITEM WHERE NAME = ?"), {name});
    }

    // "a:1 b:2", the names and amounts of the rows in the dataset's order.
    static QString contents(const Dataset &dataset)
    {
        QStringList rows;
        // Columns 1 and 2 are read by index, so a null AMOUNT prints as nothing: a row named
        // pending with no amount shows as "pending:".
        for (int row = 0; row < dataset.recordCount(); ++row)
            rows << dataset.value(row, 1).toString() + QLatin1Char(':') + dataset.value(row, 2).toString();
        return rows.join(QLatin1Char(' '));
    }

    // Opens a second dataset, so the text shows what the database holds rather than what a dataset
    // keeps in memory. On a failed open it returns the error text, so the failure shows up in the
    // QCOMPARE mismatch instead of passing as an empty table.
    QString storedContents(const QString &where = QStringLiteral(" ORDER BY ID"))
    {
        auto stored = items(*m_connection, where);
        return stored->open() ? contents(*stored) : stored->lastError();
    }

private Q_SLOTS:
    // Opens a new item database for the slot about to run; QVERIFY2 reports the error text
    // openItemDatabase filled in.
    void init()
    {
        QUORV_REQUIRE_ENGINE();
        QString error;
        QVERIFY2(test::openItemDatabase(m_database, m_connection, &error), qPrintable(error));
    }

    // Closes the connection while its database still exists, then drops the database.
    void cleanup()
    {
        m_connection.reset();
        m_database.reset();
    }

    // With no rows the current row is -1, every value reads as null and first() fails. The table
    // name and key field are taken from the SQL and the field definitions; the table name is
    // compared without regard to case because the SQL writes it in brackets.
    void emptyTableOpensWithoutRows()
    {
        auto dataset = items(*m_connection);
        QVERIFY(dataset->open());
        QCOMPARE(dataset->state(), Dataset::State::Browse);
        QCOMPARE(dataset->recordCount(), 0);
        QCOMPARE(dataset->currentRow(), -1);
        QVERIFY(dataset->value(QStringLiteral("NAME")).isNull());
        QVERIFY(!dataset->first());
        QCOMPARE(dataset->tableName().toUpper(), QStringLiteral("ITEM"));
        QCOMPARE(dataset->keyField(), QStringLiteral("ID"));
    }

    // Each row writes one value into one field and gives what must be read back, both right after
    // post and again after reopen. Conversions are checked on the way: the text "17" becomes the
    // integer 17, a time 999 ms past the whole second reads back as that second, and a date alone
    // reads back as the start of that day.
    void valuesSurviveTheRoundTrip_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QVariant>("expected");
        // One fixed date and time used by the two date-time rows, so the millisecond row can
        // compare against the plain value.
        const QDateTime noon(QDate(2026, 3, 29), QTime(12, 30, 45));
        QTest::newRow("integer") << "AMOUNT" << QVariant(-42) << QVariant(-42);
        QTest::newRow("integer from text") << "AMOUNT" << QVariant(QStringLiteral("17")) << QVariant(17);
        QTest::newRow("non-Latin text") << "NAME" << QVariant(QStringLiteral("Совещание «Бюджет» 日本")) << QVariant(QStringLiteral("Совещание «Бюджет» 日本"));
        // An empty string must come back as an empty string and not as a null QVariant, which
        // QCOMPARE on QVariant would tell apart.
        QTest::newRow("empty text stays empty") << "NAME" << QVariant(QString(u""_qs)) << QVariant(QString(u""_qs));
        // 200000 copies of one non-ASCII character, far beyond the 255-character limit that NAME
        // enforces in refusedValuesLeaveTheRowAsItWas.
        QTest::newRow("long memo") << "NOTE" << QVariant(QString(200000, QChar(0x044F))) << QVariant(QString(200000, QChar(0x044F)));
        QTest::newRow("date and time") << "SEEN" << QVariant(noon) << QVariant(noon);
        // Stores keep whole seconds; the row must equal its stored self.
        QTest::newRow("milliseconds dropped") << "SEEN" << QVariant(noon.addMSecs(999)) << QVariant(noon);
        QTest::newRow("date alone is midnight") << "SEEN" << QVariant(QDate(2026, 1, 2)) << QVariant(QDate(2026, 1, 2).startOfDay());
        // The explicit length of 4 keeps the embedded zero byte, which the plain C-string
        // constructor would stop at.
        QTest::newRow("blob with zero bytes") << "DATA" << QVariant(QByteArray("\0\1\2\xff", 4)) << QVariant(QByteArray("\0\1\2\xff", 4));
        QTest::newRow("null") << "AMOUNT" << QVariant() << QVariant();
    }

    // Every field is written on a new row in one table, so recordCount after reopen must be
    // exactly 1.
    void valuesSurviveTheRoundTrip()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, written);
        QFETCH(QVariant, expected);
        auto dataset = items(*m_connection);
        QVERIFY(dataset->open());
        QVERIFY(dataset->append());
        QVERIFY2(dataset->setValue(field, written), qPrintable(dataset->lastError()));
        QVERIFY2(dataset->post(), qPrintable(dataset->lastError()));
        QCOMPARE(dataset->value(field), expected);

        // reopen reads from the database again, so the next compare checks the stored form rather
        // than the copy held since post.
        QVERIFY(dataset->reopen());
        QCOMPARE(dataset->recordCount(), 1);
        QCOMPARE(dataset->value(field), expected);
        // A stored row can be edited again: its values compare equal to what the database holds.
        QVERIFY(dataset->setValue(QStringLiteral("AMOUNT"), 5));
        QVERIFY2(dataset->post(), qPrintable(dataset->lastError()));
    }

    // Values that setValue must refuse: text that is not a number, an integer past 32 bits (1 <<
    // 40), a NAME of 256 characters, text that is not a date, and any write to the ID counter.
    void refusedValuesLeaveTheRowAsItWas_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("word into integer") << "AMOUNT" << QVariant(QStringLiteral("seven"));
        QTest::newRow("beyond 32 bits") << "AMOUNT" << QVariant(qlonglong(1) << 40);
        QTest::newRow("text over 255") << "NAME" << QVariant(QString(256, QLatin1Char('x')));
        QTest::newRow("no date") << "SEEN" << QVariant(QStringLiteral("next Tuesday"));
        QTest::newRow("counter") << "ID" << QVariant(99);
    }

    // Each refusal must fail setValue, set lastError to a message that names the field, and emit
    // errorOccurred exactly once.
    void refusedValuesLeaveTheRowAsItWas()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QVERIFY(addItem(QStringLiteral("kept"), 1).isValid());
        auto dataset = items(*m_connection);
        QVERIFY(dataset->open());
        // The spy starts after open, so only the refusal itself is counted.
        QSignalSpy errors(dataset.get(), &Dataset::errorOccurred);
        QVERIFY(!dataset->setValue(field, value));
        QVERIFY(!dataset->lastError().isEmpty());
        QCOMPARE(errors.count(), 1);
        QVERIFY2(dataset->lastError().contains(field), qPrintable(dataset->lastError()));
        // After a refusal, post still succeeds, and the reopen below shows that the stored row
        // kept its original NAME and AMOUNT.
        QVERIFY(dataset->post());
        QVERIFY(dataset->reopen());
        QCOMPARE(dataset->value(QStringLiteral("NAME")).toString(), QStringLiteral("kept"));
        QCOMPARE(dataset->value(QStringLiteral("AMOUNT")).toInt(), 1);
    }

    // Keys come out consecutive: a first key of 1 gives 2 for the second row. After the row with
    // the highest key is deleted, the next insert gets one past that key instead of reusing it.
    void newKeyIsReadableAfterPostAndNeverReused()
    {
        const QVariant first = addItem(QStringLiteral("a"), 1);
        const QVariant second = addItem(QStringLiteral("b"), 2);
        QVERIFY(first.isValid() && second.isValid());
        QCOMPARE(second.toInt(), first.toInt() + 1);
        auto dataset = items(*m_connection);
        QVERIFY(dataset->open());
        // Positions on the second row by its key so that deleteCurrent removes the highest key.
        QVERIFY(dataset->locate(QStringLiteral("ID"), second));
        QVERIFY(dataset->deleteCurrent());
        // The key of the deleted last row is not handed out again.
        QCOMPARE(addItem(QStringLiteral("c"), 3).toInt(), second.toInt() + 1);
    }

    // Records every signal into one list in the order it arrives, then compares the whole sequence
    // at once.
    void notificationsComeInOrder()
    {
        auto dataset = items(*m_connection);
        QVERIFY(dataset->open());
        QStringList log;
        // The lambdas capture log by reference, and this is the connection context, so they only
        // run while the test slot is still on the stack.
        connect(dataset.get(), &Dataset::afterInsert, this, [&] { log << QStringLiteral("afterInsert"); });
        connect(dataset.get(), &Dataset::beforePost, this, [&](PostGuard *) { log << QStringLiteral("beforePost"); });
        connect(dataset.get(), &Dataset::afterPost, this, [&] { log << QStringLiteral("afterPost"); });
        connect(dataset.get(), &Dataset::afterEdit, this, [&] { log << QStringLiteral("afterEdit"); });
        connect(dataset.get(), &Dataset::beforeDelete, this, [&](PostGuard *) { log << QStringLiteral("beforeDelete"); });
        connect(dataset.get(), &Dataset::afterDelete, this, [&] { log << QStringLiteral("afterDelete"); });
        connect(dataset.get(), &Dataset::fieldChanged, this, [&](const QString &name) { log << QStringLiteral("fieldChanged ") + name; });
        connect(dataset.get(), &Dataset::currentRowChanged, this, [&](int row) { log << QStringLiteral("row %1").arg(row); });

        // On a table with no rows, append makes row 0 current, which is why "row 0" comes before
        // afterInsert.
        QVERIFY(dataset->append());
        QVERIFY(dataset->setValue(QStringLiteral("NAME"), QStringLiteral("first")));
        QVERIFY(dataset->setValue(QStringLiteral("NAME"), QStringLiteral("first"))); // unchanged: no notification
        QVERIFY(dataset->post());
        // Setting a field on the browsed, posted row starts an edit by itself, so afterEdit is
        // logged before that field's fieldChanged.
        QVERIFY(dataset->setValue(QStringLiteral("AMOUNT"), 3)); // starts an edit
        QVERIFY(dataset->post());
        // Deleting the only row moves the current row to -1 between beforeDelete and afterDelete.
        QVERIFY(dataset->deleteCurrent());
        const QStringList expected = {
            QStringLiteral("row 0"),        QStringLiteral("afterInsert"), QStringLiteral("fieldChanged NAME"),
            QStringLiteral("beforePost"),   QStringLiteral("afterPost"),   QStringLiteral("afterEdit"),
            QStringLiteral("fieldChanged AMOUNT"), QStringLiteral("beforePost"), QStringLiteral("afterPost"),
            QStringLiteral("beforeDelete"), QStringLiteral("row -1"),      QStringLiteral("afterDelete"),
        };
        QCOMPARE(log, expected);
    }

    // Cancel drops the pending insert or edit and goes back to Browse showing the stored name.
    // Abandon keeps the row pending with the typed name, so an abandoned insert leaves 2 rows in
    // the dataset. In every case the database holds only the stored row.
    void beforePostCancelsOrAbandons_data()
    {
        QTest::addColumn<bool>("inserting");
        QTest::addColumn<bool>("abandon");
        QTest::addColumn<Dataset::State>("stateAfter");
        QTest::addColumn<int>("rowsAfter");
        QTest::addColumn<QString>("nameShown");
        QTest::addColumn<QString>("nameStored");
        QTest::newRow("cancel insert") << true << false << Dataset::State::Browse << 1 << "stored" << "stored";
        QTest::newRow("abandon insert") << true << true << Dataset::State::Insert << 2 << "typed" << "stored";
        QTest::newRow("cancel edit") << false << false << Dataset::State::Browse << 1 << "stored" << "stored";
        QTest::newRow("abandon edit") << false << true << Dataset::State::Edit << 1 << "typed" << "stored";
    }

    void beforePostCancelsOrAbandons()
    {
        QFETCH(bool, inserting);
        QFETCH(bool, abandon);
        QFETCH(Dataset::State, stateAfter);
        QFETCH(int, rowsAfter);
        QFETCH(QString, nameShown);
        QFETCH(QString, nameStored);
        QVERIFY(addItem(QStringLiteral("stored"), 1).isValid());
        auto dataset = items(*m_connection);
        QVERIFY(dataset->open());
        // abandon is captured by value; the guard alone decides what the failed post leaves
        // behind.
        connect(dataset.get(), &Dataset::beforePost, this, [abandon](PostGuard *guard) {
            abandon ? guard->abandon() : guard->cancel();
        });
        // edit works on the single stored row, which open makes current.
        QVERIFY(inserting ? dataset->append() : dataset->edit());
        QVERIFY(dataset->setValue(QStringLiteral("NAME"), QStringLiteral("typed")));
        // post returns false both when it is cancelled and when it is abandoned.
        QVERIFY(!dataset->post());
        QCOMPARE(dataset->state(), stateAfter);
        QCOMPARE(dataset->recordCount(), rowsAfter);
        QCOMPARE(dataset->value(QStringLiteral("NAME")).toString(), nameShown);

        // A second dataset on the same connection shows that nothing typed reached the table.
        auto fresh = items(*m_connection);
        QVERIFY(fresh->open());
        QCOMPARE(fresh->recordCount(), 1);
        QCOMPARE(fresh->value(QStringLiteral("NAME")).toString(), nameStored);
    }

    // Moving with next while an edit is pending posts the edit first; the dataset is back in
    // Browse and the reopen shows a2 stored.
    void movingAwayPostsThePendingRow()
    {
        QVERIFY(addItem(QStringLiteral("a"), 1).isValid());
        QVERIFY(addItem(QStringLiteral("b"), 2).isValid());
        auto dataset = items(*m_connection, QStringLiteral(" ORDER BY ID"));
        QVERIFY(dataset->open());
        QVERIFY(dataset->setValue(QStringLiteral("NAME"), QStringLiteral("a2")));
        QVERIFY(dataset->next());
        QCOMPARE(dataset->state(), Dataset::State::Browse);
        QVERIFY(dataset->reopen());
        QCOMPARE(dataset->value(QStringLiteral("NAME")).toString(), QStringLiteral("a2"));

        // An abandoned post keeps the user where the pending row is.
        connect(dataset.get(), &Dataset::beforePost, this, [](PostGuard *guard) { guard->abandon(); });
        QVERIFY(dataset->setValue(QStringLiteral("NAME"), QStringLiteral("a3")));
        // The failed move keeps row 0 current and the edit still open.
        QVERIFY(!dataset->next());
        QCOMPARE(dataset->currentRow(), 0);
        QCOMPARE(dataset->state(), Dataset::State::Edit);
    }

    // locate matches by value across types: the text "20" finds the integer 20. Field names match
    // without regard to case ("name"). A failed locate leaves the current row where it was (row 0
    // here).
    void locateFindsByValue()
    {
        QVERIFY(addItem(QStringLiteral("Анна"), 10).isValid());
        QVERIFY(addItem(QStringLiteral("Борис"), 20).isValid());
        auto dataset = items(*m_connection, QStringLiteral(" ORDER BY ID"));
        QVERIFY(dataset->open());
        QVERIFY(dataset->locate(QStringLiteral("AMOUNT"), QStringLiteral("20")));
        QCOMPARE(dataset->value(QStringLiteral("NAME")).toString(), QStringLiteral("Борис"));
        QVERIFY(dataset->locate(QStringLiteral("name"), QStringLiteral("Анна")));
        QCOMPARE(dataset->currentRow(), 0);
        QVERIFY(!dataset->locate(QStringLiteral("NAME"), QStringLiteral("Вера")));
        QCOMPARE(dataset->currentRow(), 0);
    }

    void editMeetsChangesMadeElsewhere_data()
    {
        QTest::addColumn<QString>("theirChange"); // a field they set, or "delete"
        QTest::addColumn<QString>("word");        // in the message of my failed post; empty: it succeeds
        QTest::newRow("another column changed elsewhere") << "NOTE" << "";
        QTest::newRow("the same column changed elsewhere") << "NAME" << "changed";
        QTest::newRow("deleted elsewhere") << "delete" << "deleted";
    }

    // Both datasets are opened before either one writes, so each holds the original row.
    void editMeetsChangesMadeElsewhere()
    {
        QFETCH(QString, theirChange);
        QFETCH(QString, word);
        const QVariant key = addItem(QStringLiteral("original"), 1);
        data::Connection other;
        QVERIFY(other.open(m_database->target()));
        auto mine = items(*m_connection);
        auto theirs = items(other);
        QVERIFY(mine->open());
        QVERIFY(theirs->open());

        if (theirChange == QLatin1String("delete")) {
            QVERIFY(theirs->deleteCurrent());
        } else {
            // Sets NOTE or NAME on the only row, current in theirs since open.
            QVERIFY(theirs->setValue(theirChange, QStringLiteral("theirs")));
            QVERIFY(theirs->post());
        }
        // Mine changes only NAME, so the two change rows differ only in whether the other side
        // touched NAME too.
        QVERIFY(mine->setValue(QStringLiteral("NAME"), QStringLiteral("mine")));
        if (word.isEmpty()) {
            QVERIFY2(mine->post(), qPrintable(mine->lastError()));
            // Each keeps the change of the other in the columns it did not touch.
            QCOMPARE(storedContents(), QStringLiteral("mine:1"));
            QCOMPARE(m_connection->scalar(QStringLiteral("SELECT NOTE FROM ITEM")).toString(), QStringLiteral("theirs"));
            return;
        }
        QVERIFY(!mine->post());
        const QString error = mine->lastError();
        // The message must name the table (in any case), the key as "ID=" followed by the key, for
        // example ID=1, and the word from the data row.
        QVERIFY2(error.contains(QStringLiteral("ITEM"), Qt::CaseInsensitive) && error.contains(QStringLiteral("ID=") + key.toString())
                     && error.contains(word),
                 qPrintable(error));
        // The user's edit is kept for them to look at.
        QCOMPARE(mine->state(), Dataset::State::Edit);
        QCOMPARE(mine->value(QStringLiteral("NAME")).toString(), QStringLiteral("mine"));
        // After a refused post the database holds the other user's version: "theirs:1" when NAME
        // was changed, and no rows when the row was deleted.
        QCOMPARE(storedContents(), word == QLatin1String("deleted") ? QString() : QStringLiteral("theirs:1"));
    }

    // Long notes stay in the database at open and are read when first used; what the user sees and
    // edits is what the database held then, and a post is checked against it.
    void longTextsAreReadWhenFirstUsed_data()
    {
        QTest::addColumn<QString>("meanwhile"); // what another connection does after my open
        QTest::addColumn<QString>("expected");  // the note I read; "error" when it cannot be read
        QTest::newRow("nothing") << "" << "mine";
        QTest::newRow("the note changed") << "change" << "theirs";
        QTest::newRow("the row deleted") << "delete" << "error";
    }

    // The meanwhile action runs after open and before the first read of the note, so the note seen
    // is whatever the database holds at that first read.
    void longTextsAreReadWhenFirstUsed()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, expected);
        // Past any size kept in memory at open, and not plain ASCII.
        const auto note = [](const QString &whose) -> QString { return whose + QStringLiteral(" — протокол ").repeated(200); };
        // Row 0 gets the long note and row 1 the short note "brief"; both are written by plain SQL
        // so that open finds them already stored.
        const QVariant key = addItem(QStringLiteral("long"), 1);
        QVERIFY(m_connection->exec(QStringLiteral("UPDATE ITEM SET NOTE = ? WHERE ID = ?"), QVariantList{note(QStringLiteral("mine")), key}));
        QVERIFY(addItem(QStringLiteral("short"), 2).isValid());
        QVERIFY(m_connection->exec(QStringLiteral("UPDATE ITEM SET NOTE = 'brief' WHERE NAME = 'short'")));
        auto dataset = items(*m_connection, QStringLiteral(" ORDER BY ID"));
        // Set before open, so NOTE is left out of what open reads and fetched when first used.
        dataset->setFieldsReadOnDemand({QStringLiteral("NOTE")});
        QVERIFY(dataset->open());
        // Created after open, so it counts only errors from reading the note.
        QSignalSpy errors(dataset.get(), &Dataset::errorOccurred);

        data::Connection other;
        QVERIFY(other.open(m_database->target()));
        if (meanwhile == QLatin1String("change"))
            QVERIFY(other.exec(QStringLiteral("UPDATE ITEM SET NOTE = ? WHERE ID = ?"), QVariantList{note(QStringLiteral("theirs")), key}));
        else if (meanwhile == QLatin1String("delete"))
            QVERIFY(other.exec(QStringLiteral("DELETE FROM ITEM WHERE ID = ?"), {key}));

        const int noteField = dataset->fieldIndex(QStringLiteral("NOTE"));
        // The short note of row 1 is expected whatever the other connection did to row 0.
        QCOMPARE(dataset->value(1, noteField).toString(), QStringLiteral("brief"));
        if (expected == QLatin1String("error")) {
            // Reading the note of a row deleted elsewhere gives null and exactly one
            // errorOccurred, whose message names the key, for example "ID=1".
            QVERIFY(dataset->value(0, noteField).isNull());
            QCOMPARE(errors.count(), 1);
            QVERIFY2(errors.first().first().toString().contains(QStringLiteral("ID=") + key.toString()),
                     qPrintable(errors.first().first().toString()));
            // Nothing is edited against a value that was never read.
            QVERIFY(!dataset->edit());
            QCOMPARE(dataset->state(), Dataset::State::Browse);
            return;
        }
        // values reads only the fields whose bits are set; the mask is fieldCount long with just
        // NOTE set.
        QBitArray wanted(dataset->fieldCount());
        wanted.setBit(noteField);
        // In the "the note changed" row the other update lands before this first read, so the note
        // read is theirs rather than the one stored at open.
        QCOMPARE(dataset->values(0, wanted).at(noteField).toString(), note(expected));
        QCOMPARE(dataset->value(0, noteField).toString(), note(expected));
        QCOMPARE(errors.count(), 0);

        // An edit of another column leaves the note as it is.
        QVERIFY(dataset->setValue(QStringLiteral("AMOUNT"), 7));
        QVERIFY2(dataset->post(), qPrintable(dataset->lastError()));
        QCOMPARE(m_connection->scalar(QStringLiteral("SELECT NOTE FROM ITEM WHERE ID = ?"), {key}).toString(), note(expected));

        // A change made elsewhere after the note was read is found when mine is posted.
        QVERIFY(dataset->setValue(QStringLiteral("NOTE"), QStringLiteral("rewritten")));
        QVERIFY(other.exec(QStringLiteral("UPDATE ITEM SET NOTE = 'later' WHERE ID = ?"), {key}));
        QVERIFY(!dataset->post());
        QVERIFY2(dataset->lastError().contains(QStringLiteral("changed")), qPrintable(dataset->lastError()));
    }

    // In both rows my post fails because of a change made elsewhere; cancel then reads the row
    // again instead of restoring my stale copy.
    void cancellingAConflictReadsTheRowAgain_data()
    {
        QTest::addColumn<bool>("deletedElsewhere");
        QTest::newRow("changed elsewhere") << false;
        QTest::newRow("deleted elsewhere") << true;
    }

    void cancellingAConflictReadsTheRowAgain()
    {
        QFETCH(bool, deletedElsewhere);
        // Three rows named a, b and c, each with amount 1.
        for (const char *name : {"a", "b", "c"})
            QVERIFY(addItem(QString::fromLatin1(name), 1).isValid());
        data::Connection other;
        QVERIFY(other.open(m_database->target()));
        auto theirs = items(other);
        auto mine = items(*m_connection, QStringLiteral(" ORDER BY ID"));
        QVERIFY(theirs->open());
        QVERIFY(mine->open());
        QVERIFY(theirs->locate(QStringLiteral("NAME"), QStringLiteral("b")));
        // ?: binds looser than &&, so the changed case is setValue followed by post, and both must
        // succeed.
        QVERIFY(deletedElsewhere ? theirs->deleteCurrent() : theirs->setValue(QStringLiteral("NAME"), QStringLiteral("theirs")) && theirs->post());

        // mine is ordered by ID, so row 1 is b.
        QVERIFY(mine->setCurrentRow(1));
        QVERIFY(mine->setValue(QStringLiteral("NAME"), QStringLiteral("mine")));
        QVERIFY(!mine->post());
        // A row that vanishes because of a cancel was not deleted here, so afterDelete must stay
        // silent.
        QSignalSpy deletes(mine.get(), &Dataset::afterDelete);
        mine->cancel();
        QCOMPARE(mine->state(), Dataset::State::Browse);
        QCOMPARE(deletes.count(), 0);
        if (deletedElsewhere) {
            // b is gone from the dataset, and c, now at index 1, becomes current.
            QCOMPARE(contents(*mine), QStringLiteral("a:1 c:1"));
            QCOMPARE(mine->value(QStringLiteral("NAME")).toString(), QStringLiteral("c"));
            return;
        }
        QCOMPARE(contents(*mine), QStringLiteral("a:1 theirs:1 c:1"));
        // The reread row stays current at its index and shows the other user's name.
        QCOMPARE(mine->currentRow(), 1);
        // Now that the user sees their change, an edit of it is no conflict.
        QVERIFY(mine->setValue(QStringLiteral("NAME"), QStringLiteral("mine after all")));
        QVERIFY2(mine->post(), qPrintable(mine->lastError()));
        QCOMPARE(storedContents(), QStringLiteral("a:1 mine after all:1 c:1"));
    }

    // Named parameters are counted in the order they appear and are read back without the colon.
    // setParameter addresses them by index, 0 for AMOUNT and 1 for NAME.
    void parametersAreSetByPosition()
    {
        QVERIFY(addItem(QStringLiteral("a"), 1).isValid());
        QVERIFY(addItem(QStringLiteral("b"), 2).isValid());
        QVERIFY(addItem(QStringLiteral("c"), 2).isValid());
        Dataset dataset(*m_connection);
        dataset.setSql(QStringLiteral("SELECT * FROM [ITEM] WHERE AMOUNT = :AMOUNT AND NAME <> :NAME ORDER BY ID"));
        dataset.setFieldDefs(test::itemFields());
        QCOMPARE(dataset.parameterCount(), 2);
        QCOMPARE(dataset.parameterName(1), QStringLiteral("NAME"));
        // Parameters are text until set as numbers; the engines compare "2" with the integer column.
        dataset.setParameter(0, QStringLiteral("2"));
        dataset.setParameter(1, QStringLiteral("b"));
        QVERIFY2(dataset.open(), qPrintable(dataset.lastError()));
        // Rows a:1, b:2 and c:2 with AMOUNT 2 and NAME not b leave only c.
        QCOMPARE(dataset.recordCount(), 1);
        QCOMPARE(dataset.value(QStringLiteral("NAME")).toString(), QStringLiteral("c"));
        // A single-table query with parameters and a WHERE clause can still be edited.
        QVERIFY(!dataset.isReadOnly());

        // Closed, then given a new value, then opened again; AMOUNT 1 selects a.
        dataset.close();
        dataset.setParameter(0, 1);
        QVERIFY(dataset.open());
        QCOMPARE(dataset.value(QStringLiteral("NAME")).toString(), QStringLiteral("a"));
        dataset.close();
        // With a null AMOUNT, "AMOUNT = NULL" is never true in SQL, so the open gives no rows
        // instead of failing.
        dataset.setParameter(0, QVariant());
        QVERIFY(dataset.open());
        QCOMPARE(dataset.recordCount(), 0);
    }

    // A DISTINCT query with a table alias and no field definitions still opens. The two rows named
    // "same" collapse into one, and the result is read-only: append and setValue fail with an
    // error while the state stays Browse.
    void joinsAndDistinctListsAreReadOnly()
    {
        QVERIFY(addItem(QStringLiteral("same"), 1).isValid());
        QVERIFY(addItem(QStringLiteral("same"), 2).isValid());
        Dataset list(*m_connection);
        list.setSql(QStringLiteral("SELECT DISTINCT A.NAME FROM ITEM A"));
        QVERIFY(list.open());
        QCOMPARE(list.recordCount(), 1);
        QVERIFY(list.isReadOnly());
        QVERIFY(!list.append());
        QVERIFY(!list.setValue(QStringLiteral("NAME"), QStringLiteral("x")));
        QVERIFY(!list.lastError().isEmpty());
        QCOMPARE(list.state(), Dataset::State::Browse);
    }

    // COUNT is declared but the result has AMOUNT, so open fails, names the missing field and
    // leaves the dataset closed.
    void declaredFieldsMustMatchTheResult()
    {
        Dataset dataset(*m_connection);
        dataset.setSql(QStringLiteral("SELECT NAME, AMOUNT FROM ITEM"));
        dataset.setFieldDefs({data::FieldDef::text(QStringLiteral("NAME")), data::FieldDef::integer(QStringLiteral("COUNT"))});
        QVERIFY(!dataset.open());
        QVERIFY2(dataset.lastError().contains(QStringLiteral("COUNT")), qPrintable(dataset.lastError()));
        QVERIFY(!dataset.isOpen());
    }

    // Four rows, item 0 to item 3, with the amount equal to the index.
    void deletingSeveralRowsIsAllOrNothing()
    {
        for (int i = 0; i < 4; ++i)
            QVERIFY(addItem(QStringLiteral("item %1").arg(i), i).isValid());
        auto dataset = items(*m_connection, QStringLiteral(" ORDER BY ID"));
        QVERIFY(dataset->open());
        int deletes = 0;
        // deletes is shared across calls; the second beforeDelete of deleteRows({0, 2}), the one
        // for the row at index 2, is abandoned.
        auto refuseThird = connect(dataset.get(), &Dataset::beforeDelete, this, [&](PostGuard *guard) {
            if (++deletes == 2)
                guard->abandon();
        });
        // One abandoned delete makes the whole call fail: no row leaves the dataset or the
        // database.
        QVERIFY(!dataset->deleteRows({0, 2}));
        QCOMPARE(dataset->recordCount(), 4);
        QVERIFY(dataset->reopen());
        QCOMPARE(dataset->recordCount(), 4);

        disconnect(refuseThird);
        QSignalSpy afterDelete(dataset.get(), &Dataset::afterDelete);
        // A repeated index deletes its row only once, so two afterDelete signals fire and item 1
        // and item 3 remain.
        QVERIFY(dataset->deleteRows({0, 2, 2}));
        QCOMPARE(afterDelete.count(), 2);
        QCOMPARE(dataset->recordCount(), 2);
        QVERIFY(dataset->reopen());
        QCOMPARE(dataset->value(0, 1).toString(), QStringLiteral("item 1"));
        QCOMPARE(dataset->value(1, 1).toString(), QStringLiteral("item 3"));
    }

    // OWNER_ID is set to a key the test expects no row to have; post fails with "does not exist"
    // and keeps the insert pending.
    void aRowNamingAMissingRowIsRefused()
    {
        auto dataset = items(*m_connection);
        QVERIFY(dataset->open());
        QVERIFY(dataset->append());
        QVERIFY(dataset->setValue(QStringLiteral("OWNER_ID"), 12345));
        QVERIFY(!dataset->post());
        QVERIFY2(dataset->lastError().contains(QStringLiteral("does not exist")), qPrintable(dataset->lastError()));
        QCOMPARE(dataset->state(), Dataset::State::Insert);
        // cancel drops the pending row, and the reopen shows that nothing was stored.
        dataset->cancel();
        QCOMPARE(dataset->recordCount(), 0);
        QVERIFY(dataset->reopen());
        QCOMPARE(dataset->recordCount(), 0);
    }

    // The second beginTransaction nests inside the first. The rollback undoes only the inner part,
    // including 'inner', and the commit keeps 'outer' and brings the depth back to 0.
    void nestedTransactionsUndoOnlyTheirPart()
    {
        QVERIFY(m_connection->beginTransaction());
        QVERIFY(m_connection->exec(QStringLiteral("INSERT INTO ITEM (NAME) VALUES ('outer')")));
        QVERIFY(m_connection->beginTransaction());
        QVERIFY(m_connection->exec(QStringLiteral("INSERT INTO ITEM (NAME) VALUES ('inner')")));
        // An OWNER_ID with no matching row is expected to be refused by the database.
        QVERIFY(!m_connection->exec(QStringLiteral("INSERT INTO ITEM (OWNER_ID) VALUES (999)")));
        QVERIFY(m_connection->rollbackTransaction());
        QVERIFY(m_connection->commitTransaction());
        QCOMPARE(m_connection->transactionDepth(), 0);
        auto dataset = items(*m_connection);
        QVERIFY(dataset->open());
        QCOMPARE(dataset->recordCount(), 1);
        QCOMPARE(dataset->value(QStringLiteral("NAME")).toString(), QStringLiteral("outer"));
    }

    // For each ending of the caller's transaction, each kind of write is run inside it.
    // afterDeletes is the number of afterDelete signals once the transaction ends: one or two for
    // the delete writes on commit, and zero otherwise.
    void writesInsideACallersTransaction_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("ending"); // of the caller's transaction
        QTest::addColumn<int>("afterDeletes");
        for (const char *ending : {"commit", "rollback", "savepoint rollback"}) {
            const bool committed = qstrcmp(ending, "commit") == 0;
            QTest::addRow("delete, %s", ending) << "delete" << ending << (committed ? 1 : 0);
            QTest::addRow("delete two, %s", ending) << "delete two" << ending << (committed ? 2 : 0);
            QTest::addRow("insert, %s", ending) << "insert" << ending << 0;
            QTest::addRow("edit, %s", ending) << "edit" << ending << 0;
        }
    }

    // Four rows a to d, with d made current, and the caller's transaction is open before any
    // write.
    void writesInsideACallersTransaction()
    {
        QFETCH(QString, write);
        QFETCH(QString, ending);
        QFETCH(int, afterDeletes);
        for (const char *name : {"a", "b", "c", "d"})
            QVERIFY(addItem(QString::fromLatin1(name), 1).isValid());
        auto dataset = items(*m_connection, QStringLiteral(" ORDER BY ID"));
        QVERIFY(dataset->open());
        QVERIFY(dataset->setCurrentRow(3));
        // The rows as shown before the transaction; every rollback must bring the dataset back to
        // exactly this.
        const QString before = contents(*dataset);
        QSignalSpy afterDelete(dataset.get(), &Dataset::afterDelete);

        QVERIFY(m_connection->beginTransaction());
        // In this case the write runs in an inner transaction that is rolled back before the outer
        // one commits.
        if (ending == QLatin1String("savepoint rollback"))
            QVERIFY(m_connection->beginTransaction());
        if (write == QLatin1String("delete")) {
            QVERIFY(dataset->setCurrentRow(1));
            QVERIFY(dataset->deleteCurrent());
        } else if (write == QLatin1String("delete two")) {
            // Deletes a and c in one call, inside the caller's transaction.
            QVERIFY(dataset->deleteRows({0, 2}));
        } else if (write == QLatin1String("insert")) {
            QVERIFY(dataset->append());
            QVERIFY(dataset->setValue(QStringLiteral("NAME"), QStringLiteral("new")));
            QVERIFY(dataset->post());
        } else {
            QVERIFY(dataset->setCurrentRow(1));
            QVERIFY(dataset->setValue(QStringLiteral("AMOUNT"), 7));
            QVERIFY(dataset->post());
        }
        // Nobody hears of a delete that may still be undone.
        QCOMPARE(afterDelete.count(), 0);
        // Taken before the transaction ends. When the write is undone and its record is gone, as
        // with the inserted row, rowOfKey gives -1 and the last check is skipped.
        const QVariant current = dataset->keyValue(dataset->currentRow());

        if (ending == QLatin1String("commit")) {
            QVERIFY(m_connection->commitTransaction());
        } else {
            QVERIFY(m_connection->rollbackTransaction());
            // A rollback also undoes the dataset's in-memory rows, not only the database.
            QCOMPARE(contents(*dataset), before);
            if (ending == QLatin1String("savepoint rollback"))
                QVERIFY(m_connection->commitTransaction());
        }
        // Checked only once the outermost transaction has ended: a commit lets the held deletes
        // through, and a rollback drops them.
        QCOMPARE(afterDelete.count(), afterDeletes);
        // After any ending the dataset must match the table read again by ID.
        QCOMPARE(contents(*dataset), storedContents());
        // The current row stays on its record when that is still there.
        if (dataset->rowOfKey(current) >= 0)
            QCOMPARE(dataset->keyValue(dataset->currentRow()), current);
    }

    // Each row gives a statement another user runs, the name whose key is then refreshed, the
    // expected outcome, and the rows and current name afterwards. Rows leave through Removed and
    // enter through Added according to whether they still match AMOUNT 1.
    void refreshFollowsChangesMadeElsewhere_data()
    {
        QTest::addColumn<QString>("elsewhere"); // a statement run by another user
        QTest::addColumn<QString>("refreshed"); // the name of the row refreshed
        QTest::addColumn<Dataset::RefreshOutcome>("outcome");
        QTest::addColumn<QString>("rowsAfter");
        QTest::addColumn<QString>("currentAfter");
        using Outcome = Dataset::RefreshOutcome;
        // The query holds the items of amount 1: a, b and c, with c current; x has amount 2.
        QTest::newRow("unchanged") << "" << "b" << Outcome::Unchanged << "a:1 b:1 c:1" << "c";
        QTest::newRow("changed") << "UPDATE ITEM SET NAME = 'b2' WHERE NAME = 'b'" << "b2" << Outcome::Replaced
                                 << "a:1 b2:1 c:1" << "c";
        QTest::newRow("added") << "INSERT INTO ITEM (NAME, AMOUNT) VALUES ('d', 1)" << "d" << Outcome::Added
                               << "a:1 b:1 c:1 d:1" << "c";
        QTest::newRow("changed into the filter") << "UPDATE ITEM SET AMOUNT = 1 WHERE NAME = 'x'" << "x"
                                                 << Outcome::Added << "a:1 b:1 c:1 x:1" << "c";
        QTest::newRow("added outside the filter") << "INSERT INTO ITEM (NAME, AMOUNT) VALUES ('y', 2)" << "y"
                                                  << Outcome::Unchanged << "a:1 b:1 c:1" << "c";
        QTest::newRow("deleted") << "DELETE FROM ITEM WHERE NAME = 'b'" << "b" << Outcome::Removed << "a:1 c:1" << "c";
        QTest::newRow("changed out of the filter") << "UPDATE ITEM SET AMOUNT = 2 WHERE NAME = 'a'" << "a"
                                                   << Outcome::Removed << "b:1 c:1" << "c";
        // The same index now names the record before it, the last one left.
        QTest::newRow("current row deleted") << "DELETE FROM ITEM WHERE NAME = 'c'" << "c" << Outcome::Removed
                                             << "a:1 b:1" << "b";
    }

    // A row that leaves or enters the filter through refreshKey must not be counted as a delete,
    // and the dataset must end up equal to the filtered table.
    void refreshFollowsChangesMadeElsewhere()
    {
        QFETCH(QString, elsewhere);
        QFETCH(QString, refreshed);
        QFETCH(Dataset::RefreshOutcome, outcome);
        QFETCH(QString, rowsAfter);
        QFETCH(QString, currentAfter);
        for (const char *name : {"a", "b", "c"})
            QVERIFY(addItem(QString::fromLatin1(name), 1).isValid());
        QVERIFY(addItem(QStringLiteral("x"), 2).isValid());
        auto dataset = items(*m_connection, QStringLiteral(" WHERE AMOUNT = :AMOUNT ORDER BY ID"));
        // Parameter 0 is AMOUNT, so x (amount 2) is not shown at first.
        dataset->setParameter(0, 1);
        QVERIFY(dataset->open());
        // last makes c, the third row, current.
        QVERIFY(dataset->last());
        QSignalSpy refreshedSignal(dataset.get(), &Dataset::rowRefreshed);
        QSignalSpy beforeDelete(dataset.get(), &Dataset::beforeDelete);
        QSignalSpy afterDelete(dataset.get(), &Dataset::afterDelete);

        // Read before the statement, so the key of a row the statement deletes is still known. A
        // name the statement creates, such as b2 or d, has no key yet and is read again
        // afterwards; b2 then gets b's key.
        QVariant key = keyOf(refreshed);
        data::Connection other;
        QVERIFY(other.open(m_database->target()));
        if (!elsewhere.isEmpty())
            QVERIFY2(other.exec(elsewhere), qPrintable(other.lastError()));
        if (!key.isValid())
            key = keyOf(refreshed);
        QVERIFY(key.isValid());

        QCOMPARE(dataset->refreshKey(key), outcome);
        QCOMPARE(contents(*dataset), rowsAfter);
        // The refreshed dataset must equal a fresh read through the same filter.
        QCOMPARE(contents(*dataset), storedContents(QStringLiteral(" WHERE AMOUNT = 1 ORDER BY ID")));
        QCOMPARE(dataset->value(QStringLiteral("NAME")).toString(), currentAfter);
        // rowRefreshed fires once for any outcome but Unchanged, and carries the refreshed key.
        QCOMPARE(refreshedSignal.count(), outcome == Dataset::RefreshOutcome::Unchanged ? 0 : 1);
        if (!refreshedSignal.isEmpty())
            QCOMPARE(refreshedSignal.first().first().toInt(), key.toInt());
        // A row gone elsewhere was not deleted here.
        QCOMPARE(beforeDelete.count() + afterDelete.count(), 0);
        // The key has a row exactly when the name appears with amount 1 in the expected rows.
        QCOMPARE(dataset->rowOfKey(key) >= 0, rowsAfter.split(QLatin1Char(' ')).contains(refreshed + QStringLiteral(":1")));
    }

    // Many keys read again at once (a teammate's import) end as each read alone would: changed,
    // added, taken out, and the row being edited left as typed.
    void refreshingManyKeysAtOnce()
    {
        // Starts with a, b and c at amount 1 and x at amount 2, with c current and its NAME
        // changed to "typed" but not posted.
        for (const char *name : {"a", "b", "c"})
            QVERIFY(addItem(QString::fromLatin1(name), 1).isValid());
        QVERIFY(addItem(QStringLiteral("x"), 2).isValid());
        auto dataset = items(*m_connection, QStringLiteral(" WHERE AMOUNT = :AMOUNT ORDER BY ID"));
        dataset->setParameter(0, 1);
        QVERIFY(dataset->open());
        QVERIFY(dataset->locate(QStringLiteral("NAME"), QStringLiteral("c")));
        QVERIFY(dataset->setValue(QStringLiteral("NAME"), QStringLiteral("typed")));
        // x's key is refreshed too, so it can be added once the other user moves it into the
        // filter.
        QVariantList keys = {keyOf(QStringLiteral("a")), keyOf(QStringLiteral("b")), keyOf(QStringLiteral("c")),
                             keyOf(QStringLiteral("x"))};
        data::Connection other;
        QVERIFY(other.open(m_database->target()));
        for (const char *statement : {"UPDATE ITEM SET NAME = 'b2' WHERE NAME = 'b'", "DELETE FROM ITEM WHERE NAME = 'a'",
                                      "UPDATE ITEM SET AMOUNT = 1 WHERE NAME = 'x'", "UPDATE ITEM SET NAME = 'theirs' WHERE NAME = 'c'",
                                      "INSERT INTO ITEM (NAME, AMOUNT) VALUES ('d', 1)"})
            QVERIFY2(other.exec(QString::fromLatin1(statement)), qPrintable(other.lastError()));
        // d is new and b2 has b's old key, so the list holds b's key twice.
        keys << keyOf(QStringLiteral("d")) << keyOf(QStringLiteral("b2"));

        QSignalSpy refreshed(dataset.get(), &Dataset::rowRefreshed);
        QVERIFY2(dataset->refreshKeys(keys), qPrintable(dataset->lastError()));
        // a leaves, b becomes b2, x and d come in at the end, and c keeps the typed name because
        // it is being edited.
        QCOMPARE(contents(*dataset), QStringLiteral("b2:1 typed:1 x:1 d:1"));
        // Four distinct changes (b, a, x and d): the repeated key for b does not raise the count,
        // and c, being edited, gives none.
        QCOMPARE(refreshed.count(), 4);
        QCOMPARE(dataset->state(), Dataset::State::Edit);
        QCOMPARE(dataset->value(QStringLiteral("NAME")).toString(), QStringLiteral("typed"));
    }

    // The row being edited is not refreshed: refreshKey returns Deferred, refreshRow fails, no
    // rowRefreshed fires, and the typed name stays.
    void refreshLeavesTheRowBeingEdited()
    {
        QVERIFY(addItem(QStringLiteral("a"), 1).isValid());
        const QVariant key = addItem(QStringLiteral("b"), 1);
        auto dataset = items(*m_connection, QStringLiteral(" ORDER BY ID"));
        QVERIFY(dataset->open());
        QVERIFY(dataset->locate(QStringLiteral("ID"), key));
        QVERIFY(dataset->setValue(QStringLiteral("NAME"), QStringLiteral("typed")));
        data::Connection other;
        QVERIFY(other.open(m_database->target()));
        QVERIFY(other.exec(QStringLiteral("UPDATE ITEM SET NAME = 'theirs' WHERE ID = ?"), {key}));

        QSignalSpy refreshed(dataset.get(), &Dataset::rowRefreshed);
        QCOMPARE(dataset->refreshKey(key), Dataset::RefreshOutcome::Deferred);
        // Row 1 is b, the row being edited, since the dataset is ordered by ID.
        QVERIFY(!dataset->refreshRow(1));
        QCOMPARE(refreshed.count(), 0);
        QCOMPARE(dataset->state(), Dataset::State::Edit);
        QCOMPARE(dataset->value(QStringLiteral("NAME")).toString(), QStringLiteral("typed"));
        // The row still holds what it was read as, so the post finds the change made meanwhile.
        QVERIFY(!dataset->post());
        QVERIFY2(dataset->lastError().contains(QStringLiteral("changed")), qPrintable(dataset->lastError()));
    }

    // A row another dataset stored while an insert was pending comes in as Added without moving
    // the pending row or ending the insert.
    void refreshKeepsTheRowBeingInserted()
    {
        QVERIFY(addItem(QStringLiteral("a"), 1).isValid());
        auto dataset = items(*m_connection, QStringLiteral(" ORDER BY ID"));
        QVERIFY(dataset->open());
        QVERIFY(dataset->append());
        QVERIFY(dataset->setValue(QStringLiteral("NAME"), QStringLiteral("pending")));
        const int pending = dataset->currentRow();
        // Stored through addItem's own dataset, so this dataset does not know of the row until
        // refreshKey.
        const QVariant theirs = addItem(QStringLiteral("theirs"), 1);

        QCOMPARE(dataset->refreshKey(theirs), Dataset::RefreshOutcome::Added);
        QCOMPARE(dataset->state(), Dataset::State::Insert);
        QCOMPARE(dataset->currentRow(), pending);
        QCOMPARE(dataset->value(QStringLiteral("NAME")).toString(), QStringLiteral("pending"));
        QVERIFY2(dataset->post(), qPrintable(dataset->lastError()));
        QCOMPARE(dataset->rowOfKey(dataset->value(QStringLiteral("ID"))), pending);
        // The added row is placed after the pending one, so once posted the pending row holds
        // index pending and theirs pending + 1.
        QCOMPARE(dataset->rowOfKey(theirs), pending + 1);
        // The pending row never set AMOUNT, so its null amount prints as "pending:".
        QCOMPARE(contents(*dataset), QStringLiteral("a:1 pending: theirs:1"));
    }

    // Four rows a to d, ordered by ID, so row i has the i-th key.
    void rowsAreFoundByKey()
    {
        QList<QVariant> keys;
        for (const char *name : {"a", "b", "c", "d"})
            keys << addItem(QString::fromLatin1(name), 1);
        auto dataset = items(*m_connection, QStringLiteral(" ORDER BY ID"));
        QVERIFY(dataset->open());
        for (int row = 0; row < keys.size(); ++row) {
            QCOMPARE(dataset->rowOfKey(keys.at(row)), row);
            QCOMPARE(dataset->keyValue(row), keys.at(row));
        }
        // Keys are compared by value, so the text form of a key finds its row; text that is not a
        // number, a key past the last, and null all give -1.
        QCOMPARE(dataset->rowOfKey(keys.at(2).toString()), 2); // a key typed as text
        QCOMPARE(dataset->rowOfKey(keys.last().toInt() + 1), -1);
        QCOMPARE(dataset->rowOfKey(QStringLiteral("not a key")), -1);
        QCOMPARE(dataset->rowOfKey(QVariant()), -1);
        // Index 4 is one past the last row, so no key is returned.
        QVERIFY(!dataset->keyValue(4).isValid());

        // The rows after a removed one move up; a new row is found by the key it was given.
        QVERIFY(dataset->deleteRows({1}));
        QCOMPARE(dataset->rowOfKey(keys.at(1)), -1);
        QCOMPARE(dataset->rowOfKey(keys.at(3)), 2);
        QVERIFY(dataset->append());
        // The appended row has no key until post, so a null key still finds no row.
        QCOMPARE(dataset->rowOfKey(QVariant()), -1); // the pending row has no key yet
        QVERIFY(dataset->setValue(QStringLiteral("NAME"), QStringLiteral("e")));
        QVERIFY(dataset->post());
        // After delete and append the rows are a, c, d and e, so the new key is at index 3.
        QCOMPARE(dataset->rowOfKey(dataset->value(QStringLiteral("ID"))), 3);
        QVERIFY(dataset->locate(QStringLiteral("ID"), keys.first()));
        QCOMPARE(dataset->currentRow(), 0);
        // A deleted key cannot be located.
        QVERIFY(!dataset->locate(QStringLiteral("ID"), keys.at(1)));

        // Without the ID column there is no key, so no lookup by key works, and refreshKey fails
        // with an error.
        Dataset list(*m_connection);
        list.setSql(QStringLiteral("SELECT NAME FROM ITEM"));
        QVERIFY(list.open());
        QCOMPARE(list.rowOfKey(keys.first()), -1);
        QVERIFY(!list.keyValue(0).isValid());
        QCOMPARE(list.refreshKey(keys.first()), Dataset::RefreshOutcome::Failed);
        QVERIFY(!list.lastError().isEmpty());
    }

    // close and reopen first post a pending insert or edit. A cancel in beforePost drops the row
    // and lets close go on; an abandon, or a post the database refuses, keeps the dataset open
    // with the row still pending. stored lists the names a fresh read finds: an insert adds
    // "typed" after "kept", and an edit replaces "kept".
    void closingStoresThePendingRow_data()
    {
        QTest::addColumn<bool>("inserting");
        QTest::addColumn<QString>("check");  // what beforePost decides, or "refer to a missing row"
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("stored"); // the names stored afterwards
        QTest::newRow("insert is stored") << true << "" << true << "kept typed";
        QTest::newRow("edit is stored") << false << "" << true << "typed";
        QTest::newRow("cancelled insert is dropped") << true << "cancel" << true << "kept";
        QTest::newRow("cancelled edit is dropped") << false << "cancel" << true << "kept";
        QTest::newRow("abandoned insert stays") << true << "abandon" << false << "kept";
        QTest::newRow("abandoned edit stays") << false << "abandon" << false << "kept";
        QTest::newRow("refused insert stays") << true << "refer to a missing row" << false << "kept";
        QTest::newRow("refused edit stays") << false << "refer to a missing row" << false << "kept";
    }

    void closingStoresThePendingRow()
    {
        QFETCH(bool, inserting);
        QFETCH(QString, check);
        QFETCH(bool, closes);
        QFETCH(QString, stored);
        QVERIFY(addItem(QStringLiteral("kept"), 1).isValid());
        auto dataset = items(*m_connection, QStringLiteral(" ORDER BY ID"));
        QVERIFY(dataset->open());
        // check is captured by value; an empty check or "refer to a missing row" leaves the guard
        // alone.
        connect(dataset.get(), &Dataset::beforePost, this, [check](PostGuard *guard) {
            if (check == QLatin1String("cancel"))
                guard->cancel();
            else if (check == QLatin1String("abandon"))
                guard->abandon();
        });
        QVERIFY(inserting ? dataset->append() : dataset->edit());
        QVERIFY(dataset->setValue(QStringLiteral("NAME"), QStringLiteral("typed")));
        // The OWNER_ID names a row the test expects not to exist, so the post is refused by the
        // database instead of by beforePost.
        if (check == QLatin1String("refer to a missing row"))
            QVERIFY(dataset->setValue(QStringLiteral("OWNER_ID"), 12345));

        // The first attempt tries close and the second tries reopen; both must give the same
        // answer. When the pending row blocks them, the dataset must stay open in the same state
        // with the typed name.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const bool closed = attempt == 0 ? dataset->close() : dataset->reopen();
            QCOMPARE(closed, closes);
            if (!closes) {
                QVERIFY(dataset->isOpen());
                QCOMPARE(dataset->state(), inserting ? Dataset::State::Insert : Dataset::State::Edit);
                QCOMPARE(dataset->value(QStringLiteral("NAME")).toString(), QStringLiteral("typed"));
            }
        }
        auto fresh = items(*m_connection, QStringLiteral(" ORDER BY ID"));
        QVERIFY(fresh->open());
        QStringList names;
        for (int row = 0; row < fresh->recordCount(); ++row)
            names << fresh->value(row, 1).toString();
        QCOMPARE(names.join(QLatin1Char(' ')), stored);
    }

    // A delete made in an outer transaction and another made in a nested one: rolling back the
    // inner one brings "undone" back into the dataset, and neither delete is reported until the
    // outer commit, which reports only "kept".
    void nestedTransactionsKeepTheirOwnAfterDeletes()
    {
        const QVariant kept = addItem(QStringLiteral("kept"), 1);
        const QVariant undone = addItem(QStringLiteral("undone"), 1);
        auto dataset = items(*m_connection, QStringLiteral(" ORDER BY ID"));
        QVERIFY(dataset->open());
        QSignalSpy afterDelete(dataset.get(), &Dataset::afterDelete);
        QVERIFY(m_connection->beginTransaction());
        // kept is deleted inside the outer transaction; undone is deleted inside the nested one.
        QVERIFY(dataset->locate(QStringLiteral("ID"), kept));
        QVERIFY(dataset->deleteCurrent());
        QVERIFY(m_connection->beginTransaction());
        QVERIFY(dataset->locate(QStringLiteral("ID"), undone));
        QVERIFY(dataset->deleteCurrent());
        QVERIFY(m_connection->rollbackTransaction());
        QCOMPARE(contents(*dataset), QStringLiteral("undone:1"));
        QCOMPARE(afterDelete.count(), 0);
        QVERIFY(m_connection->commitTransaction());
        QCOMPARE(afterDelete.count(), 1);
        QCOMPARE(storedContents(), QStringLiteral("undone:1"));
    }
};

// Runs the test object from main under a QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(DatasetTest)
#include "tst_dataset.moc"
