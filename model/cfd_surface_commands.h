#pragma once
// The CFD tab's commands on the surface file: listing its zones ("...") and
// reading the chosen ones ("Rea Model"), each refusing what it cannot use
// with a message and leaving the model and the lists as they were.

#include <filesystem>
#include <string>
#include <vector>

namespace aero {

struct AeroModelData;

// The zone titles of `path` for the zone list. A file without any zone (a
// picture, a file of another kind) holds no CFD surface: the user is told and
// `titles` stays as it was.
bool listCfdSurfaceZones(AeroModelData& model, const std::filesystem::path& path, std::vector<std::string>& titles);

// Reads the zones to read into the CFD surface (readCfdSurface). With none
// chosen the user is told how to choose them and nothing changes.
bool readChosenCfdZones(AeroModelData& model, const std::filesystem::path& path,
                        const std::vector<std::string>& zonesToRead);

}  // namespace aero
