// A grid filter: which cells its conditions let through, and its stored form read back, refusing
// anything that is not one.
#include "platform/grid/gridfilter.h"

#include <QTest>

using namespace quorv::grid;

// Each row sets a column's condition on one cell: Values holds only for an exact, case-sensitive
// match with one of its values; Blanks holds only for the empty text; NonBlanks holds for anything
// else.
class GridFilterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void conditionsHold_data()
    {
        // The kind goes in as an int because the data column is declared as int. The test function
        // converts it back with ColumnCondition::Kind(kind).
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("holds");
        const int values = int(ColumnCondition::Kind::Values);
        QTest::newRow("one of the values") << values << QStringList{"Anna", "Boris"} << "Boris" << true;
        // Case counts: "anna" is not "Anna", so the condition does not hold.
        QTest::newRow("not one of them") << values << QStringList{"Anna"} << "anna" << false;
        QTest::newRow("empty is no value") << values << QStringList{"Anna"} << "" << false;
        QTest::newRow("blanks: empty") << int(ColumnCondition::Kind::Blanks) << QStringList{} << "" << true;
        // A single space is text, not a blank.
        QTest::newRow("blanks: a text") << int(ColumnCondition::Kind::Blanks) << QStringList{} << " " << false;
        QTest::newRow("non-blanks: a text") << int(ColumnCondition::Kind::NonBlanks) << QStringList{} << "x" << true;
        QTest::newRow("non-blanks: empty") << int(ColumnCondition::Kind::NonBlanks) << QStringList{} << "" << false;
    }

    void conditionsHold()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, values);
        QFETCH(QString, cell);
        QFETCH(bool, holds);
        // The braced initializer is wrapped in parentheses because its commas would otherwise
        // split the QCOMPARE macro's arguments.
        QCOMPARE((ColumnCondition{QStringLiteral("vRepNAME"), ColumnCondition::Kind(kind), values}.holds(cell)), holds);
    }

    void aFilterIsReadBackAsItWasStored()
    {
        GridFilter filter;
        // The values carry non-ASCII letters, a double quote and a trailing newline. The stored
        // form has to carry these through unchanged for the round trip below to compare equal.
        filter.setCondition({QStringLiteral("vRepNAME"), ColumnCondition::Kind::Values, {"Анна \"Q\"", "Boris\n"}});
        filter.setCondition({QStringLiteral("vRepNOTE"), ColumnCondition::Kind::Blanks, {}});
        // setCondition on a column that already has a condition replaces it, so vRepNAME ends up
        // with NonBlanks and the filter holds two conditions, not three.
        filter.setCondition({QStringLiteral("vRepNAME"), ColumnCondition::Kind::NonBlanks, {}}); // replaces
        QCOMPARE(filter.conditions().size(), 2);
        QCOMPARE(GridFilter::fromStream(filter.toStream()), std::optional<GridFilter>(filter));
        // A filter with no conditions also round-trips.
        QCOMPARE(GridFilter::fromStream(GridFilter().toStream()), std::optional<GridFilter>(GridFilter()));
    }

    void whatIsNoFilterIsRefused_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("another program's text") << QByteArray("Executor = 'Anna'");
        // The header names a version other than 1, so the stream is refused even though an empty
        // list follows.
        QTest::newRow("another version") << QByteArray("QuorvGridFilter 2\n[]");
        QTest::newRow("cut off") << QByteArray("QuorvGridFilter 1\n[{\"column\":\"vRepNAME\"");
        QTest::newRow("not a list") << QByteArray("QuorvGridFilter 1\n{}");
        QTest::newRow("unknown kind") << QByteArray("QuorvGridFilter 1\n[{\"column\":\"a\",\"kind\":\"like\",\"values\":[]}]");
        QTest::newRow("no column") << QByteArray("QuorvGridFilter 1\n[{\"kind\":\"values\",\"values\":[]}]");
        QTest::newRow("a value not text") << QByteArray("QuorvGridFilter 1\n[{\"column\":\"a\",\"kind\":\"values\",\"values\":[1]}]");
        // 2 << 20 is 2,097,152 spaces. The text would parse as an empty list, so it is refused for
        // its size alone.
        QTest::newRow("huge") << QByteArray("QuorvGridFilter 1\n[") + QByteArray(2 << 20, ' ') + "]";
    }

    void whatIsNoFilterIsRefused()
    {
        QFETCH(QByteArray, stream);
        QVERIFY(!GridFilter::fromStream(stream));
    }
};

QTEST_GUILESS_MAIN(GridFilterTest)
#include "tst_gridfilter.moc"
