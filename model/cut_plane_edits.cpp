#include "model/cut_plane_edits.h"

#include <string>

#include "common/numbers.h"
#include "model/aero_model_data.h"

namespace aero {

namespace {

CutPlane inSinglePrecision(const CutPlane& plane)
{
    CutPlane stored;
    for (int k = 0; k < 3; ++k) {
        stored.p1[k] = common::toSingle(plane.p1[k]);
        stored.p2[k] = common::toSingle(plane.p2[k]);
        stored.p3[k] = common::toSingle(plane.p3[k]);
    }
    return stored;
}

// Whether `index` names a plane; otherwise tells the user what `command` needs.
bool namesAPlane(const AeroModelData& model, int index, const char* command)
{
    if (model.cutPlanes.empty()) {
        model.ui->message(std::string("There are no cut planes to ") + command +
                              ": add one or make one per strip first.",
                          "CFD", common::MessageIcon::Warning);
        return false;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= model.cutPlanes.size()) {
        model.ui->message(std::string("Pick the cut plane to ") + command + " in the list of planes.",
                          "CFD", common::MessageIcon::Warning);
        return false;
    }
    return true;
}

}  // namespace

std::size_t addCutPlane(AeroModelData& model, const CutPlane& plane)
{
    model.cutPlanes.push_back(inSinglePrecision(plane));
    return model.cutPlanes.size() - 1;
}

bool modifyCutPlane(AeroModelData& model, int index, const CutPlane& plane)
{
    if (!namesAPlane(model, index, "modify"))
        return false;
    model.cutPlanes[static_cast<std::size_t>(index)] = inSinglePrecision(plane);
    return true;
}

bool removeCutPlane(AeroModelData& model, int index)
{
    if (!namesAPlane(model, index, "remove"))
        return false;
    model.cutPlanes.erase(model.cutPlanes.begin() + index);
    return true;
}

}  // namespace aero
