// DMI cards of the fitted correction matrices and of the ALFA factors: exact
// layouts, and every file read back by the DMI readers.

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "common/text_format.h"
#include "model/aero_model_data.h"
#include "model/correction_dmi_cards.h"
#include "model/dmi_cards.h"
#include "model/matrix_shape.h"
#include "tests/support/recording_ui.h"
#include "tests/support/table_words.h"
#include "tests/support/temp_folder.h"

using namespace aero;
using alglib::real_2d_array;

namespace {

std::string right(const std::string& text, std::size_t width)
{
    return std::string(width - text.size(), ' ') + text;
}

// Fields of the large-field cards.
std::string i16(int value)
{
    return right(std::to_string(value), 16);
}

real_2d_array matrixOf(std::initializer_list<std::initializer_list<double>> rows)
{
    real_2d_array m;
    resizeZeroed(m, static_cast<alglib::ae_int_t>(rows.size()), static_cast<alglib::ae_int_t>(rows.begin()->size()));
    alglib::ae_int_t i = 0;
    for (const auto& row : rows) {
        alglib::ae_int_t j = 0;
        for (double v : row)
            m[i][j++] = v;
        ++i;
    }
    return m;
}

class CorrectionCards : public testing_support::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        model.ui = &ui;
    }

    void setBoxes(std::size_t n)
    {
        model.boxes.resize(n);
        resizeZeroed(model.correctionFactors, static_cast<alglib::ae_int_t>(n), 20);
    }

    AeroModelData model;
    testing_support::RecordingUi ui;
};

// Two boxes of factors 0.9 and 1.2: the 4 x 4 diagonal, each factor twice,
// with the component in columns 90-97 and, in the long form, the box id and
// centre after it.
TEST_F(CorrectionCards, DiagonalWkkGivesEachBoxTwoCardsAndReadsBack)
{
    setBoxes(2);
    model.boxes[0] = {};
    model.boxes[0].id = 1010001;
    model.boxes[0].componentCode = component::Wing;
    model.boxes[0].centre = {0.25, 0.5, -2.0e-17};  // zero as a local system places it
    model.boxes[1].id = 2000001;
    model.boxes[1].componentCode = component::HorizontalTail;
    model.boxes[1].centre = {10.5, -1.25, 2.0};
    model.correctionFactors[0][0] = 0.9;
    model.correctionFactors[1][0] = 1.2;
    model.correctionFactors[1][1] = 7.0;  // only ALFA is written

    const std::string gap = std::string(46, ' ') + "$  ";
    const std::string header =
        "DMI          WKK       0       2       1       1               4       4              $   COMP\n";
    std::string text;
    appendWkkDiagonalDmi(model, WkkComments::ComponentOnly, text);
    EXPECT_EQ(text, header +
                        "DMI          WKK       1       1  0.9000" + gap + "    WING\n"
                        "DMI          WKK       2       2  0.9000" + gap + "    WING\n"
                        "DMI          WKK       3       3  1.2000" + gap + "   HTAIL\n"
                        "DMI          WKK       4       4  1.2000" + gap + "   HTAIL\n");

    text.clear();
    appendWkkDiagonalDmi(model, WkkComments::WithBoxIdAndCentre, text);
    EXPECT_EQ(text, header +
                        "DMI          WKK       1       1  0.9000" + gap + "    WING 1010001  0.2500  0.5000  0.0000\n"
                        "DMI          WKK       2       2  0.9000" + gap + "    WING 1010001  0.2500  0.5000  0.0000\n"
                        "DMI          WKK       3       3  1.2000" + gap + "   HTAIL 2000001 10.5000 -1.2500  2.0000\n"
                        "DMI          WKK       4       4  1.2000" + gap + "   HTAIL 2000001 10.5000 -1.2500  2.0000\n");

    model.correctionFactors[1][0] = 0.0;
    ASSERT_TRUE(readDmiFactors(model, write("wkk.dat", text))) << ui.messages.at(0).text;
    EXPECT_EQ(model.correctionFactors[0][0], static_cast<double>(0.9f));
    EXPECT_EQ(model.correctionFactors[1][1], static_cast<double>(1.2f));
}

