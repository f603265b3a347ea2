#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/nastran_cards.h"
#include "model/aero_model_data.h"
#include "panel/data_bank_run.h"
#include "panel/flight_condition.h"
#include "panel/panel_loads.h"
#include "tests/panel/panel_test_models.h"
#include "tests/support/local_systems.h"
#include "tests/support/panel_mesh_generator.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"

using namespace aero;

namespace {

using panel_tests::HistoryLog;
using panel_tests::runChoices;

// A small closed wing with the angle-of-attack axis (CORD2R 100) and an
// elevator axis (CORD2R 200).
std::string trimWing()
{
    testing_support::WingMeshOptions wing;
    wing.chordPanels = 4;
    wing.spanPanels = 4;
    wing.wakeLength = 1.0;
    return testing_support::wingMesh(wing).text +
           "CORD2R       200       0  0.7500  0.0000  0.0000  0.7500  0.0000  1.0000\n"
           "          1.7500  0.0000  0.0000\n";
}

class DataBankRunTest : public testing_support::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        freshModel();
    }

    void freshModel()
    {
        model = AeroModelData();
        model.ui = &ui;
        model.trueAirspeed = 10.0f;
        model.density = 1e-4f;
        model.angleOfAttack = 0.05f;
    }

    bool readMesh(const std::string& text, const DataBankChoices& c, const MarchSteps& steps)
    {
        return run.readModel(model, log, write("mesh.dat", text), c, steps);
    }

    bool exists(const char* name) const { return std::filesystem::exists(folder / name); }

    static std::string pitchingMesh(bool threeD)
    {
        return threeD ? exampleMesh() : testing_support::wingMesh(testing_support::narrowSheet()).text;
    }

    // A pitching wing read afresh: the example in 3-D, a narrow sheet in 2-D;
    // prescribed in the example's flight (3000 m, Mach 0.3, 5 degrees), or free
    // with a weight above the lift, so that the trim turns the wing over
    // several passes.
    DataBankChoices readPitchingWing(bool threeD, bool prescribed, const MarchSteps& steps)
    {
        freshModel();
        if (prescribed) {
            EXPECT_TRUE(computeIsaCondition(model, 3000.0f, 0.3f, 9.81f));
            model.angleOfAttack = 0.0873f;
        }
        model.pitchAmplitude = 0.02f;
        model.pitchFrequency = 5.0f;
        model.motionReferencePoint = {0.25, 0.0, 0.0};
        const DataBankChoices chosen = runChoices(threeD, prescribed);
        EXPECT_TRUE(readMesh(pitchingMesh(threeD), chosen, steps));
        if (!prescribed) {
            EXPECT_TRUE(run.compute(model, log, chosen));
            integratePanelLoads(model);
            model.gravity = static_cast<float>(1.1 * model.panelLoads[2] / 80.0);
        }
        return chosen;
    }


    static std::string exampleMesh()
    {
        return read(std::filesystem::path(FIXTURES_DIR) / ".." / ".." / "examples" / "vavivozavev" / "panel" /
                    "small_wing.dat");
    }

    // The result files of the folder by name; each "Compute" writes afresh.
    std::map<std::string, std::string> takeResultFiles() const
    {
        std::map<std::string, std::string> files;
        for (const char* name : {"BoundaryLayer.dat", "CP.dat", "Nastran_CP.dat", "WAKE.dat"}) {
            if (exists(name)) {
                files[name] = read(folder / name);
                std::filesystem::remove(folder / name);
            }
        }
        return files;
    }

    testing_support::RecordingUi ui;
    AeroModelData model;
    HistoryLog log;
    PanelRun run;
};

}  // namespace

