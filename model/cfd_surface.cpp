#include "model/cfd_surface.h"

#include <array>
#include <utility>

#include "common/huge_pages.h"
#include "common/text_lines.h"
#include "model/aero_model_data.h"
#include "model/cfd_zone_file.h"
#include "views/builders/cfd_arrays.h"

namespace aero {

namespace {

const char* const caption = "CFD";

// The nodal values of one result file at the three corners of each triangle.
using CornerValues = std::vector<std::array<float, 3>>;

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

void warnAbout(const AeroModelData& model, const std::filesystem::path& path,
               const std::vector<std::string>& warnings)
{
    if (!warnings.empty())
        model.ui->message("\"" + path.string() + "\":\n" + joined(warnings), caption,
                          common::MessageIcon::Warning);
}

void reportError(const AeroModelData& model, const std::string& text)
{
    model.ui->message(text, caption, common::MessageIcon::Error);
}

Point3 widened(const std::array<float, 3>& p)
{
    return {p[0], p[1], p[2]};
}

// The corner values of a result file for the surface's triangles, or false
// after telling the user why the file does not fit them (and `advice`, when
// given, on what to do about the file).
bool stageResult(const AeroModelData& model, const std::filesystem::path& path,
                 const std::vector<std::string>& selectedZones, CornerValues& staged,
                 const std::string& advice = {})
{
    const std::size_t triangles = model.cfdTriangles.size();
    if (triangles == 0) {
        reportError(model, "Read the CFD surface before its result files.");
        return false;
    }
    const std::string closing = advice.empty() ? "" : "\n" + advice;
    const CfdZoneRead read = readCfdZones(path, selectedZones, CfdNodeColumns::Value, *model.ui);
    if (read.stopped)
        return false;
    if (!read.error.empty()) {
        reportError(model, "Cannot read the CFD result file.\n" + read.error + closing);
        return false;
    }
    std::vector<std::string> warnings = cfdZoneWarnings(read);
    staged.clear();
    staged.reserve(triangles);
    std::size_t elements = 0;
    for (const CfdZone& zone : read.zones) {
        for (const auto& corners : zone.elements) {
            if (++elements <= triangles)
                staged.push_back({zone.values[corners[0]], zone.values[corners[1]], zone.values[corners[2]]});
        }
    }
    if (elements < triangles) {
        warnings.insert(warnings.begin(), "Its selected zones hold " + std::to_string(elements) +
                                              " elements, the CFD surface " + std::to_string(triangles) +
                                              ": the file was not used.");
        reportError(model, "\"" + path.string() + "\":\n" + joined(warnings) + closing);
        return false;
    }
    if (elements > triangles)
        warnings.insert(warnings.begin(), "Its selected zones hold " + std::to_string(elements) +
                                              " elements, the CFD surface " + std::to_string(triangles) +
                                              ": the elements beyond the surface's were skipped.");
    warnAbout(model, path, warnings);
    return true;
}

// The triangles of the zones, with empty value lists.
std::vector<CfdTriangle> trianglesOf(const CfdZoneRead& read)
{
    std::size_t elements = 0;
    for (const CfdZone& zone : read.zones)
        elements += zone.elements.size();
    std::vector<CfdTriangle> triangles;
    common::reserveInHugePages(triangles, elements);
    for (const CfdZone& zone : read.zones) {
        for (const auto& corners : zone.elements) {
            CfdTriangle& triangle = triangles.emplace_back();
            triangle.p1 = widened(zone.coordinates[corners[0]]);
            triangle.p2 = widened(zone.coordinates[corners[1]]);
            triangle.p3 = widened(zone.coordinates[corners[2]]);
        }
    }
    return triangles;
}

void append(AeroModelData& model, const CornerValues& values)
{
    for (std::size_t t = 0; t < model.cfdTriangles.size(); ++t) {
        CfdTriangle& triangle = model.cfdTriangles[t];
        triangle.values1.push_back(values[t][0]);
        triangle.values2.push_back(values[t][1]);
        triangle.values3.push_back(values[t][2]);
    }
}

}  // namespace

bool readCfdZoneTitles(AeroModelData& model, const std::filesystem::path& path,
                       std::vector<std::string>& titles)
{
    // A surface of hundreds of megabytes is read for a few titles: a block
    // at a time.
    common::LineStream lines(path);
    std::vector<std::string> found;
    std::string_view line;
    while (lines.next(line)) {
        if (isCfdZoneHeader(line))
            found.push_back(cfdZoneTitle(line));
        model.ui->progressStep();
    }
    if (!lines.isOpen() || lines.failed()) {
        reportError(model, "Cannot read the CFD surface file.\n" + lines.error());
        return false;
    }
    titles = std::move(found);
    return true;
}

bool readCfdSurface(AeroModelData& model, const std::filesystem::path& path,
                    const std::vector<std::string>& selectedZones)
{
    const CfdZoneRead read = readCfdZones(path, selectedZones, CfdNodeColumns::Coordinates, *model.ui);
    if (read.stopped)
        return false;
    if (!read.error.empty()) {
        reportError(model, "Cannot read the CFD surface file.\n" + read.error);
        return false;
    }
    // The surface of hundreds of megabytes is built aside from what the view
    // draws, and taken whole unless the user stopped the read meanwhile.
    std::vector<CfdTriangle> triangles;
    ColourVertexArray faces, edges;
    model.ui->runAside([&] {
        triangles = trianglesOf(read);
        buildCfdSurfaceMesh(triangles, faces, edges);
    });
    if (model.ui->cancelRequested())
        return false;
    model.cfdTriangles.swap(triangles);
    std::swap(model.cfdTriangleVertices, faces);
    std::swap(model.cfdEdgeVertices, edges);
    warnAbout(model, path, cfdZoneWarnings(read));
    return true;
}

bool readCfdResult(AeroModelData& model, const std::filesystem::path& path,
                   const std::vector<std::string>& selectedZones)
{
    CornerValues values;
    if (!stageResult(model, path, selectedZones, values))
        return false;
    append(model, values);
    return true;
}

bool readCfdResults(AeroModelData& model, const std::vector<std::filesystem::path>& resultFiles,
                    const std::vector<std::string>& selectedZones)
{
    std::vector<CornerValues> files(resultFiles.size());
    for (std::size_t k = 0; k < resultFiles.size(); ++k) {
        // A file that holds no result is often one the pairs never name.
        const std::string advice = "\"RUN\" reads every file of the list \"CFD files results\", not only those of "
                                   "the dCP/alpha pairs: remove \"" +
                                   resultFiles[k].filename().string() + "\" from the list with \"Remove CFD\".";
        if (!stageResult(model, resultFiles[k], selectedZones, files[k], advice))
            return false;
    }
    for (CfdTriangle& triangle : model.cfdTriangles) {
        for (std::vector<float>* values : {&triangle.values1, &triangle.values2, &triangle.values3}) {
            values->clear();
            values->reserve(files.size());
        }
    }
    for (const CornerValues& values : files)
        append(model, values);
    return true;
}

}  // namespace aero
