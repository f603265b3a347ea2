#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "common/nastran_cards.h"
#include "common/numbers.h"
#include "model/aero_model_data.h"
#include "panel/cp_history.h"
#include "panel/panel_result_files.h"
#include "tests/support/recording_ui.h"
#include "tests/support/table_words.h"
#include "tests/support/temp_folder.h"

using namespace aero;
using testing_support::linesOf;

namespace {

PanelNode node(Vector3 position, Vector3 velocity, Vector3 scaledVelocity, float beta)
{
    PanelNode n;
    n.position = position;
    n.velocity = velocity;
    n.scaledVelocity = scaledVelocity;
    n.scaledPosition = {position[0], beta * position[1], beta * position[2]};
    return n;
}

BodyPanel panel(std::uint32_t eid, std::uint32_t pid, Vector3 centroid, double area, double normalZ, double cp)
{
    BodyPanel p;
    p.eid = eid;
    p.pid = pid;
    p.centroid = centroid;
    p.area = area;
    p.normal = {0.0, 0.0, normalZ};
    p.cp = cp;
    return p;
}

// Three panels (the last a wake element) on four nodes, two wake nodes, at
// beta 0.8.
AeroModelData threePanelState()
{
    AeroModelData model;
    model.beta = 0.8f;
    model.nodes = {node({0, 0, 0}, {1, 2, 3}, {4, 5, 6}, 0.8f), node({1, 0, 0}, {1.5, 0, -0.25}, {1.5, 0, -0.2}, 0.8f),
                   node({1, 2, 0.5}, {}, {}, 0.8f), node({0, 2, 0}, {}, {}, 0.8f)};
    model.wakeNodes = {node({2, 1, 0}, {}, {}, 0.8f), node({1234.5, 2, 0.5}, {}, {}, 0.8f)};
    model.panels = {panel(11, 1, {0.5, 0.5, 0.125}, 0.75, 0.970142500145332, -0.4321),
                    panel(12, 1, {0.5, 1.5, 0.25}, 1.0, 1.0, -123.456789),
                    panel(13, 20, {1, 1, 1}, 1.0, 1.0, 0.3)};
    model.panels[0].localVelocity = {1.25, -0.5, 0.0};
    model.panels[0].scaledVelocity = {1.2, -0.4, 0.0};
    return model;
}

class PanelResultFolder : public testing_support::TempFolderTest {};

}  // namespace

TEST(PanelResultFiles, GoldenTextsOfASmallState)
{
    const AeroModelData model = threePanelState();
    testing_support::RecordingLog log;
    CpFileOptions steady;
    steady.cp = true;

    EXPECT_EQ(boundaryLayerText(model),
              "       0    0.00    0.00    0.00    1.00    2.00    3.00    4.00    5.00    6.00\n"
              "       1    1.00    0.00    0.00    1.50    0.00   -0.25    1.50    0.00   -0.20\n"
              "       2    1.00    2.00    0.50    0.00    0.00    0.00    0.00    0.00    0.00\n"
              "       3    0.00    2.00    0.00    0.00    0.00    0.00    0.00    0.00    0.00\n");
    // A value that fills its field, or is wider, stands apart from the one
    // before it; the others keep their columns.
    EXPECT_EQ(cpText(model, CpHistory(), steady, PanelRunKind::ThreeD, log),
              "      11      0.5000      0.5000      0.1250 -0.432100000 0.750000000000 0.970142500"
              "      1.2500     -0.5000      0.0000      1.2000     -0.4000      0.0000\n"
              "      12      0.5000      1.5000      0.2500 -123.456789000 1.000000000000 1.000000000"
              "      0.0000      0.0000      0.0000      0.0000      0.0000      0.0000\n");
    EXPECT_EQ(cpText(model, CpHistory(), steady, PanelRunKind::TwoD, log),
              "       0      11      0.5000      0.5000      0.1250     -0.4321      0.7500      0.9701\n"
              "       1      12      0.5000      1.5000      0.2500   -123.4568      1.0000      1.0000\n");
    EXPECT_EQ(nastranCpText(model, true),
              "PLOAD2         1-0.43210      11\n"
              "PLOAD2         1-123.457      12\n");
    // One wake-row element: rows of one wake node, the second placed by the first step.
    const std::string meshGrids = "GRID           1          0.0000  0.0000  0.0000\n"
                                  "GRID           2          1.0000  0.0000  0.0000\n"
                                  "GRID           3          1.0000  2.0000  0.5000\n"
                                  "GRID           4          0.0000  2.0000  0.0000\n";
    EXPECT_EQ(wakeText(model, 1), "GRID      100000          2.0000  1.0000  0.0000\n"
                                  "GRID      100001        1234.500  2.0000  0.5000\n" +
                                      meshGrids);
    EXPECT_EQ(wakeText(model, 0), "GRID      100000          2.0000  1.0000  0.0000\n" + meshGrids);
    EXPECT_TRUE(log.lines.empty());
}