// With the weight set to the lift of the first pass, that pass already meets
// both tolerances: one more pass over the steady and unsteady steps, then the
// files beside the mesh.
TEST_F(DataBankRunTest, FreeFreeTrimmedAtOnceMakesOneFinalPass)
{
    const DataBankChoices freeFree = runChoices(true, false);
    const MarchSteps steps{2, 0.1f, 1, 0.1f};
    ASSERT_TRUE(readMesh(trimWing(), freeFree, steps));
    ASSERT_TRUE(run.compute(model, log, freeFree));
    integratePanelLoads(model);
    ASSERT_GT(model.panelLoads[2], 0.0);
    ASSERT_LT(std::fabs(model.panelLoads[4]), 0.01);
    model.gravity = static_cast<float>(model.panelLoads[2] / 80.0);

    ASSERT_TRUE(readMesh(trimWing(), freeFree, steps));
    log.lines.clear();
    ASSERT_TRUE(computeDataBank(run, model, log, freeFree, steps, {}));
    EXPECT_EQ(log.count("1 - LOOP"), 2);
    EXPECT_EQ(log.count("2 - LOOP"), 3);
    EXPECT_EQ(log.count("3 - LOOP"), 0);
    const auto secondPass = std::find(log.lines.begin(), log.lines.end(), "2 - LOOP");
    ASSERT_NE(secondPass, log.lines.end());
    EXPECT_EQ(secondPass[1], "0 - STEP");
    EXPECT_EQ(std::count(secondPass, log.lines.end(), " - UpDate Panel - STARTED"), 1);
    for (const char* name : {"BoundaryLayer.dat", "WAKE.dat"})
        EXPECT_TRUE(exists(name)) << name;
    EXPECT_TRUE(ui.messages.empty());
    // The log ends with the trim (the typed angle, no turn needed), the files and where they are.
    const auto trimmed = std::find(log.lines.begin(), log.lines.end(),
                                   " - Trimmed: angle of attack 0.050000 rad (2.8648 deg), elevator 0.000000 rad "
                                   "(0.0000 deg)");
    EXPECT_EQ(log.lines.end() - trimmed, 4);  // CP.dat and Nastran_CP.dat without "CP", then the end
    EXPECT_EQ(log.lines.back(), " - Run ENDED - BoundaryLayer.dat, WAKE.dat written in " + folder.string());
}

// The example mesh with its GRIDs and trim axes given in local systems runs as
// the example does: a "Free Free" trim turns the same nodes about the same axes
// to the same loads.
TEST_F(DataBankRunTest, ExampleMeshInLocalSystemsRunsAsTheExample)
{
    using testing_support::cardPoint;
    using testing_support::Coordinates;
    using testing_support::LocalAxes;
    const DataBankChoices freeFree = runChoices(true, false);
    const MarchSteps steps{1, 0.1f, 0, 0.1f};
    const std::string example = read(std::filesystem::path(FIXTURES_DIR) / ".." / ".." / "examples" /
                                     "vavivozavev" / "panel" / "small_wing.dat");
    // A weight above the first pass's lift, so that the trim turns the wing.
    ASSERT_TRUE(readMesh(example, freeFree, steps));
    ASSERT_TRUE(run.compute(model, log, freeFree));
    integratePanelLoads(model);
    ASSERT_GT(model.panelLoads[2], 0.0);
    const float gravity = static_cast<float>(1.2 * model.panelLoads[2] / 80.0);

    struct Outcome {
        std::vector<PanelNode> nodes;
        std::vector<Cord2rCard> axes;
        std::array<double, 6> loads{};
    };
    const auto runMesh = [&](const std::string& text) {
        freshModel();
        model.gravity = gravity;
        log.lines.clear();
        if (!readMesh(text, freeFree, steps)) {
            ADD_FAILURE() << "the mesh is refused";
            return Outcome{};
        }
        EXPECT_TRUE(computeDataBank(run, model, log, freeFree, steps, {}));
        EXPECT_NE(std::find_if(log.lines.begin(), log.lines.end(),
                               [](const std::string& line) { return line.starts_with(" - Trimmed: "); }),
                  log.lines.end());
        integratePanelLoads(model);
        return Outcome{model.nodes, model.panelCord2rCards, model.panelLoads};
    };
    const Outcome expected = runMesh(example);

    // Axes turned against basic, the origin off the wing. They come last: the
    // first CORD2R of a mesh is the reference point of its moments.
    const LocalAxes turned{{1.0, -2.0, -1.0}, {0.0, 0.8, -0.6}, {1.0, 0.0, 0.0}};
    const std::string rectangular = turned.card("CORD2R", 7);
    const std::string cylindrical = turned.card("CORD2C", 12);
    const auto moved = [&](const std::string& systems, const char* cp, int rid,
                           Coordinates (LocalAxes::*coordinates)(const Coordinates&) const) {
        const std::string grids = testing_support::withCardsRewritten(
            example, "", "GRID", [&](const common::BulkCard& card) {
                return testing_support::gridCard(static_cast<int>(*card.integer(0)), cp,
                                                 (turned.*coordinates)(cardPoint(card, 2)));
            });
        return testing_support::withCardsRewritten(grids, "", "CORD2R", [&](const common::BulkCard& card) {
            const auto inRid = [&](std::size_t first) { return (turned.*coordinates)(cardPoint(card, first)); };
            return testing_support::cord2rCard(static_cast<int>(*card.integer(0)), rid, inRid(2), inRid(5),
                                               inRid(8));
        }) + systems;
    };
    for (const auto& [name, text] :
         {std::pair{"rectangular", moved(rectangular, "7", 7, &LocalAxes::local)},
          std::pair{"cylindrical", moved(rectangular + cylindrical, "12", 12, &LocalAxes::cylindrical)}}) {
        SCOPED_TRACE(name);
        const Outcome outcome = runMesh(text);
        ASSERT_EQ(outcome.nodes.size(), expected.nodes.size());
        for (std::size_t k = 0; k < expected.nodes.size(); ++k)
            panel_tests::expectVector(outcome.nodes[k].position, expected.nodes[k].position, 1e-6);
        ASSERT_EQ(outcome.axes.size(), expected.axes.size() + 1);  // with system 7
        for (std::size_t k = 0; k < expected.axes.size(); ++k) {
            SCOPED_TRACE(expected.axes[k].cid);
            EXPECT_EQ(outcome.axes[k].cid, expected.axes[k].cid);
            panel_tests::expectVector(outcome.axes[k].a, expected.axes[k].a, 1e-6);
            panel_tests::expectVector(outcome.axes[k].axis1, expected.axes[k].axis1, 1e-6);
            panel_tests::expectVector(outcome.axes[k].axis2, expected.axes[k].axis2, 1e-6);
        }
        for (std::size_t k = 0; k < 6; ++k)
            EXPECT_NEAR(outcome.loads[k], expected.loads[k], 1e-6 * std::fabs(expected.loads[2])) << k;
    }
}

