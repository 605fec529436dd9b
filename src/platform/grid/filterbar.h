#pragma once

#include <QFrame>
#include <QPointer>

class QLabel;
class QToolButton;

namespace quorv::grid {

class DataGrid;

// The bar below a grid that says, while its rows are filtered, by what, with a button that shows
// all rows again: a filter kept from the last run is never silently hiding rows.
class FilterBar : public QFrame
{
    Q_OBJECT

public:
    FilterBar(DataGrid *grid, QWidget *parent = nullptr);

private:
    void showFilter();

    QPointer<DataGrid> m_grid;
    QToolButton *m_clear;
    QLabel *m_text;
};

} // namespace quorv::grid
