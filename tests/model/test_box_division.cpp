// Editing the division of one CAERO1 panel: generated spacings, the panel's
// division in each direction, applying a new division (the whole box model
// rebuilt, results of the old boxes refused), the chord check and the export.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aero/box_vlm_aic.h"
#include "aero/case_columns.h"
#include "aero/correction_fits.h"
#include "aero/unsteady_case_columns.h"
#include "aero/wkk_from_factors.h"
#include "common/text_format.h"
#include "model/aero_model_data.h"
#include "model/aero_model_file.h"
#include "model/box_checks.h"
#include "model/box_division.h"
#include "model/division_list.h"
#include "model/division_spacing.h"
#include "model/matrix_shape.h"
#include "model/mode_spline.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"

using namespace aero;
using testing_support::fixture;
using testing_support::RecordingUi;

namespace {

std::vector<std::string> texts(const std::vector<float>& fractions)
{
    std::vector<std::string> out;
    for (float f : fractions)
        out.push_back(fractionText(f));
    return out;
}

// The fixture's text with its AEFACT 7 (the span division of CAERO1 3010001)
// replaced.
std::string twoCaeroWithAefact(const std::string& aefactLine)
{
    std::ifstream in(fixture("aero/two_caero.dat"));
    std::ostringstream out;
    for (std::string line; std::getline(in, line);)
        out << (line.rfind("AEFACT  7", 0) == 0 ? aefactLine : line) << '\n';
    return out.str();
}

class BoxDivision : public testing_support::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        model.ui = &ui;
        ASSERT_TRUE(readAeroModelFile(model, fixture("aero/two_caero.dat")));
        ASSERT_TRUE(readGridPoints(model, fixture("aero/two_caero.dat")));
    }

    AeroModelData model;
    RecordingUi ui;
};

}  // namespace

