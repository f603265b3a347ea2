/*
 * Checks how dCP/alpha pairs are named and tied to result files by name. dcpAlphaLabel builds a
 * label from two file names and the angle as typed. resultFileIndex finds a name in the listed
 * result files. addNamedDcpAlphaPair combines both to add a pair and return its label.
 * matchDcpAlphaPairsToFiles finds each named pair's files again in a changed list, and refusals
 * are reported through the recording ui.
 */
#include <gtest/gtest.h>

#include "model/aero_model_data.h"
#include "model/dcp_alpha_labels.h"
#include "tests/support/recording_ui.h"

using namespace aero;

namespace {

struct Session {
    AeroModelData model;
    testing_support::RecordingUi ui;
    Session() { model.ui = &ui; }
};

}  // namespace

TEST(DcpAlphaLabels, NamesAreCutBeforeTheirFirstDotAndTheAngleKeptAsTyped)
{
    const struct {
        const char *first, *second, *angle, *label;
    } cases[] = {
        {"alfa2.dat", "alfa4.dat", "2", "alfa2_alfa4_2"},
        {"alfa2", "alfa4.v2.dat", "2,0", "alfa2_alfa4_2,0"},
        {".hidden", "b.dat", "-1", "_b_-1"},
    };
    // Each name is cut at its first dot, so ".hidden" gives an empty part and its label starts
    // with an underscore; "alfa4.v2.dat" keeps only "alfa4".
    for (const auto& c : cases)
        EXPECT_EQ(dcpAlphaLabel(c.first, c.second, c.angle), c.label);
}

TEST(DcpAlphaLabels, PairsNameListedFilesByTheirLastEntry)
{
    Session r;
    const std::vector<std::string> files = {"alfa0.dat", "alfa2.dat", "alfa4.dat", "alfa2.dat"};
    // Matching takes the whole string, and a name listed twice resolves to its last entry:
    // "alfa2.dat" at 1 and 3 gives 3.
    EXPECT_EQ(resultFileIndex(files, "alfa0.dat"), 0);
    EXPECT_EQ(resultFileIndex(files, "alfa2.dat"), 3);
    EXPECT_EQ(resultFileIndex(files, "alfa2"), -1);

    // The pair stores the resolved indices (3, then 2) and the float step as a double; the label
    // comes back in an optional that is empty on refusal.
    EXPECT_EQ(addNamedDcpAlphaPair(r.model, files, "alfa2.dat", "alfa4.dat", "2", 2.0f),
              std::optional<std::string>("alfa2_alfa4_2"));
    ASSERT_EQ(r.model.dcpAlphaPairs.size(), 1u);
    EXPECT_EQ(r.model.dcpAlphaPairs[0].firstResult, 3);
    EXPECT_EQ(r.model.dcpAlphaPairs[0].secondResult, 2);
    EXPECT_EQ(r.model.dcpAlphaPairs[0].angleStep, 2.0);
    EXPECT_TRUE(r.ui.messages.empty());
}

TEST(DcpAlphaLabels, PairsThatCannotBeFormedAreRefusedWithAMessage)
{
    // The third entry holds a backslash path: it is in the list, yet such a name cannot make a
    // label.
    const std::vector<std::string> files = {"alfa2.dat", "alfa4.dat", "up\\alfa6.dat"};
    const struct {
        const char *first, *second;
        float angle;
        const char* told;
    } cases[] = {
        {"alfa2.dat", "alfa6.dat", 2.0f, "\"alfa6.dat\" is not in the list"},
        {"", "alfa4.dat", 2.0f, "\"\" is not in the list"},
        {"up\\alfa6.dat", "alfa4.dat", 2.0f, "cannot name the files"},
        {"alfa2.dat", "alfa4.dat", 0.0f, "angle step"},
    };
    for (const auto& c : cases) {
        Session r;
        // Each refusal adds no pair and raises exactly one message containing the given text.
        EXPECT_FALSE(addNamedDcpAlphaPair(r.model, files, c.first, c.second, "2", c.angle));
        EXPECT_TRUE(r.model.dcpAlphaPairs.empty());
        ASSERT_EQ(r.ui.messages.size(), 1u) << c.told;
        EXPECT_NE(r.ui.messages[0].text.find(c.told), std::string::npos) << r.ui.messages[0].text;
    }
}

// Pairs formed by name follow their files when the list changes, and are
// refused, all of them named, when their files are not in it.
TEST(DcpAlphaLabels, RunFindsEachPairsFilesInTheListAsItIsNow)
{
    Session r;
    const std::vector<std::string> before = {"alfa0.dat", "alfa2.dat", "alfa4.dat", "alfa6.dat"};
    ASSERT_TRUE(addNamedDcpAlphaPair(r.model, before, "alfa2.dat", "alfa4.dat", "2", 2.0f));
    ASSERT_TRUE(addNamedDcpAlphaPair(r.model, before, "alfa4.dat", "alfa6.dat", "2", 2.0f));
    const std::vector<std::string> labels = {"alfa2_alfa4_2", "alfa4_alfa6_2"};

    // "alfa0.dat" removed: both pairs move up.
    ASSERT_TRUE(matchDcpAlphaPairsToFiles(r.model, {"alfa2.dat", "alfa4.dat", "alfa6.dat"}, labels, "/cfd/a"));
    EXPECT_EQ(r.model.dcpAlphaPairs[0].firstResult, 0);
    EXPECT_EQ(r.model.dcpAlphaPairs[0].secondResult, 1);
    EXPECT_EQ(r.model.dcpAlphaPairs[1].secondResult, 2);
    EXPECT_TRUE(r.ui.messages.empty());

    // Another folder that holds only some of the files.
    EXPECT_FALSE(matchDcpAlphaPairsToFiles(r.model, {"alfa2.dat", "mach8.dat"}, labels, "/cfd/b"));
    ASSERT_EQ(r.ui.messages.size(), 1u);
    const std::string& text = r.ui.messages[0].text;
    EXPECT_NE(text.find("\"/cfd/b\""), std::string::npos) << text;
    EXPECT_NE(text.find("- alfa2_alfa4_2: alfa4.dat\n"), std::string::npos) << text;
    EXPECT_NE(text.find("- alfa4_alfa6_2: alfa4.dat, alfa6.dat\n"), std::string::npos) << text;
    // The second pair keeps the indices from the earlier match.
    EXPECT_EQ(r.model.dcpAlphaPairs[1].firstResult, 1);  // unchanged
    EXPECT_EQ(r.model.dcpAlphaPairs[1].secondResult, 2);
}