// A second "Compute" on the same mesh and inputs writes the files of the
// first byte for byte, as "OK" and "Compute" do: the wake, the prescribed
// motion and the trim of the first run do not carry over.
TEST_F(DataBankRunTest, EveryComputeStartsFromTheMeshAsRead)
{
    struct Case {
        const char* name;
        bool threeD, prescribed;
        MarchSteps steps;
        CpFileOptions output;
        std::size_t files;
    };
    const Case cases[] = {
        {"3-D steady", true, true, {4, 0.01f, 0, 0.01f}, {true, 0, 0, 0}, 4},
        {"3-D pitching", true, true, {2, 0.01f, 2, 0.01f}, {true, 2, 0, 0}, 3},
        {"2-D pitching", false, true, {1, 0.01f, 3, 0.01f}, {true, 3, 3, 1}, 2},
        // In the fixture's slow thin air, where the trim's moment tolerance can be met.
        {"3-D Free Free", true, false, {2, 0.1f, 1, 0.1f}, {true, 1, 0, 0}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DataBankChoices chosen = readPitchingWing(c.threeD, c.prescribed, c.steps);
        ASSERT_FALSE(HasFailure());
        ASSERT_TRUE(computeDataBank(run, model, log, chosen, c.steps, c.output));
        const auto first = takeResultFiles();
        ASSERT_EQ(first.size(), c.files);
        log.lines.clear();
        ASSERT_TRUE(computeDataBank(run, model, log, chosen, c.steps, c.output));
        const auto second = takeResultFiles();
        ASSERT_TRUE(readMesh(pitchingMesh(c.threeD), chosen, c.steps));
        ASSERT_TRUE(computeDataBank(run, model, log, chosen, c.steps, c.output));
        const auto afterRead = takeResultFiles();
        for (const auto& [name, text] : first) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(second.at(name) == text);
            EXPECT_TRUE(afterRead.at(name) == text);
        }
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    }
}

// Where the progress stood at the start of every time step of a run.
class StepProgressLog : public HistoryLog {
public:
    explicit StepProgressLog(const testing_support::RecordingUi& ui) : ui_(ui) {}
    void append(const std::string& line) override
    {
        if (line.ends_with(" - STEP"))
            atSteps.push_back(ui_.progressSteps);
        HistoryLog::append(line);
    }

    std::vector<unsigned> atSteps;

private:
    const testing_support::RecordingUi& ui_;
};

