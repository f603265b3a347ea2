#include "fuzz/ponderel_state.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ponderel/core/bay_table_reader.h"
#include "ponderel/core/fem_mesh_reader.h"

namespace fuzz {

StateBytes& operator<<(StateBytes& out, const ponderel::Bay& b)
{
    return out << b.id << b.description << b.mass << b.cg << b.ixx << b.iyy << b.izz << b.ihhTarget
               << b.modelCg << b.modelIxx << b.modelIyy << b.modelIzz << b.tolerance << b.modelIhh
               << b.gridMasses << b.boxMin << b.boxMax;
}

namespace {

ponderel::MassModel loadBaseModel()
{
    ponderel::MassModel model;
    const std::filesystem::path fixtures = std::filesystem::path(FIXTURES_DIR) / "ponderel";
    if (!ponderel::readFemMesh(model, fixtures / "plate_mesh.dat") ||
        !ponderel::readBayTable(model, fixtures / "plate_bays.dat", ponderel::BayComponent::Wing)) {
        std::fprintf(stderr, "cannot read the base model of the fuzz targets\n");
        std::abort();
    }
    return model;
}

}  // namespace

ponderel::MassModel freshMassModel()
{
    static const ponderel::MassModel base = loadBaseModel();
    return base;
}

StateBytes massModelState(const ponderel::MassModel& m)
{
    StateBytes out;
    out << m.grids() << m.quads() << m.bars() << m.bays << m.maxX << m.minX << m.maxY << m.minY << m.maxZ
        << m.minZ << m.componentType << m.hingeA << m.hingeB;
    // The element ids the mesh file gave, in id order: a hash table's order is
    // no state.
    std::vector<std::pair<int, std::string_view>> elements;
    m.elementCards().forEach([&](int id, std::string_view card) { elements.emplace_back(id, card); });
    std::sort(elements.begin(), elements.end());
    out << elements.size();
    for (const auto& [id, card] : elements)
        out << id << std::string(card);
    return out;
}

}  // namespace fuzz
