#include "vibrascan/app/series_grid.h"

#include <limits>

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include "common/numbers.h"
#include "vibrascan/controls/gdi_drawing.h"

namespace vibrascan {

namespace {

constexpr int columnWidthsTwips[] = {500, 6000, 500, 500, 500, 4650};

// The colour cell shows its colour and nothing else.
void paintSwatch(QTableWidgetItem& cell, std::int32_t colour)
{
    cell.setBackground(colorFromRef(colour));
    cell.setForeground(colorFromRef(colour));
}

}  // namespace

// The in-place editor's keys, and a selected colour cell in its colour.
class SeriesCellDelegate : public QStyledItemDelegate {
public:
    explicit SeriesCellDelegate(SeriesGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

protected:
    // A selected colour cell still shows its colour.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() != SeriesGrid::colourColumn)
            return;
        const QVariant background = index.data(Qt::BackgroundRole);
        if (background.canConvert<QBrush>()) {
            option->palette.setBrush(QPalette::Highlight, background.value<QBrush>());
            option->palette.setBrush(QPalette::HighlightedText, background.value<QBrush>());
        }
    }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            int step = 0;
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down)
                step = 1;
            else if (key == Qt::Key_Up)
                step = -1;
            if (step != 0) {
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                grid_.stepCurrentRow(step);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    SeriesGrid& grid_;
};

SeriesGrid::SeriesGrid(QWidget* parent) : QTableWidget(0, 6, parent)
{
    setHorizontalHeaderLabels({QStringLiteral("Idx"), QStringLiteral("Modal Evolution"),
                               QStringLiteral("Tag"), QStringLiteral("Mode"), QString(),
                               QStringLiteral("Legend")});
    const int dpi = screenDpi(*this);
    for (int col = 0; col < columnCount(); ++col)
        setColumnWidth(col, twipsToPixels(columnWidthsTwips[col], dpi));
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                    QAbstractItemView::EditKeyPressed);
    setItemDelegate(new SeriesCellDelegate(*this));
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { followUserSelection(); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { followUserSelection(); });
    // A colour typed as a number shows at once; other text is left to "Plot" to refuse.
    connect(this, &QTableWidget::itemChanged, this, [](QTableWidgetItem* cell) {
        if (cell->column() != colourColumn)
            return;
        const std::optional<std::int64_t> colour = common::typedInt(cell->text().toStdString());
        if (colour && *colour >= std::numeric_limits<std::int32_t>::min() &&
            *colour <= std::numeric_limits<std::int32_t>::max())
            paintSwatch(*cell, static_cast<std::int32_t>(*colour));
    });
}

void SeriesGrid::setRows(int rows)
{
    const int first = rowCount();
    setRowCount(std::max(rows - 1, 0));
    // The first column is fixed: shown as a header, never edited.
    for (int row = first; row < rowCount(); ++row) {
        auto* idx = new QTableWidgetItem;
        idx->setFlags(Qt::ItemIsEnabled);
        idx->setBackground(palette().button());
        setItem(row, 0, idx);
    }
}

void SeriesGrid::removeGridRow(int row)
{
    removeRow(row - 1);
}

QString SeriesGrid::TextMatrix(int row, int col) const
{
    const QTableWidgetItem* cell = item(row - 1, col);
    return cell ? cell->text() : QString();
}

void SeriesGrid::setTextMatrix(int row, int col, const QString& text)
{
    QTableWidgetItem* cell = item(row - 1, col);
    if (!cell) {
        cell = new QTableWidgetItem;
        setItem(row - 1, col, cell);
    }
    cell->setText(text);
}

void SeriesGrid::setCellColour(int row, std::int32_t colour)
{
    setTextMatrix(row, colourColumn, QString::number(colour));
    paintSwatch(*item(row - 1, colourColumn), colour);
}

void SeriesGrid::setCurrentGridCell(int row, int col)
{
    selectGridCells({row, col}, {row, col});
}

void SeriesGrid::selectGridCells(GridCell anchor, GridCell end)
{
    settingSelection_ = true;
    // Setting the current cell would scroll to it, sideways too: the colour
    // column lies beyond the right edge of a narrow grid and would push the
    // first columns out of sight.
    setAutoScroll(false);
    setCurrentCell(end.row - 1, end.col, QItemSelectionModel::NoUpdate);
    setAutoScroll(true);
    clearSelection();
    setRangeSelected(QTableWidgetSelectionRange(std::min(anchor.row, end.row) - 1,
                                                std::min(anchor.col, end.col),
                                                std::max(anchor.row, end.row) - 1,
                                                std::max(anchor.col, end.col)),
                     true);
    settingSelection_ = false;
    anchor_ = anchor;
    end_ = end;
    showRow(end.row);
}

void SeriesGrid::showRow(int row)
{
    // Rows just added are laid out, and the scroll range grown, only later.
    executeDelayedItemsLayout();
    const int leftmostShown = std::max(columnAt(0), 0);
    scrollTo(model()->index(row - 1, leftmostShown));
}

void SeriesGrid::stepCurrentRow(int rows)
{
    const int row = anchor_.row + rows;
    if (row >= 1 && row <= Rows() - 1)
        setCurrentGridCell(row, anchor_.col);
}

void SeriesGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        emit rightButtonPressed();
        return;
    }
    QTableWidget::mousePressEvent(event);
}

bool SeriesGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!QTableWidget::edit(index, trigger, event))
        return false;
    // A typed character replaces the text; otherwise the caret goes to its end.
    if (trigger != QAbstractItemView::AnyKeyPressed) {
        if (auto* line = qobject_cast<QLineEdit*>(indexWidget(index))) {
            line->deselect();
            line->end(false);
        }
    }
    return true;
}

void SeriesGrid::followUserSelection()
{
    if (settingSelection_)
        return;
    const QModelIndex here = currentIndex();
    if (!here.isValid())
        return;
    end_ = {here.row() + 1, here.column()};
    anchor_ = end_;
    for (const QTableWidgetSelectionRange& range : selectedRanges()) {
        if (here.row() < range.topRow() || here.row() > range.bottomRow() ||
            here.column() < range.leftColumn() || here.column() > range.rightColumn())
            continue;
        anchor_.row = (here.row() == range.topRow() ? range.bottomRow() : range.topRow()) + 1;
        anchor_.col = here.column() == range.leftColumn() ? range.rightColumn() : range.leftColumn();
    }
}

}  // namespace vibrascan
