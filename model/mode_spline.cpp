#include "model/mode_spline.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/text_format.h"
#include "model/aero_model_data.h"
#include "model/matrix_shape.h"
#include "model/surface_spline.h"

namespace aero {

namespace {

const char* const caption = "Punch Mode - Dynamic Model";

// Position of the first GRID point with each id.
std::unordered_map<std::int32_t, std::size_t> gridPositions(const std::vector<GridPoint>& grids)
{
    std::unordered_map<std::int32_t, std::size_t> positions;
    for (std::size_t g = 0; g < grids.size(); ++g)
        positions.emplace(grids[g].id, g);
    return positions;
}

struct ModeSplineMatrices {
    ModeSplineMatrix corner{4};
    ModeSplineMatrix slope{1};
    ModeSplineMatrix quarterChord{1};
};

// The spline of one SET1, shared by every SPLINE1 that names it.
struct SetSpline {
    SurfaceSpline spline;
    SurfaceSpline::Status status = SurfaceSpline::Status::Ok;
    std::string why;
};

// Why one SET1 carries no spline, for the closing message.
struct SetOutcome {
    std::string text;
    std::vector<std::int32_t> cards;
};

class SplineReport {
public:
    // A set that cannot carry a spline; a flat set is the normal case of a plate
    // spline and is not told.
    void failedSet(std::int32_t setId, std::int32_t card, const std::string& text)
    {
        auto [entry, added] = outcomes_.try_emplace(setId);
        if (added) {
            order_.push_back(setId);
            entry->second.text = text;
        }
        entry->second.cards.push_back(card);
    }
    void missingSet(std::int32_t card, std::int32_t setId)
    {
        lines_.push_back(common::cformat("SPLINE1 %d: there is no SET1 %d; its boxes get no mode shapes.",
                                         card, setId));
    }
    bool failed() const { return !lines_.empty() || !order_.empty(); }

