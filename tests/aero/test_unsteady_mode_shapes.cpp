#include <cmath>

#include <gtest/gtest.h>

#include "aero/unsteady_mode_shapes.h"
#include "tests/aero/strip_test_models.h"
#include "tests/aero/unsteady_tab_files.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_habits.h"

using namespace aero;
using testing_support::ModeShapePoint;

namespace {

class UnsteadyModeShapes : public testing_support::UnsteadyWingTest {
protected:
    // Box i of mode n: T3 = n (i + 1), R2 = -0.01 n (i + 1).
    static std::vector<ModeShapePoint> modeShape(int n, std::size_t boxes = 12)
    {
        std::vector<ModeShapePoint> points;
        for (std::size_t i = 0; i < boxes; ++i)
            points.push_back({n * (i + 1.0), -0.01 * n * (i + 1.0)});
        return points;
    }

    std::vector<int> numbers;
};

TEST_F(UnsteadyModeShapes, EveryModeAtEveryFrequencyFromTheFileValues)
{
    const auto path = write("modes.pch", testing_support::modeShapePunch({1, 2}, {modeShape(1), modeShape(2)}));

    ASSERT_TRUE(readUnsteadyModeShapes(model, path, {0.5, 1.0}, numbers));

    EXPECT_EQ(numbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(model.modeCount, 2u);
    EXPECT_EQ(model.frequencyCount, 2u);
    ASSERT_EQ(model.initialUnsteadyDownwash.rows(), 12);
    ASSERT_EQ(model.initialUnsteadyDownwash.cols(), 2 * 17);
    for (int f = 0; f < 2; ++f) {
        const double k = f == 0 ? 0.5 : 1.0;
        for (int n = 1; n <= 2; ++n) {
            for (alglib::ae_int_t i = 0; i < 12; ++i) {
                const alglib::complex v = model.initialUnsteadyDownwash[i][17 * f + 15 + n - 1];
                EXPECT_NEAR(v.x, 0.01 * n * (i + 1.0), 1e-9);              // -R2
                EXPECT_NEAR(v.y, 2.0 * k / 2.0 * n * (i + 1.0), 1e-9);    // 2k/CHORD_REF T3
            }
        }
        for (int j = 0; j < 15; ++j)
            EXPECT_EQ(model.unsteadyDownwash[0][17 * f + j], alglib::complex(0.0));
    }
    // The working copy is made symmetric: the right tip (rows 9-11) follows the left tip (0-2).
    for (alglib::ae_int_t i = 0; i < 3; ++i)
        EXPECT_EQ(model.unsteadyDownwash[9 + i][15], model.unsteadyDownwash[i][15]);
    EXPECT_NE(model.initialUnsteadyDownwash[9][15], model.initialUnsteadyDownwash[0][15]);
}

TEST_F(UnsteadyModeShapes, RefusedFilesChangeNothing)
{
    // Four heading lines and two lines a box (12) make 28 lines a mode.
    const std::string threeModes =
        testing_support::modeShapePunch({1, 2, 3}, {modeShape(1), modeShape(2), modeShape(3)});
    auto damaged = [&](const std::string& from, const std::string& to) {
        std::string text = threeModes;
        return text.replace(text.rfind(from), from.size(), to);
    };
    const std::string strayPoint = "         1       G      0.0               0.0               1.0\n"
                                   "-CONT-                  0.0               0.1               0.0\n";
    std::vector<ModeShapePoint> nanPoint = modeShape(1);
    nanPoint[4].t3 = std::nan("");
    std::vector<ModeShapePoint> largePoint = modeShape(1);
    largePoint[4].t3 = 1.0e38;  // finite as read, infinite times 2 k / CHORD_REF with a tiny CHORD_REF
    const struct {
        const char* what;
        std::string text;  // empty: no file
        const char* message;
        double chordRef = 2.0;
    } cases[] = {
        {"missing", "", "cannot open Mode Shape file "},
        {"gap in numbering", testing_support::modeShapePunch({1, 3}, {modeShape(1), modeShape(3)}),
         "Line 32: mode 3 where mode 2 is due: the modes must be numbered 1 to 2, in file order."},
        {"modes out of order", testing_support::modeShapePunch({2, 1}, {modeShape(2), modeShape(1)}),
         "Line 4: mode 2 where mode 1 is due"},
        {"one point short", testing_support::modeShapePunch({1}, {modeShape(1, 11)}), "has 11 grid points"},
        {"no mode", "$TITLE   = NOTHING\n", "holds no \"$EIGENVALUE =\" block"},
        {"the highest mode's number damaged", damaged("MODE =     3", "MODE =    3?"),
         "Line 60: the \"$EIGENVALUE =\" line gives no mode number (MODE = n)."},
        {"the highest mode's eigenvalue line lost", damaged("$EIGENVALUE =  1.0000000E+01  MODE =     3\n", ""),
         "Line 60: these grid points follow no \"$EIGENVALUE = ... MODE = n\" line."},
        {"a point ahead of every heading", strayPoint + threeModes,
         "Line 1: these grid points follow no \"$EIGENVALUE = ... MODE = n\" line."},
        {"a NaN", testing_support::modeShapePunch({1}, {nanPoint}),
         "line 13: T3 (columns 57-72) is not a finite number: \"NAN\""},
        {"a downwash that overflows", testing_support::modeShapePunch({1}, {largePoint}),
         "Mode 1, grid point 5: the downwash 2 k / CHORD_REF x T3 overflows (k = 0.5, CHORD_REF = 1e-300, "
         "T3 = 1e+38).",
         1.0e-300},
    };
    model.modeCount = 7;
    model.unsteadyDownwash[0][0] = alglib::complex(5.0, 5.0);  // what a former read left
    for (const auto& c : cases) {
        ui.messages.clear();
        model.referenceValues[refvalue::ChordRef] = c.chordRef;
        const auto path = std::string(c.text).empty() ? folder / "none.pch" : write("modes.pch", c.text);
        EXPECT_FALSE(readUnsteadyModeShapes(model, path, {0.5}, numbers)) << c.what;
        ASSERT_EQ(ui.messages.size(), 1u) << c.what;
        EXPECT_NE(ui.messages[0].text.find(c.message), std::string::npos) << ui.messages[0].text;
        EXPECT_EQ(ui.messages[0].caption, "Attention!!!");
        EXPECT_EQ(model.modeCount, 7u);
        EXPECT_EQ(model.unsteadyDownwash.cols(), 20);
        EXPECT_EQ(model.unsteadyDownwash[0][0], alglib::complex(5.0, 5.0));
    }
}

// A mode-shape file as other tools save a text reads as the file itself; a
// file that cannot be read says why.
TEST_F(UnsteadyModeShapes, FilesAsOtherToolsSaveThemReadAsThemselvesOrSayWhyNot)
{
    const std::string plain = testing_support::modeShapePunch({1, 2}, {modeShape(1), modeShape(2)});
    ASSERT_TRUE(readUnsteadyModeShapes(model, write("plain.pch", plain), {0.5}, numbers));
    const alglib::complex_2d_array reference = model.initialUnsteadyDownwash;
    for (const testing_support::TextHabit& habit : testing_support::readableHabits) {
        SCOPED_TRACE(habit.name);
        ui.messages.clear();
        model.initialUnsteadyDownwash[11][16] = alglib::complex(5.0, 5.0);
        ASSERT_TRUE(readUnsteadyModeShapes(model, write("modes.pch", habit.written(plain)), {0.5}, numbers))
            << ui.messages.at(0).text;
        EXPECT_TRUE(ui.messages.empty());
        for (alglib::ae_int_t i = 0; i < 12; ++i)
            for (alglib::ae_int_t j = 15; j < 17; ++j)
                EXPECT_EQ(model.initialUnsteadyDownwash[i][j], reference[i][j]) << i << ", " << j;
    }

    for (const testing_support::NoTextFile& r : testing_support::noTextFiles(folder, "folder.pch")) {
        ui.messages.clear();
        EXPECT_FALSE(readUnsteadyModeShapes(model, r.path, {0.5}, numbers));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text.find("cannot open Mode Shape file \n"), 0u) << ui.messages[0].text;
        EXPECT_NE(ui.messages[0].text.find(r.told), std::string::npos) << ui.messages[0].text;
        EXPECT_EQ(model.initialUnsteadyDownwash[0][15], reference[0][15]);
    }
}

}  // namespace
