#include "ponderel/core/fit_request.h"

#include <algorithm>

#include "common/text_format.h"

namespace ponderel {

std::optional<Bay> prepareFit(const MassModel& model, BayComponent component,
                              const FitRequest& request)
{
    if (request.bayIndex >= model.bays.size())
        return std::nullopt;
    if (request.gridIds.empty()) {
        model.ui->message("NO GRID was selected!!!", "Attention", common::MessageIcon::Warning);
        return std::nullopt;
    }
    // A GRID without a position would pull the masses towards the origin.
    for (int id : request.gridIds) {
        if (!model.findGrid(id)) {
            model.ui->message(gridNotInMeshText(id), "Attention", common::MessageIcon::Warning);
            return std::nullopt;
        }
    }
    // Ihh is taken about the line through the two points.
    if (component == BayComponent::Ihh && model.hingeA == model.hingeB) {
        model.ui->message(coincidentHingePointsText(model.hingeA), "Attention",
                          common::MessageIcon::Warning);
        return std::nullopt;
    }
    Bay bay = model.bays[request.bayIndex];
    bay.gridMasses =
        buildGridTable(model, request.gridIds, mirrorOffsetFor(component, request.rightSideOffset));
    bay.tolerance = request.tolerance;
    bay.unconverged.clear();
    return bay;
}

void keepFitResult(Bay& bay, const MassCandidate& result)
{
    const std::size_t count = std::min(bay.gridMasses.size(), result.masses.size());
    for (std::size_t r = 0; r < count; ++r)
        bay.gridMasses[r].mass = result.masses[r];
    bay.modelCg = result.cg;
    bay.modelIxx = result.inertia[0];
    bay.modelIyy = result.inertia[1];
    bay.modelIzz = result.inertia[2];
    bay.modelIhh = result.hingeInertia;
}

std::string coincidentHingePointsText(const std::array<float, 3>& point)
{
    return common::cformat("\"Point A\" and \"Point B\" are the same point (%g, %g, %g): the "
                           "hinge line of the control surface needs two different points.",
                           double(point[0]), double(point[1]), double(point[2]));
}

std::string gridNotInMeshText(int id)
{
    return common::cformat("GRID %d is not in the FEM mesh!", id);
}

}  // namespace ponderel
