/*
 * Checks GridColumnsModel, which lays a fixed list of grid columns over a source model and matches
 * each column's field to a source header by name, ignoring case, and RowNumberProxy, which fills
 * chosen columns with 1-based row numbers on top of it. A small QStandardItemModel stands in as
 * the query result. Edits made through the grid reach the source. Rows added to or removed from
 * the source show up in the grid and are renumbered through the proxy.
 */
#include "platform/grid/gridcolumnsmodel.h"
#include "platform/grid/rownumberproxy.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

using quorv::grid::GridColumn;
using quorv::grid::GridColumnsModel;
using quorv::grid::RowNumberProxy;

namespace {

// A source shaped like a query result: upper-case field names as headers, in the query's order.
struct Source
{
    Source()
    {
        // The headers are in mixed case: fio is lower case, while the columns ask for FIO.
        model.setHorizontalHeaderLabels({"ID", "MEETING_ID", "fio", "JOB_TITLE"});
        addRow(1, 7, "Иванов", "Chair");
        addRow(2, 7, "Smith", "Secretary");
    }
    void addRow(int id, int meeting, const QString &name, const QString &job)
    {
        model.appendRow({new QStandardItem(QString::number(id)), new QStandardItem(QString::number(meeting)),
                         new QStandardItem(name), new QStandardItem(job)});
    }
    QStandardItemModel model;
};

// COMPANY is not a source header, so vParticipantsCompany maps to nothing. The first column has no
// field and holds row numbers.
const QList<GridColumn> participantColumns = {
    {"vParticipantsNum", "", "#"},
    {"vParticipantsName", "FIO", "Name"},
    {"vParticipantsJobName", "JOB_TITLE", "Job position"},
    {"vParticipantsCompany", "COMPANY", "Company"},
    {"vParticipantsID", "ID", "ID", false},
};

} // namespace

class GridColumnsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void columnsFollowTheirFieldsByName()
    {
        Source source;
        GridColumnsModel grid(&source.model, participantColumns);
        // The tester checks the model's rules on every change for as long as the tester lives.
        QAbstractItemModelTester tester(&grid, QAbstractItemModelTester::FailureReportingMode::QtTest);
        RowNumberProxy numbered;
        numbered.setNumberColumns({0});
        numbered.setSourceModel(&grid);

        QCOMPARE(grid.columnCount(), 5);
        QCOMPARE(grid.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
        // Row numbers count from one; the field match ignores case.
        QCOMPARE(numbered.index(1, 0).data().toInt(), 2);
        QCOMPARE(grid.index(0, 1).data().toString(), QStringLiteral("Иванов"));
        QCOMPARE(grid.index(1, 2).data().toString(), QStringLiteral("Secretary"));
        // Column 4 maps to ID at source column 0, whatever the source's column order.
        QCOMPARE(grid.index(0, 4).data().toString(), QStringLiteral("1"));
        // A field the source lacks shows nothing and cannot be edited.
        QCOMPARE(grid.sourceColumn(3), -1);
        QVERIFY(!grid.index(0, 3).data().isValid());
        QVERIFY(!grid.setData(grid.index(0, 3), "ACME"));
    }

    void editsAndRowChangesReachTheGrid()
    {
        Source source;
        // No model tester here: it expects a row's first column to keep its value when rows move,
        // and the row number is meant to change.
        GridColumnsModel grid(&source.model, participantColumns);
        RowNumberProxy numbered;
        numbered.setNumberColumns({0});
        numbered.setSourceModel(&grid);
        // Removing row 0 changes the numbers of the rows below it, which must be announced through
        // dataChanged.
        QSignalSpy renumbered(&numbered, &RowNumberProxy::dataChanged);

        // Grid column 1 maps to source column 2, fio.
        QVERIFY(grid.setData(grid.index(1, 1), "Jones"));
        QCOMPARE(source.model.item(1, 2)->text(), QStringLiteral("Jones"));
        source.addRow(3, 7, "Müller", "Guest");
        QCOMPARE(grid.rowCount(), 3);
        QCOMPARE(numbered.index(2, 0).data().toInt(), 3);
        source.model.removeRow(0);
        QCOMPARE(grid.rowCount(), 2);
        QVERIFY(!renumbered.isEmpty());
        QCOMPARE(numbered.index(1, 0).data().toInt(), 2);
        // Jones's row moved up to row 0 when the first row was removed.
        QCOMPARE(grid.index(0, 1).data().toString(), QStringLiteral("Jones"));

        // Captions are changed by view name.
        grid.setCaption("vParticipantsName", "ФИО");
        QCOMPARE(grid.headerData(1, Qt::Horizontal).toString(), QStringLiteral("ФИО"));
    }
};

QTEST_MAIN(GridColumnsTest)
#include "tst_gridcolumns.moc"
