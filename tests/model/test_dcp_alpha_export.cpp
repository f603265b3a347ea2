/*
 * Checks exportDcpAlphaFiles, which writes three fixed-column files per dCP/alpha pair, named from
 * the pair's label: _CP.dat with one TUNEL line per station of every section, _CL.dat with the
 * lift curve, and _XCA.dat with the centre-of-pressure curve tagged XCP. Line numbers run on
 * across the pairs within each kind. Values a pair lacks are left out and counted in a message. A
 * refused call, or a file that cannot be written, leaves the folder as it was. The Exported
 * fixture builds a small model in a scratch folder and reads the files back.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/fixed_fields.h"
#include "common/numbers.h"
#include "model/aero_model_data.h"
#include "model/dcp_alpha_export.h"
#include "tests/model/cfd_test_files.h"
#include "tests/support/recording_ui.h"

using namespace aero;

namespace {

// One label per pair, in pair order; each is the stem of that pair's three file names.
const std::vector<std::string> labels = {"alfa2_alfa4_2", "alfa4_alfa6_2"};

// Two pairs over two sections of three stations, with their curves.
struct Exported {
    AeroModelData model;
    testing_support::RecordingUi ui;
    testing_support::ScratchFolder folder;

    Exported()
    {
        model.ui = &ui;
        model.dcpAlphaPairs = {{0, 1, 2.0}, {1, 2, 2.0}};
        // Each station holds one value per pair, in pair order: 2.5 belongs to the first pair and
        // 20 to the second.
        model.dcpAlphaSections = {
            {{0.1, -1.5, 0.0, {2.5, 20}}, {0.2, -1.5, 0.0, {2.25, 21}}, {0.3, -1.5, 0.0, {-2.0, 22}}},
            {{0.1, -0.5, 0.01, {1.5, 30}}, {0.2, -0.5, 0.01, {1.25, 31}}, {0.3, -0.5, 0.01, {-1.0, 32}}},
        };
        // Curve points also carry one value per pair; curves[0] fills the CL files and curves[1]
        // the XCA files.
        model.dcpAlphaCurves[0] = {{0.1, -1.5, 0.0, {0.45, 4.2}}, {0.1, -0.5, 0.01, {0.2, 6.2}}};
        model.dcpAlphaCurves[1] = {{0.1, -1.5, 0.0, {30.0, 55.5}}, {0.1, -0.5, 0.01, {25.0, 51.0}}};
    }

    // Splits a file read from the scratch folder into its lines, without the newline characters.
    std::vector<std::string> lines(const std::string& name) const
    {
        std::vector<std::string> result;
        const std::string text = folder.read(name);
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = text.find('\n', start);
            result.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return result;
    }
};

}  // namespace

TEST(DcpAlphaExport, WritesThreeReferenceFilesPerPairNumberedOnWithinEachKind)
{
    Exported e;
    ASSERT_TRUE(exportDcpAlphaFiles(e.model, e.folder.path(), labels));
    EXPECT_TRUE(e.ui.messages.empty());

    // Each line is a 16-character field with the tag on the left and the line number ending at
    // column 16, then x, y, z and the value in 8-character fields with three decimals: 16 + 4 * 8
    // = 48 characters.
    EXPECT_EQ(e.folder.read("alfa2_alfa4_2_CP.dat"),
              "TUNEL          1   0.100  -1.500   0.000   2.500\n"
              "TUNEL          2   0.200  -1.500   0.000   2.250\n"
              "TUNEL          3   0.300  -1.500   0.000  -2.000\n"
              "TUNEL          4   0.100  -0.500   0.010   1.500\n"
              "TUNEL          5   0.200  -0.500   0.010   1.250\n"
              "TUNEL          6   0.300  -0.500   0.010  -1.000\n");
    const auto second = e.lines("alfa4_alfa6_2_CP.dat");
    ASSERT_EQ(second.size(), 6u);
    // The second pair's CP file goes on from 6, the number of lines in the first.
    EXPECT_EQ(second.front(), "TUNEL          7   0.100  -1.500   0.000  20.000");
    EXPECT_EQ(second.back(), "TUNEL         12   0.300  -0.500   0.010  32.000");
    EXPECT_EQ(e.folder.read("alfa2_alfa4_2_CL.dat"),
              "CL             1   0.100  -1.500   0.000   0.450\n"
              "CL             2   0.100  -0.500   0.010   0.200\n");
    // CL and XCA lines are counted apart from CP ones: the second pair's start at 3, after the
    // first pair's two curve points.
    EXPECT_EQ(e.lines("alfa4_alfa6_2_CL.dat").front(), "CL             3   0.100  -1.500   0.000   4.200");
    EXPECT_EQ(e.folder.read("alfa4_alfa6_2_XCA.dat"),
              "XCP            3   0.100  -1.500   0.000  55.500\n"
              "XCP            4   0.100  -0.500   0.010  51.000\n");
}

TEST(DcpAlphaExport, WideValuesKeepTheirColumnsAndUnavailableOnesAreLeftOut)
{
    Exported e;
    // NaN for the second pair at station 0, a value the export must leave out.
    e.model.dcpAlphaSections[0][0].values = {123456.789, std::nan("")};
    e.model.dcpAlphaSections[0][1].values = {-1.5e9, 1.0};
    e.model.dcpAlphaSections[0][2].values = {2.0};  // made before the second pair
    ASSERT_TRUE(exportDcpAlphaFiles(e.model, e.folder.path(), labels));

    const auto first = e.lines("alfa2_alfa4_2_CP.dat");
    ASSERT_EQ(first.size(), 6u);
    // Values too wide for three decimals still fill exactly 8 characters: 123456.789 becomes
    // 123456.8 and -1.5e9 takes exponent form.
    EXPECT_EQ(first[0].substr(40), "123456.8");
    EXPECT_EQ(first[1].substr(40), "-1.5E+09");
    for (std::size_t k = 0; k < first.size(); ++k) {
        ASSERT_EQ(first[k].size(), 48u) << first[k];
        // Every line keeps 48 characters and y stays in columns 25 to 32 (counted from 1): -1.5
        // for the first section's stations and -0.5 for the second's.
        EXPECT_EQ(common::leadingReal(common::columns(first[k], 25, 32)), k < 3 ? -1.5 : -0.5);
    }
    EXPECT_DOUBLE_EQ(common::leadingReal(common::columns(first[1], 41, 48)), -1.5e9);

    const auto second = e.lines("alfa4_alfa6_2_CP.dat");
    // Two of the second pair's six values are missing (NaN at station 0, no second value at
    // station 2), so four lines remain and numbering starts at 7 with station 1.
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(second.front(), "TUNEL          7   0.200  -1.500   0.000   1.000");
    // Only the file with left-out values is reported, with its count of 2.
    ASSERT_EQ(e.ui.messages.size(), 1u);
    EXPECT_NE(e.ui.messages[0].text.find("\"alfa4_alfa6_2_CP.dat\": 2 dCP/alpha values"), std::string::npos)
        << e.ui.messages[0].text;
}

TEST(DcpAlphaExport, RefusesNamesThatAreNoFilesAndReportsFailedWrites)
{
    const struct {
        const char* what;
        std::vector<std::string> labels;
        bool missingFolder;
    } cases[] = {
        {"a name too few", {"alfa2_alfa4_2"}, false},
        {"a path as a name", {"alfa2_alfa4_2", "../alfa4_alfa6_2"}, false},
        {"an empty name", {"alfa2_alfa4_2", ""}, false},
        {"no such folder", labels, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Exported e;
        // The missing folder lies inside the scratch folder, so the emptiness check below still
        // covers the scratch folder.
        const auto folder = c.missingFolder ? e.folder.path() / "gone" : e.folder.path();
        EXPECT_FALSE(exportDcpAlphaFiles(e.model, folder, c.labels));
        ASSERT_EQ(e.ui.messages.size(), 1u);
        EXPECT_EQ(e.ui.messages[0].icon, common::MessageIcon::Error);
        // In none of these cases is anything written, not even the first pair's files.
        EXPECT_TRUE(std::filesystem::is_empty(e.folder.path()));
    }
}

// One file that cannot be written (a folder of its name): none of the six is,
// and a file of an earlier run stays as it was.
TEST(DcpAlphaExport, AFileThatCannotBeWrittenLeavesTheFolderAsItWas)
{
    Exported e;
    // A directory in the place of a file makes that file's write fail.
    std::filesystem::create_directory(e.folder.path() / "alfa4_alfa6_2_CL.dat");
    std::ofstream(e.folder.path() / "alfa2_alfa4_2_CP.dat") << "earlier run\n";
    EXPECT_FALSE(exportDcpAlphaFiles(e.model, e.folder.path(), labels));
    ASSERT_EQ(e.ui.messages.size(), 1u);
    EXPECT_NE(e.ui.messages[0].text.find("alfa4_alfa6_2_CL.dat"), std::string::npos) << e.ui.messages[0].text;
    EXPECT_EQ(e.folder.read("alfa2_alfa4_2_CP.dat"), "earlier run\n");
    // Only the blocking directory and the earlier file remain: two entries.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(e.folder.path()), {}), 2);
}

// A file that would hold no line is not written: neither for a pair without a
// value (its result files were not read) nor when no plane cut the surface.
TEST(DcpAlphaExport, FilesWithoutAnyValueAreNotWrittenAndNamed)
{
    Exported e;
    // NaN in slot 1 removes every value of the second pair, in sections and curves alike.
    for (auto* points : {&e.model.dcpAlphaSections[0], &e.model.dcpAlphaSections[1], &e.model.dcpAlphaCurves[0],
                         &e.model.dcpAlphaCurves[1]})
        for (CutPoint& p : *points)
            p.values[1] = std::nan("");
    ASSERT_TRUE(exportDcpAlphaFiles(e.model, e.folder.path(), labels));
    for (const char* suffix : {"_CP.dat", "_CL.dat", "_XCA.dat"}) {
        EXPECT_TRUE(std::filesystem::exists(e.folder.path() / (labels[0] + suffix))) << suffix;
        EXPECT_FALSE(std::filesystem::exists(e.folder.path() / (labels[1] + suffix))) << suffix;
    }
    // A single message is raised, and it names the second pair's XCA file.
    ASSERT_EQ(e.ui.messages.size(), 1u);
    EXPECT_NE(e.ui.messages[0].text.find("\"alfa4_alfa6_2_XCA.dat\""), std::string::npos) << e.ui.messages[0].text;

    Exported uncut;
    // No stations and no curve points would make every file empty, so none is written; the call
    // still succeeds and one message says which files were not written.
    uncut.model.dcpAlphaSections = {{}, {}};
    uncut.model.dcpAlphaCurves = {};
    ASSERT_TRUE(exportDcpAlphaFiles(uncut.model, uncut.folder.path(), labels));
    EXPECT_TRUE(std::filesystem::is_empty(uncut.folder.path()));
    ASSERT_EQ(uncut.ui.messages.size(), 1u);
    EXPECT_NE(uncut.ui.messages[0].text.find("not written"), std::string::npos) << uncut.ui.messages[0].text;
    EXPECT_NE(uncut.ui.messages[0].text.find("\"alfa2_alfa4_2_CP.dat\""), std::string::npos);
}
