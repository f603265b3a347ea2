#include "model/spline_grid_coverage.h"

#include <algorithm>
#include <set>
#include <unordered_set>

#include "model/aero_model_data.h"

namespace aero {

namespace {

// A spline whose box range holds none of the model's boxes (ascending id)
// carries its GRIDs' modes nowhere.
bool reachesABox(const AeroModelData& model, const Spline1Card& card)
{
    const auto first = std::lower_bound(
        model.boxes.begin(), model.boxes.end(), std::int64_t{card.box1},
        [](const AeroBox& box, std::int64_t id) { return static_cast<std::int64_t>(box.id) < id; });
    return first != model.boxes.end() && static_cast<std::int64_t>(first->id) <= card.box2;
}

// A SET1 id of no GRID point is told by the spline itself; no mode can give it.
std::vector<std::int32_t> splineGridIds(const AeroModelData& model)
{
    std::unordered_set<std::int32_t> gridIds;
    for (const GridPoint& grid : model.grids)
        gridIds.insert(grid.id);
    std::set<std::int32_t> needed;
    for (const Spline1Card& card : model.spline1Cards) {
        if (!reachesABox(model, card))
            continue;
        // The first SET1 of the id, as the spline takes it.
        const auto set = std::find_if(model.set1Cards.begin(), model.set1Cards.end(),
                                      [&card](const Set1Card& s) { return s.sid == card.setg; });
        if (set == model.set1Cards.end())
            continue;
        for (std::int32_t id : set->gridIds)
            if (gridIds.count(id))
                needed.insert(id);
    }
    return {needed.begin(), needed.end()};
}

}  // namespace

SplineGridCoverage splineGridCoverage(const AeroModelData& model,
                                      const std::vector<std::vector<ModeGridDisplacement>>& modes)
{
    SplineGridCoverage coverage;
    coverage.needed = splineGridIds(model);
    std::unordered_set<std::int32_t> held;
    for (std::size_t m = 0; m < modes.size(); ++m) {
        std::unordered_set<std::int32_t> inMode;
        for (const ModeGridDisplacement& grid : modes[m])
            inMode.insert(grid.gridId);
        held.insert(inMode.begin(), inMode.end());
        std::vector<std::int32_t> missing;
        for (std::int32_t id : coverage.needed) {
            if (inMode.count(id))
                coverage.holdsAny = true;
            else
                missing.push_back(id);
        }
        if (missing.empty())
            continue;
        if (!coverage.gaps.empty() && coverage.gaps.back().lastMode + 1 == m && coverage.gaps.back().missing == missing)
            coverage.gaps.back().lastMode = m;
        else
            coverage.gaps.push_back({m, m, std::move(missing)});
    }
    coverage.heldPoints = held.size();
    return coverage;
}

}  // namespace aero
