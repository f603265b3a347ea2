/*
 * Tests editCorrectedUnsteadyCp on a two-strip wing of 12 boxes with two computed blocks of 15
 * columns. An edit scales the real or imaginary part of the corrected pressures by a factor, or
 * with no factor copies that part from the reference pressures. It acts on a box set (a component,
 * the shown strip or the selected rows), on the current block or all blocks, and on the shown
 * column or the whole block. Each left box's result is then mirrored onto its right partner, and
 * the strip list is refilled. Refused edits must show one "Attention!!!" message and leave the
 * pressures and the list unchanged.
 */
#include <functional>

#include <gtest/gtest.h>

#include "aero/strip_lists.h"
#include "aero/unsteady_edits.h"
#include "model/matrix_shape.h"
#include "tests/aero/strip_test_models.h"
#include "tests/support/recording_ui.h"

using namespace aero;

namespace {

// Two blocks of 15 columns; the shown column is case 2 (ROLL): 2 in block 0,
// 17 in block 1, which is the current one.
constexpr alglib::ae_int_t shown0 = 2, shown1 = 17;

// Every row gets its own value, row 4 for example 5 − 5i, so a value mirrored from the wrong row
// would show.
alglib::complex initial(alglib::ae_int_t row)
{
    return alglib::complex(row + 1.0, -(row + 1.0));
}

// Row 4 gives 104 + 204i, which is far from every initial value.
alglib::complex reference(alglib::ae_int_t row)
{
    return alglib::complex(100.0 + row, 200.0 + row);
}

// One parameterised edit: its label, the edit, the box ids selected in the list, and the expected
// corrected value of each left row.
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
// Two blocks computed; the left root strip listed.
void computedWing(AeroModelData& model)
{
    testing_support::twoStripWing(model);
    // Box 1 and its mirror, box 10, become horizontal tail, so the wing component passes them
    // over.
    model.boxes[1].componentCode = model.boxes[10].componentCode = component::HorizontalTail;
    model.unsteadyFrequencies = {0.1, 0.3};
    model.frequencyCount = 2;
    model.currentFrequency = 1;
    // With currentFrequency 1, case 2 is column 17.
    model.selectedCase = 2;
    for (alglib::complex_2d_array* m :
         {&model.unsteadyDownwash, &model.unsteadyCp, &model.correctedUnsteadyCp, &model.unsteadyTunnelCp})
        resizeZeroed(*m, 12, 30);
    for (alglib::ae_int_t row = 0; row < 12; ++row) {
        for (alglib::ae_int_t column = 0; column < 30; ++column) {
            model.correctedUnsteadyCp[row][column] = initial(row);
            model.unsteadyTunnelCp[row][column] = reference(row);
        }
    }
    // Strip 1 is the root strip; the list filled here holds the boxes that Strip edits act on.
    model.selectedStrip = 1;
    fillUnsteadyStripList(model);
}

TEST_P(UnsteadyEdits, ChangeOnlyTheirPartBoxesAndColumnsThenMirror)
{
    const EditCase& c = GetParam();
    AeroModelData model;
    computedWing(model);

    ASSERT_TRUE(editCorrectedUnsteadyCp(model, c.edit, c.rowIds));

    ASSERT_EQ(model.unsteadyStripListRows.size(), 3u) << "the strip list is refilled";
    // This gives, for each row, the left row whose value it must end with. For example, row 7
    // mirrors row 4 and expects c.left(4, column). The -1 of row 10 means it keeps its initial
    // value.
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

// "Scale Real" is the field name the refusal messages quote.
UnsteadyEdit edit(ComplexPart part, EditBoxes boxes, EditBlocks blocks, EditColumns columns,
                  std::optional<double> factor)
{
    return {part, boxes, blocks, columns, factor, "Scale Real"};
}

using enum ComplexPart;
using enum EditBoxes;
using enum EditBlocks;
using enum EditColumns;

// Factors are applied in single precision: 0.1 becomes double(0.1f) ≈ 0.1000000015, so row 3 at
// column 17 expects an imaginary part of −4 × 0.1000000015.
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
                     // Id 1010001 is row 0's box; id 99 matches no box and is passed over.
                     const bool hit = r == 0 && c == shown1;
                     return alglib::complex(initial(r).x * (hit ? 3 : 1), initial(r).y);
                 }},
        EditCase{"strip takes the reference real part",
                 edit(Real, Strip, Current, Shown, std::nullopt), {},
                 [](alglib::ae_int_t r, alglib::ae_int_t c) {
                     // With no factor, the part is taken from the reference pressures.
                     const bool hit = inStrip(r) && c == shown1;
                     return alglib::complex(hit ? reference(r).x : initial(r).x, initial(r).y);
                 }},
        EditCase{"a negative factor turns the part over",
                 edit(Imaginary, Strip, Current, Shown, -1.0), {},
                 [](alglib::ae_int_t r, alglib::ae_int_t c) {
                     const bool hit = inStrip(r) && c == shown1;
                     return alglib::complex(initial(r).x, initial(r).y * (hit ? -1 : 1));
                 }},
        EditCase{"component takes the reference imaginary part in every column",
                 edit(Imaginary, Component, All, WholeBlock, std::nullopt), {},
                 [](alglib::ae_int_t r, alglib::ae_int_t) {
                     // All blocks with WholeBlock reach every one of the 30 columns.
                     return alglib::complex(initial(r).x, inWing(r) ? reference(r).y : initial(r).y);
                 }}));

