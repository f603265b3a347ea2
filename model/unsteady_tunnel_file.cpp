#include "model/unsteady_tunnel_file.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/aero_model_data.h"
#include "model/components.h"
#include "model/keyword_lines.h"
#include "model/model_lengths.h"

namespace aero {

namespace {

const char* const caption = "Problema";
// A box takes the points within this share of the model's size: 2 on a
// 33 m aircraft.
constexpr double reachShare = 0.06;

struct UnsteadyPoint {
    double x, y, z;
    alglib::complex value;
};

// Inverse-distance value at a box centre; false when no point is in reach. A
// point within `coincident` of the centre is taken alone. Weights are
// compared as the fourth power of the distance.
bool weightedValue(const std::vector<UnsteadyPoint>& points, const Point3& centre, bool alongZ, double coincident,
                   double reach, alglib::complex& value)
{
    const double coincidentWeight = std::pow(coincident, 4);
    const double reachWeight = std::pow(reach, 4);
    double real = 0.0, imag = 0.0, weights = 0.0;
    for (const UnsteadyPoint& p : points) {
        const double dx = centre[0] - p.x;
        const double ds = alongZ ? centre[2] - p.z : centre[1] - p.y;
        const double squared = dx * dx + ds * ds;
        const double w = squared * squared;
        if (w < coincidentWeight) {
            value = p.value;
            return true;
        }
        if (w < reachWeight) {
            real += p.value.x / w;
            imag += p.value.y / w;
            weights += 1.0 / w;
        }
    }
    if (weights == 0.0)
        return false;
    value = alglib::complex(real / weights, imag / weights);
    return true;
}

// The points without those that repeat the in-plane position of an earlier
// one (a point given twice, or the file's points again), which would weigh
// twice or, at a box centre, stand for the earlier; the user is told which.
std::vector<UnsteadyPoint> distinctPoints(const AeroModelData& model, const std::filesystem::path& path,
                                          const std::vector<UnsteadyPoint>& points,
                                          const std::vector<std::size_t>& lines, bool alongZ)
{
    const auto key = [&](std::size_t i) { return std::make_pair(points[i].x, alongZ ? points[i].z : points[i].y); };
    std::vector<std::size_t> order(points.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
    std::vector<std::size_t> earlier(points.size(), points.size());  // the first of its position
    for (std::size_t k = 1; k < order.size(); ++k) {
        if (key(order[k]) == key(order[k - 1]))
            earlier[order[k]] = earlier[order[k - 1]] < points.size() ? earlier[order[k - 1]] : order[k - 1];
    }
    std::vector<UnsteadyPoint> kept;
    std::string repeats;
    std::size_t repeated = 0;
    constexpr std::size_t named = 5;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (earlier[i] == points.size()) {
            kept.push_back(points[i]);
            continue;
        }
        if (++repeated <= named)
            repeats += "\nline " + std::to_string(lines[i]) + " repeats line " + std::to_string(lines[earlier[i]]);
    }
    if (repeated > 0)
        model.ui->message("\"" + path.string() + "\": " + std::to_string(repeated) + " point(s) repeat the " +
                              (alongZ ? "x-z" : "x-y") + " position of an earlier point and were left out:" + repeats +
                              (repeated > named ? "\n..." : ""),
                          caption, common::MessageIcon::Warning);
    return kept;
}

}  // namespace

bool readUnsteadyTunnelFile(AeroModelData& model, std::uint32_t block, std::uint32_t surface,
                            std::uint32_t caseColumn, std::uint32_t offset,
                            const std::filesystem::path& path)
{
    const std::uint64_t blockColumns = model.modeCount + 15ull;
    const std::uint64_t inBlock = std::uint64_t(caseColumn) + offset;
    // Past its own block a mode file would land in a column of the next
    // reduced frequency: a mode the mode-shape file does not have.
    if (inBlock >= blockColumns) {
        const std::string modes = model.modeCount == 0 ? "no mode shapes have been read"
                                                       : "the modes read are 1 to " + std::to_string(model.modeCount);
        model.ui->message("\"" + path.string() + "\" cannot be stored: it is the file of mode " +
                              std::to_string(inBlock - 14) + ", but " + modes + ".",
                          caption, common::MessageIcon::Error);
        return false;
    }
    const std::uint64_t column = blockColumns * block + inBlock;
    if (surface > 2 || column >= static_cast<std::uint64_t>(model.unsteadyTunnelCp.cols())) {
        model.ui->message("\"" + path.string() + "\" cannot be stored: surface " + std::to_string(surface) +
                              ", column " + std::to_string(column) + " of the unsteady tunnel pressures, which have " +
                              std::to_string(model.unsteadyTunnelCp.cols()) + " columns.",
                          caption, common::MessageIcon::Error);
        return false;
    }
    static constexpr KeywordField fields[] = {
        {17, "x"}, {25, "y"}, {33, "z"}, {41, "real part"}, {49, "imaginary part"}};
    std::vector<KeywordValues> records;
    std::vector<std::size_t> lines;
    std::string error;
    if (!readKeywordRecords(path, "TUNEL", fields, records, error, &lines)) {
        model.ui->message(error, caption, common::MessageIcon::Error);
        return false;
    }
    const bool alongZ = surface == 2;
    std::vector<UnsteadyPoint> read;
    for (const KeywordValues& r : records)
        read.push_back({r[0], r[1], r[2], alglib::complex(r[3], r[4])});
    const std::vector<UnsteadyPoint> points = distinctPoints(model, path, read, lines, alongZ);

    const ComponentCode mainSurface = surface + 1;
    const auto col = static_cast<alglib::ae_int_t>(column);
    const std::size_t rows = std::min(model.boxes.size(), static_cast<std::size_t>(model.unsteadyTunnelCp.rows()));
    const double tolerance = positionTolerance(model);
    const double reach = reachShare * modelSize(model);
    for (std::size_t b = 0; b < rows; ++b) {
        const AeroBox& box = model.boxes[b];
        if (box.centre[1] >= tolerance || !inUnsteadyComponent(box.componentCode, mainSurface))
            continue;
        alglib::complex value;
        if (weightedValue(points, box.centre, alongZ, tolerance, reach, value))
            model.unsteadyTunnelCp[static_cast<alglib::ae_int_t>(b)][col] = value;
    }
    return true;
}

}  // namespace aero