// The bar of "Compute" goes once from zero to full over the whole run, moved
// by every time step of every pass: it starts again at no pass, and neither
// the motion nor the trim turns inside a step move it.
TEST_F(DataBankRunTest, ProgressGoesOnceFromZeroToFullOverTheWholeRun)
{
    struct Case {
        const char* name;
        bool threeD, prescribed;
        MarchSteps steps;
        long passes;
    };
    const Case cases[] = {
        {"3-D pitching", true, true, {2, 0.01f, 3, 0.01f}, 1},
        {"2-D pitching", false, true, {1, 0.01f, 3, 0.01f}, 0},
        {"3-D Free Free", true, false, {2, 0.1f, 1, 0.1f}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DataBankChoices chosen = readPitchingWing(c.threeD, c.prescribed, c.steps);
        ASSERT_FALSE(HasFailure());
        ui.progressTotals.clear();
        StepProgressLog stepLog(ui);
        ASSERT_TRUE(computeDataBank(run, model, stepLog, chosen, c.steps, {}));
        long passes = 0;
        for (const std::string& line : stepLog.lines)
            passes += line.ends_with(" - LOOP") && line.starts_with(std::to_string(passes + 1) + " ");
        EXPECT_GE(passes, c.passes);
        ASSERT_EQ(ui.progressTotals.size(), 1u);
        const unsigned total = ui.progressTotals.front();
        ASSERT_FALSE(stepLog.atSteps.empty());
        EXPECT_EQ(stepLog.atSteps.front(), 0u);
        for (std::size_t k = 1; k < stepLog.atSteps.size(); ++k)
            EXPECT_LT(stepLog.atSteps[k - 1], stepLog.atSteps[k]) << "step " << k;
        EXPECT_LT(stepLog.atSteps.back(), total);
        EXPECT_EQ(ui.progressSteps, total);
        EXPECT_TRUE(ui.messages.empty());
    }
}

// WAKE.dat holds the wake of the steps marched, not the rows laid out at the
// read for further steps: the example's one chain of six wake elements gives
// rows of seven wake nodes, one row more than the steps, each row behind the
// trailing edge (x = 1) and the one before it.
TEST_F(DataBankRunTest, WakeFileHoldsTheRowsOfTheStepsMarched)
{
    const DataBankChoices prescribed = runChoices(true, true);
    const struct {
        std::uint32_t laidOut, marched;
    } cases[] = {{10, 3}, {3, 3}, {2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.laidOut);
        freshModel();
        ASSERT_TRUE(computeIsaCondition(model, 3000.0f, 0.3f, 9.81f));
        ASSERT_TRUE(readMesh(exampleMesh(), prescribed, {c.laidOut, 0.01f, 0, 0.01f}));
        ASSERT_TRUE(computeDataBank(run, model, log, prescribed, {c.marched, 0.01f, 0, 0.01f}, {}));
        std::vector<common::BulkCard> cards;
        std::string error;
        ASSERT_TRUE(common::readBulkCards(folder / "WAKE.dat", cards, error)) << error;
        std::vector<double> wakeX;
        std::size_t meshGrids = 0;
        for (const common::BulkCard& card : cards) {
            const std::int64_t id = card.integer(0).value_or(0);
            if (id >= 100000) {
                EXPECT_EQ(id, 100000 + std::int64_t(wakeX.size()));
                wakeX.push_back(card.real(2).value_or(0.0));
            } else {
                EXPECT_EQ(id, std::int64_t(++meshGrids));
            }
        }
        EXPECT_EQ(meshGrids, 63u);
        ASSERT_EQ(wakeX.size(), 7 * (c.marched + 1u));
        for (std::size_t row = 0; row <= c.marched; ++row) {
            for (std::size_t k = 0; k < 7; ++k) {
                const double x = wakeX[7 * row + k];
                EXPECT_GT(x, 1.0) << "row " << row;
                if (row > 0) {
                    EXPECT_GT(x, wakeX[7 * (row - 1) + k] + 0.5) << "row " << row;
                }
            }
        }
    }
}

// A mesh beyond any aircraft in metres is read, and the user is told its
// size and why it is most likely in millimetres; a mesh in metres, and a
// long wake row behind a small wing, are not told.
TEST_F(DataBankRunTest, AMeshTooLargeForMetresIsReadWithAWarning)
{
    const auto wing = [](double chord, double span, double wakeChords, bool fin) {
        testing_support::WingMeshOptions o;
        o.chord = chord;
        o.span = span;
        o.chordPanels = 2;
        o.spanPanels = 2;
        o.wakeLength = wakeChords;
        o.fin = fin;
        return testing_support::wingMesh(o).text;
    };
    const struct {
        const char* name;
        std::string mesh;
        const char* told;  // nullptr: nothing
    } cases[] = {
        {"example in metres", exampleMesh(), nullptr},
        {"example in millimetres", testing_support::withPointsScaled(exampleMesh(), 1000.0),
         "The mesh measures 9720 m in span (y)."},
        {"span at the bound", wing(1.0, 1000.0, 1.0, false), nullptr},
        {"long wake row", wing(1.0, 6.0, 5000.0, false), nullptr},
        {"fin in millimetres", wing(1000.0, 1500.0, 1.0, true), "The mesh measures 1500 m in height (z)."},
        {"chord in millimetres", wing(1200.0, 600.0, 1.0, false), "The mesh measures 1200 m in length (x)."},
    };
    const DataBankChoices prescribed = runChoices(true, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        log.lines.clear();
        ASSERT_TRUE(readMesh(c.mesh, prescribed, {1, 0.01f, 0, 0.01f}));
        EXPECT_EQ(log.lines.back(), " - Read Model - ENDED");
        if (!c.told) {
            EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
            continue;
        }
        ASSERT_EQ(ui.messages.size(), 1u);
        const std::string& text = ui.messages[0].text;
        EXPECT_EQ(text.rfind(c.told, 0), 0u) << text;
        EXPECT_NE(text.find("computes in metres"), std::string::npos) << text;
        EXPECT_NE(text.find("larger than 1000 m is most likely in millimetres"), std::string::npos) << text;
        EXPECT_EQ(ui.messages[0].icon, common::MessageIcon::Warning);
    }
}

TEST_F(DataBankRunTest, FreeFreeTrimStopsAtItsBoundAndSaysSo)
{
    const DataBankChoices freeFree = runChoices(true, false);
    const MarchSteps steps{1, 0.1f, 0, 0.1f};
    ASSERT_TRUE(readMesh(trimWing(), freeFree, steps));
    // Without air the wing lifts nothing, whatever its angle.
    model.density = 0.0f;
    model.gravity = 9.81f;
    EXPECT_FALSE(computeDataBank(run, model, log, freeFree, steps, {}));
    EXPECT_EQ(log.count(common::cformat("%u - LOOP", maxTrimPasses)), 1);
    EXPECT_EQ(log.count(common::cformat("%u - LOOP", maxTrimPasses + 1)), 0);
    EXPECT_EQ(log.count(" - Trim not converged after 50 passes"), 1);
    // The bar ends full, as after a trimmed run.
    ASSERT_FALSE(ui.progressTotals.empty());
    EXPECT_EQ(ui.progressSteps, ui.progressTotals.back());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("stopped untrimmed"), std::string::npos) << ui.messages[0].text;
    EXPECT_TRUE(exists("WAKE.dat"));
    EXPECT_TRUE(exists("BoundaryLayer.dat"));
    const auto untrimmed = std::find_if(log.lines.begin(), log.lines.end(), [](const std::string& line) {
        return line.rfind(" - Untrimmed, last angle of attack ", 0) == 0;
    });
    EXPECT_NE(untrimmed, log.lines.end());
}

