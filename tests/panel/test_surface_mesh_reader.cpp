#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/numbers.h"
#include "common/text_lines.h"
#include "model/aero_model_data.h"
#include "panel/surface_mesh_reader.h"
#include "tests/panel/panel_test_models.h"
#include "tests/support/locale_guard.h"
#include "tests/support/panel_mesh_generator.h"
#include "tests/support/recording_ui.h"
#include "tests/support/under_address_sanitizer.h"

using namespace aero;
using panel_tests::fixture;

namespace {

using Corners = std::array<std::uint32_t, 4>;

// Node index of GRID id g in the wedge: its GRIDs are 1..12 in file order.
constexpr std::uint32_t g(std::uint32_t id)
{
    return id - 1;
}

struct ModelState {
    std::size_t panels, nodes, wakeRow, shedWake, wakeNodes, systems;
    std::uint32_t firstEid;
    float beta;
    std::uint32_t steadySteps;

    explicit ModelState(const AeroModelData& m)
        : panels(m.panels.size()), nodes(m.nodes.size()), wakeRow(m.wakeRow.size()), shedWake(m.shedWake.size()),
          wakeNodes(m.wakeNodes.size()), systems(m.panelCord2rCards.size()), firstEid(m.panels.front().eid),
          beta(m.beta), steadySteps(m.steadySteps)
    {
    }
    bool operator==(const ModelState&) const = default;
};

class WedgeMesh : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.ui = &ui;
        model.mach = 0.6f;
        model.steadySteps = 2;
        model.unsteadySteps = 1;
        Cord2rCard aeroSystem;
        aeroSystem.cid = 7;
        model.cord2rCards.push_back(aeroSystem);
    }

    SurfaceMeshRead read(const std::filesystem::path& path, const SurfaceMeshNeeds& needs = {})
    {
        return readSurfaceMesh(model, path, needs);
    }

    testing_support::RecordingUi ui;
    AeroModelData model;
};

}  // namespace

TEST_F(WedgeMesh, ReadsNodesPanelsAndSystems)
{
    const SurfaceMeshRead result = read(fixture("wedge.dat"));
    ASSERT_TRUE(result);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(model.beta, 0.8f);

    ASSERT_EQ(model.nodes.size(), 12u);
    // Small field with a Nastran exponent, large field, free field; all kept
    // in single precision.
    panel_tests::expectVector(model.nodes[g(1)].position, {0.0, 0.0, common::toSingle(0.1)}, 0.0);
    panel_tests::expectVector(model.nodes[g(5)].position, {0.0, 1.0, common::toSingle(-0.1)}, 0.0);
    panel_tests::expectVector(model.nodes[g(6)].position, {0.0, 2.0, common::toSingle(-0.1)}, 0.0);
    panel_tests::expectVector(model.nodes[g(6)].scaledPosition,
                              {0.0, 0.8 * 2.0, static_cast<double>(0.8f) * common::toSingle(-0.1)}, 1e-7);
    EXPECT_EQ(model.nodes[g(12)].id, 12u);

    // Sorted by element id; the upper panel and the triangle turned so that
    // their upstream edge comes first, the triangle keeping its repeated corner.
    std::vector<std::uint32_t> eids;
    for (const BodyPanel& panel : model.panels)
        eids.push_back(panel.eid);
    EXPECT_EQ(eids, (std::vector<std::uint32_t>{5, 11, 12, 21, 22}));
    EXPECT_EQ(model.panels[0].node, (Corners{g(1), g(4), g(7), g(7)}));
    EXPECT_EQ(model.panels[3].node, (Corners{g(1), g(2), g(8), g(7)}));
    EXPECT_GT(model.panels[3].normal[2], 0.0);
    EXPECT_LT(model.panels[1].normal[2], 0.0);

    // The mesh's own systems, apart from those of the aero model.
    ASSERT_EQ(model.cord2rCards.size(), 1u);
    EXPECT_EQ(model.cord2rCards[0].cid, 7);
    ASSERT_EQ(model.panelCord2rCards.size(), 1u);
    const Cord2rCard& system = model.panelCord2rCards[0];
    EXPECT_EQ(system.cid, 100);
    panel_tests::expectVector(system.a, {0.25, 0.0, 0.0}, 0.0);
    panel_tests::expectVector(system.c, {1.25, 0.0, 0.0}, 0.0);
    panel_tests::expectVector(system.axis1, {0.0, 1.0, 0.0}, 1e-15);
    panel_tests::expectVector(system.axis2, {0.0, 0.0, 1.0}, 1e-15);
    panel_tests::expectVector(system.axis3, {0.0, 1.0, 0.0}, 1e-15);
    panel_tests::expectVector(system.axis4, {1.0, 0.0, 0.0}, 1e-15);

    // A second read replaces the mesh's systems instead of adding to them.
    ASSERT_TRUE(read(fixture("wedge.dat")));
    EXPECT_EQ(model.panelCord2rCards.size(), 1u);
    EXPECT_EQ(model.cord2rCards.size(), 1u);
}

