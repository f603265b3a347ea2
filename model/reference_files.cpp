/*
 * Reads a main surface's spanwise CL and XCP curves and its wind-tunnel pressures from
 * fixed-column keyword records; the pressures are then sorted along the span and splined onto the
 * boxes. Each reader first resolves the selected surface, then reads every record into a local
 * list, and it touches the model only after the whole file is read.
 */
#include "model/reference_files.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/aero_model_data.h"
#include "model/keyword_lines.h"
#include "model/main_surfaces.h"
#include "model/tunnel_spline.h"

namespace aero {

namespace {

const char* const caption = "Problema";
// The system's own request for a main surface.
const char* const selectMainSurface = "Selecionar ASA, HTAIL, VTAIL";
// Tunnel points per spline block: 1200 points give 2 blocks, and 300 give max(1, 0) = 1.
constexpr std::size_t pointsPerBlock = 500;

std::optional<MainSurface> selectedMainSurface(AeroModelData& model)
{
    const std::optional<MainSurface> surface = mainSurfaceOf(model.selectedComponent);
    // Shown with no caption and no icon, unlike the read errors.
    if (!surface)
        model.ui->message(selectMainSurface, "", common::MessageIcon::None);
    return surface;
}

// Station and value of the spanwise curve files.
bool readCurve(AeroModelData& model, MainSurface surface, const std::filesystem::path& path,
               std::string_view keyword, std::vector<StationValue>& curve)
{
    // Starting columns of the fields, counted from 1 as the header gives them: the station at 25
    // (y) or 33 (z), the value at 41.
    static constexpr KeywordField alongY[] = {{25, "station y"}, {41, "value"}};
    static constexpr KeywordField alongZ[] = {{33, "station z"}, {41, "value"}};
    std::vector<KeywordValues> records;
    std::string error;
    if (!readKeywordRecords(path, keyword, surface == VerticalTailSurface ? alongZ : alongY, records,
                            error)) {
        model.ui->message(error, caption, common::MessageIcon::Error);
        return false;
    }
    // Cleared only after a successful read, so a failed read leaves the caller's list as it was.
    curve.clear();
    for (const KeywordValues& r : records)
        curve.push_back({r[0], r[1]});
    return true;
}

}  // namespace

bool readSpanClFile(AeroModelData& model, const std::filesystem::path& path)
{
    const std::optional<MainSurface> surface = selectedMainSurface(model);
    std::vector<StationValue> curve;
    if (!surface || !readCurve(model, *surface, path, "CL", curve))
        return false;
    // One weight of 1.0 per curve point, replacing whatever weights the surface had.
    model.refClWeights[*surface].assign(curve.size(), 1.0);
    model.refClCurves[*surface] = std::move(curve);
    return true;
}

bool readSpanXcpFile(AeroModelData& model, const std::filesystem::path& path)
{
    const std::optional<MainSurface> surface = selectedMainSurface(model);
    std::vector<StationValue> curve;
    if (!surface || !readCurve(model, *surface, path, "XCP", curve))
        return false;
    model.refXcpCurves[*surface] = std::move(curve);
    return true;
}

bool readTunnelPressures(AeroModelData& model, const std::filesystem::path& path)
{
    const std::optional<MainSurface> surface = selectedMainSurface(model);
    if (!surface)
        return false;
    static constexpr KeywordField fields[] = {{17, "x"}, {25, "y"}, {33, "z"}, {41, "DCP"}};
    std::vector<KeywordValues> records;
    std::string error;
    if (!readKeywordRecords(path, "TUNEL", fields, records, error)) {
        model.ui->message(error, caption, common::MessageIcon::Error);
        return false;
    }
    std::vector<TunnelPoint>& points = model.tunnelPoints[*surface];
    points.clear();
    for (const KeywordValues& r : records)
        points.push_back({r[0], r[1], r[2], r[3]});
    model.tunnelBlockCount = static_cast<std::int32_t>(std::max<std::size_t>(1, points.size() / pointsPerBlock));
    // The progress is begun here with one step per point, before the sort and the spline.
    model.ui->progressBegin(static_cast<unsigned>(points.size()));
    sortTunnelPoints(model);
    splineTunnelToBoxes(model);
    return true;
}

void sortTunnelPoints(AeroModelData& model)
{
    // The surface is resolved again from the selection; with no main surface selected, nothing is
    // sorted.
    const std::optional<MainSurface> surface = mainSurfaceOf(model.selectedComponent);
    if (!surface)
        return;
    std::vector<TunnelPoint>& points = model.tunnelPoints[*surface];
    const bool downwards = *surface == VerticalTailSurface;
    const auto better = [downwards](const TunnelPoint& a, const TunnelPoint& b) {
        return downwards ? a.z > b.z : a.y < b.y;
    };
    // Sorted in workingTunnelPoints, which keeps the sorted copy afterwards as well.
    model.workingTunnelPoints = points;
    std::vector<TunnelPoint>& work = model.workingTunnelPoints;
    // A selection sort: with y values A 2, B 2, C 1, position 0 takes C and sends A to the end,
    // giving C, B, A, so A and B change places.
    for (std::size_t i = 0; i + 1 < work.size(); ++i) {
        std::size_t best = i;
        for (std::size_t j = i + 1; j < work.size(); ++j) {
            if (better(work[j], work[best]))
                best = j;
        }
        if (best != i)
            std::swap(work[i], work[best]);
    }
    points = work;
}

}  // namespace aero
