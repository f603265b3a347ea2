#pragma once
// Structural GRID points for the splines of a box model, for tests and
// benchmarks: replaces the model's GRID points and SET1 cards with about
// `gridCount` points shared out over the SET1 sets that the SPLINE1 cards name,
// in proportion to their boxes. The points of a set sit on both skins of its
// surfaces (box centres moved alternately up and down the box normal), as the
// GRID points of a wing box do, so every set spans space.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "model/aero_model_data.h"

namespace testing_support {

inline void makeStructureGrids(aero::AeroModelData& model, std::size_t gridCount)
{
    std::vector<std::int32_t> setIds;
    std::map<std::int32_t, std::vector<std::size_t>> boxesOf;
    for (const aero::Spline1Card& card : model.spline1Cards) {
        auto [entry, added] = boxesOf.try_emplace(card.setg);
        if (added)
            setIds.push_back(card.setg);
        for (std::size_t b = 0; b < model.boxes.size(); ++b) {
            const auto id = static_cast<std::int64_t>(model.boxes[b].id);
            if (id >= card.box1 && id <= card.box2)
                entry->second.push_back(b);
        }
    }
    std::size_t totalBoxes = 0;
    for (auto& [set, boxes] : boxesOf) {
        std::sort(boxes.begin(), boxes.end());
        boxes.erase(std::unique(boxes.begin(), boxes.end()), boxes.end());
        totalBoxes += boxes.size();
    }

    model.grids.clear();
    model.set1Cards.clear();
    std::int32_t nextId = 900001;
    for (std::int32_t setId : setIds) {
        const std::vector<std::size_t>& boxes = boxesOf[setId];
        if (boxes.empty())
            continue;
        const std::size_t count = std::max<std::size_t>(6, gridCount * boxes.size() / std::max<std::size_t>(1, totalBoxes));
        aero::Set1Card set{setId, {}};
        std::map<std::size_t, int> uses;
        for (std::size_t i = 0; i < count; ++i) {
            const aero::AeroBox& box = model.boxes[boxes[i * boxes.size() / count]];
            const int use = uses[i * boxes.size() / count]++;
            const double offset = (i % 2 == 0 ? 0.05 : -0.05) * (1 + use);
            model.grids.push_back({nextId, box.centre[0] + offset * box.normal[0],
                                   box.centre[1] + offset * box.normal[1], box.centre[2] + offset * box.normal[2]});
            set.gridIds.push_back(nextId++);
        }
        model.set1Cards.push_back(set);
    }
}

}  // namespace testing_support
