#pragma once
// The state of ponderel: the FEM mesh, the bay table with each bay's targets,
// picked GRIDs and fitted results, the component of the table and the hinge line
// of a control surface. Readers, writers and the fitting are free functions that
// take the model.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/coordinate_systems.h"
#include "common/core_ui.h"
#include "common/id_map.h"
#include "common/memory_need.h"
#include "common/scalar_points.h"

namespace ponderel {

// The component of the whole bay table.
enum class BayComponent { Wing = 1, VFin = 2, Fuselage = 3, Ihh = 4 };

// The Component radios. "Wing", "Fuel Sym" and "Fuel Asy" fit alike and differ
// only in the CONM2 cards of the distribution file.
enum class ComponentRadio { Wing, FuelSym, FuelAsy, VFin, Fuselage, Ihh };

BayComponent componentOf(ComponentRadio radio);

// Defaults of the "CONM2" and "Right side GRID" numbers, set when a mesh is read.
inline constexpr int kDefaultConm2Base = 10000000;
inline constexpr int kDefaultRightSideOffset = 1000000;

// Positions of the clip sliders x min, x max, y min, y max, z min, z max (scale
// 0..10000) before any slider is read or bay shown: 100, not 10000, for the
// upper ones.
inline constexpr std::array<int, 6> kStartClipSliderPositions{0, 100, 0, 100, 0, 100};

// One GRID card, its position in basic coordinates.
struct FemGrid {
    int id = 0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// One CQUAD4 card: element id and G1..G4 in card order.
struct FemQuad {
    int id = 0;
    std::array<int, 4> gridIds{};
};

// One CBAR card: element id, GA and GB.
struct FemBar {
    int id = 0;
    std::array<int, 2> gridIds{};
};

// A GRID that carries a share of a bay's mass, with the position copied from the
// mesh when the bay's GRID list was taken.
struct GridMass {
    int gridId = 0;
    float mass = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// One line of the bay table: targets, search box and the fitted result.
struct Bay {
    int id = 0;
    std::string description;  // 49 characters, trailing blanks included
    float mass = 0.0f;
    std::array<float, 3> cg{};
    float ixx = 0.0f;
    float iyy = 0.0f;
    float izz = 0.0f;
    float ihhTarget = 0.0f;
    std::array<float, 3> modelCg{};
    float modelIxx = 0.0f;
    float modelIyy = 0.0f;
    float modelIzz = 0.0f;
    std::array<float, 3> tolerance{};  // allowed error of Ixx, Iyy, Izz in percent
    float modelIhh = 0.0f;
    // What the last fit left unmet ("CG in X", "Ixx", "CG"): empty when it
    // converged or the bay has not been fitted.
    std::vector<std::string> unconverged;
    // The picked GRIDs in list order; for VFin and Fuselage followed by their
    // mirror images in the same order (recordsPerGrid). A record is a mirror
    // image by its place, whatever its id.
    std::vector<GridMass> gridMasses;
    std::array<float, 3> boxMin{};
    std::array<float, 3> boxMax{};
};

// Records a bay keeps per picked GRID: 2 for the mirrored components.
int recordsPerGrid(BayComponent component);

// The picked GRIDs of a bay, without their mirror records.
std::span<const GridMass> pickedGrids(const Bay& bay, BayComponent component);
// The mirror records of a bay, mirror k of picked GRID k; none for the
// components without mirrors.
std::span<const GridMass> mirrorGrids(const Bay& bay, BayComponent component);

// The id offset of the mirror records of `component` (VFin and Fuselage),
// none for the components without mirrors. `rightSideOffset` is the "Right
// side GRID" number: the mirror of GRID id is GRID id + rightSideOffset of the
// Nastran model.
std::optional<int> mirrorOffsetFor(BayComponent component, int rightSideOffset);

// A box by its lower and upper corners.
struct Bounds {
    std::array<float, 3> low{};
    std::array<float, 3> high{};
};

// The box around both.
Bounds unite(const Bounds& a, const Bounds& b);

class BayMeshData {
public:
    const std::vector<FemGrid>& grids() const { return grids_; }
    const std::vector<FemQuad>& quads() const { return quads_; }
    const std::vector<FemBar>& bars() const { return bars_; }

