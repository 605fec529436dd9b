// The report's colours around today: open and overdue in red, open and due today in orange.
#include "content/reportcolours.h"

#include <QDateTime>
#include <QTest>

using namespace quorv;

class ReportColoursTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every row is judged against one fixed reference day. A default-constructed QColor is the
    // expected value when a row keeps its normal colour.
    void colourOfARow_data()
    {
        QTest::addColumn<QVariant>("term");
        QTest::addColumn<QVariant>("done");
        QTest::addColumn<QColor>("colour");
        const QDate today(2026, 3, 29); // the day the clocks go forward in Europe
        const QColor normal;
        QTest::newRow("open, due yesterday") << QVariant(today.addDays(-1).startOfDay()) << QVariant("N") << content::overdueColour;
        QTest::newRow("open, due last year") << QVariant(QDateTime(QDate(2025, 12, 31), QTime(23, 59))) << QVariant("N")
                                             << content::overdueColour;
        QTest::newRow("open, due today at midnight") << QVariant(today.startOfDay()) << QVariant("N") << content::dueTodayColour;
        QTest::newRow("open, due today as a date") << QVariant(today) << QVariant("N") << content::dueTodayColour;
        // A time later on the same day stays normal, while the start of the day or a bare date
        // gives the due-today colour. By these rows, only a term at the day's first moment counts
        // as due today.
        QTest::newRow("open, due later today") << QVariant(QDateTime(today, QTime(14, 0))) << QVariant("N") << normal;
        QTest::newRow("open, due tomorrow") << QVariant(today.addDays(1).startOfDay()) << QVariant("N") << normal;
        QTest::newRow("done, due yesterday") << QVariant(today.addDays(-1).startOfDay()) << QVariant("Y") << normal;
        QTest::newRow("done, due today") << QVariant(today.startOfDay()) << QVariant("Y") << normal;
        // An open row with no term at all is coloured as overdue, but a term that is text and not
        // a date leaves the row normal.
        QTest::newRow("open without a due date") << QVariant() << QVariant("N") << content::overdueColour;
        QTest::newRow("done without a due date") << QVariant() << QVariant("Y") << normal;
        // In these rows only "Y" marks a row as done; an empty text behaves like "N".
        QTest::newRow("empty done text counts as open") << QVariant(today.startOfDay()) << QVariant("") << content::dueTodayColour;
        QTest::newRow("unreadable due date") << QVariant("soon") << QVariant("N") << normal;
    }

    void colourOfARow()
    {
        QFETCH(QVariant, term);
        QFETCH(QVariant, done);
        QFETCH(QColor, colour);
        // The reference day is passed in rather than read from the clock, so the expected colours
        // hold whenever the test runs.
        QCOMPARE(content::reportRowColour(term, done, QDate(2026, 3, 29)), colour);
    }
};

QTEST_GUILESS_MAIN(ReportColoursTest)
#include "tst_reportcolours.moc"