// The monitored strip of a 2-D run holds the two chordwise panels at
// y = 0.05; their history gives one harmonic line each.
TEST_F(DataBankRunTest, TwoDimensionalRunWritesCpAndWakeBesideTheMesh)
{
    const testing_support::WingMeshOptions sheet = testing_support::narrowSheet();
    const DataBankChoices twoD = runChoices(false, true);
    const MarchSteps steps{1, 0.1f, 2, 0.1f};
    ASSERT_TRUE(readMesh(testing_support::wingMesh(sheet).text, twoD, steps));
    model.pitchAmplitude = 0.01f;
    model.pitchFrequency = 1.0f;
    const CpFileOptions output{true, 2, 3, 1};
    ASSERT_TRUE(computeDataBank(run, model, log, twoD, steps, output));
    EXPECT_EQ(run.cpHistory().panels().size(), 2u);
    EXPECT_FALSE(exists("BoundaryLayer.dat"));
    EXPECT_FALSE(exists("Nastran_CP.dat"));
    ASSERT_TRUE(exists("WAKE.dat"));
    const std::string cp = read(folder / "CP.dat");
    EXPECT_EQ(cp.size(), 2 * (8 + 3 * 12 + 2 * 12 + 1u));
    EXPECT_EQ(log.count("0 - STEP"), 1);
    EXPECT_EQ(log.count(" - UpDate Panel - STARTED"), 2);
}

TEST_F(DataBankRunTest, WithoutAMethodOnlyWakeIsWrittenAndOnlyAfterARead)
{
    const DataBankChoices none;
    EXPECT_FALSE(computeDataBank(run, model, log, none, {}, {}));
    EXPECT_EQ(log.lines, std::vector<std::string>{" - Select Panel 2D or 3D"});

    ASSERT_TRUE(readMesh(trimWing(), runChoices(true, true), {1, 0.1f, 0, 0.1f}));
    EXPECT_TRUE(computeDataBank(run, model, log, none, {}, {}));
    EXPECT_TRUE(exists("WAKE.dat"));
    EXPECT_FALSE(exists("CP.dat"));
}

TEST_F(DataBankRunTest, RefusedRunWritesNothing)
{
    ASSERT_TRUE(readMesh(trimWing(), runChoices(true, true), {1, 0.1f, 0, 0.1f}));
    model.trueAirspeed = 0.0f;
    EXPECT_FALSE(computeDataBank(run, model, log, runChoices(true, true), {1, 0.1f, 0, 0.1f}, {}));
    EXPECT_FALSE(exists("WAKE.dat"));
    ASSERT_EQ(ui.messages.size(), 1u);
}

