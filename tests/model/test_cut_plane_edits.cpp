#include <gtest/gtest.h>

#include "model/aero_model_data.h"
#include "model/cut_plane_edits.h"
#include "tests/support/recording_ui.h"

using namespace aero;

namespace {

CutPlane planeAt(double y)
{
    return {{0.1, y, 0.0}, {1.0, y, 0.0}, {0.1, y, 1.0}};
}

struct Session {
    AeroModelData model;
    testing_support::RecordingUi ui;
    Session() { model.ui = &ui; }
};

}  // namespace

TEST(CutPlaneEdits, AddModifyAndRemoveKeepSinglePrecisionAndOrder)
{
    Session r;
    EXPECT_EQ(addCutPlane(r.model, planeAt(-1.0)), 0u);
    EXPECT_EQ(addCutPlane(r.model, planeAt(-2.0)), 1u);
    EXPECT_EQ(addCutPlane(r.model, planeAt(-3.0)), 2u);
    // 0.1 is stored as the single-precision number the edit's value becomes.
    EXPECT_EQ(r.model.cutPlanes[0].p1[0], double(0.1f));
    EXPECT_NE(r.model.cutPlanes[0].p1[0], 0.1);

    EXPECT_TRUE(modifyCutPlane(r.model, 1, planeAt(-2.5)));
    EXPECT_EQ(r.model.cutPlanes[1].p2[1], -2.5);
    EXPECT_TRUE(removeCutPlane(r.model, 0));
    ASSERT_EQ(r.model.cutPlanes.size(), 2u);
    EXPECT_EQ(r.model.cutPlanes[0].p1[1], -2.5);
    EXPECT_EQ(r.model.cutPlanes[1].p1[1], -3.0);
    EXPECT_TRUE(r.ui.messages.empty());
}

TEST(CutPlaneEdits, CommandsWithoutAPlaneAreRefusedWithAMessage)
{
    const struct {
        const char* what;
        std::size_t planes;
        int index;
        const char* told;
    } cases[] = {
        {"empty list", 0, 0, "There are no cut planes to "},
        {"no current entry", 2, -1, "Pick the cut plane to "},
        {"index beyond", 2, 2, "Pick the cut plane to "},
    };
    for (const auto& c : cases) {
        for (bool modify : {true, false}) {
            Session r;
            for (std::size_t k = 0; k < c.planes; ++k)
                addCutPlane(r.model, planeAt(-double(k)));
            const auto before = r.model.cutPlanes;
            const bool done = modify ? modifyCutPlane(r.model, c.index, planeAt(-9.0))
                                     : removeCutPlane(r.model, c.index);
            EXPECT_FALSE(done) << c.what;
            ASSERT_EQ(r.ui.messages.size(), 1u) << c.what;
            EXPECT_EQ(r.ui.messages[0].text.rfind(c.told, 0), 0u) << r.ui.messages[0].text;
            EXPECT_NE(r.ui.messages[0].text.find(modify ? "modify" : "remove"), std::string::npos);
            ASSERT_EQ(r.model.cutPlanes.size(), before.size());
            for (std::size_t k = 0; k < before.size(); ++k)
                EXPECT_EQ(r.model.cutPlanes[k].p1, before[k].p1);
        }
    }
}

TEST(CutPlaneEdits, PointsThatDefineNoPlaneAreRefusedNamingThem)
{
    const struct {
        const char* what;
        CutPlane plane;
    } cases[] = {
        {"on one line", {{0.0, 0.0, 0.0}, {1.0, 1.0, 1.0}, {2.0, 2.0, 2.0}}},
        {"on one line, in decimals", {{0.1, 0.2, 0.3}, {0.2, 0.4, 0.6}, {0.7, 1.4, 2.1}}},
        {"two at one place", {{1.0, 2.0, 3.0}, {1.0, 2.0, 3.0}, {4.0, 0.0, 0.0}}},
        {"all at zero", {}},
    };
    for (const auto& c : cases) {
        Session r;
        ASSERT_EQ(addCutPlane(r.model, planeAt(-1.0)), 0u);
        EXPECT_FALSE(addCutPlane(r.model, c.plane).has_value()) << c.what;
        EXPECT_FALSE(modifyCutPlane(r.model, 0, c.plane)) << c.what;
        ASSERT_EQ(r.model.cutPlanes.size(), 1u);
        EXPECT_EQ(r.model.cutPlanes[0].p1[1], -1.0);
        ASSERT_EQ(r.ui.messages.size(), 2u) << c.what;
        for (const char* point : {"\"Point 1\"", "\"Point 2\"", "\"Point 3\""})
            EXPECT_NE(r.ui.messages[0].text.find(point), std::string::npos) << r.ui.messages[0].text;
    }
    // A thin but true plane is taken.
    Session r;
    EXPECT_EQ(addCutPlane(r.model, {{0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {2.0, 0.001, 0.0}}), 0u);
    EXPECT_TRUE(r.ui.messages.empty());
}
