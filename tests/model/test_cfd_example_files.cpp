// The CFD files of the examples are the generated example wing, and the
// readers take them whole. AERO_WRITE_CFD_EXAMPLE=1 writes them anew.

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "model/aero_model_data.h"
#include "model/cfd_surface.h"
#include "tests/support/cfd_example_wing.h"
#include "tests/support/recording_ui.h"

using namespace aero;
using namespace testing_support;

namespace {

const std::filesystem::path exampleFolder = FIXTURES_DIR "/../../examples/vavivozavev/cfd";

}  // namespace

TEST(CfdExampleFiles, HoldTheGeneratedWingAndItsPressures)
{
    if (std::getenv("AERO_WRITE_CFD_EXAMPLE")) {
        ASSERT_TRUE(writeExampleCfdFiles(exampleFolder));
    }
    AeroModelData model;
    RecordingUi ui;
    model.ui = &ui;
    ASSERT_TRUE(readCfdSurface(model, exampleFolder / "wing_surface.dat", {exampleCfdZone}));
    for (double alpha : exampleCfdAngles)
        ASSERT_TRUE(readCfdResult(model, exampleCfdResult(exampleFolder, alpha), {exampleCfdZone}));
    EXPECT_TRUE(ui.messages.empty());

    const CfdWing wing = exampleCfdWing();
    const auto nodes = cfdWingNodes(wing);
    const auto elements = cfdWingElements(wing);
    ASSERT_EQ(model.cfdTriangles.size(), elements.size());
    for (std::size_t t = 0; t < elements.size(); t += 97) {
        const CfdTriangle& triangle = model.cfdTriangles[t];
        const auto& node = nodes[elements[t][0] - 1];
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(triangle.p1[k], node[k], 1e-6);
        ASSERT_EQ(triangle.values1.size(), 2u);
        for (std::size_t a = 0; a < 2; ++a)
            EXPECT_NEAR(triangle.values1[a], exampleCfdPressures(exampleCfdAngles[a])(node[0], node[1], node[2]),
                        1e-6);
    }
}
