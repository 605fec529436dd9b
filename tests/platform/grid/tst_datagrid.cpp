/*
 * Drives a DataGrid over a Dataset opened on the ITEM table of a test database, and checks what
 * editing, row navigation, sorting, grouping, filtering, header menus, cell delegates and drag
 * payloads do, reading the results back with SQL. Each test starts from init, which inserts pear
 * (1), apple (2) and cherry (-1) in rising ID order, opens the dataset ordered by ID and shows a
 * 600x300 grid. Cleanup resets the objects in reverse order of creation, so the grid never
 * outlives the dataset it was built on. Edits go through the view's own editor and keys, the way a
 * user makes them.
 */
#include "itemtable.h"
#include "support/testdatabase.h"

#include "platform/data/dataset.h"
#include "platform/data/datasetmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/griddelegates.h"
#include "platform/grid/groupbybox.h"

#include <QComboBox>
#include <QDropEvent>
#include <QDataStream>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QPointer>
#include <QTest>
#include <QToolButton>

using namespace quorv;
using data::Dataset;
using grid::DataGrid;

// A data-aware grid over a real table: what the user types, and how, ends in the database.
class DataGridTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> m_database;
    // Created in this order by init; cleanup resets them in reverse, so each object goes before
    // the one it was built on.
    std::unique_ptr<data::Connection> m_connection;
    std::unique_ptr<Dataset> m_items;
    std::unique_ptr<DataGrid> m_grid;

    // The grid's column layout: view name, source field, caption and, for ID, a fourth value of
    // false. vNum has no field and holds 1-based row numbers in view order. It is static, so every
    // test and the second grid in groupingFromTheMenuAndTheBox get the same list.
    static const QList<grid::GridColumn> &columns()
    {
        static const QList<grid::GridColumn> list = {{"vNum", "", "#"},
                                                     {"vName", "NAME", "Name"},
                                                     {"vAmount", "AMOUNT", "Amount"},
                                                     {"vSeen", "SEEN", "Seen"},
                                                     {"vId", "ID", "ID", false}};
        return list;
    }

    // Reads a query's value straight from the connection rather than the dataset, so a check sees
    // what was actually written. A NULL result reads as an empty string.
    QString stored(const QString &sql) { return m_connection->scalar(sql).toString(); }

    QModelIndex cell(int row, const char *column) const
    {
        // Finds the column by its view name, so the tests do not depend on positions in columns().
        // The row is a view row, which differs from the dataset row once the grid is sorted or
        // grouped.
        return m_grid->model()->index(row, m_grid->columnOf(QString::fromLatin1(column)));
    }

    // Opens the cell's editor, replaces its text and closes it with the key, as a user does.
    void type(const QModelIndex &index, const QString &text, Qt::Key key)
    {
        // Making the cell current first moves the dataset to that row (see
        // currentRowsFollowEachOther), so the edit lands on the intended record.
        m_grid->setCurrentIndex(index);
        m_grid->edit(index);
        // The open editor is looked up as a QLineEdit child of the viewport. Columns whose
        // delegates give a combo box or a date edit would fail here, so those tests drive their
        // delegates directly.
        auto *editor = m_grid->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        // Selecting everything first makes the typed text replace the old value instead of being
        // inserted into it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        // The closing key decides the outcome: Return and Tab store the row, Escape drops the
        // edit.
        QTest::keyClick(editor, key);
    }

