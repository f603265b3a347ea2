#pragma once
// What a strip tab (AeroStatic, Non Stationary, Plot) shows of its strip: the
// boxes its list lists, the boxes its view picks out in green, and the point
// the view turns about.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <QStringList>
#include <QTreeWidget>

#include "aero/selection_centroid.h"
#include "model/aero_model_data.h"
#include "views/gl_view.h"

namespace testing_support {

// The ids of the boxes `list` lists and of those the view shows green, both
// in box order.
struct ShownStrip {
    QStringList listed;
    QStringList pickedOut;
};

inline ShownStrip shownStrip(const aero::AeroModelData& model, const QTreeWidget* list)
{
    std::vector<std::int32_t> ids;
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        ids.push_back(list->topLevelItem(r)->text(0).trimmed().toInt());
    ShownStrip shown;
    for (std::size_t b = 0; b < model.boxes.size(); ++b) {
        const QString id = QString::number(model.boxes[b].id);
        if (std::find(ids.begin(), ids.end(), std::int32_t(model.boxes[b].id)) != ids.end())
            shown.listed << id;
        const aero::VertexC4UB& v = model.boxQuadVertices.vertices[4 * b];
        if (v.r == 0 && v.g == 255 && v.b == 0)
            shown.pickedOut << id;
    }
    return shown;
}

// The centroid of the boxes `list` lists, as the view's pivot holds it.
inline std::optional<std::array<float, 3>> listedCentroid(const aero::AeroModelData& model, const QTreeWidget* list)
{
    aero::AeroModelData copy = model;
    copy.selectedBoxIds.clear();
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        copy.selectedBoxIds.push_back(list->topLevelItem(r)->text(0).trimmed().toInt());
    if (!aero::computeSelectionCentroid(copy, aero::CentroidOf::Selection))
        return std::nullopt;
    return std::array<float, 3>{float(copy.selectionCentroid[0]), float(copy.selectionCentroid[1]),
                                float(copy.selectionCentroid[2])};
}

inline std::array<float, 3> pivotOf(const views::GlView& view)
{
    return {view.pivotX, view.pivotY, view.pivotZ};
}

}  // namespace testing_support