// The counts and time steps typed after "OK" are the ones that run: fewer
// steps than the wake was laid out for, and other time steps, are taken; more
// steps, or a time step that is not positive, are refused and change nothing.
TEST_F(DataBankRunTest, ComputeTakesTheStepsTypedAfterTheRead)
{
    const DataBankChoices prescribed = runChoices(true, true);
    ASSERT_TRUE(readMesh(trimWing(), prescribed, {2, 0.1f, 1, 0.1f}));
    ASSERT_TRUE(computeDataBank(run, model, log, prescribed, {1, 0.05f, 1, 0.2f}, {}));
    EXPECT_EQ(log.count("0 - STEP"), 1);
    EXPECT_EQ(log.count("1 - STEP"), 1);
    EXPECT_EQ(log.count("2 - STEP"), 0);
    EXPECT_EQ(model.steadySteps, 1u);
    EXPECT_EQ(model.steadyTimeStep, 0.05f);
    EXPECT_EQ(model.unsteadyTimeStep, 0.2f);
    EXPECT_TRUE(ui.messages.empty());

    struct Case {
        MarchSteps steps;
        const char* says;
    };
    const Case refused[] = {
        {{100, 0.1f, 0, 0.1f}, "The run needs 100 time steps, but the wake was laid out for 3"},
        {{2, 0.1f, 2, 0.1f}, "The run needs 4 time steps, but the wake was laid out for 3"},
        {{1, 0.0f, 1, 0.1f}, "The \"Time step [s]\" of \"TRIM - Steady\" must be a positive"},
        {{1, 0.1f, 1, -0.1f}, "The \"Time step [s]\" of \"TRIM - Unsteady\" must be a positive"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.says);
        std::filesystem::remove(folder / "WAKE.dat");
        ui.messages.clear();
        log.lines.clear();
        EXPECT_FALSE(computeDataBank(run, model, log, prescribed, c.steps, {}));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text.rfind(c.says, 0), 0u) << ui.messages[0].text;
        EXPECT_EQ(log.count("0 - STEP"), 0);
        EXPECT_FALSE(exists("WAKE.dat"));
        EXPECT_EQ(model.steadySteps, 1u);
        EXPECT_EQ(model.unsteadySteps, 1u);
        EXPECT_EQ(model.steadyTimeStep, 0.05f);
        EXPECT_EQ(model.unsteadyTimeStep, 0.2f);
    }
}

// A run with no time step to march would write the files of the mesh as read.
TEST_F(DataBankRunTest, ARunOfNoTimeStepIsRefusedNamingTheField)
{
    const struct {
        bool threeD, prescribed;
        MarchSteps steps;
        const char* said;
    } cases[] = {
        {true, true, {0, 0.1f, 0, 0.1f}, "\"Number time step\" of \"TRIM - Steady\" and of \"TRIM - Unsteady\" are 0"},
        {false, true, {0, 0.1f, 0, 0.1f}, "\"Number time step\" of \"TRIM - Steady\" and of \"TRIM - Unsteady\" are 0"},
        // "Free Free" trims on the steady steps of its first pass.
        {true, false, {0, 0.1f, 1, 0.1f}, "\"Number time step\" of \"TRIM - Steady\" is 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        const DataBankChoices chosen = runChoices(c.threeD, c.prescribed);
        const std::string mesh = c.threeD ? trimWing() : testing_support::wingMesh(testing_support::narrowSheet()).text;
        ASSERT_TRUE(readMesh(mesh, chosen, {1, 0.1f, 1, 0.1f}));
        ui.messages.clear();
        log.lines.clear();
        EXPECT_FALSE(computeDataBank(run, model, log, chosen, c.steps, {}));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text.rfind(c.said, 0), 0u) << ui.messages[0].text;
        EXPECT_TRUE(log.lines.empty());
        EXPECT_EQ(model.steadySteps, 1u);
        EXPECT_FALSE(exists("WAKE.dat"));
        EXPECT_FALSE(exists("CP.dat"));
    }
}

// A log at which the user cancels the run when it shows a given line.
class CancellingLog : public HistoryLog {
public:
    CancellingLog(testing_support::RecordingUi& ui, const char* line) : ui_(ui), line_(line) {}
    void append(const std::string& line) override
    {
        if (line_ && line == line_)
            ui_.cancelAfterSteps(0);
        HistoryLog::append(line);
    }

private:
    testing_support::RecordingUi& ui_;
    const char* line_;
};

