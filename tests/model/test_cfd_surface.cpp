#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/numbers.h"
#include "model/aero_model_data.h"
#include "model/cfd_surface.h"
#include "tests/model/cfd_test_files.h"
#include "tests/model/largest_allocation.h"
#include "tests/support/recording_ui.h"

using namespace aero;
namespace fs = std::filesystem;
using common::toSingle;

namespace {

const fs::path twoZones = fs::path(FIXTURES_DIR) / "cfd" / "two_zones.dat";
const std::vector<std::string> bothZones = {"Upper skin", "Lower skin"};

struct Corners {
    Point3 p1, p2, p3;
};

// The fixture's triangles: the quadrilateral 1 2 3 4 gives 1 2 3 and 1 3 4,
// 1 3 4 4 (a repeated corner) the one triangle 1 3 4, and the second zone
// numbers its nodes from 1 again.
const Corners upperFirst{{0, 0, 0}, {1, 0, 0}, {1, -1, toSingle(0.1)}};
const Corners upperSecond{{0, 0, 0}, {1, -1, toSingle(0.1)}, {0, -1, toSingle(0.1)}};
const Corners lower{{2, 0, -0.5}, {3, 0, -0.5}, {3, -1, -0.5}};
const std::vector<Corners> bothZoneTriangles = {upperFirst, upperSecond, upperSecond, lower};

std::vector<Corners> cornersOf(const AeroModelData& model)
{
    std::vector<Corners> corners;
    for (const CfdTriangle& t : model.cfdTriangles)
        corners.push_back({t.p1, t.p2, t.p3});
    return corners;
}

void expectCorners(const std::vector<Corners>& actual, const std::vector<Corners>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].p1, expected[i].p1) << "triangle " << i;
        EXPECT_EQ(actual[i].p2, expected[i].p2) << "triangle " << i;
        EXPECT_EQ(actual[i].p3, expected[i].p3) << "triangle " << i;
    }
}

struct Reading {
    AeroModelData model;
    testing_support::RecordingUi ui;
    Reading() { model.ui = &ui; }
};

// A one-zone file of triangles on the unit square's nodes with the given
// count line and element lines; node k has the value k.
std::string squareZone(const std::string& counts, const std::string& elements)
{
    return "ZONE T=\"square\", ET=TRIANGLE\n" + counts + "\n0 0 0 1\n1 0 0 2\n1 1 0 3\n0 1 0 4\n" + elements;
}

}  // namespace

TEST(CfdSurface, TwoZoneFixtureReadsTitlesTrianglesAndValues)
{
    Reading r;
    std::vector<std::string> titles;
    ASSERT_TRUE(readCfdZoneTitles(r.model, twoZones, titles));
    EXPECT_EQ(titles, bothZones);

    r.ui.progressSteps = 0;
    ASSERT_TRUE(readCfdSurface(r.model, twoZones, bothZones));
    expectCorners(cornersOf(r.model), bothZoneTriangles);
    // One step per line outside the zones and per node and element line; the
    // count and data-type lines take none.
    EXPECT_EQ(r.ui.progressSteps, 4u + 7u + 3u);
    EXPECT_EQ(r.model.cfdTriangleVertices.count, 12u);
    EXPECT_EQ(r.model.cfdEdgeVertices.count, 24u);
    EXPECT_TRUE(r.ui.messages.empty());

    // The fixture's fourth column read as a result file.
    ASSERT_TRUE(readCfdResult(r.model, twoZones, bothZones));
    const std::vector<std::vector<float>> expected = {
        {0.5f, -0.25f, 0.125f}, {0.5f, 0.125f, 1.0f}, {0.5f, 0.125f, 1.0f}, {0.75f, -1.5f, 2.0f}};
    for (std::size_t i = 0; i < 4; ++i) {
        const CfdTriangle& t = r.model.cfdTriangles[i];
        EXPECT_EQ((std::vector<float>{t.values1.at(0), t.values2.at(0), t.values3.at(0)}), expected[i]);
    }
}