    void show(common::CoreUi& ui) const
    {
        std::string text;
        for (const std::string& line : lines_)
            text += line + "\n";
        for (std::int32_t setId : order_) {
            const SetOutcome& outcome = outcomes_.at(setId);
            std::string cards;
            for (std::int32_t card : outcome.cards)
                cards += (cards.empty() ? "" : ", ") + std::to_string(card);
            text += common::cformat("SET1 %d (SPLINE1 %s): ", setId, cards.c_str()) + outcome.text + "\n";
        }
        if (text.empty())
            return;
        text.pop_back();
        ui.message(text, caption, common::MessageIcon::Warning);
    }

private:
    std::vector<std::string> lines_;
    std::map<std::int32_t, SetOutcome> outcomes_;
    std::vector<std::int32_t> order_;
};

const Set1Card* findSet(const std::vector<Set1Card>& sets, std::int32_t sid)
{
    const auto found = std::find_if(sets.begin(), sets.end(), [sid](const Set1Card& s) { return s.sid == sid; });
    return found != sets.end() ? &*found : nullptr;
}

// Positions of the set's GRID points, ascending and each once; a missing id is
// told and left out.
std::vector<std::size_t> setGridPositions(const AeroModelData& model, const Set1Card& set,
                                          const std::unordered_map<std::int32_t, std::size_t>& positions)
{
    std::vector<std::size_t> grids;
    for (std::int32_t id : set.gridIds) {
        const auto found = positions.find(id);
        if (found == positions.end()) {
            model.ui->message("GRID não encontrado!", common::cformat("%8i", id), common::MessageIcon::Warning);
            continue;
        }
        grids.push_back(found->second);
    }
    std::sort(grids.begin(), grids.end());
    grids.erase(std::unique(grids.begin(), grids.end()), grids.end());
    return grids;
}

std::vector<std::size_t> cardBoxes(const AeroModelData& model, const Spline1Card& card)
{
    std::vector<std::size_t> boxes;
    for (std::size_t b = 0; b < model.boxes.size(); ++b) {
        const auto id = static_cast<std::int64_t>(model.boxes[b].id);
        if (id >= card.box1 && id <= card.box2)
            boxes.push_back(b);
    }
    return boxes;
}

void buildSetSpline(const AeroModelData& model, const std::vector<std::size_t>& grids, SetSpline& result)
{
    std::vector<SplinePoint> points;
    for (std::size_t g : grids)
        points.push_back({model.grids[g].x, model.grids[g].y, model.grids[g].z});
    result.status = result.spline.build(points, result.why);
}

void addBlocks(const AeroModelData& model, const SurfaceSpline& spline, const std::vector<std::size_t>& boxes,
               const std::vector<std::size_t>& grids, ModeSplineMatrices& matrices)
{
    std::vector<SplinePoint> quarterChord, threeQuarterChord, corners;
    for (std::size_t b : boxes) {
        const AeroBox& box = model.boxes[b];
        quarterChord.push_back(box.quarterChordPoint);
        threeQuarterChord.push_back(box.threeQuarterChordPoint);
        corners.insert(corners.end(), {box.corner1, box.corner2, box.corner3, box.corner4});
    }
    matrices.quarterChord.addBlock({boxes, grids, spline.valueWeights(quarterChord)});
    matrices.slope.addBlock({boxes, grids, spline.slopeWeights(threeQuarterChord)});
    matrices.corner.addBlock({boxes, grids, spline.valueWeights(corners)});
}

void splineCard(const AeroModelData& model, const Spline1Card& card,
                const std::unordered_map<std::int32_t, std::size_t>& positions,
                std::map<std::int32_t, SetSpline>& setSplines, ModeSplineMatrices& matrices, SplineReport& report)
{
    const Set1Card* set = findSet(model.set1Cards, card.setg);
    if (!set) {
        report.missingSet(card.eid, card.setg);
        return;
    }
    const std::vector<std::size_t> grids = setGridPositions(model, *set, positions);
    const std::vector<std::size_t> boxes = cardBoxes(model, card);
    if (grids.empty() || boxes.empty())
        return;

    auto [cached, added] = setSplines.try_emplace(set->sid);
    if (added)
        buildSetSpline(model, grids, cached->second);
    const SetSpline& built = cached->second;
    switch (built.status) {
    case SurfaceSpline::Status::Degenerate:
        report.failedSet(set->sid, card.eid,
                         built.why + ", so no spline can be built; these boxes get no mode shapes.");
        return;
    case SurfaceSpline::Status::Singular:
        report.failedSet(set->sid, card.eid,
                         "the spline system cannot be solved (" + built.why +
                             " Are two GRID points at the same place?); these boxes get no mode shapes.");
        return;
    case SurfaceSpline::Status::Ok:
        break;
    }
    addBlocks(model, built.spline, boxes, grids, matrices);
}

// A punch file gives the translations in the GRID's displacement system.
std::array<double, 3> basicTranslation(const GridPoint& point, const ModeGridDisplacement& displacement)
{
    const std::array<double, 3> given = {displacement.t1, displacement.t2, displacement.t3};
    if (!point.displacementDirections)
        return given;
    const auto& directions = *point.displacementDirections;
    std::array<double, 3> basic{};
    for (std::size_t k = 0; k < 3; ++k)
        basic[k] = given[0] * directions[0][k] + given[1] * directions[1][k] + given[2] * directions[2][k];
    return basic;
}

bool fitsModel(const ModeSplineMatrix& matrix, const AeroModelData& model)
{
    return matrix.boxCount() == model.boxes.size() && matrix.gridCount() == model.grids.size();
}

}  // namespace

bool splineModesToBoxes(AeroModelData& model)
{
    model.ui->progressBegin(static_cast<unsigned>(model.spline1Cards.size()));
    if (model.grids.empty() && !model.spline1Cards.empty()) {
        model.ui->message("The aerodynamic model file holds no structural GRID points, so no mode shape can be "
                          "splined onto its boxes: give the GRIDs of its SET1 cards in the file (or in a file it "
                          "INCLUDEs) and read it again.",
                          caption, common::MessageIcon::Error);
        return false;
    }

    // Built aside, so that running out of memory leaves the model as it was.
    ModeSplineMatrices matrices;
    SplineReport report;
    const bool built = withMemoryCheck(*model.ui, "the mode spline matrices", caption, [&] {
        matrices.corner.reset(model.boxes.size(), model.grids.size());
        matrices.slope.reset(model.boxes.size(), model.grids.size());
        matrices.quarterChord.reset(model.boxes.size(), model.grids.size());
        const auto positions = gridPositions(model.grids);
        std::map<std::int32_t, SetSpline> setSplines;
        for (const Spline1Card& card : model.spline1Cards) {
            splineCard(model, card, positions, setSplines, matrices, report);
            model.ui->progressStep();
        }
        return true;
    });
    if (!built)
        return false;
    model.modeCornerMatrix = std::move(matrices.corner);
    model.modeSlopeMatrix = std::move(matrices.slope);
    model.modeQuarterChordMatrix = std::move(matrices.quarterChord);
    report.show(*model.ui);
    return !report.failed();
}

bool applyModeSplines(AeroModelData& model, int mode)
{
    if (mode < 0 || static_cast<std::size_t>(mode) >= model.modeShapes.size()) {
        model.ui->message(common::cformat("Mode %lld does not exist: %zu modes were read.",
                                          static_cast<long long>(mode) + 1, model.modeShapes.size()),
                          caption, common::MessageIcon::Error);
        return false;
    }
    if (!fitsModel(model.modeCornerMatrix, model) || !fitsModel(model.modeSlopeMatrix, model) ||
        !fitsModel(model.modeQuarterChordMatrix, model)) {
        model.ui->message("The mode spline does not fit the boxes and GRID points of the model: run it again.",
                          caption, common::MessageIcon::Error);
        return false;
    }
    const auto positions = gridPositions(model.grids);
    std::vector<double> u(3 * model.grids.size(), 0.0);
    for (const ModeGridDisplacement& grid : model.modeShapes[static_cast<std::size_t>(mode)]) {
        const auto found = positions.find(grid.gridId);
        if (found == positions.end())
            continue;
        const std::array<double, 3> basic = basicTranslation(model.grids[found->second], grid);
        std::copy(basic.begin(), basic.end(), &u[3 * found->second]);
    }
    model.modeSlopes = model.modeSlopeMatrix * u;
    model.modeQuarterChordDisplacements = model.modeQuarterChordMatrix * u;
    model.modeCornerDisplacements = model.modeCornerMatrix * u;
    return true;
}

}  // namespace aero
