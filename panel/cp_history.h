#pragma once
// The pressure coefficient of the monitored panels over the unsteady steps of a
// run: the body panels whose centroid y lies strictly inside a band, in panel
// order, one row each, one column per unsteady step.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace aero {

struct AeroModelData;

class CpHistory {
public:
    CpHistory() = default;
    // Picks the panels of the band (yLow, yHigh) and sizes one row of
    // `steps` zeros for each.
    CpHistory(const AeroModelData& model, double yLow, double yHigh, std::uint32_t steps);

    // Stores the current Cp of every monitored panel in column `step`; a step
    // beyond the columns is not kept.
    void record(const AeroModelData& model, std::uint32_t step);

    const std::vector<std::uint32_t>& panels() const { return panels_; }
    const std::vector<double>& row(std::size_t j) const { return rows_[j]; }
    std::uint32_t steps() const { return steps_; }

private:
    std::vector<std::uint32_t> panels_;
    std::vector<std::vector<double>> rows_;
    std::uint32_t steps_ = 0;
};

// The bands of the monitored panels: a strip at y = 4 of a 3-D model, the
// first strip of a 2-D one.
inline constexpr double monitoredBand3D[2] = {4.0, 4.1};
inline constexpr double monitoredBand2D[2] = {0.0, 0.1};

}  // namespace aero
