#include "itemtable.h"
#include "support/testdatabase.h"

#include "platform/data/dataset.h"

#include <QSignalSpy>
#include <QTest>

using namespace quorv;
using data::Dataset;
using data::PostGuard;

class DatasetTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::TestDatabase> m_database;
    std::unique_ptr<data::Connection> m_connection;

    std::unique_ptr<Dataset> items(data::Connection &connection, const QString &where = {})
    {
        auto dataset = std::make_unique<Dataset>(connection);
        dataset->setSql(QStringLiteral("SELECT * FROM [ITEM]") + where);
        dataset->setFieldDefs(test::itemFields());
        return dataset;
    }

    QVariant addItem(const QString &name, int amount)
    {
        auto dataset = items(*m_connection);
        if (!dataset->open() || !dataset->append() || !dataset->setValue(QStringLiteral("NAME"), name)
            || !dataset->setValue(QStringLiteral("AMOUNT"), amount) || !dataset->post())
            return {};
        return dataset->value(QStringLiteral("ID"));
    }

private Q_SLOTS:
    void init()
    {
        QUORV_REQUIRE_ENGINE();
        QString error;
        QVERIFY2(test::openItemDatabase(m_database, m_connection, &error), qPrintable(error));
    }

    void cleanup()
    {
        m_connection.reset();
        m_database.reset();
    }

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

    void valuesSurviveTheRoundTrip_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QVariant>("expected");
        const QDateTime noon(QDate(2026, 3, 29), QTime(12, 30, 45));
        QTest::newRow("integer") << "AMOUNT" << QVariant(-42) << QVariant(-42);
        QTest::newRow("integer from text") << "AMOUNT" << QVariant(QStringLiteral("17")) << QVariant(17);
        QTest::newRow("non-Latin text") << "NAME" << QVariant(QStringLiteral("Совещание «Бюджет» 日本")) << QVariant(QStringLiteral("Совещание «Бюджет» 日本"));
        QTest::newRow("empty text stays empty") << "NAME" << QVariant(QString(u""_qs)) << QVariant(QString(u""_qs));
        QTest::newRow("long memo") << "NOTE" << QVariant(QString(200000, QChar(0x044F))) << QVariant(QString(200000, QChar(0x044F)));
        QTest::newRow("date and time") << "SEEN" << QVariant(noon) << QVariant(noon);
        // Stores keep whole seconds; the row must equal its stored self.
        QTest::newRow("milliseconds dropped") << "SEEN" << QVariant(noon.addMSecs(999)) << QVariant(noon);
        QTest::newRow("date alone is midnight") << "SEEN" << QVariant(QDate(2026, 1, 2)) << QVariant(QDate(2026, 1, 2).startOfDay());
        QTest::newRow("blob with zero bytes") << "DATA" << QVariant(QByteArray("\0\1\2\xff", 4)) << QVariant(QByteArray("\0\1\2\xff", 4));
        QTest::newRow("null") << "AMOUNT" << QVariant() << QVariant();
    }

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

        QVERIFY(dataset->reopen());
        QCOMPARE(dataset->recordCount(), 1);
        QCOMPARE(dataset->value(field), expected);
        // A stored row can be edited again: its values compare equal to what the database holds.
        QVERIFY(dataset->setValue(QStringLiteral("AMOUNT"), 5));
        QVERIFY2(dataset->post(), qPrintable(dataset->lastError()));
    }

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

    void refusedValuesLeaveTheRowAsItWas()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QVERIFY(addItem(QStringLiteral("kept"), 1).isValid());
        auto dataset = items(*m_connection);
        QVERIFY(dataset->open());
        QSignalSpy errors(dataset.get(), &Dataset::errorOccurred);
        QVERIFY(!dataset->setValue(field, value));
        QVERIFY(!dataset->lastError().isEmpty());
        QCOMPARE(errors.count(), 1);
        QVERIFY2(dataset->lastError().contains(field), qPrintable(dataset->lastError()));
        QVERIFY(dataset->post());
        QVERIFY(dataset->reopen());
        QCOMPARE(dataset->value(QStringLiteral("NAME")).toString(), QStringLiteral("kept"));
        QCOMPARE(dataset->value(QStringLiteral("AMOUNT")).toInt(), 1);
    }

    void newKeyIsReadableAfterPostAndNeverReused()
    {
        const QVariant first = addItem(QStringLiteral("a"), 1);
        const QVariant second = addItem(QStringLiteral("b"), 2);
        QVERIFY(first.isValid() && second.isValid());
        QCOMPARE(second.toInt(), first.toInt() + 1);
        auto dataset = items(*m_connection);
        QVERIFY(dataset->open());
        QVERIFY(dataset->locate(QStringLiteral("ID"), second));
        QVERIFY(dataset->deleteCurrent());
        // The key of the deleted last row is not handed out again.
        QCOMPARE(addItem(QStringLiteral("c"), 3).toInt(), second.toInt() + 1);
    }

    void notificationsComeInOrder()
    {
        auto dataset = items(*m_connection);
        QVERIFY(dataset->open());
        QStringList log;
        connect(dataset.get(), &Dataset::afterInsert, this, [&] { log << QStringLiteral("afterInsert"); });
        connect(dataset.get(), &Dataset::beforePost, this, [&](PostGuard *) { log << QStringLiteral("beforePost"); });
        connect(dataset.get(), &Dataset::afterPost, this, [&] { log << QStringLiteral("afterPost"); });
        connect(dataset.get(), &Dataset::afterEdit, this, [&] { log << QStringLiteral("afterEdit"); });
        connect(dataset.get(), &Dataset::beforeDelete, this, [&](PostGuard *) { log << QStringLiteral("beforeDelete"); });
        connect(dataset.get(), &Dataset::afterDelete, this, [&] { log << QStringLiteral("afterDelete"); });
        connect(dataset.get(), &Dataset::fieldChanged, this, [&](const QString &name) { log << QStringLiteral("fieldChanged ") + name; });
        connect(dataset.get(), &Dataset::currentRowChanged, this, [&](int row) { log << QStringLiteral("row %1").arg(row); });

        QVERIFY(dataset->append());
        QVERIFY(dataset->setValue(QStringLiteral("NAME"), QStringLiteral("first")));
        QVERIFY(dataset->setValue(QStringLiteral("NAME"), QStringLiteral("first"))); // unchanged: no notification
        QVERIFY(dataset->post());
        QVERIFY(dataset->setValue(QStringLiteral("AMOUNT"), 3)); // starts an edit
        QVERIFY(dataset->post());
        QVERIFY(dataset->deleteCurrent());
        const QStringList expected = {
            QStringLiteral("row 0"),        QStringLiteral("afterInsert"), QStringLiteral("fieldChanged NAME"),
            QStringLiteral("beforePost"),   QStringLiteral("afterPost"),   QStringLiteral("afterEdit"),
            QStringLiteral("fieldChanged AMOUNT"), QStringLiteral("beforePost"), QStringLiteral("afterPost"),
            QStringLiteral("beforeDelete"), QStringLiteral("row -1"),      QStringLiteral("afterDelete"),
        };
        QCOMPARE(log, expected);
    }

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
        connect(dataset.get(), &Dataset::beforePost, this, [abandon](PostGuard *guard) {
            abandon ? guard->abandon() : guard->cancel();
        });
        QVERIFY(inserting ? dataset->append() : dataset->edit());
        QVERIFY(dataset->setValue(QStringLiteral("NAME"), QStringLiteral("typed")));
        QVERIFY(!dataset->post());
        QCOMPARE(dataset->state(), stateAfter);
        QCOMPARE(dataset->recordCount(), rowsAfter);
        QCOMPARE(dataset->value(QStringLiteral("NAME")).toString(), nameShown);

        auto fresh = items(*m_connection);
        QVERIFY(fresh->open());
        QCOMPARE(fresh->recordCount(), 1);
        QCOMPARE(fresh->value(QStringLiteral("NAME")).toString(), nameStored);
    }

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
        QVERIFY(!dataset->next());
        QCOMPARE(dataset->currentRow(), 0);
        QCOMPARE(dataset->state(), Dataset::State::Edit);
    }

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

    void editOfARowChangedElsewhereFails_data()
    {
        QTest::addColumn<bool>("otherDeletes");
        QTest::addColumn<QString>("word");
        QTest::newRow("changed by another connection") << false << "changed";
        QTest::newRow("deleted by another connection") << true << "deleted";
    }

    void editOfARowChangedElsewhereFails()
    {
        QFETCH(bool, otherDeletes);
        QFETCH(QString, word);
        const QVariant key = addItem(QStringLiteral("original"), 1);
        data::Connection other;
        QVERIFY(other.open(m_database->target()));
        auto mine = items(*m_connection);
        auto theirs = items(other);
        QVERIFY(mine->open());
        QVERIFY(theirs->open());

        if (otherDeletes) {
            QVERIFY(theirs->deleteCurrent());
        } else {
            QVERIFY(theirs->setValue(QStringLiteral("NOTE"), QStringLiteral("their note")));
            QVERIFY(theirs->post());
        }
        QVERIFY(mine->setValue(QStringLiteral("NAME"), QStringLiteral("my name")));
        QVERIFY(!mine->post());
        const QString error = mine->lastError();
        QVERIFY2(error.contains(QStringLiteral("ITEM"), Qt::CaseInsensitive) && error.contains(QStringLiteral("ID=") + key.toString())
                     && error.contains(word),
                 qPrintable(error));
        // The user's edit is kept for them to look at.
        QCOMPARE(mine->state(), Dataset::State::Edit);
        QCOMPARE(mine->value(QStringLiteral("NAME")).toString(), QStringLiteral("my name"));

        auto stored = items(*m_connection);
        QVERIFY(stored->open());
        QCOMPARE(stored->recordCount(), otherDeletes ? 0 : 1);
        if (!otherDeletes) {
            QCOMPARE(stored->value(QStringLiteral("NAME")).toString(), QStringLiteral("original"));
            QCOMPARE(stored->value(QStringLiteral("NOTE")).toString(), QStringLiteral("their note"));
        }
    }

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
        QCOMPARE(dataset.recordCount(), 1);
        QCOMPARE(dataset.value(QStringLiteral("NAME")).toString(), QStringLiteral("c"));
        QVERIFY(!dataset.isReadOnly());

        dataset.close();
        dataset.setParameter(0, 1);
        QVERIFY(dataset.open());
        QCOMPARE(dataset.value(QStringLiteral("NAME")).toString(), QStringLiteral("a"));
        dataset.close();
        dataset.setParameter(0, QVariant());
        QVERIFY(dataset.open());
        QCOMPARE(dataset.recordCount(), 0);
    }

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

    void declaredFieldsMustMatchTheResult()
    {
        Dataset dataset(*m_connection);
        dataset.setSql(QStringLiteral("SELECT NAME, AMOUNT FROM ITEM"));
        dataset.setFieldDefs({data::FieldDef::text(QStringLiteral("NAME")), data::FieldDef::integer(QStringLiteral("COUNT"))});
        QVERIFY(!dataset.open());
        QVERIFY2(dataset.lastError().contains(QStringLiteral("COUNT")), qPrintable(dataset.lastError()));
        QVERIFY(!dataset.isOpen());
    }

    void deletingSeveralRowsIsAllOrNothing()
    {
        for (int i = 0; i < 4; ++i)
            QVERIFY(addItem(QStringLiteral("item %1").arg(i), i).isValid());
        auto dataset = items(*m_connection, QStringLiteral(" ORDER BY ID"));
        QVERIFY(dataset->open());
        int deletes = 0;
        auto refuseThird = connect(dataset.get(), &Dataset::beforeDelete, this, [&](PostGuard *guard) {
            if (++deletes == 2)
                guard->abandon();
        });
        QVERIFY(!dataset->deleteRows({0, 2}));
        QCOMPARE(dataset->recordCount(), 4);
        QVERIFY(dataset->reopen());
        QCOMPARE(dataset->recordCount(), 4);

        disconnect(refuseThird);
        QSignalSpy afterDelete(dataset.get(), &Dataset::afterDelete);
        QVERIFY(dataset->deleteRows({0, 2, 2}));
        QCOMPARE(afterDelete.count(), 2);
        QCOMPARE(dataset->recordCount(), 2);
        QVERIFY(dataset->reopen());
        QCOMPARE(dataset->value(0, 1).toString(), QStringLiteral("item 1"));
        QCOMPARE(dataset->value(1, 1).toString(), QStringLiteral("item 3"));
    }

    void aRowNamingAMissingRowIsRefused()
    {
        auto dataset = items(*m_connection);
        QVERIFY(dataset->open());
        QVERIFY(dataset->append());
        QVERIFY(dataset->setValue(QStringLiteral("OWNER_ID"), 12345));
        QVERIFY(!dataset->post());
        QVERIFY2(dataset->lastError().contains(QStringLiteral("does not exist")), qPrintable(dataset->lastError()));
        QCOMPARE(dataset->state(), Dataset::State::Insert);
        dataset->cancel();
        QCOMPARE(dataset->recordCount(), 0);
        QVERIFY(dataset->reopen());
        QCOMPARE(dataset->recordCount(), 0);
    }

    void nestedTransactionsUndoOnlyTheirPart()
    {
        QVERIFY(m_connection->beginTransaction());
        QVERIFY(m_connection->exec(QStringLiteral("INSERT INTO ITEM (NAME) VALUES ('outer')")));
        QVERIFY(m_connection->beginTransaction());
        QVERIFY(m_connection->exec(QStringLiteral("INSERT INTO ITEM (NAME) VALUES ('inner')")));
        QVERIFY(!m_connection->exec(QStringLiteral("INSERT INTO ITEM (OWNER_ID) VALUES (999)")));
        QVERIFY(m_connection->rollbackTransaction());
        QVERIFY(m_connection->commitTransaction());
        QCOMPARE(m_connection->transactionDepth(), 0);
        auto dataset = items(*m_connection);
        QVERIFY(dataset->open());
        QCOMPARE(dataset->recordCount(), 1);
        QCOMPARE(dataset->value(QStringLiteral("NAME")).toString(), QStringLiteral("outer"));
    }
};

QTEST_GUILESS_MAIN(DatasetTest)
#include "tst_dataset.moc"
