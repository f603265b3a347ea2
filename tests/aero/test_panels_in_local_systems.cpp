// The example aircraft with its CAERO1 panels given in local coordinate
// systems (CP), each panel where Nastran places it where the example has it:
// the leading-edge points 1 and 4 in the system, the chords along x of the
// aerodynamic system (basic). Read, they make the example's boxes, and with
// them its unit-case pressures and Global Adjust rows.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aero/box_vlm_aic.h"
#include "aero/case_coefficients.h"
#include "aero/case_columns.h"
#include "aero/global_coefficients.h"
#include "common/text_format.h"
#include "model/aero_model_data.h"
#include "model/aero_model_file.h"
#include "tests/support/local_systems.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"

using namespace aero;
namespace fs = std::filesystem;
using testing_support::Coordinates;
using testing_support::LocalAxes;

namespace {

const fs::path exampleModel = fs::path(FIXTURES_DIR) / ".." / ".." / "examples" / "vavivozavev" / "aero_model.dat";

// Turned 30 degrees about z, the origin off the aircraft.
const LocalAxes yawed{{2.0, -3.0, 0.5}, {std::sqrt(3.0) / 2, 0.5, 0.0}, {0.0, 0.0, 1.0}};
// Turned about all three axes.
const LocalAxes turned{{1.0, -2.0, -1.0}, {0.0, 0.8, -0.6}, {1.0, 0.0, 0.0}};
// Its axis along y, through no panel's leading-edge point.
const LocalAxes acrossSpan{{-3.0, 4.0, 2.0}, {0.6, 0.0, 0.8}, {0.0, 1.0, 0.0}};
// Turned a quarter about z: GRIDs in single precision give its axes exactly.
const LocalAxes quarterTurned{{2.0, -3.0, 0.5}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};

// A CORD1R on three GRIDs of the deck: its origin, a point on z and one on x.
std::string cord1rOnGrids(int cid, const LocalAxes& axes)
{
    const Coordinates& o = axes.origin;
    return testing_support::gridCard(990001, "", o) +
           testing_support::gridCard(990002, "", {o[0] + axes.ez[0], o[1] + axes.ez[1], o[2] + axes.ez[2]}) +
           testing_support::gridCard(990003, "", {o[0] + axes.ex[0], o[1] + axes.ex[1], o[2] + axes.ex[2]}) +
           common::cformat("CORD1R,%d,990001,990002,990003\n", cid);
}

// The card of a system whose axes are `axes` in basic, its points given in
// system `rid`, whose axes are `ridAxes`.
std::string systemIn(const char* name, int cid, const LocalAxes& axes, int rid, const LocalAxes& ridAxes)
{
    const auto point = [&](const Coordinates& offset) {
        return ridAxes.local({axes.origin[0] + offset[0], axes.origin[1] + offset[1], axes.origin[2] + offset[2]});
    };
    return testing_support::cord2Card(name, cid, rid, point({0, 0, 0}), point(axes.ez), point(axes.ex));
}

// The example with `header` first and every CAERO1 in system `cp`, its points
// 1 and 4 given by `local` of their basic position.
std::string panelsIn(const std::string& example, const std::string& header, int cp,
                     Coordinates (LocalAxes::*local)(const Coordinates&) const, const LocalAxes& axes)
{
    return testing_support::withCardsRewritten(example, header, "CAERO1", [&](const common::BulkCard& card) {
        const Coordinates p1 = (axes.*local)(testing_support::cardPoint(card, 8));
        const Coordinates p4 = (axes.*local)(testing_support::cardPoint(card, 12));
        std::string text = "CAERO1";
        for (std::size_t i = 0; i < 8; ++i)
            text += "," + (i == 2 ? std::to_string(cp) : std::string(card.field(i)));
        return text + common::cformat("\n,%#.17g,%#.17g,%#.17g,%s,%#.17g,%#.17g,%#.17g,%s\n", p1[0], p1[1], p1[2],
                                      std::string(card.field(11)).c_str(), p4[0], p4[1], p4[2],
                                      std::string(card.field(15)).c_str());
    });
}

// As a user edits the example by hand: the inboard left wing panel in a
// system shifted 5 forward, its points 1 and 4 5 less in x.
std::string shiftedPanel(std::string example)
{
    const std::string before = "CAERO1  1200001 1               6       8                       1       +C1\n"
                               "+C1     11.7500 -8.2500 0.4500  2.8000  10.0000 -1.5000 0.0000  4.0000\n";
    const std::string after = "CAERO1  1200001 1       950     6       8                       1       +C1\n"
                              "+C1     6.7500  -8.2500 0.4500  2.8000  5.0000  -1.5000 0.0000  4.0000\n";
    const std::size_t at = example.find(before);
    if (at == std::string::npos)
        return {};
    example.replace(at, before.size(), after);
    return "CORD2R  950             5.0     0.0     0.0     5.0     0.0     1.0\n"
           "+       6.0     0.0     0.0\n" +
           example;
}

struct Deck {
    std::string name;
    std::string text;
};

std::vector<Deck> decks(const std::string& example)
{
    const std::string chain = turned.card("CORD2R", 8) + systemIn("CORD2C", 12, acrossSpan, 8, turned);
    return {
        {"shifted", shiftedPanel(example)},
        {"yawed", panelsIn(example, yawed.card("CORD2R", 7), 7, &LocalAxes::local, yawed)},
        {"turned", panelsIn(example, turned.card("CORD2R", 8), 8, &LocalAxes::local, turned)},
        {"cylindrical", panelsIn(example, acrossSpan.card("CORD2C", 11), 11, &LocalAxes::cylindrical, acrossSpan)},
        {"cylindrical in a turned system", panelsIn(example, chain, 12, &LocalAxes::cylindrical, acrossSpan)},
        {"spherical", panelsIn(example, turned.card("CORD2S", 13), 13, &LocalAxes::spherical, turned)},
        {"on GRIDs", panelsIn(example, cord1rOnGrids(14, quarterTurned), 14, &LocalAxes::local, quarterTurned)},
    };
}

// What the steady road shows of a deck right after "AIC - Generate" at Mach
// 0.50: the boxes, the unit-case pressures and the Global Adjust rows of
// "CALCULATE".
struct Outcome {
    std::vector<AeroBox> boxes;
    alglib::real_2d_array unitCp;
    std::vector<std::optional<double>> rows;
};

std::optional<Outcome> readAndCalculate(const fs::path& path, testing_support::RecordingUi& ui)
{
    AeroModelData model;
    model.ui = &ui;
    model.mach = 0.5f;
    if (!readAeroModelFile(model, path) || !computeBoxVlmAic(model) || !buildUnitCaseCp(model))
        return std::nullopt;
    applyCorrectionFactors(model);
    const auto& refs = model.referenceValues;
    const ReferenceData references{refs[refvalue::AreaRef], refs[refvalue::ChordRef], refs[refvalue::SpanRef],
                                   refs[refvalue::XRef]};
    const auto rows = calculateGlobalCoefficients(model, CompatibleChecks{}, references);
    if (!rows)
        return std::nullopt;
    return Outcome{model.boxes, model.unitCp, *rows};
}

// The step between a value and the next float away from zero: what single
// precision may leave of a point placed through a system.
double singleStep(double x)
{
    const float f = static_cast<float>(std::fabs(x));
    return static_cast<double>(std::nextafter(f, 2.0f * f + 1.0f) - f);
}

// Placed in double precision through a turned system, a coordinate the
// example gives as 0 keeps a rounding of the aircraft's 35 m.
constexpr double placingRounding = 1e-13;

// A corner one float step off (a few 1e-8 of the span) moves the pressures
// and coefficients by a share of this order.
constexpr double shareOfSingle = 1e-6;

class PanelsInLocalSystems : public testing_support::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        example = readAndCalculate(exampleModel, ui);
        ASSERT_TRUE(example);
        ASSERT_EQ(example->boxes.size(), 400u);
    }

    // Each deck's outcome, read once.
    const std::map<std::string, Outcome>& outcomes()
    {
        if (!decksRead.empty())
            return decksRead;
        for (const Deck& deck : decks(read(exampleModel))) {
            SCOPED_TRACE(deck.name);
            EXPECT_FALSE(deck.text.empty());
            std::optional<Outcome> outcome = readAndCalculate(write(deck.name + ".dat", deck.text), ui);
            EXPECT_TRUE(outcome) << (ui.messages.empty() ? std::string() : ui.messages.back().text);
            if (outcome)
                decksRead.emplace(deck.name, std::move(*outcome));
        }
        return decksRead;
    }

    testing_support::RecordingUi ui;
    std::optional<Outcome> example;
    std::map<std::string, Outcome> decksRead;
};

}  // namespace

