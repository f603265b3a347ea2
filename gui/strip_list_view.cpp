#include "gui/strip_list_view.h"

#include <algorithm>

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>

#include "common/text_format.h"
#include "gui/panel_controls.h"
#include "views/gl_view.h"

namespace gui {

namespace {
constexpr int valueColumnWidth = 58;
constexpr int headerPadding = 14;  // the margins of a header section around its text
}  // namespace

QStringList unsteadyStripHeaders()
{
    return {"CAERO", "CPi[R]", "CPi[I]", "CPo[R]", "CPo[I]", "CFD[R]", "CFD[I]", "DW [R]", "DW [I]"};
}

QStringList steadyStripHeaders()
{
    return {"CAERO", "WKK", "ADJUST", "NASTRAN", "TUNNEL", "(T+N)/2"};
}

QTreeWidget* createStripListView(int id, const QStringList& headers)
{
    auto* list = named(new QTreeWidget, id);
    list->setRootIsDecorated(false);
    list->setHeaderLabels(headers);
    const QFontMetrics metrics = list->header()->fontMetrics();
    for (int column = 0; column < headers.size(); ++column) {
        // A "%8.3f" cell, or the header where it is wider ("NASTRAN").
        list->setColumnWidth(column,
                             std::max(valueColumnWidth, metrics.horizontalAdvance(headers[column]) + headerPadding));
        list->headerItem()->setTextAlignment(column, Qt::AlignCenter);
    }
    // The box ids need more than the template's 60 pixels in today's fonts,
    // and a cut id cannot be told from its neighbours.
    list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    return list;
}

void showStripRows(QTreeWidget* list, const common::ListRows& rows)
{
    list->clear();
    for (const std::vector<std::string>& cells : rows) {
        auto* row = new QTreeWidgetItem(list);
        for (std::size_t c = 0; c < cells.size() && c < std::size_t(list->columnCount()); ++c) {
            row->setText(int(c), QString::fromStdString(cells[c]));
            row->setTextAlignment(int(c), Qt::AlignCenter);
        }
    }
}

QLineEdit* countField(int id)
{
    auto* edit = named(new QLineEdit, id);
    edit->setReadOnly(true);
    return edit;
}

QString stripTabCountText(const char* format, std::size_t count)
{
    return QString::fromStdString(common::cformat(format, int(count)));
}

void refillStripCombo(QComboBox* combo, std::uint32_t stripCount)
{
    combo->clear();
    for (std::uint32_t s = 1; s <= stripCount; ++s)
        combo->addItem(stripTabCountText("%3i", s));
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

void movePivot(views::GlView& view, const std::optional<std::array<double, 3>>& pivot)
{
    if (!pivot)
        return;
    view.pivotX = float((*pivot)[0]);
    view.pivotY = float((*pivot)[1]);
    view.pivotZ = float((*pivot)[2]);
}

}  // namespace gui