// Factors, ids and centres too wide for their "%8" forms, and every component
// label: the card fields and the comment's "$" and label stay in their
// columns, the factors read back, and the comment's numbers stand apart, as
// a split on blanks reads them (a centre of 14.7014 -14.4375 once ran together).
TEST_F(CorrectionCards, DiagonalWkkKeepsItsColumnsForWideValues)
{
    const char* const labels[] = {" WINGLET", "    WING", "   HTAIL", "   VTAIL", " HOR ENG", " VER ENG",
                                  " HOR PYL", " VER PYL", " HOR FUS", " VER FUS", "   AIL_1", "  ELEV_1",
                                  " RUDDER1", "   AIL_2", "  ELEV_2", " RUDDER2", " WINGLET"};
    const Point3 centres[] = {{14.7014, -14.4375, -2.5}, {-1234.56789, 123456789.0, 0.5}};
    setBoxes(17);
    for (std::size_t i = 0; i < 17; ++i) {
        model.boxes[i].id = i % 2 ? 4000000000u + static_cast<std::uint32_t>(i) : 1000 + static_cast<std::uint32_t>(i);
        model.boxes[i].componentCode = static_cast<ComponentCode>(i);
        model.boxes[i].centre = centres[i % 2];
        model.correctionFactors[static_cast<alglib::ae_int_t>(i)][0] = i % 2 ? 1234.5678 : -150.25;
    }
    std::string text;
    appendWkkDiagonalDmi(model, WkkComments::WithBoxIdAndCentre, text);
    const std::vector<std::string> lines = testing_support::linesOf(text);
    ASSERT_EQ(lines.size(), 35u);
    for (std::size_t card = 0; card < 34; ++card) {
        const std::string& line = lines[card + 1];
        const AeroBox& box = model.boxes[card / 2];
        EXPECT_EQ(line.substr(0, 16), "DMI          WKK") << line;
        EXPECT_EQ(line.substr(16, 16), common::cformat("%8zu%8zu", card + 1, card + 1)) << line;
        EXPECT_EQ(line.substr(40, 46), std::string(46, ' ')) << line;
        EXPECT_EQ(line[86], '$') << line;
        EXPECT_EQ(line.substr(89, 8), labels[card / 2]) << line;
        const auto numbers = testing_support::tableNumbers(line.substr(97));
        ASSERT_TRUE(numbers && numbers->size() == 4u) << line;
        EXPECT_EQ((*numbers)[0], box.id) << line;
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_NEAR((*numbers)[k + 1], box.centre[k], 0.5e-4) << line;
    }
    ASSERT_TRUE(readDmiFactors(model, write("wkk.dat", text)));
    EXPECT_EQ(model.correctionFactors[0][0], -150.25);
    EXPECT_EQ(model.correctionFactors[1][5], static_cast<double>(1234.568f));  // "1234.568", in single precision
}

// Small field: ten consecutive entries fill the first line (J, the row and
// five values) and exactly the second, with no continuation after it; -12.5
// fills its 8 columns; an entry of 1e-5 or less is left out and the next one
// carries its row.
TEST_F(CorrectionCards, SmallWdownjjFillsItsLinesExactly)
{
    real_2d_array m;
    resizeZeroed(m, 10, 10);
    for (int i = 0; i < 10; ++i)
        m[i][0] = 0.1 * (i + 1);
    m[3][0] = -12.5;
    m[0][1] = 1e-5;
    m[1][1] = 0.5;
    m[2][1] = -2e-6;
    m[3][1] = -0.25;
    std::string text;
    appendDmiWdownjj(m, text);
    EXPECT_EQ(text,
              "DMI      WDOWNJJ       0       1       1       1              10      10\n"
              "DMI      WDOWNJJ       1       1 0.10000 0.20000 0.30000-12.5000 0.50000+       \n"
              "+        0.60000 0.70000 0.80000 0.90000 1.00000\n"
              "DMI      WDOWNJJ       2       2 0.50000       4-0.25000\n");
    setBoxes(10);
    ASSERT_TRUE(readDmiMatrix(model, write("wdownjj.dat", text))) << ui.messages.back().text;
    EXPECT_EQ(model.complexFactors[3][0].x, -12.5);
    EXPECT_EQ(model.complexFactors[9][0].x, 1.0);
    EXPECT_EQ(model.complexFactors[0][1].x, 0.0);
    EXPECT_EQ(model.complexFactors[3][1].x, -0.25);
}