// Stopped before its first step, inside the march or in a trim pass, "Compute"
// gives false without a word, writes nothing and leaves the model and the run
// as a complete run left them: the next "Compute" writes the same files.
TEST_F(DataBankRunTest, CancelGivesBackModelRunAndFiles)
{
    // The user cancels once the log shows this line, or at once.
    struct Case {
        const char* name;
        bool prescribed;
        const char* cancelAtLine;
    };
    const Case cases[] = {{"before the first step", true, nullptr},
                          {"inside the march", true, "1 - STEP"},
                          {"in a trim pass", false, "2 - LOOP"}};
    const MarchSteps steps{3, 0.1f, 1, 0.1f};
    const CpFileOptions output{true, 1, 0, 0};
    // What the run changes and the view shows.
    const auto shown = [this] {
        std::vector<double> values{double(model.steadySteps), double(model.currentStep), model.panelLoads[2]};
        for (const PanelNode& node : model.nodes)
            values.insert(values.end(), node.position.begin(), node.position.end());
        for (const PanelNode& node : model.wakeNodes)
            values.insert(values.end(), node.position.begin(), node.position.end());
        for (const BodyPanel& panel : model.panels)
            values.push_back(panel.cp);
        for (alglib::ae_int_t k = 0; k < model.doublets.length(); ++k)
            values.push_back(model.doublets[k]);
        for (const VertexC3F& vertex : model.panelQuadVertices.vertices)
            values.insert(values.end(), {vertex.r, vertex.g, vertex.b, vertex.x, vertex.y, vertex.z});
        return values;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshModel();
        model.pitchAmplitude = 0.02f;
        model.pitchFrequency = 5.0f;
        const DataBankChoices chosen = runChoices(true, c.prescribed);
        ASSERT_TRUE(readMesh(trimWing(), chosen, steps));
        if (!c.prescribed) {
            // A weight above the lift, so that the trim turns the wing.
            ASSERT_TRUE(run.compute(model, log, chosen));
            integratePanelLoads(model);
            model.gravity = static_cast<float>(1.1 * model.panelLoads[2] / 80.0);
        }
        ASSERT_TRUE(computeDataBank(run, model, log, chosen, steps, output));
        const auto written = takeResultFiles();
        for (const auto& [name, text] : written)
            write(name, text);
        std::map<std::string, std::filesystem::file_time_type> times;
        for (const auto& [name, text] : written)
            times[name] = std::filesystem::last_write_time(folder / name);
        const std::vector<double> before = shown();

        CancellingLog cancelling(ui, c.cancelAtLine);
        if (!c.cancelAtLine)
            ui.cancelAfterSteps(0);
        EXPECT_FALSE(computeDataBank(run, model, cancelling, chosen, {2, 0.1f, 1, 0.1f}, output));
        EXPECT_TRUE(!c.cancelAtLine || cancelling.count(c.cancelAtLine) == 1);
        ui.cancelAfterSteps(~0u);
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(shown(), before);
        for (const auto& [name, text] : written) {
            EXPECT_EQ(read(folder / name), text) << name;
            EXPECT_EQ(std::filesystem::last_write_time(folder / name), times[name]) << name;
        }
        ASSERT_TRUE(computeDataBank(run, model, log, chosen, steps, output));
        EXPECT_EQ(takeResultFiles(), written);
    }
}

// Without "CP" the run makes no CP.dat or Nastran_CP.dat: those of an earlier
// run stay whole, and the log names the files this run wrote.
TEST_F(DataBankRunTest, FilesTheRunDoesNotMakeAreLeftAsTheyWere)
{
    const DataBankChoices prescribed = runChoices(true, true);
    const MarchSteps steps{1, 0.1f, 0, 0.1f};
    ASSERT_TRUE(readMesh(trimWing(), prescribed, steps));
    ASSERT_TRUE(computeDataBank(run, model, log, prescribed, steps, CpFileOptions{true, 0, 0, 0}));
    const std::string cp = read(folder / "CP.dat");
    const std::string cards = read(folder / "Nastran_CP.dat");
    ASSERT_FALSE(cp.empty());
    ASSERT_FALSE(cards.empty());
    EXPECT_EQ(log.lines.back(), " - Run ENDED - BoundaryLayer.dat, CP.dat, Nastran_CP.dat, WAKE.dat written in " +
                                    folder.string());

    std::filesystem::remove(folder / "WAKE.dat");
    log.lines.clear();
    ASSERT_TRUE(computeDataBank(run, model, log, prescribed, steps, CpFileOptions{false, 0, 0, 0}));
    EXPECT_EQ(read(folder / "CP.dat"), cp);
    EXPECT_EQ(read(folder / "Nastran_CP.dat"), cards);
    EXPECT_TRUE(exists("WAKE.dat"));
    EXPECT_EQ(log.count(" - CP.dat not written: \"CP\" is not ticked"), 1);
    EXPECT_EQ(log.count(" - Nastran_CP.dat not written: \"CP\" is not ticked"), 1);
    EXPECT_EQ(log.lines.back(), " - Run ENDED - BoundaryLayer.dat, WAKE.dat written in " + folder.string());
    EXPECT_TRUE(ui.messages.empty());
}