TEST(CfdSurface, ZonesAreReadWhenSelectedInFileOrder)
{
    const struct {
        std::vector<std::string> selected;
        std::vector<Corners> triangles;
        bool warned;  // about a selected zone never read
    } cases[] = {
        {{"Lower skin"}, {lower}, false},
        // Reversed: the first title is found, the second is never met after it.
        {{"Lower skin", "Upper skin"}, {lower}, true},
        // A title matches any header that contains it.
        {{"skin"}, {upperFirst, upperSecond, upperSecond}, false},
        {{}, {}, false},
        {{"Fuselage"}, {}, true},
    };
    for (const auto& c : cases) {
        Reading r;
        ASSERT_TRUE(readCfdSurface(r.model, twoZones, c.selected));
        SCOPED_TRACE(c.selected.empty() ? "none" : c.selected.front());
        expectCorners(cornersOf(r.model), c.triangles);
        ASSERT_EQ(r.ui.messages.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_NE(r.ui.messages[0].text.find("not found"), std::string::npos);
        }
    }
}

TEST(CfdSurface, ZoneTitlesComeFromBetweenTheQuotes)
{
    testing_support::ScratchFolder folder;
    const fs::path file = folder.write("titles.dat",
                                       "ZONE T=\"wing\" STRANDID=\"3\"\r\nnodes\r\nZONE without quotes\r\n"
                                       "zone t=\"lower case\"\r\nOZONE\r\n");
    Reading r;
    std::vector<std::string> titles = {"left over"};
    ASSERT_TRUE(readCfdZoneTitles(r.model, file, titles));
    EXPECT_EQ(titles, (std::vector<std::string>{"wing\" STRANDID=\"3", "ZONE without quotes", "lower case"}));

    EXPECT_FALSE(readCfdZoneTitles(r.model, folder.path() / "missing.dat", titles));
    ASSERT_EQ(r.ui.messages.size(), 1u);
    EXPECT_EQ(r.ui.messages[0].icon, common::MessageIcon::Error);
    EXPECT_EQ(titles.size(), 3u);
}

// The list of zones holds a few titles of a file of hundreds of megabytes:
// it is read without holding the whole file. A control byte past what was
// held refuses the file all the same, naming its line.
TEST(CfdSurface, ZoneTitlesAreListedWithoutHoldingTheWholeFile)
{
    testing_support::ScratchFolder folder;
    const std::string node = " 0.123456789 -1.23456789 0.0123456789 -0.456789\n";
    std::string nodes;
    for (int k = 0; k < 200000; ++k)
        nodes += node;
    const std::string text = "ZONE T=\"upper\"\n" + nodes + "ZONE T=\"lower\"\n" + nodes;
    const fs::path file = folder.write("large.dat", text);
    Reading r;
    std::vector<std::string> titles;
    testing_support::resetPeakHeld();
    ASSERT_TRUE(readCfdZoneTitles(r.model, file, titles));
    EXPECT_LT(testing_support::peakHeld(), text.size() / 4);
    EXPECT_EQ(titles, (std::vector<std::string>{"upper", "lower"}));

    const fs::path binary = folder.write("binary.dat", text + "\x01\n");
    EXPECT_FALSE(readCfdZoneTitles(r.model, binary, titles));
    ASSERT_EQ(r.ui.messages.size(), 1u);
    EXPECT_NE(r.ui.messages[0].text.find("line 400003 holds the byte 0x01"), std::string::npos)
        << r.ui.messages[0].text;
    EXPECT_EQ(titles, (std::vector<std::string>{"upper", "lower"}));
}

