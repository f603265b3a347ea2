/*
 * Tests writeUnsteadyDcpExport, which writes a header and one line per box. Each line holds the
 * box id, its centre, the real and imaginary parts of the computed, corrected and reference
 * pressures and of the downwash for the shown column, and the box area. The shown column is
 * currentFrequency·15 + selectedCase when no modes are computed, so block 1 and case 3 give column
 * 18. When there is no model, no pressures in the shown column, or a path that cannot be written,
 * the function returns false with an error text, and in the first two cases no file is created.
 */
#include <gtest/gtest.h>

#include "aero/unsteady_dcp_export.h"
#include "common/text_lines.h"
#include "model/matrix_shape.h"
#include "tests/aero/strip_test_models.h"
#include "tests/support/table_words.h"
#include "tests/support/temp_folder.h"

using namespace aero;

namespace {

using UnsteadyDcpExport = testing_support::TempFolderTest;

// Every number is printed with 4 decimals after a space, so even 123456.0000 stays apart from its
// neighbours. Values below 0.00005 print as 0.0000 with no sign.
TEST_F(UnsteadyDcpExport, EveryBoxInTheShownColumnWithNumbersThatNeverRunTogether)
{
    AeroModelData model;
    model.boxes = {testing_support::horizontalBox(1010001, component::Wing, 0, -2),
                   testing_support::horizontalBox(1010002, component::Wing, 1, -1)};
    model.unsteadyFrequencies = {0.1, 0.3};
    model.frequencyCount = 2;
    model.currentFrequency = 1;
    model.selectedCase = 3;  // column 18
    for (alglib::complex_2d_array* m :
         {&model.unsteadyCp, &model.correctedUnsteadyCp, &model.unsteadyTunnelCp})
        resizeZeroed(*m, 2, 30);
    // A downwash with too few columns is read as zero for the shown column.
    resizeZeroed(model.unsteadyDownwash, 2, 15);  // lacks column 18: zeros
    model.unsteadyCp[0][18] = alglib::complex(0.25, -1.125);
    model.correctedUnsteadyCp[0][18] = alglib::complex(123456.0, 2.0);
    model.unsteadyTunnelCp[1][18] = alglib::complex(-3.5, 0.00004);  // too small for 4 decimals
    model.unsteadyCp[1][18] = alglib::complex(-0.00004, -0.0);        // zero, not "-0.0000"
    model.selectedBoxIds = {1010002};  // the export ignores the selection
    std::string error;

    ASSERT_TRUE(writeUnsteadyDcpExport(model, folder / "dcp.dat", error)) << error;

    std::vector<std::string> lines;
    ASSERT_TRUE(common::readTextLines(folder / "dcp.dat", lines, error));
    const std::vector<std::string> expected = {
        "     EID       X       Y       Z  CPIn-R  CPIn-I CPout-R CPout-I   CFD-R   CFD-I    DW-R    DW-I    AREA ",
        " 1010001  0.5000 -1.5000  0.0000  0.2500 -1.1250 123456.0000  2.0000  0.0000  0.0000  0.0000  0.0000  1.0000",
        " 1010002  1.5000 -0.5000  0.0000  0.0000  0.0000  0.0000  0.0000 -3.5000  0.0000  0.0000  0.0000  1.0000",
    };
    EXPECT_EQ(lines, expected);
    // The header names the 13 columns; every line after it splits on white
    // space into its 13 numbers.
    EXPECT_EQ(testing_support::wordsOf(lines[0]).size(), 13u);
    for (std::size_t l = 1; l < lines.size(); ++l) {
        const auto numbers = testing_support::tableNumbers(lines[l]);
        ASSERT_TRUE(numbers) << lines[l];
        EXPECT_EQ(numbers->size(), 13u) << lines[l];
    }
    // Field 6, counting from 0 (EID, X, Y, Z, CPIn-R, CPIn-I, CPout-R), reads back as the whole
    // wide number.
    EXPECT_EQ(testing_support::tableNumbers(lines[1])->at(6), 123456.0);
}

TEST_F(UnsteadyDcpExport, AFileThatCannotBeWrittenIsReported)
{
    AeroModelData model;
    model.boxes = {testing_support::horizontalBox(1010001, component::Wing, 0, -2)};
    model.unsteadyFrequencies = {0.1};
    model.frequencyCount = 1;
    for (alglib::complex_2d_array* m : {&model.unsteadyCp, &model.correctedUnsteadyCp, &model.unsteadyTunnelCp})
        resizeZeroed(*m, 1, 15);
    std::string error;
    // The parent folders do not exist, so the file cannot be opened; the function must say why in
    // error.
    EXPECT_FALSE(writeUnsteadyDcpExport(model, folder / "no" / "such" / "dcp.dat", error));
    EXPECT_FALSE(error.empty());
}

// Without a model or computed pressures in the shown column nothing is written.
TEST_F(UnsteadyDcpExport, NothingToExportWritesNothing)
{
    // One model serves all cases, and each case clears its boxes first. "Nothing computed" has 20
    // columns of zeros and no frequency. The third case computed only block 0 (15 columns) while
    // block 1 is shown.
    AeroModelData model;
    const struct {
        const char* what;
        bool modelRead;
        std::vector<double> computed;  // the reduced frequencies of the blocks
        const char* refusal;
    } cases[] = {
        {"no model", false, {}, "Read an aerodynamic model first."},
        {"nothing computed", true, {}, "There are no unsteady pressures to export: press \"Compute\" first."},
        {"the shown block beyond the computed ones", true, {0.1},
         "There are no unsteady pressures to export: press \"Compute\" first."},
    };
    for (const auto& c : cases) {
        model.boxes.clear();
        if (c.modelRead) {
            model.boxes = {testing_support::horizontalBox(1010001, component::Wing, 0, -2)};
            model.unsteadyFrequencies = c.computed;
            model.frequencyCount = std::uint32_t(c.computed.size());
            // A model read sizes the matrices to 20 columns of zeros.
            for (alglib::complex_2d_array* m :
                 {&model.unsteadyCp, &model.correctedUnsteadyCp, &model.unsteadyTunnelCp})
                resizeZeroed(*m, 1, c.computed.empty() ? 20 : 15);
            model.currentFrequency = 1;
        }
        std::string error;
        EXPECT_FALSE(writeUnsteadyDcpExport(model, folder / "dcp.dat", error)) << c.what;
        EXPECT_EQ(error, c.refusal);
        // The refusal must come before the file is opened, since dcp.dat never appears.
        EXPECT_FALSE(std::filesystem::exists(folder / "dcp.dat")) << c.what;
    }
}

}  // namespace
