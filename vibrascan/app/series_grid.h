#pragma once
// The series grid of the data window: a header row, a fixed first column and
// one row per series, with rows numbered from 1 under the header as the
// program's grid numbers them. The current cell is where a selection started
// (its anchor) and the selection's end is the opposite corner, wherever the
// user dragged. Cells are edited in place: a double click keeps the cell's
// text, a typed character replaces it; Enter or Down commits and moves one row
// down, Up commits and moves one row up, Escape drops the edit.

#include <cstdint>

#include <QTableWidget>

namespace vibrascan {

struct GridCell {
    int row = 0;
    int col = 0;
};

class SeriesGrid : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int colourColumn = 4;
    static constexpr int modeColumn = 3;

    explicit SeriesGrid(QWidget* parent = nullptr);

    // Rows including the header row: 1 when the grid holds no series.
    int Rows() const { return rowCount() + 1; }
    void setRows(int rows);
    void removeGridRow(int row);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // The colour cell shows a plain patch of `colour` (0x00BBGGRR).
    void setCellColour(int row, std::int32_t colour);

    GridCell current() const { return anchor_; }
    GridCell selectionEnd() const { return end_; }
    void setCurrentGridCell(int row, int col);
    // Brings the end row into view without scrolling sideways.
    void selectGridCells(GridCell anchor, GridCell end);
    // Scrolls up or down to the row, leaving the columns in sight as they are.
    void showRow(int row);

    // Moves the current row by `rows` within the series rows, keeping the column.
    void stepCurrentRow(int rows);

signals:
    // The right button was pressed on the grid; the selection stays as it is.
    void rightButtonPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    void followUserSelection();

    GridCell anchor_;
    GridCell end_;
    bool settingSelection_ = false;
};

}  // namespace vibrascan