private Q_SLOTS:
    void init()
    {
        QUORV_REQUIRE_ENGINE();
        QString error;
        QVERIFY2(test::openItemDatabase(m_database, m_connection, &error), qPrintable(error));
        // The IDs rise in this order, so ORDER BY ID gives pear, apple and cherry at rows 0, 1 and
        // 2. Cherry's -1 is the value the check column later shows as partially checked.
        QVERIFY(m_connection->exec(
            QStringLiteral("INSERT INTO ITEM (NAME, AMOUNT) VALUES ('pear', 1), ('apple', 2), ('cherry', -1)")));
        m_items = std::make_unique<Dataset>(*m_connection);
        m_items->setSql(QStringLiteral("SELECT * FROM ITEM ORDER BY ID"));
        m_items->setFieldDefs(test::itemFields());
        QVERIFY(m_items->open());
        m_grid = std::make_unique<DataGrid>(m_items.get(), columns());
        m_grid->resize(600, 300);
        m_grid->show();
        // Waiting for exposure gives the view real geometry, which visualRect and the mouse clicks
        // in later tests rely on.
        QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
    }

    void cleanup()
    {
        m_grid.reset();
        m_items.reset();
        m_connection.reset();
        m_database.reset();
    }

    void closingAnEditorStoresOrDropsTheRow_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected"); // the stored name of the first row afterwards
        QTest::newRow("Enter stores") << int(Qt::Key_Return) << "plum";
        QTest::newRow("Tab stores") << int(Qt::Key_Tab) << "plum";
        // Escape drops the typed text, so the first row's stored name stays pear.
        QTest::newRow("Esc drops") << int(Qt::Key_Escape) << "pear";
    }

    void closingAnEditorStoresOrDropsTheRow()
    {
        QFETCH(int, key);
        QFETCH(QString, expected);
        type(cell(0, "vName"), QStringLiteral("plum"), Qt::Key(key));
        // The store may happen after the key event returns, so the value is polled rather than
        // read once.
        QTRY_COMPARE(stored(QStringLiteral("SELECT NAME FROM ITEM ORDER BY ID")), expected);
        // Whether the row was stored or dropped, the dataset must be out of edit mode.
        QCOMPARE(m_items->state(), Dataset::State::Browse);
        // Column 1 is vName in columns(). The grid must show what the table holds, so a dropped
        // edit also puts the cell back to pear.
        QCOMPARE(m_grid->model()->index(0, 1).data().toString(), expected);
    }

    void aNewRowIsStoredOnEnterAndDroppedOnEsc()
    {
        // Appending a fourth row moves the grid with it, to view row 3.
        QVERIFY(m_items->append());
        QCOMPARE(m_grid->currentIndex().row(), 3);
        type(cell(3, "vName"), QStringLiteral("fig"), Qt::Key_Return);
        QTRY_COMPARE(stored(QStringLiteral("SELECT count(*) FROM ITEM WHERE NAME = 'fig'")), QStringLiteral("1"));

        QVERIFY(m_items->append());
        // Escape on a freshly appended row with nothing typed removes it again. The dataset and
        // the table stay at four rows: the first three plus fig.
        QTest::keyClick(m_grid.get(), Qt::Key_Escape);
        QCOMPARE(m_items->recordCount(), 4);
        QCOMPARE(stored(QStringLiteral("SELECT count(*) FROM ITEM")), QStringLiteral("4"));
    }

    void currentRowsFollowEachOther()
    {
        // The current row is kept in step both ways: from the view to the dataset here, and from
        // the dataset to the view below.
        m_grid->setCurrentIndex(cell(2, "vName"));
        QCOMPARE(m_items->currentRow(), 2);
        QVERIFY(m_items->setCurrentRow(1));
        QCOMPARE(m_grid->currentIndex().row(), 1);

        // Leaving a row being typed stores it; a row that cannot be stored keeps the grid on it.
        QVERIFY(m_items->setValue(QStringLiteral("NAME"), QStringLiteral("apricot")));
        m_grid->setCurrentIndex(cell(0, "vName"));
        // AMOUNT = 2 picks apple, dataset row 1, which was being edited when the grid moved to row
        // 0.
        QCOMPARE(stored(QStringLiteral("SELECT NAME FROM ITEM WHERE AMOUNT = 2")), QStringLiteral("apricot"));
        QCOMPARE(m_items->currentRow(), 0);

        // From here on every post is abandoned, so moving off the edited row cannot store it.
        connect(m_items.get(), &Dataset::beforePost, this, [](data::PostGuard *guard) { guard->abandon(); });
        QVERIFY(m_items->setValue(QStringLiteral("NAME"), QStringLiteral("kept")));
        m_grid->setCurrentIndex(cell(2, "vName"));
        // The move is refused and the dataset stays on row 0. The grid may only return there after
        // the event loop runs, hence the polled check.
        QCOMPARE(m_items->currentRow(), 0);
        QTRY_COMPARE(m_grid->currentIndex().row(), 0);
        // The unsaved value is kept in edit state rather than thrown away.
        QCOMPARE(m_items->state(), Dataset::State::Edit);
    }

    void rowNumbersFollowTheOrderShown()
    {
        // Sorting stays off until it is enabled.
        m_grid->setSortable(true);
        m_grid->sortByColumn(m_grid->columnOf(QStringLiteral("vName")), Qt::AscendingOrder);
        QStringList shown;
        for (int row = 0; row < 3; ++row)
            shown << cell(row, "vNum").data().toString() + QLatin1Char(' ') + cell(row, "vName").data().toString();
        // Sorted by name the rows are apple, cherry, pear, numbered 1 to 3 in view order rather
        // than by dataset row.
        QCOMPARE(shown, QStringList({"1 apple", "2 cherry", "3 pear"}));
        // The view's rows still name their dataset rows.
        QCOMPARE(m_grid->datasetRow(0), 1);
        m_grid->selectRow(0);
        m_grid->selectionModel()->select(cell(2, "vName"), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // View rows 0 and 2 map back to apple (dataset row 1) and pear (dataset row 0).
        QCOMPARE(m_grid->selectedDatasetRows(), QList<int>({1, 0}));
    }

    // A sort reads the sorted column's values afresh after they changed, rows came or went, or
    // the query was read again; empty values count as the largest, as in Qt's own sorting.
    void sortingFollowsChangedValues()
    {
        // Despite its name, this lists the names in view order, which shows how the amounts were
        // sorted.
        auto amounts = [this] {
            QStringList shown;
            for (int row = 0; row < m_grid->model()->rowCount(); ++row)
                shown << cell(row, "vName").data().toString();
            return shown;
        };
        const int amount = m_grid->columnOf(QStringLiteral("vAmount"));
        m_grid->setSortable(true);
        m_grid->sortByColumn(amount, Qt::AscendingOrder);
        // Amounts -1, 1 and 2 give cherry, pear, apple.
        QCOMPARE(amounts(), QStringList({"cherry", "pear", "apple"}));

        // After the sort above, view row 2 is apple. At -5 it becomes the smallest amount.
        type(cell(2, "vAmount"), QStringLiteral("-5"), Qt::Key_Return); // apple
        QTRY_COMPARE(stored(QStringLiteral("SELECT AMOUNT FROM ITEM WHERE NAME = 'apple'")), QStringLiteral("-5"));
        // Sorting again on the same column must read the new value, not reuse the earlier order.
        m_grid->sortByColumn(amount, Qt::AscendingOrder);
        QCOMPARE(amounts(), QStringList({"apple", "cherry", "pear"}));

        // Kiwi's NULL amount must come after every number when ascending, and before them all when
        // descending.
        QVERIFY(m_connection->exec(QStringLiteral("INSERT INTO ITEM (NAME, AMOUNT) VALUES ('fig', 0), ('kiwi', NULL)")));
        QVERIFY(m_items->reopen());
        m_grid->sortByColumn(amount, Qt::AscendingOrder);
        // In order: -5, -1, 0, 1, then NULL.
        QCOMPARE(amounts(), QStringList({"apple", "cherry", "fig", "pear", "kiwi"}));
        m_grid->sortByColumn(amount, Qt::DescendingOrder);
        QCOMPARE(amounts(), QStringList({"kiwi", "pear", "fig", "cherry", "apple"}));
    }

    // Rows grouped by a column's values: a group row before each run, in the order of the column's
    // sorting, closed and opened from the keyboard and by a click; the rows of a closed group stay
    // in the order given to an export; the rows still store what is typed into them.
    void groupingByAColumn()
    {
        // A second row for amounts 1 and 2 and one NULL row, so some groups have more than one
        // member.
        QVERIFY(m_connection->exec(QStringLiteral("INSERT INTO ITEM (NAME, AMOUNT) VALUES ('plum', 1), ('fig', 2), ('kiwi', NULL)")));
        QVERIFY(m_items->reopen());
        m_grid->setSortable(true);
        m_grid->setGroupable(true);
        const int amount = m_grid->columnOf(QStringLiteral("vAmount"));
        // Within each group, rows follow this name sort.
        m_grid->sortByColumn(m_grid->columnOf(QStringLiteral("vName")), Qt::AscendingOrder);
        QSignalSpy changed(m_grid.get(), &DataGrid::groupingChanged);
        // The unknown column name is dropped rather than kept, and the call still emits
        // groupingChanged exactly once.
        m_grid->setGroupColumns({QStringLiteral("vAmount"), QStringLiteral("vNoSuchColumn")});
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_grid->groupColumns(), QStringList{QStringLiteral("vAmount")});

        auto shown = [this] {
            QStringList rows;
            for (int row = 0; row < m_grid->model()->rowCount(); ++row)
                rows << (m_grid->isGroupRow(row) ? m_grid->groupRowText(row) : cell(row, "vName").data().toString());
            return rows;
        };
        // A group row reads caption, value and member count. The NULL amount forms the (Blanks)
        // group, which comes last, as it does in sorting.
        const QStringList grouped = {"Amount: -1 (1)", "cherry", "Amount: 1 (2)", "pear", "plum",
                                     "Amount: 2 (2)", "apple", "fig", "Amount: (Blanks) (1)", "kiwi"};
        QCOMPARE(shown(), grouped);
        // A group row has no dataset row, so datasetRow gives -1.
        QCOMPARE(m_grid->datasetRow(0), -1);
        // For data rows, viewRow undoes datasetRow: view row 4 is plum.
        QCOMPARE(m_grid->viewRow(m_grid->datasetRow(4)), 4);

        // The groups follow the column's own sorting.
        m_grid->sortByColumn(amount, Qt::DescendingOrder);
        QCOMPARE(shown().first(), QStringLiteral("Amount: (Blanks) (1)"));
        QCOMPARE(shown().at(2), QStringLiteral("Amount: 2 (2)"));
        m_grid->sortByColumn(m_grid->columnOf(QStringLiteral("vName")), Qt::AscendingOrder);
        QCOMPARE(shown(), grouped);

        // Closed with Left, opened with a click; closed rows still go to an export.
        m_grid->setCurrentIndex(m_grid->model()->index(2, 1));
        QTest::keyClick(m_grid.get(), Qt::Key_Left);
        QCOMPARE(shown(), (QStringList{"Amount: -1 (1)", "cherry", "Amount: 1 (2)", "Amount: 2 (2)", "apple", "fig",
                                        "Amount: (Blanks) (1)", "kiwi"}));
        QList<int> exported;
        // The export order still lists all six data rows, the closed group's included and in their
        // shown places, so pear is second.
        for (int row : m_grid->datasetRowsInOrder())
            exported << m_items->value(row, m_items->fieldIndex(QStringLiteral("ID"))).toInt();
        QCOMPARE(exported.size(), 6);
        QCOMPARE(m_items->value(m_grid->datasetRowsInOrder().at(1), m_items->fieldIndex(QStringLiteral("NAME"))).toString(),
                 QStringLiteral("pear"));
        // A click on the closed group row opens it again.
        const QRect closed = m_grid->visualRect(m_grid->model()->index(2, 1));
        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, closed.center());
        QCOMPARE(shown(), grouped);

        // A changed value moves its row to its new group.
        type(cell(1, "vAmount"), QStringLiteral("2"), Qt::Key_Return); // cherry
        QTRY_COMPARE(stored(QStringLiteral("SELECT AMOUNT FROM ITEM WHERE NAME = 'cherry'")), QStringLiteral("2"));
        QCOMPARE(shown().mid(0, 4), (QStringList{"Amount: 1 (2)", "pear", "plum", "Amount: 2 (3)"}));

        // A row that comes or goes (a teammate's change) joins or leaves its group.
        QVERIFY(m_connection->exec(QStringLiteral("INSERT INTO ITEM (NAME, AMOUNT) VALUES ('lime', 1)")));
        const QVariant lime = m_connection->scalar(QStringLiteral("SELECT ID FROM ITEM WHERE NAME = 'lime'"));
        // refreshKey reads one row by its key. Lime joins the group for 1 at its end, without
        // being placed by name.
        QCOMPARE(m_items->refreshKey(lime), Dataset::RefreshOutcome::Added);
        QCOMPARE(shown().mid(0, 4), (QStringList{"Amount: 1 (3)", "pear", "plum", "lime"})); // a new row comes last, unsorted
        QVERIFY(m_connection->exec(QStringLiteral("DELETE FROM ITEM WHERE NAME = 'lime'")));
        // Once lime is deleted from the table, refreshKey reports it removed and it leaves its
        // group.
        QCOMPARE(m_items->refreshKey(lime), Dataset::RefreshOutcome::Removed);
        QCOMPARE(shown().mid(0, 3), (QStringList{"Amount: 1 (2)", "pear", "plum"}));

        // Two levels, then none: the rows as they were.
        m_grid->setGroupColumns({QStringLiteral("vAmount"), QStringLiteral("vName")});
        QCOMPARE(shown().mid(0, 5), (QStringList{"Amount: 1 (2)", "Name: pear (1)", "pear", "Name: plum (1)", "plum"}));
        // Clearing the grouping shows the six rows with no group rows. groupingChanged fired three
        // times: for the first set, the two-level set and this clear.
        m_grid->setGroupColumns({});
        QCOMPARE(m_grid->model()->rowCount(), 6);
        QVERIFY(!m_grid->isGroupRow(0));
        QCOMPARE(changed.count(), 3);
    }

    // The header's menu and the group-by box: grouping by a column, taking it out, and a header
    // dropped onto the box; a drop of another grid's column is refused.
    void groupingFromTheMenuAndTheBox()
    {
        m_grid->setGroupable(true);
        const int name = m_grid->columnOf(QStringLiteral("vName"));
        // The caller owns the returned menu; the unique_ptr deletes it.
        std::unique_ptr<QMenu> menu(m_grid->createHeaderMenu(name));
        QAction *group = menu->findChild<QAction *>(QStringLiteral("cxSGridGroupByThisField"));
        QVERIFY(group);
        // Clearing the grouping is disabled while nothing is grouped.
        QVERIFY(!menu->findChild<QAction *>(QStringLiteral("cxSGridClearGrouping"))->isEnabled());
        group->trigger();
        QCOMPARE(m_grid->groupColumns(), QStringList{QStringLiteral("vName")});
        // A fresh menu is needed because its entries depend on the current grouping. For the
        // grouped column it offers removing that group item.
        menu.reset(m_grid->createHeaderMenu(name));
        menu->findChild<QAction *>(QStringLiteral("cxSGridRemoveThisGroupItem"))->trigger();
        QVERIFY(m_grid->groupColumns().isEmpty());

        // Created with no parent, so the box is owned here.
        std::unique_ptr<QWidget> box(m_grid->createGroupByBox(nullptr));
        box->show();
        // As a drag ends over it: entered, then dropped.
        auto drop = [&box](QMimeData *data) {
            QDragEnterEvent enter(QPoint(10, 10), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(box.get(), &enter);
            QDropEvent event(QPointF(10, 10), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(box.get(), &event);
            delete data;
        };
        // A second grid on the same dataset and columns. The box must refuse a column dragged from
        // it, even though vAmount also exists in this grid.
        DataGrid other(m_items.get(), columns());
        drop(grid::GroupByBox::columnData(&other, QStringLiteral("vAmount")));
        QVERIFY(m_grid->groupColumns().isEmpty());
        drop(grid::GroupByBox::columnData(m_grid.get(), QStringLiteral("vAmount")));
        QCOMPARE(m_grid->groupColumns(), QStringList{QStringLiteral("vAmount")});
        // Each grouped column appears in the box as a tool button named after the column; clicking
        // it removes that grouping.
        auto *chip = box->findChild<QToolButton *>(QStringLiteral("vAmount"));
        QVERIFY(chip);
        QVERIFY(chip->text().startsWith(QStringLiteral("Amount")));
        chip->click();
        QVERIFY(m_grid->groupColumns().isEmpty());
    }

    // A filter shows below the grid in words, values as the grid shows them; its button shows all
    // rows again and the bar goes.
    void theFilterBarSaysWhatIsFiltered()
    {
        // The bar's parent is the widget that is shown. The bar stays hidden while no filter is
        // set.
        QWidget box;
        QWidget *bar = m_grid->createFilterBar(&box);
        box.show();
        QVERIFY(bar->isHidden());
        grid::GridFilter filter;
        // One condition per column. Setting a condition on another column adds to the filter.
        filter.setCondition({QStringLiteral("vName"), grid::ColumnCondition::Kind::Values, {QStringLiteral("pear")}});
        m_grid->setFilter(filter);
        QVERIFY(!bar->isHidden());
        QCOMPARE(m_grid->filterDescription(), QStringLiteral("Name equals pear"));
        filter.setCondition({QStringLiteral("vAmount"), grid::ColumnCondition::Kind::Values, {QStringLiteral("1"), QStringLiteral("2")}});
        // A Blanks condition takes no values.
        filter.setCondition({QStringLiteral("vSeen"), grid::ColumnCondition::Kind::Blanks, {}});
        m_grid->setFilter(filter);
        // Conditions are joined with "and", using the captions from columns(), and the bar's label
        // shows the same text.
        QCOMPARE(m_grid->filterDescription(), QStringLiteral("Name equals pear and Amount in (1, 2) and Seen is blank"));
        QCOMPARE(bar->findChild<QLabel *>()->text(), m_grid->filterDescription());
        // The bar's clear button empties the filter, shows all three rows again and hides the bar.
        bar->findChild<QToolButton *>(QStringLiteral("clearFilter"))->click();
        QVERIFY(m_grid->filter().isEmpty());
        QCOMPARE(m_grid->model()->rowCount(), 3);
        QVERIFY(bar->isHidden());
    }

    // The header's menu sorts down, up and back to the order the rows came in; a grid that does
    // not sort offers only the widths.
    void theHeaderMenuSortsAndUnsorts()
    {
        auto names = [this] {
            QStringList shown;
            for (int row = 0; row < 3; ++row)
                shown << cell(row, "vName").data().toString();
            return shown;
        };
        // Builds a fresh menu for each choice, because the entries depend on whether the grid
        // sorts. The wanted entry must exist and be enabled.
        auto choose = [this](const char *identity) {
            std::unique_ptr<QMenu> menu(m_grid->createHeaderMenu(m_grid->columnOf(QStringLiteral("vName"))));
            QAction *entry = menu->findChild<QAction *>(QString::fromLatin1(identity));
            QVERIFY2(entry, identity);
            QVERIFY2(entry->isEnabled(), identity);
            entry->trigger();
        };
        // Before setSortable the menu has no sort entries but still offers best fit.
        std::unique_ptr<QMenu> unsorted(m_grid->createHeaderMenu(m_grid->columnOf(QStringLiteral("vName"))));
        QVERIFY(!unsorted->findChild<QAction *>(QStringLiteral("cxSGridSortColumnAsc")));
        QVERIFY(unsorted->findChild<QAction *>(QStringLiteral("cxSGridBestFitAllColumns")));

        m_grid->setSortable(true);
        choose("cxSGridSortColumnDesc");
        QCOMPARE(names(), QStringList({"pear", "cherry", "apple"}));
        choose("cxSGridSortColumnAsc");
        QCOMPARE(names(), QStringList({"apple", "cherry", "pear"}));
        // Row numbers follow the view order after sorting.
        QCOMPARE(cell(0, "vNum").data().toString(), QStringLiteral("1"));
        choose("cxSGridClearSorting");
        // Clearing the sort returns the rows to dataset order, by ID, and clears the header's
        // indicator to -1.
        QCOMPARE(names(), QStringList({"pear", "apple", "cherry"}));
        QCOMPARE(m_grid->horizontalHeader()->sortIndicatorSection(), -1);
    }

    void aCheckColumnShowsAndStoresTheFlag()
    {
        // vAmount becomes a check column: 1 reads as checked, -1 as partially checked, and 0,
        // stored below, as unchecked.
        m_grid->columnsModel()->setCheckColumn(QStringLiteral("vAmount"), true);
        // Rows whose vAmount holds 1 get this foreground colour on their other cells too, vName
        // included.
        m_grid->columnsModel()->setRowColour(QStringLiteral("vAmount"), 1, QColor(0, 128, 0));
        QAbstractItemModel *model = m_grid->model();
        QCOMPARE(Qt::CheckState(cell(0, "vAmount").data(Qt::CheckStateRole).toInt()), Qt::Checked);
        QCOMPARE(Qt::CheckState(cell(2, "vAmount").data(Qt::CheckStateRole).toInt()), Qt::PartiallyChecked);
        // A check column shows a box and no text.
        QVERIFY(!cell(0, "vAmount").data(Qt::DisplayRole).isValid());
        // Only rows holding 1 are coloured; -1 (grayed) is not.
        QCOMPARE(cell(0, "vName").data(Qt::ForegroundRole).value<QColor>(), QColor(0, 128, 0));
        QVERIFY(!cell(2, "vName").data(Qt::ForegroundRole).isValid());
        QVERIFY(cell(1, "vAmount").flags() & Qt::ItemIsUserCheckable);
        // The flag is changed by checking the box, not through a text editor.
        QVERIFY(!(cell(1, "vAmount").flags() & Qt::ItemIsEditable));

        // A click on the grayed box ticks it; the row is then stored like any other.
        grid::CheckDelegate delegate;
        QStyleOptionViewItem option;
        option.rect = m_grid->visualRect(cell(2, "vAmount"));
        QMouseEvent click(QEvent::MouseButtonRelease, option.rect.center(), m_grid->viewport()->mapToGlobal(option.rect.center()),
                          Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QVERIFY(delegate.editorEvent(&click, model, option, cell(2, "vAmount")));
        // The click puts the row in edit state. Posting stores cherry's amount as 1 instead of -1.
        QVERIFY(m_items->post());
        QCOMPARE(stored(QStringLiteral("SELECT AMOUNT FROM ITEM WHERE NAME = 'cherry'")), QStringLiteral("1"));
        // Unchecking stores 0.
        QVERIFY(model->setData(cell(2, "vAmount"), Qt::Unchecked, Qt::CheckStateRole));
        QVERIFY(m_items->post());
        QCOMPARE(stored(QStringLiteral("SELECT AMOUNT FROM ITEM WHERE NAME = 'cherry'")), QStringLiteral("0"));
    }

    void aLookupShowsAndStoresTheKey()
    {
        // The amounts refer to items by ID, as an assignment refers to its executor.
        data::DatasetModel rows(m_items.get());
        // The same dataset supplies the choices: ID is stored, NAME is shown.
        grid::LookupDelegate lookup(&rows, QStringLiteral("ID"), QStringLiteral("NAME"));
        const QString pear = stored(QStringLiteral("SELECT ID FROM ITEM WHERE NAME = 'pear'"));
        QCOMPARE(lookup.displayText(pear.toInt(), QLocale()), QStringLiteral("pear"));
        // An unknown key and a null value both show empty text.
        QCOMPARE(lookup.displayText(9999, QLocale()), QString());
        QCOMPARE(lookup.displayText(QVariant(), QLocale()), QString());

        std::unique_ptr<QWidget> editor(lookup.createEditor(m_grid->viewport(), {}, cell(1, "vAmount")));
        auto *box = qobject_cast<QComboBox *>(editor.get());
        QVERIFY(box);
        // One entry for each row of the list model.
        QCOMPARE(box->count(), 3);
        box->setCurrentIndex(box->findText(QStringLiteral("pear")));
        // Stores the chosen item's ID, not its name, into apple's AMOUNT.
        lookup.setModelData(box, m_grid->model(), cell(1, "vAmount"));
        QVERIFY(m_items->post());
        QCOMPARE(stored(QStringLiteral("SELECT AMOUNT FROM ITEM WHERE NAME = 'apple'")), pear);
    }

    // A choice that arrives after its editor closed ("Save all" closed it while the list was
    // open) is not handed to the grid as an edit of a cell no longer being edited.
    void aLateChoiceOfAClosedEditorIsDropped()
    {
        // Any warning that matches this text fails the test, which catches a late commit from the
        // closed editor.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("does not belong to this view")));
        data::DatasetModel rows(m_items.get());
        grid::LookupDelegate lookup(&rows, QStringLiteral("ID"), QStringLiteral("NAME"));
        const QModelIndex amount = cell(1, "vAmount");
        m_grid->setItemDelegateForColumn(amount.column(), &lookup);
        m_grid->setCurrentIndex(amount);
        m_grid->edit(amount);
        QVERIFY(m_grid->isEditingCell());
        // A QPointer becomes null if the combo box is deleted. The test needs the box still alive
        // after the commit so it can emit a late choice.
        QPointer<QComboBox> box = m_grid->viewport()->findChild<QComboBox *>();
        QVERIFY(box);
        box->setFocus();
        // The editor is closed while the combo box still has focus.
        QVERIFY(m_grid->commitOpenEditor());
        QVERIFY(!m_grid->isEditingCell());
        QVERIFY(box);
        // An activated signal from the closed box must not change the cell.
        Q_EMIT box->activated(box->findText(QStringLiteral("pear")));
        QVERIFY(cell(1, "vAmount").data(Qt::EditRole).toString() != stored(QStringLiteral("SELECT ID FROM ITEM WHERE NAME = 'pear'")));
        // The grid does not own the delegate, so it is detached before lookup goes out of scope.
        m_grid->setItemDelegateForColumn(amount.column(), nullptr);
    }

    void datesKeepTheirDayAcrossTheYears_data()
    {
        QTest::addColumn<QDate>("date");
        // QDateEdit's default range starts well after year 100, so this case shows the delegate's
        // editor accepts it.
        QTest::newRow("year 100") << QDate(100, 1, 1);
        QTest::newRow("leap day") << QDate(2028, 2, 29);
        QTest::newRow("year 9999") << QDate(9999, 12, 31);
    }

    void datesKeepTheirDayAcrossTheYears()
    {
        QFETCH(QDate, date);
        grid::DateDelegate dates;
        std::unique_ptr<QWidget> editor(dates.createEditor(m_grid->viewport(), {}, cell(0, "vSeen")));
        auto *edit = qobject_cast<QDateEdit *>(editor.get());
        QVERIFY(edit);
        edit->setDate(date);
        QCOMPARE(edit->date(), date);
        dates.setModelData(edit, m_grid->model(), cell(0, "vSeen"));
        // Stored, read back from the table, and compared by date only, since the field reads back
        // as a date-time.
        QVERIFY(m_items->post());
        QVERIFY(m_items->reopen());
        QCOMPARE(cell(0, "vSeen").data(Qt::EditRole).toDateTime().date(), date);
        // The display text follows the locale passed in, here German short format.
        QCOMPARE(dates.displayText(cell(0, "vSeen").data(Qt::EditRole), QLocale(QLocale::German)),
                 QLocale(QLocale::German).toString(date, QLocale::ShortFormat));
    }

    void suggestionsOfferEarlierTextsAndKeepWhatIsTyped()
    {
        data::DatasetModel earlier(m_items.get());
        // Suggestions come from the NAME values of the dataset's rows.
        grid::SuggestionDelegate suggestions(&earlier, QStringLiteral("NAME"));
        std::unique_ptr<QWidget> editor(suggestions.createEditor(m_grid->viewport(), {}, cell(0, "vName")));
        auto *box = qobject_cast<QComboBox *>(editor.get());
        QVERIFY(box && box->isEditable());
        QCOMPARE(box->count(), 3);
        // Apple comes first although it is dataset row 1, so the items are not in dataset order.
        QCOMPARE(box->itemText(0), QStringLiteral("apple"));
        // Typed text is stored as it stands, blanks included.
        box->setEditText(QStringLiteral("  pear, ripe  "));
        suggestions.setModelData(box, m_grid->model(), cell(0, "vName"));
        QVERIFY(m_items->post());
        // The text is not trimmed: its leading and trailing spaces reach the table.
        QCOMPARE(stored(QStringLiteral("SELECT NAME FROM ITEM WHERE AMOUNT = 1")), QStringLiteral("  pear, ripe  "));
    }

    void onlyGridRowsAreTakenFromADrop()
    {
        QMimeData text;
        text.setText(QStringLiteral("pear"));
        // Plain text, a payload too short for its header, and a null pointer are all refused.
        QVERIFY(!grid::DraggedRows::from(&text));
        QMimeData broken;
        // Two bytes cannot hold even the leading qint64.
        broken.setData(DataGrid::rowsMimeType, QByteArray("\x01\x02", 2));
        QVERIFY(!grid::DraggedRows::from(&broken));
        QVERIFY(!grid::DraggedRows::from(nullptr));
        // A count of keys that the data cannot hold is refused before anything is read for it.
        QByteArray huge;
        QDataStream out(&huge, QIODevice::WriteOnly);
        // Same layout as the valid payload below, but the key count is far larger than the bytes
        // that follow it.
        out << qint64(1) << quint64(2) << QStringLiteral("gParticipants") << quint32(0xFFFFFFF0);
        QMimeData hostile;
        hostile.setData(DataGrid::rowsMimeType, huge);
        QVERIFY(!grid::DraggedRows::from(&hostile));
        // What a grid puts in a drag reads back as it was written.
        QByteArray written;
        QDataStream rows(&written, QIODevice::WriteOnly);
        // The payload layout: qint64, quint64, grid name, key count, then that many qint64 keys.
        // Here there are two keys, 11 and 12, under gParticipants; the leading 7 and 8 are not
        // checked on reading.
        rows << qint64(7) << quint64(8) << QStringLiteral("gParticipants") << quint32(2) << qint64(11) << qint64(12);
        QMimeData dragged;
        dragged.setData(DataGrid::rowsMimeType, written);
        const auto read = grid::DraggedRows::from(&dragged);
        QVERIFY(read);
        QCOMPARE(read->gridName, QStringLiteral("gParticipants"));
        // The keys come back as qint64 values in their written order.
        QCOMPARE(read->keys, QVariantList({qint64(11), qint64(12)}));
    }
};

QTEST_MAIN(DataGridTest)
#include "tst_datagrid.moc"