// Values that fill their fields or are wider, tiny ones, and ids of every
// width: each line splits on white space into every number it was given, each
// as its format rounds it.
TEST(PanelResultFiles, TablesSplitOnWhiteSpaceIntoEveryValue)
{
    AeroModelData model = threePanelState();
    model.nodes[1] = node({-1234.5, 12345.678, -99999.0}, {-4.05, 1e-12, 123456.0}, {-0.001, 9999.99, -9999.99}, 0.8f);
    BodyPanel& wide = model.panels[0];
    wide.eid = 12345678;
    wide.centroid = {-12345.6789, 1234567.5, -0.00004};
    wide.cp = -4.05;
    wide.area = 12.5;
    wide.normal[2] = -1.0;
    wide.localVelocity = {-1234567.5, 1.7763568e-15, 0.0879};
    wide.scaledVelocity = {99999999.0, -1e-9, 12345678.0};
    model.panels[1].eid = 99999999;
    testing_support::RecordingLog log;
    CpFileOptions steady;
    steady.cp = true;

    // The values of line l of each table, in the order of its columns.
    const auto nodeRow = [&](std::size_t l) {
        const PanelNode& n = model.nodes[l];
        std::vector<double> row{double(l)};
        for (const Vector3* v : {&n.position, &n.velocity, &n.scaledVelocity})
            for (double x : *v)
                row.push_back(double(float(x)));
        return row;
    };
    const auto panelRow = [&](std::size_t l, bool threeD) {
        const BodyPanel& p = model.panels[l];
        std::vector<double> row = threeD ? std::vector<double>{double(p.eid)} : std::vector<double>{double(l), double(p.eid)};
        for (double x : p.centroid)
            row.push_back(double(float(x)));
        row.insert(row.end(), {p.cp, p.area, p.normal[2]});
        if (threeD)
            for (const Vector3* v : {&p.localVelocity, &p.scaledVelocity})
                row.insert(row.end(), v->begin(), v->end());
        return row;
    };
    const struct {
        const char* file;
        std::string text;
        std::vector<int> decimals;  // of each column
        std::function<std::vector<double>(std::size_t)> row;
    } tables[] = {
        {"BoundaryLayer.dat", boundaryLayerText(model), {0, 2, 2, 2, 2, 2, 2, 2, 2, 2}, nodeRow},
        {"CP.dat 3-D", cpText(model, CpHistory(), steady, PanelRunKind::ThreeD, log),
         {0, 4, 4, 4, 9, 12, 9, 4, 4, 4, 4, 4, 4}, [&](std::size_t l) { return panelRow(l, true); }},
        {"CP.dat 2-D", cpText(model, CpHistory(), steady, PanelRunKind::TwoD, log), {0, 0, 4, 4, 4, 4, 4, 4},
         [&](std::size_t l) { return panelRow(l, false); }},
    };
    for (const auto& table : tables) {
        SCOPED_TRACE(table.file);
        const std::vector<std::string> lines = linesOf(table.text);
        ASSERT_FALSE(lines.empty());
        for (std::size_t l = 0; l < lines.size(); ++l) {
            const auto numbers = testing_support::tableNumbers(lines[l]);
            ASSERT_TRUE(numbers) << lines[l];
            const std::vector<double> expected = table.row(l);
            ASSERT_EQ(numbers->size(), expected.size()) << lines[l];
            for (std::size_t k = 0; k < expected.size(); ++k)
                EXPECT_NEAR((*numbers)[k], expected[k], 0.5 * std::pow(10.0, -table.decimals[k]) + 1e-9)
                    << lines[l] << " column " << k;
        }
    }
}

TEST(PanelResultFiles, CpSwitchAndStepCountsChooseTheBlocks)
{
    const AeroModelData model = threePanelState();
    testing_support::RecordingLog log;
    struct Case {
        bool cp;
        std::int64_t unsteadySteps;
        int periods;
        bool empty;
    };
    for (const Case c : {Case{false, 0, 0, true}, Case{true, 5, 0, true}, Case{true, 5, 2, true},
                         Case{true, 0, 0, false}}) {
        SCOPED_TRACE(c.unsteadySteps);
        const CpFileOptions options{c.cp, c.unsteadySteps, c.periods, 0};
        EXPECT_EQ(cpText(model, CpHistory(), options, PanelRunKind::ThreeD, log).empty(), c.empty);
    }
    EXPECT_EQ(nastranCpText(model, false), "");
}