TEST_F(WedgeMesh, AttachesTheWakeRowToItsTrailingEdge)
{
    const SurfaceMeshRead result = read(fixture("wedge.dat"));
    ASSERT_TRUE(result);
    // Element 31 ran with its upper panel across the trailing edge and was
    // stored turned: it comes out with the trailing edge first, reversed.
    EXPECT_EQ(result.reorientedWakeElements, (std::vector<std::uint32_t>{31}));
    ASSERT_EQ(model.wakeRow.size(), 2u);
    const WakePanel& first = model.wakeRow[0];
    const WakePanel& second = model.wakeRow[1];
    EXPECT_EQ(first.node, (Corners{g(7), g(8), g(11), g(10)}));
    EXPECT_EQ(second.node, (Corners{g(8), g(9), g(12), g(11)}));
    EXPECT_EQ(first.upperPanel, 3u);  // element 21
    EXPECT_EQ(first.lowerPanel, 1u);  // element 11
    EXPECT_EQ(second.upperPanel, 4u);
    EXPECT_EQ(second.lowerPanel, 2u);
    EXPECT_EQ(first.sideNeighbour1, -1);
    EXPECT_EQ(first.sideNeighbour2, 1);
    EXPECT_EQ(second.sideNeighbour1, 0);
    EXPECT_EQ(second.sideNeighbour2, -1);

    // Three steps: wake-node rows of R = W + 1 = 3, shed rows of W = 2.
    ASSERT_EQ(model.wakeNodes.size(), 3u * 4u);
    ASSERT_EQ(model.shedWake.size(), 2u * 3u);
    for (std::uint32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(model.wakeNodes[k].id, k);
        EXPECT_EQ(model.wakeNodes[k].position, model.nodes[g(10 + k)].position);
        panel_tests::expectVector(model.wakeNodes[k].scaledPosition, model.nodes[g(10 + k)].scaledPosition, 0.0);
    }
    EXPECT_EQ(model.shedWake[0].node, (Corners{0, 1, 4, 3}));
    EXPECT_EQ(model.shedWake[1].node, (Corners{1, 2, 5, 4}));
    EXPECT_EQ(model.shedWake[5].node, (Corners{7, 8, 11, 10}));
    EXPECT_EQ(model.shedWake[5].pid, 20u);
    EXPECT_EQ(model.shedWake[5].doublet, 0.0);
}