TEST(DivisionSpacing, ListsTheFractionsOfEachSpacing)
{
    const struct {
        DivisionSpacing spacing;
        int n;
        float p;
        std::vector<std::string> listed;
    } cases[] = {
        {DivisionSpacing::LeadingEdge, 4, 0.0f, {" 0.00000", " 0.25000", " 0.50000", " 0.75000", " 1.00000"}},
        {DivisionSpacing::BothEdges, 4, 0.0f, {" 0.00000", " 0.25000", " 0.50000", " 0.75000", " 1.00000"}},
        // t (2 + t) / 3: intervals widen away from the leading edge.
        {DivisionSpacing::LeadingEdge, 4, 1.0f, {" 0.00000", " 0.18750", " 0.41667", " 0.68750", " 1.00000"}},
        // Weights 1.375, 1.875, 1.875, 1.375 of 6.5: narrow at both edges.
        {DivisionSpacing::BothEdges, 4, 1.0f, {" 0.00000", " 0.21154", " 0.50000", " 0.78846", " 1.00000"}},
        {DivisionSpacing::LeadingEdge, 1, 3.0f, {" 0.00000", " 1.00000"}},
        {DivisionSpacing::BothEdges, 1, 3.0f, {" 0.00000", " 1.00000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " intervals, p " + std::to_string(c.p));
        EXPECT_EQ(texts(spacedFractions(c.spacing, c.n, c.p)), c.listed);
    }
    EXPECT_TRUE(spacedFractions(DivisionSpacing::LeadingEdge, 0, 1.0f).empty());
}

TEST(DivisionSpacing, EveryChoiceOfTheTabGivesADivisionFromZeroToOne)
{
    RecordingUi ui;
    for (DivisionSpacing spacing : {DivisionSpacing::LeadingEdge, DivisionSpacing::BothEdges}) {
        for (int n = 1; n <= 50; ++n) {
            for (float p : {0.0f, 0.5f, 5.0f}) {
                const auto fractions = generateDivision(ui, spacing, n, p);
                ASSERT_TRUE(fractions) << n << " " << p;
                ASSERT_EQ(fractions->size(), std::size_t(n + 1));
                EXPECT_EQ(divisionProblem(*fractions), "");
                EXPECT_EQ(fractions->back(), 1.0f);
            }
        }
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST(DivisionSpacing, ParametersThatMakeNoDivisionAreRefused)
{
    const struct {
        DivisionSpacing spacing;
        int n;
        float p;
    } cases[] = {
        {DivisionSpacing::LeadingEdge, 0, 1.0f},     // no division chosen
        {DivisionSpacing::LeadingEdge, 4, -2.0f},    // 0 / 0
        {DivisionSpacing::LeadingEdge, 4, -1.5f},    // overshoots 1, then comes back
        {DivisionSpacing::BothEdges, 4, -1.5f},      // weights of both signs
    };
    for (const auto& c : cases) {
        RecordingUi ui;
        EXPECT_FALSE(generateDivision(ui, c.spacing, c.n, c.p)) << c.n << " " << c.p;
        ASSERT_EQ(ui.messages.size(), 1u);
    }
}

TEST(DivisionList, ProblemsOfAListAreNamed)
{
    const struct {
        std::vector<float> fractions;
        const char* problem;  // a word of the message; empty: a division
    } cases[] = {
        {{0.0f, 1.0f}, ""},
        {{0.0f, 0.3f, 1.0f}, ""},
        {{}, "at least two"},
        {{0.0f}, "at least two"},
        {{0.1f, 1.0f}, "from 0 to 1"},
        {{0.0f, 0.9f}, "from 0 to 1"},
        {{0.0f, 1.5f, 1.0f}, "larger"},
        {{0.0f, 0.5f, 0.5f, 1.0f}, "larger"},
    };
    for (const auto& c : cases) {
        const std::string problem = divisionProblem(c.fractions);
        if (*c.problem == '\0')
            EXPECT_EQ(problem, "");
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

TEST(DivisionList, FractionsAddedByHandLieInZeroToOneAndAreListedOnce)
{
    const struct {
        std::vector<float> listed;
        double typed;
        std::vector<std::string> after;  // empty: refused
        const char* said;                // a word of the refusal
    } cases[] = {
        {{0.0f, 1.0f}, 0.5, {" 0.00000", " 0.50000", " 1.00000"}, ""},
        {{}, -0.000001, {" 0.00000"}, ""},  // shown as 0, not -0
        {{0.0f}, 1.000004, {" 0.00000", " 1.00000"}, ""},
        {{0.0f, 1.0f}, 1.5, {}, "between 0 and 1"},
        {{0.0f, 1.0f}, -0.25, {}, "between 0 and 1"},
        {{0.0f, 1.0f}, 0.0, {}, "0.00000 already"},
        {{0.0f, 0.5f, 1.0f}, 0.500001, {}, "0.50000 already"},
    };
    for (const auto& c : cases) {
        RecordingUi ui;
        const auto fractions = withAddedFraction(ui, c.listed, c.typed);
        if (c.after.empty()) {
            EXPECT_FALSE(fractions) << c.typed;
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_NE(ui.messages[0].text.find(c.said), std::string::npos) << ui.messages[0].text;
            continue;
        }
        ASSERT_TRUE(fractions) << c.typed;
        EXPECT_EQ(texts(*fractions), c.after);
        EXPECT_TRUE(ui.messages.empty());
    }
}

TEST_F(BoxDivision, SelectingAPanelGivesItsDivisionInTheChosenDirection)
{
    const struct {
        std::int32_t eid;
        DivisionDirection direction;
        std::vector<float> fractions;
        std::int32_t divisions;
        std::uint64_t boxes;
        std::int32_t aefactId;
    } cases[] = {
        {3010001, DivisionDirection::Span, {0.0f, 0.25f, 1.0f}, 2, 2, 7},
        {3010001, DivisionDirection::Chord, {}, 1, 2, 0},
        // Divided by counts: NSPAN x NCHORD boxes.
        {1100001, DivisionDirection::Span, {}, 2, 4, 0},
        {1100001, DivisionDirection::Chord, {}, 2, 4, 0},
    };
    for (const auto& c : cases) {
        const CaeroDivision division = selectCaeroDivision(model, c.eid, c.direction);
        EXPECT_EQ(division.fractions, c.fractions) << c.eid;
        EXPECT_EQ(division.divisions, c.divisions) << c.eid;
        EXPECT_EQ(division.boxCount, c.boxes) << c.eid;
        EXPECT_EQ(model.selectedCaero, c.eid);
        EXPECT_EQ(model.editedAefactId, c.aefactId);
        for (std::size_t b = 0; b < model.boxes.size(); ++b)
            EXPECT_EQ(model.boxQuadVertices.vertices[4 * b].r,
                      model.boxes[b].caeroId == std::uint32_t(c.eid) ? 255 : 0);
    }
    const CaeroDivision none = selectCaeroDivision(model, 42, DivisionDirection::Span);
    EXPECT_TRUE(none.fractions.empty());
    EXPECT_EQ(none.boxCount, 0u);
}

// After a new division the model is the one that reading the file with that
// division gives, and nothing computed for the old boxes survives.
TEST_F(BoxDivision, ApplyingAListRebuildsTheModelAsReadingItWould)
{
    ASSERT_TRUE(computeBoxVlmAic(model));
    ASSERT_TRUE(buildUnitCaseCp(model));
    ASSERT_TRUE(splineModesToBoxes(model));
    model.correctionFactors[0][0] = 2.0;
    model.selectedComponent = component::Rudder;
    model.selectedBoxIds = {1100001};
    const std::uint64_t build = model.boxModelBuild;

    const AppliedDivision applied =
        applyDivision(model, 3010001, DivisionDirection::Span, 7, {0.0f, 0.5f, 0.75f, 1.0f});
    ASSERT_TRUE(applied.applied) << (ui.messages.empty() ? "" : ui.messages[0].text);
    EXPECT_EQ(model.boxModelBuild, build + 1);  // what the tabs showed is of another build
    EXPECT_TRUE(applied.fractionsWritten);
    EXPECT_EQ(applied.boxCount, 3u);
    EXPECT_EQ(model.editedAefactId, 7);
    EXPECT_EQ(model.selectedCaero, 3010001);

    AeroModelData expected;
    ASSERT_TRUE(readAeroModelFile(
        expected, write("redivided.dat",
                        twoCaeroWithAefact("AEFACT  7       0.0     0.5     0.75    1.0"))));
    ASSERT_EQ(model.boxes.size(), 7u);
    ASSERT_EQ(model.boxes.size(), expected.boxes.size());
    for (std::size_t b = 0; b < model.boxes.size(); ++b) {
        const AeroBox& got = model.boxes[b];
        const AeroBox& want = expected.boxes[b];
        EXPECT_EQ(got.id, want.id);
        EXPECT_EQ(got.corner3, want.corner3);
        EXPECT_EQ(got.centre, want.centre);
        EXPECT_EQ(got.area, want.area);
        EXPECT_EQ(got.normal, want.normal);
        EXPECT_EQ(got.componentCode, want.componentCode);
    }
    const auto n = alglib::ae_int_t(7);
    for (const alglib::real_2d_array* m :
         {&model.correctedCp, &model.unitCp, &model.unitDownwash, &model.correctionFactors,
          &model.tunnelDcpCentre, &model.tunnelDcpTrailingEdge})
        EXPECT_EQ(m->rows(), n);
    for (const alglib::complex_2d_array* m :
         {&model.unsteadyCp, &model.correctedUnsteadyCp, &model.unsteadyDownwash, &model.complexFactors})
        EXPECT_EQ(m->rows(), n);
    EXPECT_EQ(model.correctionFactors[0][0], 1.0);
    EXPECT_EQ(model.boxQuadVertices.count, 4 * 7u);
    EXPECT_EQ(model.boxOutlineVertices.count, 8 * 7u);
    EXPECT_EQ(model.aic.rows(), 0);
    EXPECT_TRUE(model.selectedBoxIds.empty());
    // The rudder's two strips became three.
    EXPECT_EQ(model.stripCount, 3u);
    EXPECT_TRUE(ui.messages.empty());
}

// A new division with as many boxes as before: the old results would still fit
// by size, yet describe other boxes.
TEST_F(BoxDivision, CommandsRefuseResultsOfTheOldBoxesAndRunOnNewOnes)
{
    ASSERT_TRUE(computeBoxVlmAic(model));
    ASSERT_TRUE(buildUnitCaseCp(model));
    ASSERT_TRUE(splineModesToBoxes(model));
    model.modeShapes = {std::vector<ModeGridDisplacement>(model.grids.size())};
    model.referenceValues[refvalue::ChordRef] = 1.0;
    resizeZeroed(model.ajj, 6, 6);
    ASSERT_TRUE(applyDivision(model, 3010001, DivisionDirection::Span, 2, {0.0f, 0.6f, 1.0f}).applied);
    ASSERT_EQ(model.boxes.size(), 6u);

    const struct {
        const char* command;
        bool (*run)(AeroModelData&);
    } consumers[] = {
        {"unit cases", buildUnitCaseCp},
        {"WKK", buildWkkFromFactors},
        {"Jadic fit", [](AeroModelData& m) { return fitDownwashJadic(m, {1}); }},
        {"mode spline", [](AeroModelData& m) { return applyModeSplines(m, 0); }},
        {"unsteady cases", [](AeroModelData& m) { return buildControlSurfaceModes(m, 0, 0, 0.1); }},
    };
    for (const auto& c : consumers) {
        ui.messages.clear();
        EXPECT_FALSE(c.run(model)) << c.command;
        EXPECT_EQ(ui.messages.size(), 1u) << c.command;
    }

    ui.messages.clear();
    ASSERT_TRUE(computeBoxVlmAic(model));
    ASSERT_TRUE(buildUnitCaseCp(model));
    ASSERT_TRUE(splineModesToBoxes(model));
    EXPECT_TRUE(applyModeSplines(model, 0));
    EXPECT_TRUE(ui.messages.empty());
}

// A model read again may have boxes of the same number but another shape:
// nothing computed for the boxes of before is kept.
TEST_F(BoxDivision, ReadingTheModelAgainDropsWhatWasComputedForItsBoxes)
{
    ASSERT_TRUE(computeBoxVlmAic(model));
    ASSERT_TRUE(buildWkkFromFactors(model));
    model.complexFactorsFile = "wdownjj.dat";
    const std::uint64_t build = model.boxModelBuild;
    ASSERT_TRUE(readAeroModelFile(model, fixture("aero/two_caero.dat")));
    EXPECT_EQ(model.boxModelBuild, build + 1);
    EXPECT_EQ(model.aic.rows(), 0);
    EXPECT_EQ(model.wkk.rows(), 0);
    EXPECT_TRUE(model.complexFactorsFile.empty());
    ui.messages.clear();
    EXPECT_FALSE(buildUnitCaseCp(model));
    EXPECT_EQ(ui.messages.size(), 1u);
}

// A panel divided by count takes the count with an empty list, or with the
// list of its equal division as "LE" lists it with parameter 0.
TEST_F(BoxDivision, ACountGoesIntoTheCardAndTheListOnlyIntoItsOwnAefact)
{
    const std::vector<AefactCard> lists = model.aefactCards;
    const struct {
        std::int32_t divisions;
        std::vector<float> fractions;
    } cases[] = {
        {5, {}},
        {3, {0.0f, 0.33333f, 0.66667f, 1.0f}},
    };
    for (const auto& c : cases) {
        const AppliedDivision applied = applyDivision(model, 1100001, DivisionDirection::Span, c.divisions, c.fractions);
        ASSERT_TRUE(applied.applied) << (ui.messages.empty() ? "" : ui.messages[0].text);
        EXPECT_FALSE(applied.fractionsWritten);
        EXPECT_EQ(applied.boxCount, 2u * c.divisions);
        EXPECT_EQ(model.caero1Cards[1].nspan, c.divisions);
        EXPECT_EQ(model.caero1Cards[1].nchord, 2);
        EXPECT_EQ(model.aefactCards[0].values, lists[0].values);
        EXPECT_EQ(model.boxes.size(), 2u * c.divisions + 2u);
        EXPECT_EQ(model.editedAefactId, 0);
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(BoxDivision, AListSpreadOverSeveralCardsIsReplacedWhole)
{
    model.aefactCards = {{7, {0.0f, 0.25f}}, {8, {0.0f, 1.0f}}, {7, {0.5f, 1.0f}}};
    ASSERT_TRUE(applyDivision(model, 3010001, DivisionDirection::Span, 1, {0.0f, 0.4f, 1.0f}).applied);
    ASSERT_EQ(model.aefactCards.size(), 2u);
    EXPECT_EQ(model.aefactCards[0].values, (std::vector<float>{0.0f, 0.4f, 1.0f}));
    EXPECT_EQ(model.aefactCards[1].sid, 8);
    EXPECT_EQ(model.boxes.size(), 4u + 2u);
}

TEST_F(BoxDivision, RefusedDivisionsChangeNothing)
{
    ASSERT_TRUE(computeBoxVlmAic(model));
    const std::uint64_t build = model.boxModelBuild;
    const struct {
        std::int32_t eid;
        DivisionDirection direction;
        std::int32_t divisions;
        std::vector<float> fractions;
        const char* said;
    } cases[] = {
        {0, DivisionDirection::Span, 2, {0.0f, 1.0f}, "Choose a CAERO1"},
        {1100001, DivisionDirection::Chord, 0, {}, "number of divisions"},
        {3010001, DivisionDirection::Span, 2, {}, "division list is empty"},
        {3010001, DivisionDirection::Span, 2, {0.0f, 0.5f, 0.5f, 1.0f}, "larger"},
        {3010001, DivisionDirection::Span, 2, {0.0f, 0.5f}, "from 0 to 1"},
        // A direction divided by count can only be divided equally.
        {1100001, DivisionDirection::Chord, 2, {0.2f, 0.8f}, "from 0 to 1"},
        {1100001, DivisionDirection::Chord, 2, {0.0f, 0.3f, 1.0f}, "2 divisions chosen"},
        {1100001, DivisionDirection::Chord, 3, {0.0f, 0.5f, 1.0f}, "3 divisions chosen"},
        // Nothing would change, yet the AIC would be dropped.
        {1100001, DivisionDirection::Chord, 2, {}, "empty and CAERO1 1100001 has 2 divisions along the chord already"},
        {1100001, DivisionDirection::Chord, 2, {0.0f, 0.5f, 1.0f}, "already"},
        {3010001, DivisionDirection::Span, 2, {0.0f, 0.25f, 1.0f}, "by this list already"},
        // Rising fractions whose first step is too small for the panel's coordinates.
        {3010001, DivisionDirection::Span, 2, {0.0f, 1e-30f, 1.0f},
         "CAERO1 3010001: box 3010001 has no area; its corners lie too close together to be told apart "
         "(the card is divided by AEFACT 7)"},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        EXPECT_FALSE(applyDivision(model, c.eid, c.direction, c.divisions, c.fractions).applied);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find(c.said), std::string::npos) << ui.messages[0].text;
        EXPECT_EQ(model.boxes.size(), 6u);
        EXPECT_EQ(model.aic.rows(), 6);
        EXPECT_EQ(model.caero1Cards[1].nchord, 2);
        EXPECT_EQ(model.aefactCards[0].values, (std::vector<float>{0.0f, 0.25f, 1.0f}));
        EXPECT_EQ(model.boxModelBuild, build);
    }
}

TEST_F(BoxDivision, ChordCheckPicksOutTheLongBoxesOrRefusesWithoutVelocityOrFrequency)
{
    EXPECT_EQ(common::cformat("%8.4f", double(recommendedBoxChord(400.0f, 30.0f))), "  0.1372");
    // Chords: 0.875 and 0.625 on the swept panel, 1.0 on the vertical one.
    const std::optional<float> chord = checkBoxChords(model, 2700.0f, 30.0f);
    ASSERT_TRUE(chord);
    EXPECT_EQ(*chord, recommendedBoxChord(2700.0f, 30.0f));
    for (std::size_t b = 0; b < model.boxes.size(); ++b)
        EXPECT_EQ(model.boxQuadVertices.vertices[4 * b].r, model.boxes[b].caeroId == 3010001u ? 255 : 0);

    const std::vector<aero::VertexC4UB> shown = model.boxQuadVertices.vertices;
    for (const auto& [v, f] : {std::pair{0.0f, 30.0f}, {400.0f, 0.0f}, {-400.0f, 30.0f}}) {
        ui.messages.clear();
        EXPECT_FALSE(checkBoxChords(model, v, f));
        EXPECT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(model.boxQuadVertices.vertices[0].r, shown[0].r);
    }
}

// Span over chord: 2.29 and 3.2 on the swept panel, 0.5 and 1.5 on the vertical one.
TEST_F(BoxDivision, AspectRatioCheckPicksOutSlenderBoxesOrRefusesALimitNotAbove0)
{
    ASSERT_TRUE(checkBoxAspectRatios(model, 2.0f));
    for (std::size_t b = 0; b < model.boxes.size(); ++b)
        EXPECT_EQ(model.boxQuadVertices.vertices[4 * b].r, model.boxes[b].caeroId == 1100001u ? 255 : 0);

    const std::vector<aero::VertexC4UB> shown = model.boxQuadVertices.vertices;
    for (float limit : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()}) {
        ui.messages.clear();
        EXPECT_FALSE(checkBoxAspectRatios(model, limit));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "\"Aspect Ratio\" must be above 0.");
        for (std::size_t b = 0; b < model.boxes.size(); ++b)
            EXPECT_EQ(model.boxQuadVertices.vertices[4 * b].r, shown[4 * b].r);
    }
}

TEST_F(BoxDivision, ExportWritesOneFractionALine)
{
    const auto path = folder / "division.dat";
    const std::string text = " 0.00000\n 0.25000\n 1.00000\n";
    ASSERT_TRUE(exportDivisionList(ui, path, {0.0f, 0.25f, 1.0f}));
    EXPECT_EQ(read(path), text);

    // An empty list has nothing to export: no file is made, none is emptied.
    EXPECT_FALSE(exportDivisionList(ui, path, {}));
    EXPECT_EQ(read(path), text);
    EXPECT_FALSE(exportDivisionList(ui, folder / "new.dat", {}));
    EXPECT_FALSE(std::filesystem::exists(folder / "new.dat"));
    EXPECT_FALSE(exportDivisionList(ui, folder / "missing" / "division.dat", {0.0f, 1.0f}));
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[0].text, "The division list is empty: nothing to export.");
    EXPECT_NE(ui.messages[2].text.find("missing"), std::string::npos);
}
