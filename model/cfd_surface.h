#pragma once
// CFD surface solutions in the model: the surface file's selected zones become
// cfdTriangles, and each result file adds one nodal value to every corner of
// every triangle, so that entry k of the value lists belongs to result file k.
//
// Every reader either completes or leaves the model as it was; failures and
// warnings reach the user through the model's interface. Progress: the readers
// only step it, their caller sets its range. A read the user stops at a step
// returns false without a message.

#include <filesystem>
#include <string>
#include <vector>

namespace aero {

struct AeroModelData;

// The titles of the zones of a surface file, in file order, for the zone list.
// Steps the progress once per line.
bool readCfdZoneTitles(AeroModelData& model, const std::filesystem::path& path,
                       std::vector<std::string>& titles);

// Replaces cfdTriangles by the triangles of the selected zones (two for each
// quadrilateral, with empty value lists) and rebuilds the CFD surface's vertex
// arrays.
bool readCfdSurface(AeroModelData& model, const std::filesystem::path& path,
                    const std::vector<std::string>& selectedZones);

// Appends the nodal values of one result file. Its selected zones must hold the
// surface's elements in the surface's order: a file with fewer is refused, the
// elements beyond the surface's are skipped.
bool readCfdResult(AeroModelData& model, const std::filesystem::path& path,
                   const std::vector<std::string>& selectedZones);

// Replaces every value list by those of the result files (the CFD tab's list),
// in their order. When any file cannot be read, the values stay as they were,
// and the message tells the user to take that file off the list.
bool readCfdResults(AeroModelData& model, const std::vector<std::filesystem::path>& resultFiles,
                    const std::vector<std::string>& selectedZones);

}  // namespace aero