TEST(CfdSurface, FaultyZonesAreReportedAndSkipped)
{
    const struct {
        const char* what;
        std::string text;
        std::size_t triangles;
        const char* warning;  // part of the message, or null for none
    } cases[] = {
        {"node number outside the zone", squareZone("N=4, E=3", "1 2 3\n1 3 5\n0 1 2\n"), 1,
         "outside the zone"},
        {"node numbers at the integer limits",
         squareZone("N=4, E=4", "1 2 3\n1 2 2147483647\n-2147483648 1 2\n9223372036854775807 1 2\n"), 1,
         "3 element(s) name nodes outside"},
    };
    testing_support::ScratchFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reading r;
        ASSERT_TRUE(readCfdSurface(r.model, folder.write("zone.dat", c.text), {"square"}));
        EXPECT_EQ(r.model.cfdTriangles.size(), c.triangles);
        if (c.warning) {
            ASSERT_EQ(r.ui.messages.size(), 1u);
            EXPECT_EQ(r.ui.messages[0].icon, common::MessageIcon::Warning);
            EXPECT_NE(r.ui.messages[0].text.find(c.warning), std::string::npos) << r.ui.messages[0].text;
        } else {
            EXPECT_TRUE(r.ui.messages.empty());
        }
    }
}

TEST(CfdSurface, DamagedZonesAreRefusedNamingTheLineAndTheSurfaceIsKept)
{
    const struct {
        const char* what;
        std::string text;
        const char* error;  // part of the message
    } cases[] = {
        {"more elements than lines", squareZone("N=4, E=3", "1 2 3\n1 3 4\n"), "ends inside zone \"square\""},
        {"more nodes than lines", "ZONE T=\"square\"\nN=9, E=1, ET=TRIANGLE\n0 0 0 1\n1 0 0 2\n", "ends inside"},
        {"no count line", "ZONE T=\"square\"", "Zone \"square\" (line 1): its header gives no node count"},
        {"letter inside a coordinate", squareZone("N=4, E=1", "1 2 3\n").replace(38, 1, "0.1o5"), "Line 3: the node"},
        {"node line cut short", "ZONE T=\"square\"\nN=1, E=0, ET=TRIANGLE\n0 0\n", "Line 3: the node"},
        {"text as an element", squareZone("N=4, E=2", "1 2 3\nnot an element\n"), "Line 8: the element"},
        {"real node number", squareZone("N=4, E=1", "1 2.5 3\n"), "Line 7: the element"},
        {"node number beyond any integer", squareZone("N=4, E=1", "1 2 99999999999999999999\n"),
         "Line 7: the element"},
    };
    testing_support::ScratchFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reading r;
        ASSERT_TRUE(readCfdSurface(r.model, twoZones, bothZones));
        r.ui.messages.clear();
        EXPECT_FALSE(readCfdSurface(r.model, folder.write("zone.dat", c.text), {"square"}));
        expectCorners(cornersOf(r.model), bothZoneTriangles);
        ASSERT_EQ(r.ui.messages.size(), 1u);
        EXPECT_EQ(r.ui.messages[0].icon, common::MessageIcon::Error);
        EXPECT_NE(r.ui.messages[0].text.find(c.error), std::string::npos) << r.ui.messages[0].text;
        EXPECT_NE(r.ui.messages[0].text.find("zone.dat"), std::string::npos) << r.ui.messages[0].text;
    }
}

