#pragma once
// CFD solutions of the left wing of examples/vavivozavev/aero_model.dat, as kept
// in examples/vavivozavev/cfd: the surface ("wing_surface.dat") and, in its
// results folder, the pressures at 2 and 4 degrees angle of attack
// ("alfa2.dat", "alfa4.dat"), one zone "left wing" each.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "tests/support/cfd_surface_generator.h"

namespace testing_support {

inline const char* const exampleCfdZone = "left wing";
inline constexpr double exampleCfdAngles[] = {2.0, 4.0};

// Tip, kink and root of the wing with its aileron and tab, as the model's
// CAERO1 cards give them; a section every 0.75 m, one at the kink.
inline CfdWing exampleCfdWing()
{
    CfdWing wing;
    wing.planform = {{13.5, -15.0, 0.9, 1.6}, {11.75, -8.25, 0.45, 2.8}, {10.0, -1.5, 0.0, 4.0}};
    wing.sections = 19;
    wing.sectionPoints = 32;
    return wing;
}

// Pressure coefficients at `alphaDegrees`: a thickness suction alike on both
// surfaces, and a lift load of sqrt(xi) (1 - xi) shape, growing with the angle,
// as suction on the upper and pressure on the lower surface.
inline NodalField exampleCfdPressures(double alphaDegrees)
{
    const CfdWing wing = exampleCfdWing();
    const double alpha = alphaDegrees * std::numbers::pi / 180;
    return [planform = wing.planform, alpha](double x, double y, double z) {
        const CfdWingStation s = cfdWingStationAt(planform, y);
        const double xi = std::clamp((x - s.x) / s.chord, 0.0, 1.0);
        const double spanwise = std::sqrt(1 - (y / 16) * (y / 16));
        const double load = 3 * alpha * std::sqrt(xi) * (1 - xi) * spanwise;
        return -0.3 * std::sin(std::numbers::pi * xi) + (z > s.z ? -load : load);
    };
}

inline std::filesystem::path exampleCfdResult(const std::filesystem::path& folder, double alphaDegrees)
{
    return folder / "results" / ("alfa" + std::to_string(static_cast<int>(alphaDegrees)) + ".dat");
}

// Writes the surface and its results folder into `folder`.
inline bool writeExampleCfdFiles(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder / "results");
    const CfdWing wing = exampleCfdWing();
    bool written = writeCfdWing(folder / "wing_surface.dat", wing, exampleCfdZone, exampleCfdPressures(0.0));
    for (double alpha : exampleCfdAngles)
        written = written && writeCfdWing(exampleCfdResult(folder, alpha), wing, exampleCfdZone,
                                          exampleCfdPressures(alpha));
    return written;
}

}  // namespace testing_support