// A refused read keeps the mesh read before, its log and its folder: "Compute"
// still runs on it.
TEST_F(DataBankRunTest, ARefusedReadLeavesTheMeshAndLogAsTheyWere)
{
    const DataBankChoices prescribed = runChoices(true, true);
    const MarchSteps steps{1, 0.1f, 0, 0.1f};
    const std::filesystem::path mesh = write("mesh.dat", trimWing());
    ASSERT_TRUE(run.readModel(model, log, mesh, prescribed, steps));
    const std::vector<std::string> before = log.lines;
    const std::size_t panels = model.panels.size();
    std::filesystem::create_directories(folder / "other");
    const std::filesystem::path refused[] = {write("other/empty.dat", ""),
                                             write("other/picture.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16))};
    for (const std::filesystem::path& path : refused) {
        SCOPED_TRACE(path.filename().string());
        ui.messages.clear();
        EXPECT_FALSE(run.readModel(model, log, path, prescribed, {5, 0.2f, 0, 0.2f}));
        EXPECT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(log.lines, before);
        EXPECT_TRUE(run.hasMesh());
        EXPECT_EQ(run.meshPath(), mesh);
        EXPECT_EQ(model.panels.size(), panels);
        EXPECT_EQ(model.steadySteps, 1u);
    }
    EXPECT_TRUE(computeDataBank(run, model, log, prescribed, steps, {}));
    EXPECT_TRUE(exists("WAKE.dat"));
    EXPECT_FALSE(std::filesystem::exists(folder / "other" / "WAKE.dat"));
}

TEST(SamplingCheck, ShowsWhatTheFrequencyAndTimeStepDefine)
{
    struct Case {
        float frequency, timeStep;
        std::uint32_t steps;
        std::optional<float> period, points, periods;
    };
    const Case cases[] = {
        {2.0f, 0.01f, 150, 0.5f, 50.0f, 3.0f},
        {0.0f, 0.01f, 150, std::nullopt, 0.0f, std::nullopt},
        {2.0f, 0.0f, 150, 0.5f, std::nullopt, 300.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        const SamplingCheck check = checkSampling(c.frequency, c.timeStep, c.steps);
        for (const auto& [got, want] : {std::pair{check.period, c.period}, std::pair{check.pointsPerPeriod, c.points},
                                        std::pair{check.periods, c.periods}}) {
            ASSERT_EQ(got.has_value(), want.has_value());
            if (want) {
                EXPECT_NEAR(*got, *want, 1e-4f * *want);
            }
        }
    }
}

// "Veirfy" on fields left at 0 names each of them and shows and stores nothing.
TEST(SamplingCheck, VerifyRefusesTheFieldsLeftAtZero)
{
    struct Case {
        float frequency, timeStep;
        std::uint32_t steps;
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {0.0f, 0.01f, 0, {"\"Pitch rate [PITCH] Frequency\"", "\"Number time step (unsteady)\""}},
        {2.0f, 0.0f, 150, {"\"Time step [s] (unsteady)\""}},
        {-1.0f, 0.01f, 150, {"\"Pitch rate [PITCH] Frequency\""}},
        {2.0f, 0.01f, 150, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        testing_support::RecordingUi ui;
        AeroModelData model;
        model.ui = &ui;
        model.pitchFrequency = 7.0f;
        model.unsteadyTimeStep = 0.5f;
        model.unsteadySteps = 9;
        const std::optional<SamplingCheck> check = verifySampling(model, c.frequency, c.timeStep, c.steps);
        if (c.named.empty()) {
            ASSERT_TRUE(check.has_value());
            EXPECT_NEAR(*check->pointsPerPeriod, 50.0f, 1e-3f);
            EXPECT_EQ(model.unsteadySteps, c.steps);
            EXPECT_EQ(model.pitchFrequency, c.frequency);
            EXPECT_TRUE(ui.messages.empty());
            continue;
        }
        EXPECT_FALSE(check.has_value());
        ASSERT_EQ(ui.messages.size(), 1u);
        const std::string& text = ui.messages[0].text;
        for (const char* field : {"\"Pitch rate [PITCH] Frequency\"", "\"Time step [s] (unsteady)\"",
                                  "\"Number time step (unsteady)\""}) {
            const bool named = std::find(c.named.begin(), c.named.end(), field) != c.named.end();
            EXPECT_EQ(text.find(field) != std::string::npos, named) << field << " in " << text;
        }
        EXPECT_EQ(model.pitchFrequency, 7.0f);
        EXPECT_EQ(model.unsteadyTimeStep, 0.5f);
        EXPECT_EQ(model.unsteadySteps, 9u);
    }
}