// A number that is no finite float is refused naming its line and field.
// The layout parts values by blanks only: values parted by tabs (a
// spreadsheet's export) are refused as that, and a comment line that ends a
// zone's header before its counts is named as the comment it is.
TEST(CfdSurface, LinesThatDoNotReadAreRefusedNamingTheLineAndWhy)
{
    const std::string elements = "1 2 3\n1 3 4\n";
    auto withNode = [&](const std::string& from, const std::string& to) {
        std::string text = squareZone("N=4, E=2", elements);
        return text.replace(text.find(from), from.size(), to);
    };
    const std::string tabbedValues = "the node line's values are separated by tabs; they must be separated by blanks.";
    const struct {
        const char* what;
        bool result;  // read as a result file, else as the surface
        std::string text;
        std::string error;
    } cases[] = {
        {"NaN as x", false, withNode("0 0 0 1", "nan 0 0 1"), "Line 3: the node's x \"nan\" is not a finite number."},
        {"infinity as y", false, withNode("1 0 0 2", "1 -inf 0 2"), "Line 4: the node's y \"-inf\" is not a finite number."},
        {"overflow as z", false, withNode("1 1 0 3", "1 1 1e999 3"), "Line 5: the node's z \"1e999\" is not a finite number."},
        {"z beyond single precision", false, withNode("0 1 0 4", "0 1 1e39 4"),
         "Line 6: the node's z \"1e39\" is beyond single precision."},
        {"NaN as a pressure", true, withNode("1 0 0 2", "1 0 0 NaN"),
         "Line 4: the node's value (its fourth) \"NaN\" is not a finite number."},
        {"pressure beyond single precision", true, withNode("0 1 0 4", "0 1 0 -3.5e38"),
         "Line 6: the node's value (its fourth) \"-3.5e38\" is beyond single precision."},
        {"node values parted by tabs", false, withNode("1 1 0 3", "1\t1\t0\t3"), "Line 5: " + tabbedValues},
        {"result values parted by tabs", true, withNode("1 1 0 3", "1 1 0\t3"), "Line 5: " + tabbedValues},
        {"node numbers parted by tabs", false, withNode("1 3 4\n", "1\t3\t4\n"),
         "Line 8: the element line's node numbers are separated by tabs; they must be separated by blanks."},
        {"comment before the counts", false, withNode("N=4, E=2", "# exported by the solver\nN=4, E=2"),
         "Zone \"square\" (line 1): its header gives no node count (N= or Nodes=): line 2, "
         "\"# exported by the solver\", is a comment line, which ends the header; put it before the ZONE line."},
    };
    testing_support::ScratchFolder folder;
    const fs::path square = folder.write("square.dat", squareZone("N=4, E=2", elements));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reading r;
        ASSERT_TRUE(readCfdSurface(r.model, square, {"square"}));
        ASSERT_TRUE(readCfdResult(r.model, square, {"square"}));
        const fs::path path = folder.write("zone.dat", c.text);
        EXPECT_FALSE(c.result ? readCfdResult(r.model, path, {"square"}) : readCfdSurface(r.model, path, {"square"}));
        ASSERT_EQ(r.ui.messages.size(), 1u);
        EXPECT_NE(r.ui.messages[0].text.find("\"" + path.string() + "\": " + c.error), std::string::npos)
            << r.ui.messages[0].text;
        ASSERT_EQ(r.model.cfdTriangles.size(), 2u);
        EXPECT_EQ(r.model.cfdTriangles[1].p3, (Point3{0, 1, 0}));
        EXPECT_EQ(r.model.cfdTriangles[1].values3, std::vector<float>{4.0f});
    }
}

TEST(CfdSurface, AFileThatCannotBeReadLeavesTheSurfaceAsItWas)
{
    Reading r;
    ASSERT_TRUE(readCfdSurface(r.model, twoZones, bothZones));
    ASSERT_TRUE(readCfdResult(r.model, twoZones, bothZones));
    const std::size_t vertices = r.model.cfdTriangleVertices.count;

    EXPECT_FALSE(readCfdSurface(r.model, twoZones.parent_path() / "missing.dat", bothZones));
    EXPECT_FALSE(readCfdResult(r.model, twoZones.parent_path() / "missing.dat", bothZones));
    ASSERT_EQ(r.ui.messages.size(), 2u);
    EXPECT_EQ(r.ui.messages[0].icon, common::MessageIcon::Error);
    EXPECT_NE(r.ui.messages[0].text.find("missing.dat"), std::string::npos);
    expectCorners(cornersOf(r.model), bothZoneTriangles);
    EXPECT_EQ(r.model.cfdTriangles[0].values1.size(), 1u);
    EXPECT_EQ(r.model.cfdTriangleVertices.count, vertices);
}