TEST_F(PanelsInLocalSystems, MakeTheExamplesBoxes)
{
    EXPECT_EQ(outcomes().size(), 7u);
    for (const auto& [name, outcome] : outcomes()) {
        SCOPED_TRACE(name);
        ASSERT_EQ(outcome.boxes.size(), example->boxes.size());
        for (std::size_t b = 0; b < outcome.boxes.size(); ++b) {
            const AeroBox& box = outcome.boxes[b];
            const AeroBox& expected = example->boxes[b];
            ASSERT_EQ(box.id, expected.id);
            EXPECT_EQ(box.componentCode, expected.componentCode) << box.id;
            for (const auto corner : {&AeroBox::corner1, &AeroBox::corner2, &AeroBox::corner3, &AeroBox::corner4})
                for (std::size_t k = 0; k < 3; ++k)
                    EXPECT_NEAR((box.*corner)[k], (expected.*corner)[k],
                                singleStep((expected.*corner)[k]) + placingRounding)
                        << box.id << " component " << k;
        }
    }
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
}

TEST_F(PanelsInLocalSystems, GiveTheExamplesPressuresAndGlobalRows)
{
    double largestCp = 0.0;
    for (alglib::ae_int_t i = 0; i < example->unitCp.rows(); ++i)
        for (alglib::ae_int_t c = 0; c < example->unitCp.cols(); ++c)
            largestCp = std::max(largestCp, std::fabs(example->unitCp[i][c]));
    ASSERT_GT(largestCp, 1.0);
    double largestRow = 0.0;
    for (const std::optional<double>& row : example->rows)
        largestRow = std::max(largestRow, std::fabs(row.value_or(0.0)));
    ASSERT_GT(largestRow, 1.0);
    for (const auto& [name, outcome] : outcomes()) {
        SCOPED_TRACE(name);
        ASSERT_EQ(outcome.unitCp.rows(), example->unitCp.rows());
        ASSERT_EQ(outcome.unitCp.cols(), example->unitCp.cols());
        double cpMiss = 0.0;
        for (alglib::ae_int_t i = 0; i < outcome.unitCp.rows(); ++i)
            for (alglib::ae_int_t c = 0; c < outcome.unitCp.cols(); ++c)
                cpMiss = std::max(cpMiss, std::fabs(outcome.unitCp[i][c] - example->unitCp[i][c]));
        EXPECT_LT(cpMiss, shareOfSingle * largestCp);

        ASSERT_EQ(outcome.rows.size(), example->rows.size());
        for (std::size_t r = 0; r < outcome.rows.size(); ++r) {
            ASSERT_EQ(outcome.rows[r].has_value(), example->rows[r].has_value()) << "row " << r;
            if (outcome.rows[r]) {
                EXPECT_NEAR(*outcome.rows[r], *example->rows[r], shareOfSingle * largestRow) << "row " << r;
            }
        }
    }
}
