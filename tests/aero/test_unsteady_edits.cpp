#include <functional>

#include <gtest/gtest.h>

#include "aero/strip_lists.h"
#include "aero/unsteady_edits.h"
#include "model/matrix_shape.h"
#include "tests/aero/strip_test_models.h"

using namespace aero;

namespace {

// Two blocks of 15 columns; the shown column is case 2 (ROLL): 2 in block 0,
// 17 in block 1, which is the current one.
constexpr alglib::ae_int_t shown0 = 2, shown1 = 17;

alglib::complex initial(alglib::ae_int_t row)
{
    return alglib::complex(row + 1.0, -(row + 1.0));
}

alglib::complex reference(alglib::ae_int_t row)
{
    return alglib::complex(100.0 + row, 200.0 + row);
}

struct EditCase {
    const char* what;
    UnsteadyEdit edit;
    std::vector<std::uint32_t> rowIds;
    // The expected corrected value of a left box (rows 0-5) in a column.
    std::function<alglib::complex(alglib::ae_int_t row, alglib::ae_int_t column)> left;
};

class UnsteadyEdits : public ::testing::TestWithParam<EditCase> {};

// Rows 0-5 are the left wing: 0-2 the tip strip (1 made a horizontal tail box,
// 2 an aileron), 3-5 the root strip (5 an aileron tab). Rows 9, 11, 6, 7, 8
// mirror rows 0, 2, 3, 4, 5; row 10 mirrors the tail box and is never written.
TEST_P(UnsteadyEdits, ChangeOnlyTheirPartBoxesAndColumnsThenMirror)
{
    const EditCase& c = GetParam();
    AeroModelData model;
    testing_support::twoStripWing(model);
    model.boxes[1].componentCode = model.boxes[10].componentCode = component::HorizontalTail;
    model.frequencyCount = 2;
    model.currentFrequency = 1;
    model.selectedCase = 2;
    resizeZeroed(model.unsteadyDownwash, 12, 30);
    resizeZeroed(model.correctedUnsteadyCp, 12, 30);
    resizeZeroed(model.unsteadyTunnelCp, 12, 30);
    for (alglib::ae_int_t row = 0; row < 12; ++row) {
        for (alglib::ae_int_t column = 0; column < 30; ++column) {
            model.correctedUnsteadyCp[row][column] = initial(row);
            model.unsteadyTunnelCp[row][column] = reference(row);
        }
    }
    model.selectedStrip = 1;  // the left root strip
    fillUnsteadyStripList(model);

    editCorrectedUnsteadyCp(model, c.edit, c.rowIds);

    ASSERT_EQ(model.unsteadyStripListRows.size(), 3u) << "the strip list is refilled";
    const alglib::ae_int_t partner[12] = {0, 1, 2, 3, 4, 5, 3, 4, 5, 0, -1, 2};
    for (alglib::ae_int_t column = 0; column < 30; ++column) {
        for (alglib::ae_int_t row = 0; row < 12; ++row) {
            const alglib::complex expected = partner[row] < 0 ? initial(row) : c.left(partner[row], column);
            const alglib::complex got = model.correctedUnsteadyCp[row][column];
            EXPECT_DOUBLE_EQ(got.x, expected.x) << c.what << " row " << row << " column " << column;
            EXPECT_DOUBLE_EQ(got.y, expected.y) << c.what << " row " << row << " column " << column;
        }
    }
}

// The wing's set takes its aileron and the aileron's tab.
bool inWing(alglib::ae_int_t row)
{
    return row != 1;
}

// The shown strip lists the wing and tab boxes of the root strip.
bool inStrip(alglib::ae_int_t row)
{
    return row >= 3 && row <= 5;
}

UnsteadyEdit edit(ComplexPart part, EditBoxes boxes, EditBlocks blocks, EditColumns columns,
                  std::optional<double> factor)
{
    return {part, boxes, blocks, columns, factor};
}

using enum ComplexPart;
using enum EditBoxes;
using enum EditBlocks;
using enum EditColumns;

INSTANTIATE_TEST_SUITE_P(
    Operations, UnsteadyEdits,
    ::testing::Values(
        EditCase{"component real x2, every block",
                 edit(Real, Component, All, Shown, 2.0), {},
                 [](alglib::ae_int_t r, alglib::ae_int_t c) {
                     const bool hit = inWing(r) && (c == shown0 || c == shown1);
                     return alglib::complex(initial(r).x * (hit ? 2 : 1), initial(r).y);
                 }},
        EditCase{"strip imaginary x0.1 (single precision), current block",
                 edit(Imaginary, Strip, Current, Shown, 0.1), {},
                 [](alglib::ae_int_t r, alglib::ae_int_t c) {
                     const bool hit = inStrip(r) && c == shown1;
                     return alglib::complex(initial(r).x, initial(r).y * (hit ? double(0.1f) : 1.0));
                 }},
        EditCase{"selected rows real x3, current block; an unknown id is passed over",
                 edit(Real, Rows, Current, Shown, 3.0), {1010001, 99},
                 [](alglib::ae_int_t r, alglib::ae_int_t c) {
                     const bool hit = r == 0 && c == shown1;
                     return alglib::complex(initial(r).x * (hit ? 3 : 1), initial(r).y);
                 }},
        EditCase{"strip takes the reference real part",
                 edit(Real, Strip, Current, Shown, std::nullopt), {},
                 [](alglib::ae_int_t r, alglib::ae_int_t c) {
                     const bool hit = inStrip(r) && c == shown1;
                     return alglib::complex(hit ? reference(r).x : initial(r).x, initial(r).y);
                 }},
        EditCase{"component takes the reference imaginary part in every column",
                 edit(Imaginary, Component, All, WholeBlock, std::nullopt), {},
                 [](alglib::ae_int_t r, alglib::ae_int_t) {
                     return alglib::complex(initial(r).x, inWing(r) ? reference(r).y : initial(r).y);
                 }}));

}  // namespace
