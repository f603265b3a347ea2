#include "ponderel/core/mass_model.h"

#include <algorithm>

#include "common/element_cards.h"

namespace ponderel {

BayComponent componentOf(ComponentRadio radio)
{
    switch (radio) {
    case ComponentRadio::VFin:
        return BayComponent::VFin;
    case ComponentRadio::Fuselage:
        return BayComponent::Fuselage;
    case ComponentRadio::Ihh:
        return BayComponent::Ihh;
    case ComponentRadio::Wing:
    case ComponentRadio::FuelSym:
    case ComponentRadio::FuelAsy:
        break;
    }
    return BayComponent::Wing;
}

int recordsPerGrid(BayComponent component)
{
    return component == BayComponent::VFin || component == BayComponent::Fuselage ? 2 : 1;
}

std::span<const GridMass> pickedGrids(const Bay& bay, BayComponent component)
{
    const std::size_t count =
        bay.gridMasses.size() / static_cast<std::size_t>(recordsPerGrid(component));
    return std::span<const GridMass>(bay.gridMasses.data(), count);
}

std::span<const GridMass> mirrorGrids(const Bay& bay, BayComponent component)
{
    if (recordsPerGrid(component) == 1)
        return {};
    const std::span<const GridMass> picked = pickedGrids(bay, component);
    return std::span<const GridMass>(bay.gridMasses).subspan(picked.size(), picked.size());
}

std::optional<int> mirrorOffsetFor(BayComponent component, int rightSideOffset)
{
    if (recordsPerGrid(component) == 2)
        return rightSideOffset;
    return std::nullopt;
}

const FemGrid* BayMeshData::findGrid(int id) const
{
    const std::uint32_t* found = gridIndex_.find(id);
    return found ? &grids_[*found] : nullptr;
}

std::string_view BayMeshData::elementCard(int id) const
{
    const std::string_view* found = elementCards_.find(id);
    return found ? *found : std::string_view();
}

namespace {

// Moves the elements that name a GRID outside `index` into `dropped`, the
// others keeping their order. Half a million quads ask for two million GRIDs:
// they ask on all threads.
template <class Element>
void moveElementsWithMissingGrids(const common::IdMap<std::uint32_t>& index,
                                  std::vector<Element>& elements, std::vector<Element>& dropped)
{
    std::vector<char> missing(elements.size(), 0);
    const auto count = static_cast<std::ptrdiff_t>(elements.size());
#pragma omp parallel for schedule(static)
    for (std::ptrdiff_t e = 0; e < count; ++e) {
        for (int id : elements[static_cast<std::size_t>(e)].gridIds) {
            if (!index.contains(id)) {
                missing[static_cast<std::size_t>(e)] = 1;
                break;
            }
        }
    }
    std::size_t kept = 0;
    for (std::size_t e = 0; e < elements.size(); ++e) {
        if (missing[e])
            dropped.push_back(elements[e]);
        else
            elements[kept++] = elements[e];
    }
    elements.resize(kept);
}

}  // namespace

BayMeshData::DroppedElements BayMeshData::replaceMesh(std::vector<FemGrid> grids,
                                                      std::vector<FemQuad> quads,
                                                      std::vector<FemBar> bars,
                                                      ElementCards elementCards,
                                                      common::ScalarPoints scalarPoints)
{
    // No memory holds four thousand million GRIDs: their places fit 32 bits.
    common::IdMap<std::uint32_t> index;
    index.reserve(grids.size());
    for (std::size_t i = 0; i < grids.size(); ++i)
        index.insert(grids[i].id, static_cast<std::uint32_t>(i));  // a repeated id keeps its first GRID
    DroppedElements dropped;
    moveElementsWithMissingGrids(index, quads, dropped.quads);
    moveElementsWithMissingGrids(index, bars, dropped.bars);
    grids_ = std::move(grids);
    quads_ = std::move(quads);
    bars_ = std::move(bars);
    gridIndex_ = std::move(index);
    const std::string_view quadCard = common::elementCardName("CQUAD4");
    const std::string_view barCard = common::elementCardName("CBAR");
    for (const FemQuad& quad : quads_)
        elementCards.insert(quad.id, quadCard);
    for (const FemBar& bar : bars_)
        elementCards.insert(bar.id, barCard);
    elementCards_ = std::move(elementCards);
    scalarPoints_ = std::move(scalarPoints);
    setBoundsToGrids();
    return dropped;
}

void BayMeshData::setBoundsToGrids()
{
    const Bounds box = meshBounds(*this).value_or(Bounds{});
    minX = box.low[0];
    minY = box.low[1];
    minZ = box.low[2];
    maxX = box.high[0];
    maxY = box.high[1];
    maxZ = box.high[2];
}

std::optional<Bounds> meshBounds(const BayMeshData& mesh)
{
    if (mesh.grids().empty())
        return std::nullopt;
    const FemGrid& first = mesh.grids().front();
    Bounds bounds{{first.x, first.y, first.z}, {first.x, first.y, first.z}};
    for (const FemGrid& g : mesh.grids())
        bounds = unite(bounds, {{g.x, g.y, g.z}, {g.x, g.y, g.z}});
    return bounds;
}

Bounds unite(const Bounds& a, const Bounds& b)
{
    Bounds united;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        united.low[axis] = std::min(a.low[axis], b.low[axis]);
        united.high[axis] = std::max(a.high[axis], b.high[axis]);
    }
    return united;
}

std::vector<GridMass> buildGridTable(const BayMeshData& model, std::span<const int> gridIds,
                                     std::optional<int> mirrorOffset)
{
    std::vector<GridMass> records;
    records.reserve(gridIds.size() * (mirrorOffset ? 2 : 1));
    for (int id : gridIds) {
        GridMass record;
        record.gridId = id;
        if (const FemGrid* grid = model.findGrid(id)) {
            record.x = grid->x;
            record.y = grid->y;
            record.z = grid->z;
        }
        records.push_back(record);
    }
    if (mirrorOffset) {
        for (std::size_t k = 0; k < gridIds.size(); ++k) {
            GridMass mirror = records[k];
            mirror.gridId += *mirrorOffset;
            mirror.y = -mirror.y;
            records.push_back(mirror);
        }
    }
    return records;
}

bool rebuildBayGridTable(MassModel& model, std::size_t bayIndex, std::span<const int> gridIds,
                         int rightSideOffset)
{
    if (bayIndex >= model.bays.size())
        return false;
    model.bays[bayIndex].gridMasses =
        buildGridTable(model, gridIds, mirrorOffsetFor(model.componentType, rightSideOffset));
    return true;
}

}  // namespace ponderel