TEST_F(WedgeMesh, ReadsTheSameWithWindowsLineEndsUnderAnyLocale)
{
    ASSERT_TRUE(read(fixture("wedge.dat")));
    const std::vector<PanelNode> expected = model.nodes;

    std::vector<std::string> lines;
    std::string error;
    ASSERT_TRUE(common::readTextLines(fixture("wedge.dat"), lines, error));
    std::string windows;
    for (const std::string& line : lines)
        windows += line + "\r\n";
    testing_support::CommaLocale comma;
    ASSERT_TRUE(read(testing_support::writePanelMesh("wedge_crlf.dat", windows)));
    ASSERT_EQ(model.nodes.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(model.nodes[k].position, expected[k].position) << "node " << k;
}

TEST_F(WedgeMesh, RefusesBadMeshesAndKeepsTheModel)
{
    ASSERT_TRUE(read(fixture("wedge.dat")));
    const ModelState before(model);
    model.mach = 0.3f;  // would change beta, were the read to succeed

    testing_support::WingMeshOptions thin;
    thin.thickness = 0.0;
    thin.chordPanels = 2;
    thin.spanPanels = 2;
    const auto thinWing = testing_support::writePanelMesh("thin_wing.dat", testing_support::wingMesh(thin).text);
    std::vector<std::string> wedgeLines;
    std::string error;
    ASSERT_TRUE(common::readTextLines(fixture("wedge.dat"), wedgeLines, error));
    std::string decimalComma;
    for (const std::string& line : wedgeLines)
        decimalComma += (line.starts_with("GRID    1 ") ? "GRID    1               0,0     0.      1.-1" : line) + "\n";
    const auto commaGrid = testing_support::writePanelMesh("comma_grid.dat", decimalComma);
    // GRID 2 and CORD2R 100 given in a system the mesh does not define.
    const auto wedgeWith = [&wedgeLines](const char* name, const std::string& start, const std::string& line) {
        std::string text;
        for (const std::string& wedgeLine : wedgeLines)
            text += (wedgeLine.starts_with(start) ? line : wedgeLine) + "\n";
        return testing_support::writePanelMesh(name, text);
    };
    const auto localGrid = wedgeWith("local_grid.dat", "GRID    2 ", "GRID    2       99      0.      1.      .1");
    const auto tabbedGrid = wedgeWith("tabbed_grid.dat", "GRID    2 ", "GRID\t2\t\t0.0000000\t1.\t.1");
    const auto localAxis = wedgeWith("local_axis.dat", "CORD2R", "CORD2R  100     99      .25     0.      0.      .25     0.      1.");
    // An element id given twice: by a body panel, and by a wake element.
    const auto twiceBody = wedgeWith("twice_body.dat", "ENDDATA", "CTRIA3  21      1       1       2       8\nENDDATA");
    const auto twiceWake = wedgeWith("twice_wake.dat", "CQUAD4  32", "CQUAD4  11      20      8       9       12      11");
    // A picture's signature, then bytes that begin a line with a letter, as a card does.
    static const char pictureBytes[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\nZ\xcf\"\xe2\x42\xfb\n";
    const auto picture = testing_support::writePanelMesh(
        "picture.png", std::string(pictureBytes, sizeof pictureBytes - 1));

    struct Case {
        std::filesystem::path path;
        SurfaceMeshNeeds needs;
        const char* says;
    };
    const Case cases[] = {
        {fixture("missing_grid.dat"), {}, "names GRID 4, which the mesh does not define"},
        {fixture("duplicate_grid.dat"), {}, "line 4: GRID 2 is defined twice (first on line 2)"},
        {twiceBody, {}, "line 31: element id 21 is defined twice, by the CQUAD4 on line 23 and the CTRIA3 on line 31."},
        {twiceWake, {}, "line 30: element id 11 is defined twice, by the CQUAD4 on line 25 and the CQUAD4 on line 30."},
        {fixture("unknown_card.dat"), {}, "line 6: the card \"CQUAD8\" does not belong in a panel mesh"},
        {commaGrid, {}, "line 8: GRID: the fixed-field line holds a comma (\"0,0\")"},
        {fixture("truncated.dat"), {},
         "line 5: CQUAD4 1: field 7 (columns 49-56) is blank, where Nastran wants an integer from 1 to 99999999 (G4)."},
        {tabbedGrid, {}, "line 9: GRID: field 4 (columns 25-32) holds \"0.0000000\", longer than its 8 columns"},
        {localGrid, {}, "line 9: GRID 2 (CP 99) cannot be placed in basic coordinates: coordinate system 99 is not defined."},
        {localAxis, {}, "line 6: CORD2R 100 (RID 99) cannot be placed in basic coordinates: coordinate system 99 is not defined."},
        {fixture("cord2r_without_continuation.dat"), {}, "CORD2R 100 has no continuation line"},
        {fixture("degenerate_panel.dat"), {}, "CTRIA3 2 has no area"},
        {fixture("wake_triangle.dat"), {}, "wake elements must be CQUAD4 cards"},
        {fixture("wake_off_body.dat"), {}, "wake element 2 shares no edge with a body panel"},
        {fixture("lone_wake_element.dat"), {}, "wake element 2 stands alone"},
        {fixture("no_wake.dat"), {true, TrailingEdges::Any}, "has no wake row"},
        {fixture("wedge.dat"), {true, TrailingEdges::Thin}, "the 2-D method takes a thin surface only"},
        {thinWing, {true, TrailingEdges::Thick}, "a 3-D run needs the panels of both surfaces"},
        {fixture("no_such_file.dat"), {}, "Cannot open"},
        {picture, {}, "is not a text file: line 2 holds the byte 0x1A, which no text holds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.filename().string());
        ui.messages.clear();
        EXPECT_FALSE(read(c.path, c.needs));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find(c.says), std::string::npos) << ui.messages[0].text;
        // What the message quotes of the file is text a reader can read.
        EXPECT_TRUE(std::all_of(ui.messages[0].text.begin(), ui.messages[0].text.end(),
                                [](char ch) { return ch == '\n' || (ch >= ' ' && ch <= '~'); }))
            << ui.messages[0].text;
        EXPECT_EQ(ui.messages[0].icon, common::MessageIcon::Error);
        EXPECT_TRUE(ModelState(model) == before);
    }
    // Without a lifting run a mesh without wake row is fine.
    EXPECT_TRUE(read(fixture("no_wake.dat")));
    EXPECT_TRUE(model.wakeRow.empty());
    EXPECT_TRUE(model.shedWake.empty());
    EXPECT_TRUE(model.wakeNodes.empty());
}

// Nastran reads nothing after ENDDATA: cards parked there, a panel, a card of
// no mesh and a GRID of the mesh's id, are passed over.
TEST_F(WedgeMesh, NothingAfterEndDataIsRead)
{
    std::vector<std::string> lines;
    std::string error;
    ASSERT_TRUE(common::readTextLines(fixture("wedge.dat"), lines, error));
    std::string parked;
    for (const std::string& line : lines)
        parked += line + "\n";
    parked += "CQUAD4  23      1       3       9       12      6\n"
              "CQUAD8  24      1       3       9       12      6\n"
              "GRID    2               5.      5.      5.\n";
    const auto path = testing_support::writePanelMesh("parked.dat", parked);
    ASSERT_TRUE(read(path)) << (ui.messages.empty() ? "" : ui.messages[0].text);
    EXPECT_EQ(model.panels.size(), 5u);
    EXPECT_EQ(model.nodes.size(), 12u);
    EXPECT_EQ(model.nodes[g(2)].position[0], 0.0);
    // Told, as every deck reader tells it.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].icon, common::MessageIcon::Warning);
    EXPECT_EQ(ui.messages[0].text, "\"" + path.string() + "\", line 31: ENDDATA ends the deck; nothing after it is "
                                   "read, from \"" + path.string()
                                       + "\", line 32 (\"CQUAD4  23      1       3       9       ...\") on.");
}

TEST_F(WedgeMesh, RefusesMachOneAndAbove)
{
    ASSERT_TRUE(read(fixture("wedge.dat")));
    const ModelState before(model);
    for (const float mach : {1.0f, 1.5f, -1.2f, std::numeric_limits<float>::quiet_NaN()}) {
        ui.messages.clear();
        model.mach = mach;
        EXPECT_FALSE(read(fixture("wedge.dat"))) << mach;
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find("Mach number below 1"), std::string::npos);
        EXPECT_TRUE(ModelState(model) == before);
    }
}

TEST_F(WedgeMesh, WakeTooLongForMemoryIsRefused)
{
#if defined(UNDER_ADDRESS_SANITIZER)
    GTEST_SKIP() << "the address sanitizer's operator new aborts instead of throwing";
#endif
    ASSERT_TRUE(read(fixture("wedge.dat")));
    const ModelState before(model);
    model.steadySteps = model.unsteadySteps = 0xFFFFFFFFu;
    EXPECT_FALSE(read(fixture("wedge.dat")));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Not enough memory for the panel mesh and its wake.");
    model.steadySteps = before.steadySteps;
    EXPECT_TRUE(ModelState(model) == before);
}

TEST(SurfaceMeshLayout, ShedWakeFollowsEveryWakeRowPanelDownstream)
{
    AeroModelData model;
    model.steadySteps = 3;
    model.unsteadySteps = 2;
    testing_support::WingMeshOptions options;
    options.thickness = 0.0;
    options.chordPanels = 2;
    options.spanPanels = 4;
    panel_tests::readMesh(model, "layout.dat", testing_support::wingMesh(options).text);

    const std::size_t w = 4, r = w + 1, s = 5;
    ASSERT_EQ(model.wakeRow.size(), w);
    ASSERT_EQ(model.shedWake.size(), w * s);
    ASSERT_EQ(model.wakeNodes.size(), r * (s + 1));
    for (std::size_t j = 0; j < w; ++j) {
        // Columns of the wake-row panel's downstream corners 4 and 3 in row 0.
        const auto column = [&](std::uint32_t node) {
            for (std::uint32_t k = 0; k < r; ++k) {
                if (model.wakeNodes[k].position == model.nodes[node].position)
                    return k;
            }
            ADD_FAILURE() << "node " << node << " not in the first wake-node row";
            return 0u;
        };
        const std::uint32_t u1 = column(model.wakeRow[j].node[3]);
        const std::uint32_t u2 = column(model.wakeRow[j].node[2]);
        for (std::uint32_t row = 0; row < s; ++row) {
            const std::uint32_t here = row * r, next = (row + 1) * r;
            EXPECT_EQ(model.shedWake[row * w + j].node, (Corners{u1 + here, u2 + here, u2 + next, u1 + next}))
                << "row " << row << ", panel " << j;
        }
    }
}

// Every wake-row element follows the upper and lower panels of its own strip,
// including a strip whose centroids lie on y = 0, and the row stays one chain
// of side neighbours; a fin standing on y = 0 keeps +y as its upper side.
TEST(SurfaceMeshLayout, TrailingEdgePanelsOfEveryStripAreUpperAndLower)
{
    struct Case {
        const char* name;
        int spanPanels;
        bool fin;
    };
    const Case cases[] = {
        {"even_wing.dat", 4, false},
        {"odd_wing.dat", 3, false},
        {"odd_wing_5.dat", 5, false},
        {"odd_fin.dat", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::RecordingUi ui;
        AeroModelData model;
        model.ui = &ui;
        model.steadySteps = 2;
        testing_support::WingMeshOptions options;
        options.chordPanels = 3;
        options.spanPanels = c.spanPanels;
        options.fin = c.fin;
        const SurfaceMeshRead result =
            readSurfaceMesh(model, testing_support::writePanelMesh(c.name, testing_support::wingMesh(options).text),
                            {true, TrailingEdges::Thick});
        ASSERT_TRUE(result) << (ui.messages.empty() ? "" : ui.messages[0].text);
        EXPECT_TRUE(result.reorientedWakeElements.empty());

        const int up = c.fin ? 1 : 2;
        const auto w = static_cast<std::int32_t>(model.wakeRow.size());
        ASSERT_EQ(w, c.spanPanels);
        for (std::int32_t j = 0; j < w; ++j) {
            SCOPED_TRACE("wake-row panel " + std::to_string(j));
            const WakePanel& wake = model.wakeRow[j];
            ASSERT_LT(wake.upperPanel, model.panels.size());
            ASSERT_LT(wake.lowerPanel, model.panels.size());
            const BodyPanel& upper = model.panels[wake.upperPanel];
            const BodyPanel& lower = model.panels[wake.lowerPanel];
            EXPECT_GT(upper.centroid[up], lower.centroid[up]);
            EXPECT_GT(upper.normal[up], 0.0);
            EXPECT_LT(lower.normal[up], 0.0);
            EXPECT_EQ(wake.sideNeighbour1, j - 1);
            EXPECT_EQ(wake.sideNeighbour2, j + 1 < w ? j + 1 : -1);
        }
        EXPECT_EQ(model.wakeNodes.size(), static_cast<std::size_t>(w + 1) * 3u);
    }
}

// A fin with one flat side on y = 0 and the other towards -y: the flat side is
// the upper one, whichever of the two panels comes first.
TEST(SurfaceMeshLayout, FinWithAFlatSideOnTheSymmetryPlane)
{
    for (const bool flatFirst : {true, false}) {
        SCOPED_TRACE(flatFirst ? "flat side first" : "flat side second");
        testing_support::panel_mesh_detail::MeshWriter mesh;
        constexpr long body = 1, wakePid = 20;
        std::vector<long> leadingFlat, leadingSide, trailing, downstream;
        for (int k = 0; k <= 2; ++k) {
            leadingFlat.push_back(mesh.grid(0.0, 0.0, k));
            leadingSide.push_back(mesh.grid(0.0, -0.2, k));
            trailing.push_back(mesh.grid(1.0, 0.0, k));
            downstream.push_back(mesh.grid(3.0, 0.0, k));
        }
        for (int k = 0; k < 2; ++k) {
            const auto flat = std::array{leadingFlat[k + 1], leadingFlat[k], trailing[k], trailing[k + 1]};
            const auto side = std::array{leadingSide[k], leadingSide[k + 1], trailing[k + 1], trailing[k]};
            for (const auto& c : flatFirst ? std::array{flat, side} : std::array{side, flat})
                mesh.quad(body, c[0], c[1], c[2], c[3]);
        }
        for (int k = 0; k < 2; ++k)
            mesh.quad(wakePid, trailing[k + 1], trailing[k], downstream[k], downstream[k + 1]);

        testing_support::RecordingUi ui;
        AeroModelData model;
        model.ui = &ui;
        model.steadySteps = 1;
        ASSERT_TRUE(readSurfaceMesh(model, testing_support::writePanelMesh("flat_fin.dat", mesh.take().text),
                                    {true, TrailingEdges::Thick}))
            << (ui.messages.empty() ? "" : ui.messages[0].text);
        ASSERT_EQ(model.wakeRow.size(), 2u);
        for (const WakePanel& wake : model.wakeRow) {
            EXPECT_EQ(model.panels[wake.upperPanel].centroid[1], 0.0);
            EXPECT_LT(model.panels[wake.lowerPanel].centroid[1], 0.0);
        }
        // Neither element was turned, so they still meet where they were written to.
        EXPECT_EQ(model.wakeRow[0].sideNeighbour1, 1);
        EXPECT_EQ(model.wakeRow[1].sideNeighbour2, 0);
    }
}