// M(i, j) stands at (2i-1, 2j-1) and (2i, 2j); every entry carries its row
// index, one pair on the first line and two on each continuation. The entry
// of 5e-10 is kept by the threshold 1e-12 and left out by 1e-9.
TEST(CorrectionCardLayout, LargeWkkWithItsThreshold)
{
    const real_2d_array m = matrixOf({{0.5, 0.0}, {5e-10, -3.0}});
    const std::string header = "DMI          WKK       0       1       2       0               4       4\n";
    const std::string card = "DMI*                 WKK";
    const std::string more = "*       ";
    std::string text;
    appendWkkLargeDmi(m, 1e-12, text);
    EXPECT_EQ(text, header +
                        card + i16(1) + i16(1) + " 0.5000000000000" + more + "\n" +
                        more + i16(3) + " 0.0000000005000\n" +
                        card + i16(2) + i16(2) + " 0.5000000000000" + more + "\n" +
                        more + i16(4) + " 0.0000000005000\n" +
                        card + i16(3) + i16(3) + "-3.0000000000000\n" +
                        card + i16(4) + i16(4) + "-3.0000000000000\n");
    text.clear();
    appendWkkLargeDmi(m, 1e-9, text);
    EXPECT_EQ(text, header +
                        card + i16(1) + i16(1) + " 0.5000000000000\n" +
                        card + i16(2) + i16(2) + " 0.5000000000000\n" +
                        card + i16(3) + i16(3) + "-3.0000000000000\n" +
                        card + i16(4) + i16(4) + "-3.0000000000000\n");
}

// A column of 6 rows: J, 1 and the first value, then four values a line,
// zeros included.
TEST(CorrectionCardLayout, WjjWritesEveryEntry)
{
    const real_2d_array m = matrixOf({{1.0}, {0.0}, {-0.25}, {2.0}, {0.0}, {0.125}});
    std::string text;
    appendWjjLargeDmi(m, text);
    EXPECT_EQ(text,
              "DMI          WJJ       0       1       1       2               6       6\n"
              "DMI*                 WJJ" + i16(1) + i16(1) + " 1.0000000000000*       \n"
              "*        0.0000000000000-0.2500000000000 2.0000000000000 0.0000000000000*       \n"
              "*        0.1250000000000\n");
}

// Entries of 1e-9 or less are left out and the next one carries its row;
// values in double precision with the exponent D0, a value of -12.5 within
// its 16 columns.
TEST(CorrectionCardLayout, LargeWdownjjInDoublePrecision)
{
    const real_2d_array m = matrixOf({{0.5}, {1e-9}, {-3.0}, {-12.5}});
    std::string text;
    appendWdownjjLargeDmi(m, text);
    EXPECT_EQ(text,
              "DMI      WDOWNJJ       0       1       2       0               4       4\n"
              "DMI*             WDOWNJJ" + i16(1) + i16(1) + " 0.50000000000D0*       \n"
              "*       " + i16(3) + "-3.00000000000D0-12.5000000000D0\n");
}

// Every writer's file read back by the matrix reader gives the values written
// (to the digits of the field) and zero where the threshold left one out,
// also for values whose fixed text would overflow the field.
TEST_F(CorrectionCards, EveryMatrixFileReadsBack)
{
    const real_2d_array m = matrixOf({
        {0.5, -12.5, 150.0, 3e-5},
        {-2000.0, 12345.678, 2e-9, 0.0},
        {1.0e20, -0.75, 1.0, -150.0},
        {2e-11, 0.0, -1234.5678, 99.99},
    });
    struct Writer {
        const char* name;
        std::function<void(const real_2d_array&, std::string&)> write;
        double threshold;
        double tolerance;  // relative, the digits the field keeps
    };
    const Writer writers[] = {
        {"small WDOWNJJ", appendDmiWdownjj, 1e-5, 1e-4},
        {"large WDOWNJJ", appendWdownjjLargeDmi, 1e-9, 1e-9},
        {"large WKK", [](const real_2d_array& x, std::string& out) { appendWkkLargeDmi(x, 1e-12, out); }, 1e-12,
         1e-10},
        // The reader takes WKK and WDOWNJJ only: the WJJ cards under the other name.
        {"WJJ",
         [](const real_2d_array& x, std::string& out) {
             std::string wjj;
             appendWjjLargeDmi(x, wjj);
             for (std::size_t at; (at = wjj.find("     WJJ")) != std::string::npos;)
                 wjj.replace(at, 8, " WDOWNJJ");
             out += wjj;
         },
         -1.0, 1e-10},
    };
    setBoxes(4);
    for (const Writer& writer : writers) {
        std::string text;
        writer.write(m, text);
        ASSERT_TRUE(readDmiMatrix(model, write("matrix.dat", text))) << writer.name << "\n" << ui.messages.back().text;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                const double v = m[i][j];
                const double expected = std::fabs(v) > writer.threshold ? v : 0.0;
                EXPECT_NEAR(model.complexFactors[i][j].x, expected, writer.tolerance * std::fabs(expected))
                    << writer.name << " (" << i << ", " << j << ")\n" << text;
            }
    }
}

}  // namespace
