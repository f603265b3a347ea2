#pragma once
// The text layout of CFD surface solutions: zones that each start with a header
// line holding "ZONE " (or a line whose first word is "zone" in any case) and
// the zone's title in double quotes, then the zone's counts and kinds as
// NAME=value pairs on the header and the lines up to its first node line (N or
// Nodes, E or Elements, ET or ZONETYPE, F or DATAPACKING; blanks, case and
// order free), the node lines (blank separated; lines holding "SINGLE" among
// them are data-type lines and are skipped) and the element lines (1-based
// node numbers within the zone). A triangle's element line gives its three
// corners; a quadrilateral's four make two triangles, one when a corner is
// repeated.
//
// The node lines hold x, y, z and the nodal values; a result file's pressure is
// its variable named CP (any case; or "Pressure Coefficient" and the like) on
// its "VARIABLES =" line, else, without such a line, its fourth column.
//
// A zone is read when its header contains the title of the next selected zone
// not read yet, so the selected titles must follow the file's order.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/core_ui.h"

namespace aero {

// Whether a line is a zone header.
bool isCfdZoneHeader(std::string_view line);

// The text between the first and the last double quote of a header line, or the
// whole line when it holds no quote.
std::string cfdZoneTitle(std::string_view headerLine);

// What a read takes from the node lines: a surface needs the coordinates, a
// result file only the pressure.
enum class CfdNodeColumns { Coordinates, Value };

struct CfdZone {
    std::string title;                              // of its header line
    std::vector<std::array<float, 3>> coordinates;  // CfdNodeColumns::Coordinates
    std::vector<float> values;                      // CfdNodeColumns::Value
    // 0-based corners of the triangles of the elements whose node numbers lie
    // within the zone's nodes.
    std::vector<std::array<std::uint32_t, 3>> elements;
    std::size_t skippedElements = 0;  // naming a node outside the zone
};

struct CfdZoneRead {
    std::vector<CfdZone> zones;             // in file order
    std::vector<std::string> missedTitles;  // selected titles never matched
    // Why the file could not be read (a zone whose counts or kind are missing
    // or not read, a malformed node or element line, a file ending inside a
    // zone, a result file without a pressure variable); empty on success.
    std::string error;
    bool stopped = false;  // by the user, at a step of the progress
};

// Reads the selected zones of a file. Steps `progress` once per line outside the
// zones and once per element line, and, for coordinates, once per node line;
// stops, with no zone, at a step after which the user asks to stop.
CfdZoneRead readCfdZones(const std::filesystem::path& path, const std::vector<std::string>& selectedZones,
                         CfdNodeColumns columns, common::CoreUi& progress);

// Warnings about the zones of a read, one line each; empty when all is well.
std::vector<std::string> cfdZoneWarnings(const CfdZoneRead& read);

}  // namespace aero