TEST(CfdSurface, ResultFilesMustFitTheSurface)
{
    testing_support::ScratchFolder folder;
    const fs::path surface = folder.write("surface.dat", squareZone("N=4, E=2", "1 2 3\n1 3 4\n"));
    const fs::path fewer = folder.write("fewer.dat", squareZone("N=4, E=1", "1 2 3\n"));
    const fs::path more = folder.write("more.dat", squareZone("N=4, E=3", "4 3 2\n1 3 4\n1 2 4\n"));

    Reading r;
    EXPECT_FALSE(readCfdResult(r.model, surface, {"square"}));  // no surface read yet
    ASSERT_TRUE(readCfdSurface(r.model, surface, {"square"}));
    r.ui.messages.clear();

    // Fewer elements would leave triangles without a value: refused.
    EXPECT_FALSE(readCfdResult(r.model, fewer, {"square"}));
    ASSERT_EQ(r.ui.messages.size(), 1u);
    EXPECT_EQ(r.ui.messages[0].icon, common::MessageIcon::Error);
    EXPECT_TRUE(r.model.cfdTriangles[0].values1.empty());

    // More: the elements beyond the surface's are skipped.
    ASSERT_TRUE(readCfdResult(r.model, more, {"square"}));
    ASSERT_EQ(r.ui.messages.size(), 2u);
    EXPECT_EQ(r.ui.messages[1].icon, common::MessageIcon::Warning);
    const CfdTriangle& first = r.model.cfdTriangles[0];
    EXPECT_EQ((std::vector<float>{first.values1.at(0), first.values2.at(0), first.values3.at(0)}),
              (std::vector<float>{4, 3, 2}));
    EXPECT_EQ(r.model.cfdTriangles[1].values3.size(), 1u);
}

TEST(CfdSurface, EachRunOfTheResultFilesReplacesTheValues)
{
    testing_support::ScratchFolder folder;
    const fs::path surface = folder.write("surface.dat", squareZone("N=4, E=2", "1 2 3\n1 3 4\n"));
    const fs::path second = folder.write("second.dat",
                                         "ZONE T=\"square\"\nN=4, E=2, ET=TRIANGLE\n0 0 0 10\n1 0 0 20\n"
                                         "1 1 0 30\n0 1 0 40\n1 2 3\n1 3 4\n");

    Reading r;
    ASSERT_TRUE(readCfdSurface(r.model, surface, {"square"}));
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(readCfdResults(r.model, {surface, second}, {"square"}));
        const CfdTriangle& t = r.model.cfdTriangles[1];
        EXPECT_EQ(t.values1, (std::vector<float>{1, 10}));
        EXPECT_EQ(t.values3, (std::vector<float>{4, 40}));
    }

    // A file that cannot be read leaves the values of the last complete run.
    // The files of the pairs may be sound: the message says why this file was
    // read at all, and what to do.
    const fs::path notes = folder.write("notes.txt", "not a CFD solution\n");
    for (const fs::path& unusable : {folder.path() / "gone.dat", notes}) {
        SCOPED_TRACE(unusable.filename().string());
        r.ui.messages.clear();
        EXPECT_FALSE(readCfdResults(r.model, {second, unusable}, {"square"}));
        EXPECT_EQ(r.model.cfdTriangles[1].values1, (std::vector<float>{1, 10}));
        ASSERT_EQ(r.ui.messages.size(), 1u);
        const std::string& told = r.ui.messages[0].text;
        EXPECT_NE(told.find(unusable.string()), std::string::npos) << told;
        EXPECT_NE(told.find("\"RUN\" reads every file of the list \"CFD files results\", not only those of the "
                            "dCP/alpha pairs: remove \"" +
                            unusable.filename().string() + "\" from the list with \"Remove CFD\"."),
                  std::string::npos)
            << told;
    }
}

