#pragma once
// The "Export DCP" file of the unsteady curve panel: for every box, its id,
// centre, the computed, corrected and reference unsteady Cp and the downwash in
// the shown unsteady column (real and imaginary parts), and its area.

#include <filesystem>
#include <optional>
#include <string>

namespace aero {

struct AeroModelData;

// Why there is nothing to export (no model read, no unsteady pressures in the
// shown column); nullopt when there is something.
std::optional<std::string> unsteadyDcpExportRefusal(const AeroModelData& model);

// One header line naming the 13 columns, then one line a box in box order:
// "%8i" id, the centre, eight numbers and the area, each "%8.4f"; a number
// that fills its field gets a blank in front, so that the line splits on white
// space. A matrix without the shown column gives 0 in its fields. The file is
// written whole or not at all; false, with `error` saying why, when there is
// nothing to export (nothing is written then) or it cannot be written.
bool writeUnsteadyDcpExport(const AeroModelData& model, const std::filesystem::path& path, std::string& error);

}  // namespace aero