// What an edit cannot act on is told, and nothing changes.
TEST(UnsteadyEditRefusals, NothingComputedAZeroFactorOrNoBox)
{
    // modeCount 2 with 30 columns no longer fits 2 × 17. currentFrequency 2 points past the two
    // blocks. A 15-column reference copy lacks block 1. As a float, 1e-50 rounds to 0 and 1e39
    // lies beyond the float maximum of about 3.4e38.
    const struct {
        const char* what;
        UnsteadyEdit edit;
        std::function<void(AeroModelData&)> change;
        std::vector<std::uint32_t> rowIds;
        const char* message;
    } cases[] = {
        {"nothing computed", edit(Real, Component, All, WholeBlock, std::nullopt),
         [](AeroModelData& m) {
             m.unsteadyFrequencies.clear();  // as after a model read: zeros of its size
             m.frequencyCount = 0;
         },
         {}, "There are no unsteady pressures to edit: press \"Compute\" first."},
        {"blocks laid out for other modes", edit(Real, Component, All, WholeBlock, std::nullopt),
         [](AeroModelData& m) { m.modeCount = 2; }, {},
         "There are no unsteady pressures to edit: press \"Compute\" first."},
        {"a block beyond the computed ones", edit(Real, Strip, Current, Shown, 2.0),
         [](AeroModelData& m) { m.currentFrequency = 2; }, {},
         "There are no unsteady pressures to edit: press \"Compute\" first."},
        {"a copy without reference pressures", edit(Real, Strip, Current, Shown, std::nullopt),
         [](AeroModelData& m) { resizeZeroed(m.unsteadyTunnelCp, 12, 15); }, {},
         "There are no unsteady pressures to edit: press \"Compute\" first."},
        {"a factor of 0", edit(Real, Component, All, Shown, 0.0), {}, {},
         "\"Scale Real\" holds 0, which would delete the pressures it scales: type a factor other than 0."},
        {"a factor that is 0 in single precision", edit(Real, Component, All, Shown, 1e-50), {}, {},
         "\"Scale Real\" holds 1e-50, which is 0 in single precision and would delete the pressures it scales: type "
         "a factor other than 0."},
        {"a factor beyond single precision", edit(Real, Component, All, Shown, 1e39), {}, {},
         "\"Scale Real\" holds 1e+39, which is beyond single precision."},
        {"no row selected", edit(Real, Rows, Current, Shown, 2.0), {}, {99},
         "Select the boxes to scale in the list first."},
        {"an empty strip", edit(Real, Strip, Current, Shown, std::nullopt),
         [](AeroModelData& m) { m.selectedBoxIds.clear(); }, {},
         "The strip shown lists no box: choose a strip whose list holds boxes."},
        {"a component without boxes", edit(Imaginary, Component, All, Shown, 2.0),
         [](AeroModelData& m) { m.selectedComponent = component::VerticalTail; }, {},
         "The component VERTICAL TAIL has no box."},
    };
    for (const auto& c : cases) {
        AeroModelData model;
        testing_support::RecordingUi ui;
        model.ui = &ui;
        computedWing(model);
        // Cases without a change act on the wing as computedWing leaves it.
        if (c.change)
            c.change(model);
        const alglib::complex_2d_array before = model.correctedUnsteadyCp;
        const common::ListRows rows = model.unsteadyStripListRows;
        EXPECT_FALSE(editCorrectedUnsteadyCp(model, c.edit, c.rowIds)) << c.what;
        ASSERT_EQ(ui.messages.size(), 1u) << c.what;
        EXPECT_EQ(ui.messages[0].text, c.message);
        EXPECT_EQ(ui.messages[0].caption, "Attention!!!");
        EXPECT_EQ(model.unsteadyStripListRows, rows) << c.what;
        for (alglib::ae_int_t i = 0; i < before.rows(); ++i)
            for (alglib::ae_int_t j = 0; j < before.cols(); ++j)
                EXPECT_EQ(model.correctedUnsteadyCp[i][j], before[i][j]) << c.what;
    }
}

}  // namespace