// A constant Cp history c: b(0) = 2c in 3-D (2Nc in 2-D), every other
// amplitude 0. The first period is dropped.
TEST(PanelResultFiles, HarmonicsOfAConstantHistory)
{
    AeroModelData model = threePanelState();
    model.panels[0].centroid[1] = 4.05;  // the one monitored panel of the 3-D band
    const double c = -0.25;
    CpHistory history(model, monitoredBand3D[0], monitoredBand3D[1], 9);
    ASSERT_EQ(history.panels().size(), 1u);
    model.panels[0].cp = c;
    for (std::uint32_t step = 0; step < 9; ++step)
        history.record(model, step);
    const CpFileOptions options{true, 9, 3, 3};
    testing_support::RecordingLog log;
    for (const auto& [kind, b0] : {std::pair{PanelRunKind::ThreeD, 2 * c}, std::pair{PanelRunKind::TwoD, 2 * 6 * c}}) {
        const std::string text = cpText(model, history, options, kind, log);
        ASSERT_EQ(text.size(), 8u + 3 * 12 + 6 * 2 * 12 + 1);
        EXPECT_EQ(text.substr(0, 8), "      11");
        EXPECT_EQ(text.substr(8 + 12, 12), "      4.0500");
        for (int k = 0; k < 6; ++k) {
            const std::size_t at = 8 + 3 * 12 + 24 * std::size_t(k);
            EXPECT_NEAR(*common::strictReal(text.substr(at, 12)), 0.0, 1e-4) << k;
            EXPECT_NEAR(*common::strictReal(text.substr(at + 12, 12)), k == 0 ? b0 : 0.0, 1e-4) << k;
        }
    }
    EXPECT_TRUE(log.lines.empty());

    // More points per period than samples: left out, and said so.
    const CpFileOptions tooFew{true, 9, 3, 9};
    EXPECT_EQ(cpText(model, history, tooFew, PanelRunKind::ThreeD, log), "");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("CP harmonics left out"), std::string::npos);
}

TEST(PanelResultFiles, NastranCardsReadBackAsPload2)
{
    const std::string text = nastranCpText(threePanelState(), true);
    const auto cards = common::parseBulkCards(linesOf(text));
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[1].name, "PLOAD2");
    EXPECT_EQ(cards[1].integer(0), 1);
    EXPECT_NEAR(*cards[1].real(1), -123.457, 1e-9);
    EXPECT_EQ(cards[1].integer(2), 12);
}

TEST_F(PanelResultFolder, WritesTheRunsFilesAndReportsOneThatCannotBeWritten)
{
    testing_support::RecordingUi ui;
    AeroModelData model = threePanelState();
    model.ui = &ui;
    testing_support::RecordingLog log;
    const CpFileOptions withCp{true, 0, 0, 0};
    struct Case {
        PanelRunKind kind;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {PanelRunKind::ThreeD, {"BoundaryLayer.dat", "CP.dat", "Nastran_CP.dat", "WAKE.dat"}},
        {PanelRunKind::TwoD, {"CP.dat", "WAKE.dat"}},
        {PanelRunKind::None, {"WAKE.dat"}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const PanelFilesWritten written = writePanelResultFiles(model, folder, c.kind, CpHistory(), withCp, 1, log);
        EXPECT_FALSE(written.failed);
        EXPECT_EQ(written.names, c.files);
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            count += entry.is_regular_file() ? 1 : 0;
        EXPECT_EQ(count, c.files.size());
        for (const std::string& name : c.files)
            EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    }
    EXPECT_EQ(read(folder / "WAKE.dat"), wakeText(model, 1));

    // A folder in the way of CP.dat: told, and none of the run's files
    // written; the files of the run before stay, not mixed with new ones.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "CP.dat");
    for (const char* name : {"BoundaryLayer.dat", "WAKE.dat"})
        std::ofstream(folder / name) << "earlier run\n";
    const PanelFilesWritten written =
        writePanelResultFiles(model, folder, PanelRunKind::ThreeD, CpHistory(), withCp, 1, log);
    EXPECT_TRUE(written.failed);
    EXPECT_TRUE(written.names.empty());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("CP.dat"), std::string::npos);
    EXPECT_EQ(read(folder / "BoundaryLayer.dat"), "earlier run\n");
    EXPECT_EQ(read(folder / "WAKE.dat"), "earlier run\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "Nastran_CP.dat"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 3);
    EXPECT_EQ(log.lines.back().substr(9), " - Result files not written");
}
