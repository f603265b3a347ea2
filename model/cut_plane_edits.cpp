#include "model/cut_plane_edits.h"

#include <cmath>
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

// Whether the points span a plane: the normal (p2 - p1) x (p3 - p1) must not
// vanish against the two edges, or the cut would follow no plane at all.
bool spansAPlane(const AeroModelData& model, const CutPlane& plane)
{
    Point3 a{}, b{};
    for (int k = 0; k < 3; ++k) {
        a[k] = plane.p2[k] - plane.p1[k];
        b[k] = plane.p3[k] - plane.p1[k];
    }
    const double normal = std::hypot(a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]);
    const double edges = std::hypot(a[0], a[1], a[2]) * std::hypot(b[0], b[1], b[2]);
    if (normal > 1e-6 * edges)
        return true;
    model.ui->message("\"Point 1\", \"Point 2\" and \"Point 3\" lie on one line, or two of them at one place: "
                      "they define no plane.",
                      "CFD", common::MessageIcon::Warning);
    return false;
}

}  // namespace

std::optional<std::size_t> addCutPlane(AeroModelData& model, const CutPlane& plane)
{
    const CutPlane stored = inSinglePrecision(plane);
    if (!spansAPlane(model, stored))
        return std::nullopt;
    model.cutPlanes.push_back(stored);
    return model.cutPlanes.size() - 1;
}

bool modifyCutPlane(AeroModelData& model, int index, const CutPlane& plane)
{
    const CutPlane stored = inSinglePrecision(plane);
    if (!namesAPlane(model, index, "modify") || !spansAPlane(model, stored))
        return false;
    model.cutPlanes[static_cast<std::size_t>(index)] = stored;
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