    // The first GRID of the mesh with this id; null when there is none.
    const FemGrid* findGrid(int id) const;

    // The card of the mesh whose element id is `id` ("CQUAD4", "RBE3", ...);
    // empty when no element has it. Every element card of the mesh file counts,
    // not only those the mesh keeps.
    std::string_view elementCard(int id) const;

    // Element id -> its card's name, as common::elementCardName keeps it.
    using ElementCards = common::IdMap<std::string_view>;
    const ElementCards& elementCards() const { return elementCards_; }

    // The SPOINTs and EPOINTs of the mesh file, whose ids no GRID may take.
    const common::ScalarPoints& scalarPoints() const { return scalarPoints_; }

    // Elements that name a GRID the mesh lacks.
    struct DroppedElements {
        std::vector<FemQuad> quads;
        std::vector<FemBar> bars;
    };

    // Replaces the mesh and sets the bounding box to that of the GRIDs (zero
    // without GRIDs). Elements that name a GRID not among `grids` are left out,
    // so that every element kept can be drawn; they are returned.
    // `elementCards` holds the element ids of the mesh file; those of `quads`
    // and `bars` are added.
    DroppedElements replaceMesh(std::vector<FemGrid> grids, std::vector<FemQuad> quads,
                                std::vector<FemBar> bars, ElementCards elementCards = {},
                                common::ScalarPoints scalarPoints = {});

    std::vector<Bay> bays;
    // Bounding box: of the GRIDs after a mesh is read, of the bay boxes after a
    // bay table is read. The clip sliders scale over it.
    float maxX = 0.0f;
    float minX = 0.0f;
    float maxY = 0.0f;
    float minY = 0.0f;
    float maxZ = 0.0f;
    float minZ = 0.0f;
    BayComponent componentType = BayComponent::Wing;  // meaningful once a bay table is read
    std::array<float, 3> hingeA{};                    // hinge line of a control surface
    std::array<float, 3> hingeB{};
    common::GridFieldDefaults gridDefaults;  // the mesh's GRDSET, which written GRIDs must not take

private:
    void setBoundsToGrids();

    std::vector<FemGrid> grids_;
    std::vector<FemQuad> quads_;
    std::vector<FemBar> bars_;
    common::IdMap<std::uint32_t> gridIndex_;  // id -> first GRID with it
    ElementCards elementCards_;
    common::ScalarPoints scalarPoints_;
};

// The box around the GRIDs of the mesh; nothing without GRIDs.
std::optional<Bounds> meshBounds(const BayMeshData& mesh);

class MassModel : public BayMeshData {
public:
    // Where messages and questions go; the GUI puts its own in place.
    common::CoreUi* ui = &common::SilentUi::instance();
    // What the machine can still give, asked before a fit that needs much;
    // tests put a figure in place.
    common::MemoryProbe availableMemory = common::availableMemory;
};

// Records for the GRIDs `gridIds` in list order, with their mesh positions (zero
// for an id the mesh lacks) and no mass; with `mirrorOffset`, followed by one
// mirror record per GRID: id + offset at (x, -y, z).
std::vector<GridMass> buildGridTable(const BayMeshData& model, std::span<const int> gridIds,
                                     std::optional<int> mirrorOffset);

// Makes the GRID list of the panel the GRID records of bay `bayIndex`, with the
// mirror records of the table's component. False when there is no such bay.
bool rebuildBayGridTable(MassModel& model, std::size_t bayIndex, std::span<const int> gridIds,
                         int rightSideOffset);

}  // namespace ponderel