namespace {

// The unit square's four nodes, node k with the value k, under a zone header
// of the given lines, with the triangles 1 2 3 and 1 3 4.
std::string squareUnder(const std::string& header)
{
    return header + "\n0 0 0 1\n1 0 0 2\n1 1 0 3\n0 1 0 4\n1 2 3\n1 3 4\n";
}

double area(const CfdTriangle& t)
{
    const Point3 a{t.p2[0] - t.p1[0], t.p2[1] - t.p1[1], t.p2[2] - t.p1[2]};
    const Point3 b{t.p3[0] - t.p1[0], t.p3[1] - t.p1[1], t.p3[2] - t.p1[2]};
    const Point3 c{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    return 0.5 * std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
}

}  // namespace

// Zone headers as CFD tools write them: the counts and kinds are read by their
// names, in any order, case and spacing; a zone whose counts or element type
// cannot be found, or that holds what is not read, is refused naming it.
TEST(CfdSurface, ZoneHeadersAreReadByTheirNames)
{
    const Corners first{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    const Corners second{{0, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const struct {
        const char* habit;
        std::string header;
        const char* refusal;  // null: the two triangles are read
    } habits[] = {
        {"no blanks", "ZONE T=\"square\"\nN=4,E=2,F=FEPOINT,ET=TRIANGLE", nullptr},
        {"elements first", "ZONE T=\"square\"\nE=2, N=4, ET=TRIANGLE, F=FEPOINT", nullptr},
        {"blanks around the signs", "ZONE T=\"square\"\nN = 4, E = 2, ET = TRIANGLE", nullptr},
        {"the newer names", "ZONE T=\"square\"\nNodes=4, Elements=2, ZONETYPE=FETriangle\nDATAPACKING=POINT", nullptr},
        {"all on the header line", "ZONE T=\"square\", N=4, E=2, F=FEPOINT, ET=TRIANGLE", nullptr},
        {"lower case", "zone t=\"square\"\nn=4, e=2, et=triangle, f=fepoint", nullptr},
        {"a data-type line", "ZONE T=\"square\"\nN=4, E=2, ET=TRIANGLE\nDT=(DOUBLE DOUBLE DOUBLE DOUBLE )", nullptr},
        {"no element type", "ZONE T=\"square\"\nN=4, E=2, F=FEPOINT",
         "Zone \"square\" (line 1): its header gives no element type (ET= or ZONETYPE=)."},
        {"no element count", "ZONE T=\"square\"\nN=4, ET=TRIANGLE",
         "Zone \"square\" (line 1): its header gives no element count (E= or Elements=)."},
        {"a node count in words", "ZONE T=\"square\"\nN=four, E=2, ET=TRIANGLE",
         "its node count (N= or Nodes=) \"four\" is not a count."},
        {"bricks", "ZONE T=\"square\"\nN=4, E=2, ZONETYPE=FEBRICK", "its elements are of the type \"FEBRICK\""},
        {"block packing", "ZONE T=\"square\"\nN=4, E=2, ET=TRIANGLE, F=FEBLOCK", "its values are in BLOCK packing"},
    };
    testing_support::ScratchFolder folder;
    for (const auto& h : habits) {
        SCOPED_TRACE(h.habit);
        Reading r;
        const bool read = readCfdSurface(r.model, folder.write("zone.dat", squareUnder(h.header)), {"square"});
        if (!h.refusal) {
            EXPECT_TRUE(read);
            EXPECT_TRUE(r.ui.messages.empty()) << r.ui.messages.at(0).text;
            expectCorners(cornersOf(r.model), {first, second});
            continue;
        }
        EXPECT_FALSE(read);
        EXPECT_TRUE(r.model.cfdTriangles.empty());
        ASSERT_EQ(r.ui.messages.size(), 1u);
        EXPECT_NE(r.ui.messages[0].text.find(h.refusal), std::string::npos) << r.ui.messages[0].text;
    }
}

// A plate of two quadrilaterals covers its whole area; a quadrilateral with a
// repeated corner is one triangle. Result files split them alike.
TEST(CfdSurface, QuadrilateralsMakeTwoTriangles)
{
    const std::string plate = "ZONE T=\"plate\", N=6, E=3, F=FEPOINT, ET=QUADRILATERAL\n"
                              "0 0 0 1\n1 0 0 2\n2 0 0 3\n0 1 0 4\n1 1 0 5\n2 1 0 6\n"
                              "1 2 5 4\n2 3 6 5\n1 2 5 5\n";
    testing_support::ScratchFolder folder;
    const fs::path path = folder.write("plate.dat", plate);
    Reading r;
    ASSERT_TRUE(readCfdSurface(r.model, path, {"plate"}));
    ASSERT_EQ(r.model.cfdTriangles.size(), 5u);
    double covered = 0.0;
    for (std::size_t t = 0; t < 4; ++t)
        covered += area(r.model.cfdTriangles[t]);
    EXPECT_DOUBLE_EQ(covered, 2.0);
    EXPECT_DOUBLE_EQ(area(r.model.cfdTriangles[4]), 0.5);

    ASSERT_TRUE(readCfdResult(r.model, path, {"plate"}));
    const CfdTriangle& last = r.model.cfdTriangles[3];  // 2 6 5
    EXPECT_EQ((std::vector<float>{last.values1.at(0), last.values2.at(0), last.values3.at(0)}),
              (std::vector<float>{2, 6, 5}));
}

// A result file's pressure is its variable named so, wherever it stands; a file
// whose VARIABLES name no pressure is refused, naming what they hold.
TEST(CfdSurface, ResultPressureIsTakenByItsVariableName)
{
    const std::string zone = "ZONE T=\"square\", N=4, E=2, ET=TRIANGLE\n"
                             "0 0 0 9 9 9 1\n1 0 0 9 9 9 2\n1 1 0 9 9 9 3\n0 1 0 9 9 9 4\n1 2 3\n1 3 4\n";
    const struct {
        const char* variables;
        const char* refusal;  // null: the pressures 1 to 4 are read
    } files[] = {
        {"VARIABLES = \"X\" \"Y\" \"Z\" \"U\" \"V\" \"W\" \"CP\"\n", nullptr},
        {"variables = x, y, z, u, v, w, Cp\n", nullptr},
        {"VARIABLES = \"X\" \"Y\" \"Z\"\n\"U\"\n\"V\"\n\"W\"\n\"Pressure_Coefficient\"\n", nullptr},
        {"VARIABLES = \"X\" \"Y\" \"Z\" \"U\" \"V\" \"W\" \"Mach\"\n",
         "its VARIABLES line names \"X\", \"Y\", \"Z\", \"U\", \"V\", \"W\", \"Mach\": none of them is the pressure "
         "coefficient (CP)"},
    };
    testing_support::ScratchFolder folder;
    const fs::path surface = folder.write("surface.dat", zone);
    for (const auto& f : files) {
        SCOPED_TRACE(f.variables);
        Reading r;
        ASSERT_TRUE(readCfdSurface(r.model, surface, {"square"}));
        const bool read = readCfdResult(r.model, folder.write("result.dat", f.variables + zone), {"square"});
        if (!f.refusal) {
            EXPECT_TRUE(read);
            const CfdTriangle& t = r.model.cfdTriangles[1];
            EXPECT_EQ((std::vector<float>{t.values1.at(0), t.values2.at(0), t.values3.at(0)}),
                      (std::vector<float>{1, 3, 4}));
            continue;
        }
        EXPECT_FALSE(read);
        EXPECT_TRUE(r.model.cfdTriangles[1].values1.empty());
        ASSERT_EQ(r.ui.messages.size(), 1u);
        EXPECT_NE(r.ui.messages[0].text.find(f.refusal), std::string::npos) << r.ui.messages[0].text;
    }
}
