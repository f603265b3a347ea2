// The wing reference files of the examples are the generated set, and they
// describe one wing: at every tap station the spanwise CL is the integral of
// the taps' DCP over the chord (chord x local lift coefficient), the quantity
// the program's strip CL is, and the spanwise XCP is the centre of that load.
// AERO_WRITE_WING_REFERENCE=1 writes them anew.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>

#include <gtest/gtest.h>

#include "common/atomic_file.h"
#include "model/aero_model_data.h"
#include "model/aero_model_file.h"
#include "model/components.h"
#include "model/reference_files.h"
#include "model/station_spline.h"
#include "tests/support/recording_ui.h"
#include "tests/support/wing_reference_example.h"

using namespace aero;
using namespace testing_support;
namespace fs = std::filesystem;

namespace {

const fs::path exampleFolder = FIXTURES_DIR "/../../examples/vavivozavev";

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Chord {
    double leadingEdge = INFINITY, trailingEdge = -INFINITY;
};

// Of the left wing, aileron and tab panels that reach station y.
Chord chordAt(const AeroModelData& model, double y)
{
    Chord chord;
    for (const Caero1Card& card : model.caero1Cards) {
        const auto box = std::find_if(model.boxes.begin(), model.boxes.end(), [&](const AeroBox& b) {
            return b.caeroId == static_cast<std::uint32_t>(card.eid);
        });
        const ComponentCode code = box == model.boxes.end() ? component::AllAircraft : box->componentCode;
        const bool wingPart = code == component::Wing || code == component::Aileron || code == component::AileronTab;
        if (!wingPart || std::min(card.y1, card.y4) > y || std::max(card.y1, card.y4) < y || card.y1 + card.y4 > 0)
            continue;
        const double t = (y - card.y1) / (card.y4 - card.y1);
        const double x = card.x1 + (card.x4 - card.x1) * t;
        chord.leadingEdge = std::min(chord.leadingEdge, x);
        chord.trailingEdge = std::max(chord.trailingEdge, x + card.x12 + (card.x43 - card.x12) * t);
    }
    return chord;
}

}  // namespace

TEST(WingReferenceExample, FilesHoldTheGeneratedSet)
{
    const struct {
        const char* name;
        std::string text;
    } files[] = {{"wing_CP.dat", exampleWingCpText()},
                 {"wing_CL.dat", exampleWingClText()},
                 {"wing_XCA.dat", exampleWingXcaText()}};
    for (const auto& f : files) {
        if (std::getenv("AERO_WRITE_WING_REFERENCE")) {
            std::string error;
            ASSERT_TRUE(common::writeFileAtomically(exampleFolder / f.name, f.text, error)) << error;
        }
        EXPECT_EQ(fileText(exampleFolder / f.name), f.text) << f.name;
    }
}

TEST(WingReferenceExample, SpanwiseCurvesAreTheLoadOfTheTaps)
{
    AeroModelData model;
    RecordingUi ui;
    model.ui = &ui;
    ASSERT_TRUE(readAeroModelFile(model, exampleFolder / "aero_model.dat"));
    model.selectedComponent = component::Wing;
    ASSERT_TRUE(readTunnelPressures(model, exampleFolder / "wing_CP.dat"));
    ASSERT_TRUE(readSpanClFile(model, exampleFolder / "wing_CL.dat"));
    ASSERT_TRUE(readSpanXcpFile(model, exampleFolder / "wing_XCA.dat"));
    const std::optional<StationSpline> cl = StationSpline::through(model.refClCurves[WingSurface]);
    const std::optional<StationSpline> xcp = StationSpline::through(model.refXcpCurves[WingSurface]);
    ASSERT_TRUE(cl && xcp);

    for (double y : exampleTapStations) {
        const Chord chord = chordAt(model, y);
        const double length = chord.trailingEdge - chord.leadingEdge;
        ASSERT_GT(length, 1.0) << y;
        // The taps carry the flat plate's load A sqrt((1 - xi) / xi), whose
        // integral over the chord is A pi / 2 times the chord and whose
        // moment about the leading edge is A pi / 8 times the chord squared:
        // its centre lies at the quarter chord.
        std::vector<double> amplitudes;
        for (const TunnelPoint& tap : model.tunnelPoints[WingSurface]) {
            if (std::fabs(tap.y - y) > 1e-6)
                continue;
            const double xi = (tap.x - chord.leadingEdge) / length;
            amplitudes.push_back(tap.value / std::sqrt((1 - xi) / xi));
        }
        ASSERT_EQ(amplitudes.size(), 6u) << y;
        const auto [low, high] = std::minmax_element(amplitudes.begin(), amplitudes.end());
        EXPECT_LT(*high - *low, 0.01 * *high) << y;
        const double integral = *high * std::numbers::pi / 2 * length;
        EXPECT_NEAR(cl->at(y), integral, 0.005 * integral) << y;
        EXPECT_NEAR(xcp->at(y), 25.0, 0.01) << y;
    }
    EXPECT_TRUE(ui.messages.empty());
}
