#include "aero/selection_centroid.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "model/aero_model_data.h"

namespace aero {

namespace {

struct AreaMoments {
    double area = 0.0;
    double x = 0.0, y = 0.0, z = 0.0;

    void add(const AeroBox& box)
    {
        area += box.area;
        x += box.area * box.centre[0];
        y += box.area * box.centre[1];
        z += box.area * box.centre[2];
    }
};

// Box positions ordered by id, for finding every box of an id.
std::vector<std::size_t> orderById(const AeroModelData& model)
{
    std::vector<std::size_t> order(model.boxes.size());
    for (std::size_t b = 0; b < order.size(); ++b)
        order[b] = b;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return model.boxes[a].id < model.boxes[b].id; });
    return order;
}

}  // namespace

bool computeSelectionCentroid(AeroModelData& model, CentroidOf which)
{
    AreaMoments sums;
    if (which == CentroidOf::Component) {
        for (const AeroBox& box : model.boxes) {
            if (box.componentCode == model.selectedComponent)
                sums.add(box);
        }
    } else {
        const std::vector<std::size_t> order = orderById(model);
        const auto idOf = [&](std::size_t b) { return model.boxes[b].id; };
        for (std::int32_t id : model.selectedBoxIds) {
            const auto wanted = static_cast<std::uint32_t>(id);
            auto it = std::lower_bound(order.begin(), order.end(), wanted,
                                       [&](std::size_t b, std::uint32_t v) { return idOf(b) < v; });
            for (; it != order.end() && idOf(*it) == wanted; ++it)
                sums.add(model.boxes[*it]);
        }
    }
    if (sums.area == 0.0)
        return false;
    model.selectionCentroid = {sums.x / sums.area, sums.y / sums.area, sums.z / sums.area};
    return true;
}

}  // namespace aero
