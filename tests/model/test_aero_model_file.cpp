#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "common/numbers.h"
#include "common/text_format.h"
#include "model/aero_model_data.h"
#include "model/aero_model_file.h"
#include "model/components.h"
#include "tests/support/aero_deck_generator.h"
#include "tests/support/field_type_cases.h"
#include "tests/support/recording_ui.h"
#include "tests/support/tabbed_cards.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_habits.h"

using namespace aero;
namespace fs = std::filesystem;
using testing_support::CardForm;

namespace {

const fs::path fixtures = fs::path(FIXTURES_DIR) / "aero";
const fs::path exampleModel = fs::path(FIXTURES_DIR).parent_path().parent_path() / "examples" / "vavivozavev" /
                              "aero_model.dat";

// Everything a model-file read sets, as text, so that two models compare whole
// and a difference shows where it is.
std::string summary(const AeroModelData& m)
{
    std::string s;
    for (const Caero1Card& c : m.caero1Cards)
        common::appendFormat(s, "CAERO1 %d %d %d %d %d %d %d %d %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n",
                             c.eid, c.pid, c.cp, c.nspan, c.nchord, c.lspan, c.lchord, c.igid, c.x1,
                             c.y1, c.z1, c.x4, c.y4, c.z4, c.x12, c.x43);
    for (const AefactCard& a : m.aefactCards) {
        common::appendFormat(s, "AEFACT %d", a.sid);
        for (float v : a.values)
            common::appendFormat(s, " %.9g", v);
        s += "\n";
    }
    for (const Spline1Card& c : m.spline1Cards)
        common::appendFormat(s, "SPLINE1 %d %d %d %d %d\n", c.eid, c.caero, c.box1, c.box2, c.setg);
    for (const Set1Card& c : m.set1Cards) {
        common::appendFormat(s, "SET1 %d", c.sid);
        for (int id : c.gridIds)
            common::appendFormat(s, " %d", id);
        s += "\n";
    }
    for (const Cord2rCard& c : m.cord2rCards)
        common::appendFormat(s, "CORD2R %d %d %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n",
                             c.cid, c.rid, c.a[0], c.a[1], c.a[2], c.b[0], c.b[1], c.b[2], c.c[0],
                             c.c[1], c.c[2]);
    for (const ComponentIdRange& r : m.componentRanges)
        common::appendFormat(s, "range %d %d\n", r.first, r.last);
    for (double v : m.referenceValues)
        common::appendFormat(s, "reference %.17g\n", v);
    for (int id : m.hingeCord2rIds)
        common::appendFormat(s, "hinge %d\n", id);
    for (const AeroBox& b : m.boxes) {
        common::appendFormat(s, "box %u %u code %u area %.17g\n", b.id, b.caeroId, b.componentCode, b.area);
        for (const Point3* p : {&b.corner1, &b.corner2, &b.corner3, &b.corner4, &b.leadingEdgeMid,
                                &b.quarterChordPoint, &b.centre, &b.threeQuarterChordPoint,
                                &b.trailingEdgeMid, &b.normal})
            common::appendFormat(s, "  %.17g %.17g %.17g\n", (*p)[0], (*p)[1], (*p)[2]);
    }
    for (const GridPoint& g : m.grids)
        common::appendFormat(s, "GRID %d %.17g %.17g %.17g\n", g.id, g.x, g.y, g.z);
    common::appendFormat(s, "vertices %zu %zu\n", m.boxQuadVertices.count, m.boxOutlineVertices.count);
    for (const alglib::real_2d_array* a :
         {&m.correctedCp, &m.unitCp, &m.unitDownwash, &m.correctionFactors, &m.tunnelDcpLeadingEdge,
          &m.tunnelDcpQuarterChord, &m.tunnelDcpCentre, &m.tunnelDcpThreeQuarterChord,
          &m.tunnelDcpTrailingEdge}) {
        double sum = 0.0;
        for (alglib::ae_int_t i = 0; i < a->rows(); ++i)
            for (alglib::ae_int_t j = 0; j < a->cols(); ++j)
                sum += (*a)[i][j];
        common::appendFormat(s, "matrix %ld x %ld sum %.17g\n", static_cast<long>(a->rows()),
                             static_cast<long>(a->cols()), sum);
    }
    for (const alglib::complex_2d_array* a : {&m.correctedUnsteadyCp, &m.unsteadyCp, &m.unsteadyTunnelCp,
                                              &m.unsteadyDownwash, &m.complexFactors}) {
        double sum = 0.0;
        for (alglib::ae_int_t i = 0; i < a->rows(); ++i)
            for (alglib::ae_int_t j = 0; j < a->cols(); ++j)
                sum += (*a)[i][j].x + 3.0 * (*a)[i][j].y;
        common::appendFormat(s, "complex %ld x %ld sum %.17g\n", static_cast<long>(a->rows()),
                             static_cast<long>(a->cols()), sum);
    }
    return s;
}

// The splines and sets a read keeps, as the summary shows them.
std::string splinesAndSets(const AeroModelData& m)
{
    std::string kept;
    const std::string all = summary(m);
    std::size_t start = 0;
    while (start < all.size()) {
        const std::size_t end = all.find('\n', start) + 1;
        const std::string line = all.substr(start, end - start);
        if (line.rfind("SPLINE1 ", 0) == 0 || line.rfind("SET1 ", 0) == 0)
            kept += line;
        start = end;
    }
    return kept;
}

class AeroModelFileTest : public testing_support::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        model.ui = &ui;
    }

    fs::path writeDeck(std::size_t boxes, CardForm form)
    {
        const testing_support::AeroDeck deck = testing_support::makeAeroDeck(boxes, form);
        std::string error;
        const fs::path p = folder / ("deck_" + std::to_string(static_cast<int>(form)) + ".dat");
        EXPECT_TRUE(testing_support::writeAeroDeck(p, deck, error)) << error;
        return p;
    }

    bool readBoth(const fs::path& p) { return readAeroModelFile(model, p) && readGridPoints(model, p); }

    AeroModelData model;
    testing_support::RecordingUi ui;
};

struct ExpectedBox {
    std::uint32_t id, caeroId;
    ComponentCode code;
    Point3 c1, c2, c3, c4;
    double area;
    double quarterX, centreX, threeQuarterX;
    Point3 normal;
};

}  // namespace

// The boxes of the two-card fixture, worked out by hand from the cards: the
// swept trapezoid P1 (0,0,0), P2 (2,0,0), P3 (2,4,0), P4 (1,4,0) in 2 x 2 boxes,
// and the vertical panel from z = 1 to 3 divided at 0.25 by AEFACT 7.
TEST_F(AeroModelFileTest, TwoCardFixtureGivesTheHandWorkedBoxes)
{
    ASSERT_TRUE(readAeroModelFile(model, fixtures / "two_caero.dat"));
    EXPECT_TRUE(ui.messages.empty());

    const ExpectedBox expected[] = {
        {1100001, 1100001, component::Wing, {0, 0, 0}, {1, 0, 0}, {1.25, 2, 0}, {0.5, 2, 0}, 1.75,
         0.46875, 0.6875, 0.90625, {0, 0, 1}},
        {1100002, 1100001, component::Wing, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1.25, 2, 0}, 1.75,
         1.34375, 1.5625, 1.78125, {0, 0, 1}},
        {1100003, 1100001, component::Wing, {0.5, 2, 0}, {1.25, 2, 0}, {1.5, 4, 0}, {1, 4, 0}, 1.25,
         0.90625, 1.0625, 1.21875, {0, 0, 1}},
        {1100004, 1100001, component::Wing, {1.25, 2, 0}, {2, 2, 0}, {2, 4, 0}, {1.5, 4, 0}, 1.25,
         1.53125, 1.6875, 1.84375, {0, 0, 1}},
        {3010001, 3010001, component::Rudder, {10, 0, 1}, {11, 0, 1}, {11, 0, 1.5}, {10, 0, 1.5}, 0.5,
         10.25, 10.5, 10.75, {0, -1, 0}},
        {3010002, 3010001, component::Rudder, {10, 0, 1.5}, {11, 0, 1.5}, {11, 0, 3}, {10, 0, 3}, 1.5,
         10.25, 10.5, 10.75, {0, -1, 0}},
    };
    ASSERT_EQ(model.boxes.size(), std::size(expected));
    for (std::size_t i = 0; i < model.boxes.size(); ++i) {
        const AeroBox& b = model.boxes[i];
        const ExpectedBox& e = expected[i];
        SCOPED_TRACE(b.id);
        EXPECT_EQ(b.id, e.id);
        EXPECT_EQ(b.caeroId, e.caeroId);
        EXPECT_EQ(b.componentCode, e.code);
        EXPECT_EQ(b.corner1, e.c1);
        EXPECT_EQ(b.corner2, e.c2);
        EXPECT_EQ(b.corner3, e.c3);
        EXPECT_EQ(b.corner4, e.c4);
        EXPECT_DOUBLE_EQ(b.area, e.area);
        const Point3 le{(e.c1[0] + e.c4[0]) / 2, (e.c1[1] + e.c4[1]) / 2, (e.c1[2] + e.c4[2]) / 2};
        const Point3 te{(e.c2[0] + e.c3[0]) / 2, (e.c2[1] + e.c3[1]) / 2, (e.c2[2] + e.c3[2]) / 2};
        EXPECT_EQ(b.leadingEdgeMid, le);
        EXPECT_EQ(b.trailingEdgeMid, te);
        EXPECT_EQ(b.quarterChordPoint, (Point3{e.quarterX, le[1], le[2]}));
        EXPECT_EQ(b.centre, (Point3{e.centreX, le[1], le[2]}));
        EXPECT_EQ(b.threeQuarterChordPoint, (Point3{e.threeQuarterX, le[1], le[2]}));
        EXPECT_EQ(b.normal, e.normal);
    }
}

TEST_F(AeroModelFileTest, TwoCardFixtureCardsAndKeys)
{
    ASSERT_TRUE(readBoth(fixtures / "two_caero.dat"));

    // File order: the rudder card comes first.
    ASSERT_EQ(model.caero1Cards.size(), 2u);
    const Caero1Card& rudder = model.caero1Cards[0];
    EXPECT_EQ(rudder.eid, 3010001);
    EXPECT_EQ(rudder.nspan, 0);
    EXPECT_EQ(rudder.nchord, 1);
    EXPECT_EQ(rudder.lspan, 7);
    EXPECT_EQ(rudder.igid, 1);
    EXPECT_EQ(rudder.z4, 3.0);
    EXPECT_EQ(model.caero1Cards[1].x12, 2.0);
    EXPECT_EQ(model.caero1Cards[1].x4, 1.0);
    EXPECT_EQ(model.caero1Cards[1].x43, 1.0);

    // The closing 0.0 of the division list is dropped.
    ASSERT_EQ(model.aefactCards.size(), 1u);
    EXPECT_EQ(model.aefactCards[0].values, (std::vector<float>{0.0f, 0.25f, 1.0f}));

    ASSERT_EQ(model.spline1Cards.size(), 1u);
    EXPECT_EQ(model.spline1Cards[0].box2, 1100004);
    EXPECT_EQ(model.spline1Cards[0].setg, 11);
    ASSERT_EQ(model.set1Cards.size(), 2u);
    EXPECT_EQ(model.set1Cards[0].gridIds, (std::vector<std::int32_t>{1, 2, 3, 4}));  // 1 THRU 4
    EXPECT_EQ(model.set1Cards[1].gridIds, (std::vector<std::int32_t>{5, 6, 8}));     // blank skipped

    // Card reals are kept in single precision, key values in double.
    ASSERT_EQ(model.cord2rCards.size(), 1u);
    const Cord2rCard& cord = model.cord2rCards[0];
    EXPECT_EQ(cord.cid, 901);
    EXPECT_EQ(cord.a[2], common::toSingle(0.1));
    EXPECT_NE(cord.a[2], 0.1);
    EXPECT_EQ(cord.b[2], 1.0);
    EXPECT_EQ(cord.c[0], 2.0);
    EXPECT_EQ(cord.axis1, (std::array<double, 3>{}));
    EXPECT_EQ(model.referenceValues[refvalue::AreaRef], 0.1);
    EXPECT_EQ(model.referenceValues[refvalue::XRef], 2.5);
    EXPECT_EQ(model.referenceValues[refvalue::ChordRef], 1.0);
    EXPECT_EQ(model.referenceValues[refvalue::SpanRef], 8.0);
    EXPECT_EQ(model.hingeCord2rIds[0], 901);
    EXPECT_EQ(model.componentRanges[rangeslot::Wing].first, 1100001);
    EXPECT_EQ(model.componentRanges[rangeslot::Wing].last, 1199999);
    EXPECT_EQ(model.componentRanges[rangeslot::HT].first, defaultComponentRanges[rangeslot::HT].first);

    // GRID 3 has its z in the exponent form without E, GRID 4 has none.
    ASSERT_EQ(model.grids.size(), 4u);
    EXPECT_EQ(model.grids[2].z, common::toSingle(1.5e-3));
    EXPECT_EQ(model.grids[3].x, 2.0);
    EXPECT_EQ(model.grids[3].z, 0.0);
}

TEST_F(AeroModelFileTest, CaseMatricesAndBoxArraysAreSizedClearedAndFactorsOne)
{
    // Leftovers of an earlier model of the same size and of another size must
    // not survive a read.
    ASSERT_TRUE(readAeroModelFile(model, fixtures / "two_caero.dat"));
    model.unitCp[2][5] = 7.0;
    model.correctionFactors[1][3] = 0.5;
    model.unsteadyDownwash[0][0] = alglib::complex(1.0, 2.0);
    model.tunnelDcpCentre.setlength(3, 20);
    ASSERT_TRUE(readAeroModelFile(model, fixtures / "two_caero.dat"));

    const alglib::ae_int_t n = 6;
    for (const alglib::real_2d_array* m :
         {&model.correctedCp, &model.unitCp, &model.unitDownwash, &model.tunnelDcpLeadingEdge,
          &model.tunnelDcpQuarterChord, &model.tunnelDcpCentre, &model.tunnelDcpThreeQuarterChord,
          &model.tunnelDcpTrailingEdge, &model.correctionFactors}) {
        ASSERT_EQ(m->rows(), n);
        ASSERT_EQ(m->cols(), 20);
        const double expected = m == &model.correctionFactors ? 1.0 : 0.0;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < 20; ++j)
                ASSERT_EQ((*m)[i][j], expected) << i << "," << j;
    }
    for (const alglib::complex_2d_array* m : {&model.correctedUnsteadyCp, &model.unsteadyCp,
                                              &model.unsteadyTunnelCp, &model.unsteadyDownwash,
                                              &model.complexFactors}) {
        ASSERT_EQ(m->rows(), n);
        ASSERT_EQ(m->cols(), 20);
        const double expected = m == &model.complexFactors ? 1.0 : 0.0;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < 20; ++j) {
                ASSERT_EQ((*m)[i][j].x, expected);
                ASSERT_EQ((*m)[i][j].y, 0.0);
            }
    }
    EXPECT_EQ(model.boxQuadVertices.count, 4u * n);
    EXPECT_EQ(model.boxOutlineVertices.count, 8u * n);
    EXPECT_EQ(model.boxQuadVertices.vertices[4].x, 1.0f);  // box 2, corner 1
}

TEST_F(AeroModelFileTest, ASecondReadGivesTheSameModel)
{
    ASSERT_TRUE(readBoth(fixtures / "two_caero.dat"));
    const std::string first = summary(model);
    ASSERT_TRUE(readBoth(fixtures / "two_caero.dat"));
    EXPECT_EQ(summary(model), first);
    EXPECT_EQ(model.spline1Cards.size(), 1u);
    EXPECT_EQ(model.set1Cards.size(), 2u);
}

TEST_F(AeroModelFileTest, LargeFieldFreeFieldAndWindowsLineEndsReadAlike)
{
    ASSERT_TRUE(readBoth(fixtures / "two_caero.dat"));
    const std::string reference = summary(model);
    for (const char* name : {"two_caero_large.dat", "two_caero_free.dat", "two_caero_crlf.dat"}) {
        AeroModelData other;
        ASSERT_TRUE(readAeroModelFile(other, fixtures / name)) << name;
        ASSERT_TRUE(readGridPoints(other, fixtures / name)) << name;
        EXPECT_EQ(summary(other), reference) << name;
    }
}

// A tab moves to the next 8-column boundary, as Nastran reads it.
TEST_F(AeroModelFileTest, CardsTypedWithTabsReadAsTheirSmallFieldForm)
{
    ASSERT_TRUE(readBoth(fixtures / "two_caero.dat"));
    const std::string reference = summary(model);
    std::ifstream in(fixtures / "two_caero.dat", std::ios::binary);
    const std::string tabbed = testing_support::tabbedCards(
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    ASSERT_NE(tabbed.find("CAERO1\t3010001\t1\t\t0\t"), std::string::npos);
    const fs::path path = folder / "tabs.dat";
    std::ofstream(path, std::ios::binary) << tabbed;
    AeroModelData other;
    other.ui = &ui;
    ASSERT_TRUE(readAeroModelFile(other, path));
    ASSERT_TRUE(readGridPoints(other, path));
    EXPECT_EQ(summary(other), reference);
}

// A tab after a text longer than its field would shift every later field: the
// card is refused with its line and field, and the model stays.
TEST_F(AeroModelFileTest, ATabAfterATextLongerThanItsFieldRefusesTheCard)
{
    ASSERT_TRUE(readBoth(fixtures / "two_caero.dat"));
    const std::string before = summary(model);
    std::ifstream in(fixtures / "two_caero.dat", std::ios::binary);
    const std::string tabbed = testing_support::tabbedCards(
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    struct Case {
        const char* written;
        const char* overrun;
        bool grids;  // read by readGridPoints, not by readAeroModelFile
        const char* readerSays;
    };
    const Case cases[] = {
        {"+CA1\t0.0\t0.0\t", "+CA1\t11.750000\t-8.2500\t", false,
         "Line 13: CAERO1: field 2 (columns 9-16) holds \"11.750000\", longer than its 8 columns"},
        {"GRID\t2\t\t2.0\t", "GRID\t2\t\t2.0000000\t", true,
         "Line 21: GRID: field 4 (columns 25-32) holds \"2.0000000\", longer than its 8 columns"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overrun);
        std::string text = tabbed;
        const std::size_t at = text.find(c.written);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::strlen(c.written), c.overrun);
        const fs::path path = write("overrun.dat", text);
        ui.messages.clear();
        EXPECT_FALSE(c.grids ? readGridPoints(model, path) : readAeroModelFile(model, path));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find(c.readerSays), std::string::npos) << ui.messages[0].text;
        EXPECT_FALSE(ui.messages[0].text.ends_with("..")) << ui.messages[0].text;
        EXPECT_EQ(summary(model), before);
    }
}

TEST_F(AeroModelFileTest, GeneratedDeckReadsAlikeInEveryForm)
{
    ASSERT_TRUE(readBoth(writeDeck(700, CardForm::SmallField)));
    EXPECT_EQ(model.boxes.size(), 700u);
    const std::string reference = summary(model);
    for (CardForm form : {CardForm::LargeField, CardForm::FreeField}) {
        AeroModelData other;
        ASSERT_TRUE(readAeroModelFile(other, writeDeck(700, form)));
        ASSERT_TRUE(readGridPoints(other, writeDeck(700, form)));
        EXPECT_EQ(summary(other), reference) << static_cast<int>(form);
    }
}

// Box ids and corners from the CAERO1 definition, written here apart from the
// reader: EID + k, chordwise first, corners on the bilinear surface of P1-P4.
TEST_F(AeroModelFileTest, BoxesAgreeWithAnIndependentDivisionOfTheCards)
{
    ASSERT_TRUE(readAeroModelFile(model, writeDeck(1000, CardForm::SmallField)));
    struct Box {
        std::int32_t id;
        double corner1[3], corner3[3];
    };
    std::vector<Box> expected;
    for (const Caero1Card& c : model.caero1Cards) {
        std::vector<double> s, t;
        for (int k = 0; k <= c.nchord; ++k)
            s.push_back(double(k) / c.nchord);
        if (c.nspan > 0) {
            for (int k = 0; k <= c.nspan; ++k)
                t.push_back(double(k) / c.nspan);
        } else {
            for (const AefactCard& a : model.aefactCards)
                if (a.sid == c.lspan)
                    t.assign(a.values.begin(), a.values.end());
        }
        const auto at = [&](double u, double v, double q[3]) {
            const double le[3] = {c.x1 + v * (c.x4 - c.x1), c.y1 + v * (c.y4 - c.y1), c.z1 + v * (c.z4 - c.z1)};
            q[0] = le[0] + u * (c.x12 + v * (c.x43 - c.x12));
            q[1] = le[1];
            q[2] = le[2];
        };
        int k = 0;
        for (std::size_t j = 0; j + 1 < t.size(); ++j)
            for (std::size_t i = 0; i + 1 < s.size(); ++i) {
                Box b{c.eid + k++, {}, {}};
                at(s[i], t[j], b.corner1);
                at(s[i + 1], t[j + 1], b.corner3);
                expected.push_back(b);
            }
    }
    std::sort(expected.begin(), expected.end(), [](const Box& a, const Box& b) { return a.id < b.id; });
    ASSERT_EQ(model.boxes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(static_cast<std::int32_t>(model.boxes[i].id), expected[i].id);
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(model.boxes[i].corner1[c], expected[i].corner1[c], 1e-5);
            EXPECT_NEAR(model.boxes[i].corner3[c], expected[i].corner3[c], 1e-5);
        }
    }
}

TEST_F(AeroModelFileTest, GeneratedDeckHasEveryComponentAndAPartnerForEverySideBox)
{
    const testing_support::AeroDeck deck = testing_support::makeAeroDeck(1000);
    ASSERT_TRUE(readBoth(write("deck.dat", deck.text)));
    ASSERT_EQ(model.boxes.size(), deck.boxCount);
    std::vector<std::int32_t> caeroIds, gridIds;
    for (const Caero1Card& c : model.caero1Cards)
        caeroIds.push_back(c.eid);
    for (const GridPoint& g : model.grids)
        gridIds.push_back(g.id);
    EXPECT_EQ(caeroIds, deck.caeroIds);
    EXPECT_EQ(gridIds, deck.gridIds);
    std::vector<int> perCode(17, 0);
    std::size_t sideBoxes = 0;
    for (const AeroBox& b : model.boxes) {
        ++perCode.at(b.componentCode);
        sideBoxes += std::fabs(b.centre[1]) > 0.0001;
    }
    for (ComponentCode code : {component::Wing, component::HorizontalTail, component::VerticalTail,
                               component::HorizontalFuselage, component::VerticalFuselage,
                               component::Aileron, component::Elevator, component::Rudder,
                               component::AileronTab, component::ElevatorTab, component::RudderTab})
        EXPECT_GT(perCode[code], 0) << code;
    EXPECT_EQ(perCode[component::AllAircraft], 0);
    EXPECT_EQ(2 * mirrorPairs(model).size(), sideBoxes);
    EXPECT_EQ(model.hingeCord2rIds[9], 910);
    EXPECT_EQ(model.cord2rCards.size(), 10u);
}

TEST_F(AeroModelFileTest, ExampleModelReads)
{
    const fs::path example = fs::path(FIXTURES_DIR) / ".." / ".." / "examples" / "vavivozavev" / "aero_model.dat";
    ASSERT_TRUE(readBoth(example));
    EXPECT_GE(model.boxes.size(), 200u);
    EXPECT_GT(model.referenceValues[refvalue::AreaRef], 0.0);
    EXPECT_FALSE(model.grids.empty());
    EXPECT_FALSE(mirrorPairs(model).empty());
}

TEST_F(AeroModelFileTest, ListCardsGatherEveryContinuation)
{
    // AEFACT: 7 values, "+" in column 73, 5 values on the continuation with a
    // blank field between them. SET1: a continuation without the mark in column
    // 73, a THRU inside the list, a comment line with a key between the card and
    // its continuation. SPLINE2 is read as SPLINE1.
    const std::string deck =
        "CAERO1  1010001 1               2       0               5       1       +C1\n"
        "+C1     0.0     -1.0    0.0     1.0     0.0     -3.0    0.0     1.0\n"
        "AEFACT  5       0.0     .1      .2      .3      .4      .5      .6      +A1\n"
        "+A1     .7      .8              .9      1.0     0.0\n"
        "SET1    3       1       2       THRU    5       9\n"
        "$ X_REF                  12.5\n"
        "+       11      12\n"
        "SPLINE2 7       1010001 1010001 1010020 3\n";
    ASSERT_TRUE(readAeroModelFile(model, write("lists.dat", deck))) << ui.messages.at(0).text;
    ASSERT_EQ(model.aefactCards.size(), 1u);
    EXPECT_EQ(model.aefactCards[0].values.size(), 11u);  // the closing 0.0 dropped
    EXPECT_EQ(model.aefactCards[0].values[9], 0.9f);
    EXPECT_EQ(model.boxes.size(), 20u);
    EXPECT_EQ(model.set1Cards.at(0).gridIds, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 9, 11, 12}));
    EXPECT_EQ(model.referenceValues[refvalue::XRef], 12.5);
    ASSERT_EQ(model.spline1Cards.size(), 1u);
    EXPECT_EQ(model.spline1Cards[0].caero, 1010001);
    EXPECT_EQ(model.spline1Cards[0].setg, 3);
}

TEST_F(AeroModelFileTest, BadFilesAreRefusedAndLeaveTheModelAsItWas)
{
    ASSERT_TRUE(readBoth(fixtures / "two_caero.dat"));
    model.unitCp[0][0] = 3.0;
    const std::string before = summary(model);
    const std::uint64_t build = model.boxModelBuild;

    const struct {
        const char* file;
        const char* readerSays;
    } cases[] = {
        {"no_such_file.dat", "Cannot open"},
        {"empty.dat", "has no CAERO1 card"},
        {"truncated_card.dat", "Line 8: CAERO1 1100001: the continuation line with the corner points is missing"},
        {"caero_without_aefact.dat", "Line 1: CAERO1 1100001: no AEFACT 9 for its spanwise divisions"},
        {"non_numeric_field.dat",
         "Line 11: CAERO1 1100001: field 5 (columns 33-40) holds \"2.O\", which is no number, where Nastran wants "
         "a real (X12, with a decimal point or an exponent)."},
        {"missing_continuation.dat", "Line 12: SET1: the continuation line announced in column 73 is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ui.messages.clear();
        EXPECT_FALSE(readAeroModelFile(model, fixtures / c.file));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find(c.readerSays), std::string::npos) << ui.messages[0].text;
        EXPECT_EQ(ui.messages[0].caption, "Problema");
        EXPECT_EQ(ui.messages[0].icon, common::MessageIcon::Error);
        EXPECT_EQ(summary(model), before);
        EXPECT_EQ(model.boxModelBuild, build);
    }
}

TEST_F(AeroModelFileTest, MalformedCardsAndKeysNameTheirLine)
{
    ASSERT_TRUE(readAeroModelFile(model, fixtures / "two_caero.dat"));
    const std::string before = summary(model);
    const std::string caero =
        "CAERO1  1010001 1               2       2                       1       +C1\n"
        "+C1     0.0     -1.0    0.0     1.0     0.0     -3.0    0.0     1.0\n";
    const struct {
        std::string deck;
        const char* readerSays;
    } cases[] = {
        {caero + "SET1    3       9       THRU    5\n", "Line 3: SET1 3: THRU range 9 to 5 runs backwards"},
        {caero + "SET1    3       THRU    5\n", "Line 3: SET1 3: THRU needs a grid id on either side"},
        {caero + "SET1    3       1       THRU    99999999\n", "more than 10000000 grid ids"},
        // Each card within the bound, the file beyond it.
        {caero + "SET1    3       1       THRU    6000000\nSET1    4       1       THRU    6000000\n",
         "Line 4: SET1 4: the SET1 cards name more than 10000000 grid ids"},
        {"CAERO1  1010001 1               2       2                               +C1\n"
         "+C1     0.0     -1.0    0.0     0.0     0.0     -3.0    0.0     0.0\n",
         "Line 1: CAERO1 1010001: the panel has no chord"},
        {"CAERO1  1010001 1               2       2                               +C1\n"
         "+C1     0.0     -1.0    0.5     1.0     2.0     -1.0    0.5     1.0\n",
         "Line 1: CAERO1 1010001: the panel has no span"},
        {caero + "CORD2R  5               0.0     0.0     0.0     0.0     0.0     1.0\n",
         "Line 3: CORD2R: the continuation line with point C is missing"},
        {caero + "SET1,3,1,2,3,4,5,6,7,+S1\n", "Line 3: SET1: the continuation line announced by the last field of "
                                            "its line is missing"},
        {"CAERO1  1010001 1               0       2       5                       +C1\n"
         "+C1     0.0     -1.0    0.0     1.0     0.0     -3.0    0.0     1.0\n"
         "AEFACT  5       0.5\n",
         "Line 1: CAERO1 1010001: AEFACT 5 has fewer than two spanwise division values"},
        {caero + "$ RangeHTI           2000001\n", "Line 3: RangeHTI: no integer in columns 52-61"},
        {caero + "$ AREA_REF         12,5\n", "Line 3: AREA_REF: no number in columns 22-31"},
        {"CAERO1  1010001 1               -2      2                               +C1\n"
         "+C1     0.0     -1.0    0.0     1.0     0.0     -3.0    0.0     1.0\n",
         "NSPAN and NCHORD must not be negative"},
        {"CAERO1  1010001 1               400     400                             +C1\n"
         "+C1     0.0     -1.0    0.0     1.0     0.0     -3.0    0.0     1.0\n",
         "more than 100000 boxes"},
        {"CAERO1  1010001 1               1       1                               +C1\n"
         "+C1     1.0E+99 -1.0    0.0     1.0     0.0     -3.0    0.0     1.0\n",
         "Line 2: CAERO1 1010001: field 2 (columns 9-16) holds \"1.0E+99\" (X1), which is beyond single "
         "precision."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deck);
        ui.messages.clear();
        EXPECT_FALSE(readAeroModelFile(model, write("bad.dat", c.deck)));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find(c.readerSays), std::string::npos) << ui.messages[0].text;
        EXPECT_EQ(summary(model), before);
    }
}


// A card field is read as Nastran types it: a real field holds a real, an
// integer field an integer. A value that an edge cuts into pieces that do not
// fit their fields, an id beyond the range Nastran gives it or a real too
// large to keep is refused as every reader refuses it, naming the card, the
// field, its columns and the number; the model stays as it was. Values that
// touch across an edge, each fitting its field, and ids at the ends of their
// ranges read as Nastran reads them. A "$" key's number cut by the key's
// columns is refused, naming the columns.
TEST_F(AeroModelFileTest, FieldsAreReadAsNastranTypesThem)
{
    ASSERT_TRUE(readBoth(fixtures / "two_caero.dat"));
    const std::string before = summary(model);
    const std::string caero = "CAERO1  1010001 1       5       2       2                       1       +C1\n";
    const std::string corners = "+C1     0.0     -1.0    0.0     1.0     0.0     -3.0    0.0     1.0\n";
    const std::string basic = "CORD2C  5               0.0     0.0     0.0     0.0     0.0     1.0\n"
                              "        1.0     0.0     0.0\n";
    const struct {
        std::string deck;
        const char* readerSays;
    } panels[] = {
        {caero + corners + basic + "$ AREA_REF              88000000.\n",
         "Line 5: AREA_REF: the number \"88000000.\" in columns 25-33 is cut by columns 22-31."},
        {caero + "+C1     0.0     -1.0        0.500001    0.0     -3.0    0.0     1.0\n" + basic,
         "Line 2: CAERO1 1010001: field 5 (columns 33-40) holds \"0001\", an integer, where Nastran wants a real "
         "(X12, with a decimal point or an exponent): it is part of the number \"0.500001\" in columns 29-36, "
         "which runs across the field's edge. Write each value within its field's columns."},
        {caero + corners + "CORD2C  5               0.0     0.0     0.0     0.0        0.0001\n"
                           "        1.0     0.0     0.0\n",
         "Line 3: CORD2C 5: field 9 (columns 65-72) holds \"1\", an integer, where Nastran wants a real (B3, "
         "with a decimal point or an exponent): it is part of the number \"0.0001\" in columns 60-65"},
    };
    for (const auto& c : panels) {
        SCOPED_TRACE(c.deck);
        ui.messages.clear();
        EXPECT_FALSE(readAeroModelFile(model, write("cut.dat", c.deck)));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find(c.readerSays), std::string::npos) << ui.messages[0].text;
        EXPECT_EQ(summary(model), before);
    }
    for (const testing_support::MistypedCard& c : testing_support::mistypedCards()) {
        if (c.elementCard)
            continue;  // passed over by the GRID reader
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        const std::string grid = "GRID    1               0.      0.      0.\n";
        EXPECT_FALSE(readGridPoints(model, write("mistyped.dat", grid + c.cards)));
        ASSERT_EQ(ui.messages.size(), 1u);
        const std::string told = "Line " + std::to_string(c.line + 1) + ": " + c.told;
        EXPECT_NE(ui.messages[0].text.find(told), std::string::npos) << ui.messages[0].text;
        EXPECT_EQ(summary(model), before);
    }
    for (const testing_support::TouchingGrid& c : testing_support::touchingGrids()) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(readGridPoints(model, write("touching.dat", c.cards))) << ui.messages.at(0).text;
        ASSERT_EQ(model.grids.size(), 1u);
        EXPECT_EQ(model.grids[0].id, c.id);
        EXPECT_FLOAT_EQ(model.grids[0].x, c.basic[0]);
        EXPECT_FLOAT_EQ(model.grids[0].y, c.basic[1]);
        EXPECT_FLOAT_EQ(model.grids[0].z, c.basic[2]);
    }

    // X3 touching the CD of a fluid point.
    ASSERT_TRUE(readGridPoints(model, write("fluid.dat", "GRID         111              1.      2.     3.0-1\n")))
        << ui.messages.at(0).text;
    ASSERT_EQ(model.grids.size(), 1u);
    EXPECT_EQ(model.grids[0].z, 3.0);

    // A public deck's GRIDs, each at the origin of its CP system (its CD
    // system too), the CP touching X1.
    std::string systems, grids;
    for (int cid = 2; cid <= 5; ++cid) {
        const std::string x = std::to_string(10 * cid) + ".";
        systems += common::cformat("CORD2R  %-8d        %-8s0.      0.      %-8s0.      1.\n        %-8s1.      0.\n",
                                   cid, x.c_str(), x.c_str(), x.c_str());
        grids += common::cformat("GRID    %8d%8d0.0     0.0     0.0            %d\n", 290 + cid, cid, cid);
    }
    ASSERT_TRUE(readGridPoints(model, write("origins.dat", systems + grids))) << ui.messages.at(0).text;
    ASSERT_EQ(model.grids.size(), 4u);
    for (const GridPoint& grid : model.grids) {
        SCOPED_TRACE(grid.id);
        EXPECT_EQ((std::array<double, 3>{grid.x, grid.y, grid.z}),
                  (std::array<double, 3>{10.0 * (grid.id - 290), 0.0, 0.0}));
    }

    // Fields filled to their last column, right-justified or both.
    const std::string panel = "CAERO1  1010001 1               2       2                       1       +C1\n";
    ASSERT_TRUE(readAeroModelFile(model, write("plain.dat", panel + corners)));
    const std::string plain = summary(model);
    for (const char* written : {"+C1     0.000000-1.000000.0000001.0000000.000000-3.000000.0000001.000000\n",
                                "+C1          0.0    -1.0     0.0     1.0     0.0    -3.0     0.0     1.0\n",
                                "+C1          0.0-1.00000     0.01.000000     0.0-3.00000     0.01.000000\n"}) {
        SCOPED_TRACE(written);
        EXPECT_TRUE(readAeroModelFile(model, write("touching.dat", panel + written)));
        EXPECT_EQ(summary(model), plain);
    }
}

// A card is told by the name in its first field: a SPLINE2 shares the ids of a
// SPLINE1, while a comment or another card that holds a card's name elsewhere
// (a trailing "$" remark, RSPLINE, ASET1) is no such card.
TEST_F(AeroModelFileTest, CardsAreToldByTheirNameNotByTextElsewhereInTheLine)
{
    const std::string deck =
        "CAERO1  1010001 1               2       2                       1       +C1\n"
        "+C1     0.0     -1.0    0.0     1.0     0.0     -3.0    0.0     1.0\n"
        "GRID    21              0.0     -1.0    0.0\n";
    const std::string spline = "SPLINE1 7 1010001 1010001 1010004 3\n";
    const struct {
        const char* what;
        std::string lines;
        std::string kept;
    } cases[] = {
        {"a SPLINE1", "SPLINE1 7       1010001 1010001 1010004 3\n", spline},
        {"a SPLINE2 with DZ, DTOR, a CID and DTHX, DTHY",
         "SPLINE2 7       1010001 1010001 1010004 3       0.0     1.0     5       +S2\n"
         "+S2     1.0     1.0\n",
         spline},
        {"a SPLINE2 in free field and lower case", "spline2,7,1010001,1010001,1010004,3,,,5\n", spline},
        {"a comment naming a spline", "$ SPLINE1 8       1010001 1010001 1010004 3\n", ""},
        {"a rigid spline element", "RSPLINE 9       0.1     21      22      123456  23\n", ""},
        {"a SET1 whose remark names a spline", "SET1,3,21,22,23 $ the wing box of SPLINE1 7\n", "SET1 3 21 22 23\n"},
        {"a SET1 whose remark names its GRIDs", "SET1,3,21 $ GRIDs of the wing box\n", "SET1 3 21\n"},
        {"an ASET1", "ASET1   123456  21      THRU    24\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        model.spline1Cards.clear();
        model.set1Cards.clear();
        const fs::path path = write("named.dat", deck + c.lines);
        const bool read = readBoth(path);
        EXPECT_TRUE(read) << (ui.messages.empty() ? "" : ui.messages[0].text);
        if (!read)
            continue;
        EXPECT_EQ(splinesAndSets(model), c.kept);
        ASSERT_EQ(model.grids.size(), 1u);
        EXPECT_EQ(model.grids[0].id, 21);
    }
}

// Splines whose boxes the program cannot take from BOX1 and BOX2 would cover
// no box or the wrong ones, and those boxes would get their mode shapes from
// nothing: the file is refused instead.
TEST_F(AeroModelFileTest, SplinesOfAnotherLayoutAreRefusedNamingCardAndLine)
{
    ASSERT_TRUE(readBoth(fixtures / "two_caero.dat"));
    const std::string before = summary(model);
    const std::uint64_t build = model.boxModelBuild;
    const std::string caero =
        "CAERO1  1010001 1               2       2                       1       +C1\n"
        "+C1     0.0     -1.0    0.0     1.0     0.0     -3.0    0.0     1.0\n"
        "SET1    3       1       THRU    4\n";
    const struct {
        std::string deck;
        const char* readerSays;
    } cases[] = {
        {caero + "SPLINE4 7       1010001 20              3\n",
         "Line 4: SPLINE4 7: its boxes are given by an AELIST, which the program does not read;"},
        {caero + "$ boxes of the aileron\nSPLINE5 8       1010001 20              3       0.0     1.0     5\n",
         "Line 5: SPLINE5 8: its boxes are given by an AELIST, which the program does not read;"},
        {caero + "SPLINE3 9       1010001 1010002 3       21      3       1.0\n",
         "Line 4: SPLINE3 9: it ties a single box to GRID components in a layout of its own, which the program "
         "does not read;"},
        {caero + "SPLINE1 6       1010001 1010001 1010004 3\n"
                 "spline7*10              1010001\n",
         "Line 5: SPLINE7 10: the program reads a spline's boxes only from SPLINE1 and SPLINE2 cards;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deck);
        ui.messages.clear();
        EXPECT_FALSE(readAeroModelFile(model, write("spline.dat", c.deck)));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find(c.readerSays), std::string::npos) << ui.messages[0].text;
        EXPECT_NE(ui.messages[0].text.find("give its boxes as the range BOX1 to BOX2 of a SPLINE1"),
                  std::string::npos) << ui.messages[0].text;
        EXPECT_EQ(ui.messages[0].icon, common::MessageIcon::Error);
        EXPECT_EQ(summary(model), before);
        EXPECT_EQ(model.boxModelBuild, build);
    }
}

TEST_F(AeroModelFileTest, DivisionFractionsThatDoNotRiseAreRefusedNamingTheCardAndTheFractions)
{
    ASSERT_TRUE(readAeroModelFile(model, fixtures / "two_caero.dat"));
    const std::string before = summary(model);
    // Spanwise by AEFACT 5, chordwise by AEFACT 6.
    const std::string caero =
        "CAERO1  1010001 1               0       0       5       6               +C1\n"
        "+C1     0.0     -1.0    0.0     1.0     0.0     -3.0    0.0     1.0\n";
    const std::string chordwise = "AEFACT  6       0.0     1.0\n";
    const struct {
        const char* what;
        std::string deck;
        const char* readerSays;  // null: read
    } cases[] = {
        {"a repeated fraction", caero + chordwise + "AEFACT  5       0.0     0.5     0.5     1.0\n",
         "Line 1: CAERO1 1010001: AEFACT 5 gives the spanwise fractions 0 0.5 0.5 1; each must be larger than "
         "the one before"},
        {"a falling fraction", caero + "AEFACT  5       0.0     1.0\nAEFACT  6       0.0     0.6     0.4     1.0\n",
         "Line 1: CAERO1 1010001: AEFACT 6 gives the chordwise fractions 0 0.6 0.4 1;"},
        {"a list falling throughout", caero + chordwise + "AEFACT  5       1.0     0.5     0.0\n",
         "AEFACT 5 gives the spanwise fractions 1 0.5;"},
        {"a repeat where two cards of one list meet",
         caero + chordwise + "AEFACT  5       0.0     0.5\nAEFACT  5       0.5     1.0\n",
         "AEFACT 5 gives the spanwise fractions 0 0.5 0.5 1;"},
        {"a long list", caero + chordwise +
                            "AEFACT  5       0.0     .1      .2      .3      .4      .5      .6      +A1\n"
                            "+A1     .7      .8      .9      .9      .95     1.0\n",
         "AEFACT 5 gives the spanwise fractions 0 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 0.9 0.95 ...;"},
        {"a list that divides no card", caero + chordwise + "AEFACT  5       0.0     1.0\nAEFACT  9       0.0     0.0     1.0\n",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        const bool read = readAeroModelFile(model, write("fractions.dat", c.deck));
        if (!c.readerSays) {
            EXPECT_TRUE(read);
            EXPECT_EQ(model.boxes.size(), 1u);
            ASSERT_TRUE(readAeroModelFile(model, fixtures / "two_caero.dat"));
            continue;
        }
        EXPECT_FALSE(read);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find(c.readerSays), std::string::npos) << ui.messages[0].text;
        EXPECT_EQ(summary(model), before);
    }
}

// Card values that pass every field check can still make boxes whose corners
// coincide in double precision: no area and a normal that is no number.
TEST_F(AeroModelFileTest, BoxesOfNoAreaAreRefusedNamingTheCard)
{
    ASSERT_TRUE(readAeroModelFile(model, fixtures / "two_caero.dat"));
    const std::string before = summary(model);
    const struct {
        const char* what;
        std::string deck;
        const char* readerSays;
    } cases[] = {
        {"a division step of 1e-30",
         "CAERO1  3010001 1               0       1       7               1       +CA2\n"
         "+CA2    10.0    0.0     1.0     1.0     10.0    0.0     3.0     1.0\n"
         "AEFACT  7       0.0     1e-30   1.0\n",
         "Line 1: CAERO1 3010001: box 3010001 has no area; its corners lie too close together to be told apart "
         "(the card is divided by AEFACT 7)"},
        {"chords of 1e-20",
         "$ a card of sound size first\n"
         "CAERO1  1100001 1               2       2                       1       +CA1\n"
         "+CA1    0.0     0.0     0.0     2.0     1.0     4.0     0.0     1.0\n"
         "CAERO1  3010001 1               2       2                       1       +CA2\n"
         "+CA2    10.0    0.0     1.0     1e-20   10.0    0.0     3.0     1e-20\n",
         "Line 4: CAERO1 3010001: box 3010001 has no area; its corners lie too close together to be told apart."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        EXPECT_FALSE(readAeroModelFile(model, write("tiny_boxes.dat", c.deck)));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find(c.readerSays), std::string::npos) << ui.messages[0].text;
        EXPECT_EQ(summary(model), before);
    }
}

// A model file is read whole or not at all: a file refused in any part, its
// GRIDs and coordinate systems included, leaves the boxes, the GRIDs, what was
// computed for the boxes and the factors as they were, and says why.
TEST_F(AeroModelFileTest, AFileRefusedInAnyPartLeavesTheModelAndItsResults)
{
    const std::string example = read(exampleModel);
    ASSERT_TRUE(readAeroModelFile(model, write("example.dat", example)));
    ASSERT_EQ(model.grids.size(), 74u);
    const auto n = static_cast<alglib::ae_int_t>(model.boxes.size());
    model.aic.setlength(n, n);
    for (alglib::ae_int_t i = 0; i < n; ++i) {
        for (alglib::ae_int_t j = 0; j < n; ++j)
            model.aic[i][j] = i == j ? -1.0 : 0.0;
        for (alglib::ae_int_t c = 0; c < model.correctionFactors.cols(); ++c)
            model.correctionFactors[i][c] = 1.5;
        model.unitCp[i][0] = 0.25;
    }
    model.ajjFile = "ajj.op4";
    model.selectedBoxIds = {static_cast<std::int32_t>(model.boxes[0].id)};
    model.structureElements.push_back({10001, 10002, 10003, 10004});
    const auto computed = [this] {
        double aic = 0.0;
        for (alglib::ae_int_t i = 0; i < model.aic.rows(); ++i)
            aic += model.aic[i][i];
        return common::cformat("aic %ld %.17g ajj %s selected %zu elements %zu\n", static_cast<long>(model.aic.rows()),
                               aic, model.ajjFile.c_str(), model.selectedBoxIds.size(),
                               model.structureElements.size());
    };
    const std::string before = summary(model) + computed();
    const std::uint64_t build = model.boxModelBuild;

    const std::string grid = "GRID    10001           10.8000 -1.5000 0.0000\n";
    const struct {
        const char* what;
        std::string written;  // in place of `grid`
        const char* readerSays;
    } cases[] = {
        {"a GRID's X1 cut by a field edge", "GRID    10001                  20.0     -1.5000 0.0000\n",
         "Line 168: GRID 10001: field 4 (columns 25-32) holds \"2\", an integer, where Nastran wants a real (X1, "
         "with a decimal point or an exponent): it is part of the number \"20.0\" in columns 32-35"},
        {"a GRID defined twice", grid + "GRID    10001           10.8000 -1.5000 0.5000\n",
         "Line 169: GRID 10001 is defined twice, on lines 168 and 169."},
        {"a GRID in a system the file does not define", "GRID    10001   77      10.8000 -1.5000 0.0000\n",
         "Line 168: GRID 10001 (CP 77) cannot be placed in basic coordinates: coordinate system 77 is not defined."},
        {"a GRID of id 0", "GRID    0               10.8000 -1.5000 0.0000\n",
         "Line 168: GRID: field 2 (columns 9-16) holds \"0\", where Nastran wants an integer from 1 to 99999999 (ID)."},
        {"a GRID that is no number", "GRID    10001           10.8000 -1.5x00 0.0000\n",
         "Line 168: GRID 10001: field 5 (columns 33-40) holds \"-1.5x00\", which is no number"},
        {"a CAERO1 that is no number", grid + "CAERO1  9010001 1               2       2                       1  "
                                              "     +C99\n+C99    0.0     -1.0    0.0     2.O     0.0     -3.0    "
                                              "0.0     1.0\n",
         "Line 170: CAERO1 9010001: field 5 (columns 33-40) holds \"2.O\", which is no number"},
        {"a CORD2R without point C", grid + "CORD2R  911             0.0     0.0     0.0     0.0     0.0     1.0\n",
         "Line 169: CORD2R: the continuation line with point C is missing"},
        {"a CORD2R in a system the file does not define",
         grid + "CORD2R  911     77      0.0     0.0     0.0     0.0     0.0     1.0     +C99\n+C99    1.0     0.0  "
                "   0.0\n",
         "Line 169: CORD2R 911 (RID 77) cannot be placed in basic coordinates: coordinate system 77 is not defined."},
        {"a SET1 whose THRU runs backwards", grid + "SET1    99      10009   THRU    10001\n",
         "Line 169: SET1 99: THRU range 10009 to 10001 runs backwards"},
        {"an INCLUDE of a file that is not there", grid + "INCLUDE 'nowhere.dat'\n", "INCLUDE \"nowhere.dat\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = example;
        const std::size_t at = text.find(grid);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, grid.size(), c.written);
        ui.messages.clear();
        EXPECT_FALSE(readAeroModelFile(model, write("refused.dat", text)));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text.find("Cannot read the aerodynamic model file \"" +
                                           (folder / "refused.dat").string() + "\"."),
                  0u)
            << ui.messages[0].text;
        EXPECT_NE(ui.messages[0].text.find(c.readerSays), std::string::npos) << ui.messages[0].text;
        EXPECT_EQ(ui.messages[0].icon, common::MessageIcon::Error);
        EXPECT_EQ(summary(model) + computed(), before);
        EXPECT_EQ(model.boxModelBuild, build);
    }
}

// A model read after another takes its own GRIDs or none: the old model's
// points never stay beside the new boxes. A file of the aerodynamic cards
// alone serves every steady command and is read without a word; one whose
// splines find no GRID card is read with a warning.
TEST_F(AeroModelFileTest, ANewModelKeepsNoGridOfTheModelBefore)
{
    std::string cards, withoutSplines, line;
    std::ifstream deck(fixtures / "two_caero.dat");
    while (std::getline(deck, line)) {
        if (line.rfind("GRID", 0) == 0)
            continue;
        cards += line + "\n";
        if (line.rfind("SPLINE1", 0) != 0)
            withoutSplines += line + "\n";
    }
    const struct {
        const char* what;
        std::string deck;
        const char* told;  // null: nothing
    } cases[] = {
        {"splines without GRIDs", cards,
         "\" is read, but it has no GRID card: its splines find no structural point, so no mode shape can be "
         "splined onto the boxes. Give the GRIDs of their SET1 cards in the file, or INCLUDE them."},
        {"the aerodynamic cards alone", withoutSplines, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(readAeroModelFile(model, fixtures / "two_caero.dat"));
        ASSERT_EQ(model.grids.size(), 4u);
        model.structureElements.push_back({1, 2, 3, 4});
        ui.messages.clear();
        const fs::path path = write("no_grids.dat", c.deck);
        ASSERT_TRUE(readAeroModelFile(model, path));
        EXPECT_EQ(model.boxes.size(), 6u);
        EXPECT_TRUE(model.grids.empty());
        EXPECT_TRUE(model.structureElements.empty());
        if (!c.told) {
            EXPECT_TRUE(ui.messages.empty()) << ui.messages.at(0).text;
            continue;
        }
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "The aerodynamic model file \"" + path.string() + c.told);
        EXPECT_EQ(ui.messages[0].icon, common::MessageIcon::Warning);
    }
}

TEST_F(AeroModelFileTest, GridReaderKeepsItsPointsOnFailure)
{
    ASSERT_TRUE(readGridPoints(model, fixtures / "two_caero.dat"));
    model.structureElements.push_back({1, 2, 3, 4});
    EXPECT_FALSE(readGridPoints(model, write("bad_grid.dat", "GRID    1               0.0     x.0     0.0\n")));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("Line 1: GRID 1: field 5 (columns 33-40) holds \"x.0\", which is no number"),
              std::string::npos);
    EXPECT_EQ(model.grids.size(), 4u);
    EXPECT_EQ(model.structureElements.size(), 1u);

    ui.messages.clear();
    EXPECT_FALSE(readGridPoints(model, write("no_grid.dat", "$ GRID 9 in a comment\nCORD2R  5\n")));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("has no GRID card"), std::string::npos) << ui.messages[0].text;
    EXPECT_EQ(model.grids.size(), 4u);
    EXPECT_EQ(model.structureElements.size(), 1u);

    ASSERT_TRUE(readGridPoints(model, write("one_grid.dat", "$ GRID 9 in a comment\nGRID,7,,1.,2.,3.\n")));
    ASSERT_EQ(model.grids.size(), 1u);
    EXPECT_EQ(model.grids[0].id, 7);
    EXPECT_TRUE(model.structureElements.empty());
}

namespace {

// A panel of four boxes, 1010001 to 1010004, and a GRID.
const std::string fourBoxes =
    "CAERO1  1010001 1               2       2                       1       +C1\n"
    "+C1     0.0     -1.0    0.0     1.0     0.0     -3.0    0.0     1.0\n";
const std::string gridCard = "GRID    21              0.0     -1.0    0.0\n";
// Every reference key and a component range: a file that lacks no key.
const std::string allKeys = "$ AREA_REF              88.0\n"
                            "$ CHORD_REF             3.1\n"
                            "$ SPAN_REF              30.0\n"
                            "$ X_REF                 10.7838\n"
                            "$ RangeWingI            1010001                       1500000\n";

}  // namespace

// A right-justified value followed by a left-justified one touches it across
// the edge of their fields ("10.3923-6." is 10.3923 and -6.; joined, the
// text reads as no one number): each field reads as it holds, as the same
// values written apart.
TEST_F(AeroModelFileTest, ValuesThatTouchAcrossAFieldEdgeReadAsTheirFields)
{
    const std::string panel = "CAERO1  1010001 1               2       2                       1       +C1\n";
    const struct {
        std::string touching, apart;
    } cases[] = {
        {fourBoxes + "GRID     109             10.3923-6.      15.\n",
         fourBoxes + "GRID     109             10.3923 -6.     15.\n"},
        {fourBoxes + "GRID     10277           209.712 3.50423-1.0183\n",
         fourBoxes + "GRID     10277           209.712 3.50423 -1.0183\n"},
        {fourBoxes + gridCard + "AEFACT       110-11.60   -9.20\n",
         fourBoxes + gridCard + "AEFACT  110     -11.60  -9.20\n"},
        {panel + "         10.3923-6.     0.      1.       10.3923-8.     0.      1.\n" + gridCard,
         panel + "+C1     10.3923 -6.     0.      1.      10.3923 -8.     0.      1.\n" + gridCard},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.touching);
        ui.messages.clear();
        ASSERT_TRUE(readBoth(write("apart.dat", allKeys + c.apart))) << ui.messages.at(0).text;
        const std::string apart = summary(model);
        ASSERT_TRUE(readBoth(write("touching.dat", allKeys + c.touching))) << ui.messages.at(0).text;
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.at(0).text;
        EXPECT_EQ(summary(model), apart);
    }
    ASSERT_TRUE(readBoth(write("touching.dat", allKeys + cases[0].touching)));
    ASSERT_EQ(model.grids.size(), 1u);
    EXPECT_EQ(model.grids[0].y, -6.0);
}

// Nastran reads nothing after ENDDATA: cards parked there, keys and a card
// that would be refused included, stay out of the model.
TEST_F(AeroModelFileTest, NothingAfterEndDataIsRead)
{
    const std::string parked = "CAERO1  2010001 1               2       2                       1       +C2\n"
                               "+C2     5.0     -1.0    0.0     1.0     5.0     -3.0    0.0     1.0\n"
                               "GRID    22              5.0     -1.0    0.0\n"
                               "GRID    21              9.0     -1.0    0.0\n"
                               "$ AREA_REF              5.0\n"
                               "SPLINE5 9       2010001\n";
    for (const char* end : {"ENDDATA\n", "  enddata\n"}) {
        SCOPED_TRACE(end);
        ui.messages.clear();
        const fs::path path = write("parked.dat", allKeys + fourBoxes + gridCard + end + parked);
        ASSERT_TRUE(readBoth(path)) << (ui.messages.empty() ? "" : ui.messages[0].text);
        EXPECT_EQ(model.boxes.size(), 4u);
        EXPECT_EQ(model.caero1Cards.size(), 1u);
        ASSERT_EQ(model.grids.size(), 1u);
        EXPECT_EQ(model.grids[0].x, 0.0);
        EXPECT_EQ(model.referenceValues[refvalue::AreaRef], 88.0);
        // Told, as the other deck readers tell it, by each read.
        const std::string note = path.string() + ", line 9: ENDDATA ends the deck; nothing after it is read, from "
                                 + path.string() + ", line 10 (\"CAERO1  2010001 1               2       ...\") on.";
        ASSERT_EQ(ui.messages.size(), 2u);
        for (const testing_support::ShownMessage& message : ui.messages) {
            EXPECT_EQ(message.text, note);
            EXPECT_EQ(message.icon, common::MessageIcon::Warning);
        }
    }
}

// An id Nastran refuses twice is refused, naming both lines: kept, the second
// card would give boxes of the same ids twice over, or a spline, a division or
// a hinge axis would take either card by chance.
TEST_F(AeroModelFileTest, IdsDefinedTwiceAreRefusedNamingBothLines)
{
    ASSERT_TRUE(readBoth(fixtures / "two_caero.dat"));
    const std::string before = summary(model);
    const std::string cord2r = "CORD2R  901             1.0     0.0     0.1     1.0     0.0     1.0     +CR1\n"
                               "+CR1    2.0     0.0     0.0\n";
    const struct {
        std::string deck;
        const char* readerSays;
    } cases[] = {
        {fourBoxes + "$ the same panel again\n" + fourBoxes,
         "Line 4: CAERO1 1010001 is defined twice, on lines 1 and 4."},
        {fourBoxes + "SET1    3       21\nSET1,3,22\n", "Line 4: SET1 3 is defined twice, on lines 3 and 4."},
        {fourBoxes + cord2r + cord2r, "Line 5: CORD2R 901 is defined twice, on lines 3 and 5."},
        // Cards of other ids whose boxes take the same ids.
        {fourBoxes + "CAERO1  1010003 1               2       2                       1       +C2\n"
                     "+C2     5.0     -1.0    0.0     1.0     5.0     -3.0    0.0     1.0\n",
         "Line 3: CAERO1 1010003: its boxes 1010003 to 1010006 take ids of the boxes 1010001 to 1010004 of CAERO1 "
         "1010001 on line 1."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deck);
        ui.messages.clear();
        EXPECT_FALSE(readAeroModelFile(model, write("twice.dat", c.deck)));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find(c.readerSays), std::string::npos) << ui.messages[0].text;
        EXPECT_EQ(summary(model), before);
    }

    // A GRID at two places: which one a spline took would be left to chance.
    ui.messages.clear();
    const std::string grids = gridCard + "$\nGRID    21              5.0     -1.0    0.0\n";
    EXPECT_FALSE(readGridPoints(model, write("twice_grid.dat", fourBoxes + grids)));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("Line 5: GRID 21 is defined twice, on lines 3 and 5."), std::string::npos)
        << ui.messages[0].text;
    EXPECT_EQ(summary(model), before);
}

// A SET1 may give SKIN before its grid ids, as Nastran reads it: the set is
// then the grids of the elements that enclose them, which the program does
// not derive. The file reads, in every form of the card, while no spline
// names the set, which is left out of the model; a spline on it is refused,
// naming the spline and the set. SKIN elsewhere is no grid id.
TEST_F(AeroModelFileTest, ASkinSetIsReadAndASplineOnItRefused)
{
    const std::string splines = "SPLINE1 7       1010001 1010001 1010004 3\nSET1    3       21      22\n" + gridCard
                                + "GRID    22              1.0     -1.0    0.0\n";
    ASSERT_TRUE(readAeroModelFile(model, write("plain.dat", allKeys + fourBoxes + splines)));
    const std::string plain = summary(model);
    const struct {
        const char* what;
        std::string set;  // SET1 90001
    } skinSets[] = {
        {"small field", "SET1    90001   SKIN    10001\n"},
        {"lower case, a THRU range", "SET1    90001   skin    10001   THRU    10004\n"},
        {"free field, continued", "SET1,90001,SKIN,10001,10002,10003,10004,10005,10006,+S1\n+S1,10007\n"},
        {"large field", testing_support::columnsLine("SET1*", {{20, "90001"}, {37, "SKIN"}, {52, "10001"}})},
    };
    for (const auto& c : skinSets) {
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        ASSERT_TRUE(readAeroModelFile(model, write("skin.dat", allKeys + fourBoxes + c.set + splines)))
            << ui.messages.at(0).text;
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(summary(model), plain);

        for (const char* spline : {"SPLINE1", "SPLINE2"}) {
            ui.messages.clear();
            const std::string onSkin = common::cformat("%-8s7       1010001 1010001 1010004 90001\n", spline);
            EXPECT_FALSE(readAeroModelFile(model, write("on_skin.dat", allKeys + fourBoxes + c.set + onSkin)));
            ASSERT_EQ(ui.messages.size(), 1u);
            const std::size_t splineLine = 8 + static_cast<std::size_t>(std::count(c.set.begin(), c.set.end(), '\n'));
            EXPECT_NE(ui.messages[0].text.find(common::cformat(
                          "Line %zu: %s 7: its SETG names SET1 90001 (line 8), a set of the SKIN form, whose grids "
                          "are those of the elements that enclose the grids it lists; the program does not derive "
                          "them. List the grids the spline is to take on a SET1 without SKIN.",
                          splineLine, spline)),
                      std::string::npos)
                << ui.messages[0].text;
            EXPECT_EQ(summary(model), plain);
        }
    }

    ui.messages.clear();
    EXPECT_FALSE(readAeroModelFile(model, write("late.dat", allKeys + fourBoxes + "SET1    90001   10001   SKIN\n")));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("Line 8: SET1 90001: field 4 (columns 25-32) holds \"SKIN\", which is no "
                                       "number, where Nastran wants an integer or THRU (G)."),
              std::string::npos)
        << ui.messages[0].text;
}

// A deck built from INCLUDE files reads as the one file they make, its
// INCLUDEs written in any way Nastran reads, and a fault in an included file
// is told with that file and its line.
TEST_F(AeroModelFileTest, IncludedFilesReadAsPartOfTheDeck)
{
    const std::string splines = "SPLINE1 7       1010001 1010001 1010004 3\nSET1    3       21      22\n";
    const std::string grids = gridCard + "GRID    22              1.0     -3.0    0.0\n";
    ASSERT_TRUE(readBoth(write("whole.dat", allKeys + fourBoxes + splines + grids + "ENDDATA\n")));
    const std::string whole = summary(model);

    write("panels.dat", fourBoxes + splines);
    write("grids.dat", grids);
    // Executive and case control before BEGIN BULK hold no card, but keys.
    const std::string master = "SOL 145\nCEND\n" + allKeys + "BEGIN BULK\nINCLUDE 'panels.dat'\n"
                               "include grids.dat\nENDDATA\n";
    model = AeroModelData();
    model.ui = &ui;
    ui.messages.clear();
    ASSERT_TRUE(readBoth(write("master.dat", master))) << (ui.messages.empty() ? "" : ui.messages[0].text);
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
    EXPECT_EQ(summary(model), whole);
    for (const testing_support::TextHabit& habit : testing_support::readableDeckHabits) {
        SCOPED_TRACE(habit.name);
        model = AeroModelData();
        model.ui = &ui;
        ASSERT_TRUE(readBoth(write("master.dat", habit.written(master)))) << ui.messages.at(0).text;
        EXPECT_EQ(summary(model), whole);
    }

    const std::string before = summary(model);
    const std::string caeroLine = fourBoxes.substr(0, fourBoxes.find('\n') + 1);
    write("bad_panels.dat", "$\n" + caeroLine + "+C1     0.0     -1.0    0.0     2.O\n");
    write("more_grids.dat", "$ the GRIDs of the wing\n" + gridCard);
    const fs::path badPanels = folder / "bad_panels.dat";
    const fs::path panels = folder / "panels.dat";
    const struct {
        std::string deck;
        std::string readerSays;
    } cases[] = {
        {"INCLUDE 'bad_panels.dat'\n",
         "Line 3 of \"" + badPanels.string() + "\": CAERO1 1010001: field 5 (columns 33-40) holds \"2.O\", which "
         "is no number"},
        {"$ panels\nINCLUDE 'nowhere.dat'\n", "included.dat, line 2: INCLUDE \"nowhere.dat\": Cannot open"},
        {fourBoxes + "INCLUDE 'panels.dat'\n",
         "Line 1 of \"" + panels.string() + "\": CAERO1 1010001 is defined twice, on line 1 and line 1 of \"" +
             panels.string() + "\"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deck);
        ui.messages.clear();
        EXPECT_FALSE(readAeroModelFile(model, write("included.dat", c.deck)));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find(c.readerSays), std::string::npos) << ui.messages[0].text;
        EXPECT_EQ(ui.messages[0].text.find("Cannot read the aerodynamic model file \"" +
                                           (folder / "included.dat").string() + "\"."),
                  0u)
            << ui.messages[0].text;
        EXPECT_EQ(summary(model), before);
    }

    ui.messages.clear();
    EXPECT_FALSE(readGridPoints(model, write("grids_twice.dat", gridCard + "INCLUDE 'more_grids.dat'\n")));
    ASSERT_EQ(ui.messages.size(), 1u);
    const fs::path moreGrids = folder / "more_grids.dat";
    EXPECT_NE(ui.messages[0].text.find("Line 2 of \"" + moreGrids.string() + "\": GRID 21 is defined twice, on line 1 "
                                       "and line 2 of \"" + moreGrids.string() + "\"."),
              std::string::npos)
        << ui.messages[0].text;
    EXPECT_EQ(summary(model), before);
}

// A deck straight from a pre-processor has no "$" keys: the read tells which
// reference keys it lacks and what cannot be computed without them, and that
// no component range takes its boxes.
TEST_F(AeroModelFileTest, KeysTheFileLacksAreTold)
{
    const std::string outsideEveryRange =
        "CAERO1  1001    1               2       2                       1       +C1\n"
        "+C1     0.0     -1.0    0.0     1.0     0.0     -3.0    0.0     1.0\n";
    ASSERT_TRUE(readAeroModelFile(model, write("bare.dat", outsideEveryRange)));
    ASSERT_EQ(ui.messages.size(), 1u);
    const testing_support::ShownMessage& told = ui.messages[0];
    EXPECT_EQ(told.icon, common::MessageIcon::Warning);
    for (const char* says :
         {"AREA_REF: without it no force or moment coefficient can be computed.",
          "CHORD_REF: without it no force or moment coefficient, no pitch-rate case and no unsteady case can be "
          "computed.",
          "SPAN_REF: without it no force or moment coefficient and no roll- or yaw-rate case can be computed.",
          "X_REF: without it the moments are taken about x = 0.",
          "No component box-id range (RangeWingI", "4 of the 4 boxes lie in none, so no component takes them."})
        EXPECT_NE(told.text.find(says), std::string::npos) << says << "\n" << told.text;

    // Keys of an earlier file stay, and the message says so.
    ui.messages.clear();
    ASSERT_TRUE(readAeroModelFile(model, write("keys.dat", allKeys + fourBoxes)));
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
    ASSERT_TRUE(readAeroModelFile(model, write("some_keys.dat", "$ SPAN_REF              31.0\n" + fourBoxes)));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("AREA_REF: the value held before, 88, stays."), std::string::npos)
        << ui.messages[0].text;
    EXPECT_EQ(ui.messages[0].text.find("SPAN_REF"), std::string::npos) << ui.messages[0].text;
    EXPECT_NE(ui.messages[0].text.find("and every box lies in one of them."), std::string::npos)
        << ui.messages[0].text;

    // The example names every key.
    ui.messages.clear();
    ASSERT_TRUE(readAeroModelFile(
        model, fs::path(FIXTURES_DIR) / ".." / ".." / "examples" / "vavivozavev" / "aero_model.dat"));
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
}

// The example model as other tools save it, and with its cards written in
// other ways Nastran reads, reads as the file itself, with the same messages;
// with what no program here reads (INCLUDEs of control that are not on this
// machine, partitions after the bulk data), each read also tells, as every
// deck reader does, what it passed over. A folder or a picture is refused as
// such, and the model stays.
TEST_F(AeroModelFileTest, ExampleModelAsOtherToolsSaveItReadsAsItself)
{
    const std::string plain = read(exampleModel);
    ASSERT_TRUE(readBoth(write("plain.dat", plain)));
    const std::string reference = summary(model);
    const std::size_t plainMessages = ui.messages.size();
    const auto expectTheSame = [&](const testing_support::NotedHabit& habit) {
        SCOPED_TRACE(habit.name);
        AeroModelData other;
        other.ui = &ui;
        ui.messages.clear();
        const fs::path path = write("habit.dat", habit.written(plain));
        EXPECT_TRUE(readAeroModelFile(other, path) && readGridPoints(other, path))
            << (ui.messages.empty() ? "" : ui.messages.back().text);
        EXPECT_EQ(summary(other), reference);
        std::size_t notes = 0;
        if (habit.told) {
            notes = static_cast<std::size_t>(std::count_if(ui.messages.begin(), ui.messages.end(), [&](const auto& m) {
                return m.icon == common::MessageIcon::Warning && m.text.find(habit.told) != std::string::npos;
            }));
            EXPECT_GE(notes, 2u) << "each read tells it";
        }
        EXPECT_EQ(ui.messages.size(), plainMessages + notes);
    };
    for (const testing_support::TextHabit& habit : testing_support::readableHabits)
        expectTheSame({habit.name, habit.written, nullptr});
    for (const testing_support::TextHabit& habit : testing_support::readableDeckHabits)
        expectTheSame({habit.name, habit.written, nullptr});
    for (const testing_support::TextHabit& habit : testing_support::readableInputHabits)
        expectTheSame({habit.name, habit.written, nullptr});
    for (const testing_support::NotedHabit& habit : testing_support::notedInputHabits())
        expectTheSame(habit);

    for (const testing_support::NoTextFile& r : testing_support::noTextFiles(folder, "folder.dat")) {
        SCOPED_TRACE(r.path.string());
        for (const bool grids : {false, true}) {
            ui.messages.clear();
            EXPECT_FALSE(grids ? readGridPoints(model, r.path) : readAeroModelFile(model, r.path));
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_NE(ui.messages[0].text.find(r.told), std::string::npos) << ui.messages[0].text;
            EXPECT_EQ(summary(model), reference);
        }
    }
}

// A model whose cards all stand in a partition is refused for lacking its
// CAERO1 and GRID cards, naming the partition; the model stays.
TEST_F(AeroModelFileTest, AModelInAPartitionIsRefusedNamingThePartition)
{
    const std::string plain = read(exampleModel);
    ASSERT_TRUE(readBoth(write("plain.dat", plain)));
    const std::string reference = summary(model);
    for (const testing_support::RefusedHabit& habit : testing_support::decksWithTheirCardsInAPartition) {
        SCOPED_TRACE(habit.name);
        const fs::path path = write("habit.dat", habit.written(plain));
        for (const bool grids : {false, true}) {
            ui.messages.clear();
            EXPECT_FALSE(grids ? readGridPoints(model, path) : readAeroModelFile(model, path));
            ASSERT_EQ(ui.messages.size(), 1u);
            const std::string& text = ui.messages[0].text;
            EXPECT_NE(text.find(grids ? "has no GRID card." : "has no CAERO1 card"), std::string::npos) << text;
            EXPECT_TRUE(testing_support::tellsTheHabit(text, habit)) << text;
            EXPECT_EQ(summary(model), reference);
        }
    }
}

// A free-field card continued after a trailing comma on a line without a mark:
// the first value of that line would be taken for the mark and lost, so the
// card is refused, naming the line.
TEST_F(AeroModelFileTest, ALineThatStartsWithANumberAfterACardIsRefused)
{
    ASSERT_TRUE(readBoth(fixtures / "two_caero.dat"));
    const std::string before = summary(model);
    const struct {
        std::string deck;
        const char* readerSays;
    } cases[] = {
        {fourBoxes + "CORD2R,901,0,1.0,0.0,0.1,1.0,0.0,1.0,\n2.0,0.0,0.0\n",
         "Line 9: CORD2R: the line starts with the number \"2.0\" where a continuation mark belongs"},
        // Read as the list up to 0.7 without a word before.
        {"CAERO1  1010001 1               2       0               5       1       +C1\n"
         "+C1     0.0     -1.0    0.0     1.0     0.0     -3.0    0.0     1.0\n"
         "AEFACT,5,0.0,.1,.2,.3,.4,.5,.6,.7,\n$ the rest of the list\n.8,.9,1.0\n",
         "Line 10: AEFACT: the line starts with the number \".8\" where a continuation mark belongs"},
        {"CAERO1  1010001 1               2       2                       1\n"
         "0.0     -1.0    0.0     1.0     0.0     -3.0    0.0     1.0\n",
         "Line 7: CAERO1: the line starts with the number \"0.0\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deck);
        ui.messages.clear();
        EXPECT_FALSE(readAeroModelFile(model, write("number_mark.dat", allKeys + c.deck)));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find(c.readerSays), std::string::npos) << ui.messages[0].text;
        EXPECT_FALSE(ui.messages[0].text.ends_with("..")) << ui.messages[0].text;
        EXPECT_EQ(summary(model), before);
    }
}

// A tab right after a full field moves on past the next one, which is read as
// blank: read as Nastran reads it, but told once a read, at its first line.
TEST_F(AeroModelFileTest, ATabThatLeavesAFieldBlankAfterAFullOneIsToldOnce)
{
    const std::string skippingGrids = "GRID\t22\t\t1234.567\t50.0\nGRID\t23\t\t1234.567\t60.0\n";
    ASSERT_TRUE(readGridPoints(model, write("grids.dat", fourBoxes + gridCard + skippingGrids)));
    ASSERT_EQ(model.grids.size(), 3u);
    EXPECT_EQ(model.grids[1].x, static_cast<double>(1234.567f));
    EXPECT_EQ(model.grids[1].y, 0.0);
    EXPECT_EQ(model.grids[1].z, 50.0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "\"" + (folder / "grids.dat").string() +
                  "\", line 4: GRID: a tab right after the full field 4 (columns 25-32) moves on past field 5 "
                  "(columns 33-40), which is read as blank, and every later field a field on. If a value was meant "
                  "for field 5, put a blank before the tab.");
    EXPECT_EQ(ui.messages[0].caption, "Attention!");
    EXPECT_EQ(ui.messages[0].icon, common::MessageIcon::Warning);

    // In a model file, whose GRIDs it reads too: the first line of the file
    // that has one, told once.
    ui.messages.clear();
    const std::string skippingPanel = "CAERO1  1010001 1               2       2                       1\n"
                                      "+C1\t-1.00000\t0.0\t1.0\t0.0\t-3.0\t0.0\t1.0\n";
    ASSERT_TRUE(readAeroModelFile(model, write("panel.dat", allKeys + skippingPanel + skippingGrids)))
        << ui.messages.at(0).text;
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("\", line 7: CAERO1: a tab right after the full field 2 (columns 9-16) "
                                       "moves on past field 3 (columns 17-24)"),
              std::string::npos)
        << ui.messages[0].text;

    // Tabs that each end a field short of its last column are no such tab.
    ui.messages.clear();
    ASSERT_TRUE(readGridPoints(model, write("grids.dat", "GRID\t22\t\t1234.56\t\t50.0\n")));
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
}

// A message quotes a few tens of characters of a field, whatever its length:
// a message box of a megabyte would not fit the screen.
TEST_F(AeroModelFileTest, MessagesQuoteAFieldCutShort)
{
    const std::string megabyte(1 << 20, '7');
    // The first 40 characters of a quoted text.
    const auto shown = [](const std::string& start) { return start + std::string(40 - start.size(), '7') + "..."; };
    const struct {
        std::string deck;
        std::string readerSays;
    } cases[] = {
        {"CAERO1,1010001,1,,2,2,,,1\n,0.0,-1.0,0.0,2.O" + megabyte + ",0.0,-3.0,0.0,1.0\n",
         "Line 2: CAERO1 1010001: its free-field line's data field 4 holds \"" + shown("2.O") +
             "\", which is no number, where Nastran wants a real (X12, with a decimal point or an exponent)."},
        {"$ AREA_REF           " + megabyte + "\n" + fourBoxes,
         "Line 1: AREA_REF: the number \"" + shown("") + "\" in columns 22-1048597 is cut by columns 22-31."},
        {"CAERO1  1010001 1       5       2       2                       1       +C1\n"
         "+C1     0.0     -1.0    0.0     1.0     0.0     -3.0    0.0     1.0\n"
         "CORD2C,x" + megabyte + ",0,0.0,0.0,0.0,0.0,0.0,1.0,\n,1.0,0.0,0.0\n",
         "Line 3: CORD2C: its free-field line's data field 1 holds \"" + shown("x") +
             "\", which is no number, where Nastran wants an integer (CID)."},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        EXPECT_FALSE(readAeroModelFile(model, write("long.dat", c.deck)));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_LT(ui.messages[0].text.size(), 400u);
        EXPECT_NE(ui.messages[0].text.find(c.readerSays), std::string::npos) << ui.messages[0].text;
    }
}

namespace {

// `text` left-justified in a field of `width` columns.
std::string field(std::string_view text, std::size_t width)
{
    std::string out(text);
    out.resize(width, ' ');
    return out;
}

// A hinge axis whose continuation is marked `mark` in field 10.
std::string hingeAxis(int id, const char* mark)
{
    return field("CORD2R", 8) + field(std::to_string(id), 16) + "1.0     0.0     0.1     1.0     0.0     1.0     " + mark +
           "\n";
}

}  // namespace

// A decimal comma makes a fixed-field line free field: its first field takes
// in the columns after the name, and the card would be passed over as one the
// program does not read. Refused as the other deck readers refuse it.
TEST_F(AeroModelFileTest, ADecimalCommaInAFixedFieldCardIsRefused)
{
    ASSERT_TRUE(readBoth(fixtures / "two_caero.dat"));
    const std::string before = summary(model);
    const std::string otherPanel = "CAERO1  1250001 1               2       2                       1,0     +C2\n"
                                   "+C2     5.0     -1.0    0.0     1.0     5.0     -3.0    0.0     1.0\n";
    const struct {
        std::string deck;
        bool grids;
        const char* readerSays;
    } cases[] = {
        {fourBoxes + otherPanel, false, "Line 3: CAERO1: the fixed-field line holds a comma (\"1,0\")"},
        {fourBoxes + "CAERO1  1250001 1               2       2                       1       +C2\n"
                     "+C2     5,0     -1.0    0.0     1.0     5.0     -3.0    0.0     1.0\n",
         false, "Line 4: CAERO1: the fixed-field line holds a comma (\"5,0\")"},
        {fourBoxes + hingeAxis(901, "+CR1") + "+CR1    2,0     0.0     0.0\n", false,
         "Line 4: CORD2R: the fixed-field line holds a comma (\"2,0\")"},
        {fourBoxes + "SPLINE1 7       1010001 1010001 1010004 3       0,0\n", false,
         "Line 3: SPLINE1: the fixed-field line holds a comma (\"0,0\")"},
        {fourBoxes + "GRID    10005           12,3100 -8,2500 0,4500\n", true,
         "Line 3: GRID: the fixed-field line holds a comma (\"12,3100\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deck);
        ui.messages.clear();
        const fs::path path = write("comma.dat", c.deck);
        EXPECT_FALSE(c.grids ? readGridPoints(model, path) : readAeroModelFile(model, path));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find(c.readerSays), std::string::npos) << ui.messages[0].text;
        EXPECT_EQ(summary(model), before);
    }
}

// A card name holds ASCII letters and digits: a character pasted from another
// program into its first field would make it a card the program does not read,
// dropped without a word. Such a line is refused, naming it; a byte-order mark
// that starts a line (files joined byte for byte) is passed over, as at the
// start of a file.
TEST_F(AeroModelFileTest, AFirstFieldSpoiledByAPastedCharacterIsRefused)
{
    const std::string deck = allKeys + fourBoxes + gridCard;
    ASSERT_TRUE(readBoth(write("plain.dat", deck)));
    const std::string before = summary(model);
    for (const testing_support::NameFieldSpoil& spoil : testing_support::spoiledNameFieldsInFiles()) {
        SCOPED_TRACE(spoil.name);
        const struct {
            const char* start;
            const char* line;
        } lines[] = {{"CAERO1", "Line 6: field 1 "}, {"+C1", "Line 7: field 1 "}, {"GRID", "Line 8: field 1 "}};
        for (const auto& line : lines) {
            SCOPED_TRACE(line.start);
            ui.messages.clear();
            const fs::path path =
                write("spoiled.dat", testing_support::withLineChanged(deck, line.start, spoil.spoiled));
            EXPECT_FALSE(readAeroModelFile(model, path));
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_NE(ui.messages[0].text.find(line.line), std::string::npos) << ui.messages[0].text;
            EXPECT_NE(ui.messages[0].text.find(spoil.told), std::string::npos) << ui.messages[0].text;
            EXPECT_EQ(summary(model), before);
        }
    }

    // An INCLUDE spoiled so would leave out the whole file it names.
    write("panels.dat", fourBoxes);
    ui.messages.clear();
    EXPECT_FALSE(readAeroModelFile(model, write("master.dat", allKeys + "INCLUDE\xC2\xA0'panels.dat'\n" + gridCard)));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("Line 6: field 1 holds \"INCLUDE\" and then the character U+00A0"),
              std::string::npos)
        << ui.messages[0].text;

    // Two files joined: the second one's mark starts a line.
    for (const char* start : {"CAERO1", "$ AREA_REF", "+C1", "INCLUDE"}) {
        SCOPED_TRACE(start);
        const std::string joined = std::string(start) == "INCLUDE" ? allKeys + "INCLUDE 'panels.dat'\n" + gridCard : deck;
        ui.messages.clear();
        ASSERT_TRUE(readBoth(write("joined.dat", testing_support::withLineChanged(
                                                     joined, start, testing_support::withByteOrderMarkFirst))))
            << ui.messages.at(0).text;
        EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
        EXPECT_EQ(summary(model), before);
    }
}

// Lines moved by hand: a continuation whose mark names another card's would
// give the card above it another card's values (a hinge axis across the
// aircraft). Refused, naming both marks and lines; marks Nastran takes for
// the same ("+C23" and a large-field "*C23") read as one. A continuation
// above the first card belongs to none and is refused as well.
TEST_F(AeroModelFileTest, AContinuationOfAnotherCardOrOfNoneIsRefused)
{
    ASSERT_TRUE(readBoth(fixtures / "two_caero.dat"));
    const std::string before = summary(model);
    const std::string large = "CORD2R*              901                             1.0             0.0*C23\n";
    const struct {
        std::string deck;
        const char* readerSays;
    } cases[] = {
        {fourBoxes + hingeAxis(901, "+C23") + "+C24    2.0     0.0     0.0\n" + hingeAxis(902, "+C24") +
             "+C23    2.0     5.0     0.0\n",
         "Line 4: CORD2R: the continuation line's mark \"+C24\" is not \"+C23\", the mark that field 10 of the line "
         "before it announces (line 3)"},
        {fourBoxes + "CORD2R,901,,1.0,0.0,0.1,1.0,0.0,1.0,+C23\n$ moved\n+C24,2.0,0.0,0.0\n",
         "Line 5: CORD2R: the continuation line's mark \"+C24\" is not \"+C23\""},
        {fourBoxes + large + "*C24                 0.1             1.0             0.0             1.0\n",
         "Line 4: CORD2R: the continuation line's mark \"*C24\" is not \"*C23\""},
        {"CAERO1  1010001 1               2       2                       1       +CA1\n"
         "+CA2    0.0     -1.0    0.0     1.0     0.0     -3.0    0.0     1.0\n",
         "Line 2: CAERO1: the continuation line's mark \"+CA2\" is not \"+CA1\""},
        {"$ cut from a longer file\n+C0     2.0     0.0     0.0\n" + fourBoxes,
         "Line 2: a continuation line (field 1 holds \"+C0\") stands before any card"},
        {fourBoxes + "  " + gridCard,
         "Line 3: the card \"GRID\" begins in column 3; a card begins in column 1"},
        // A name after a tab: field 1 is blank, under a card no program reads
        // and under one that is read.
        {fourBoxes + "PSHELL  1       1       0.1     1\n\tGRID\t21\t\t0.0\t-1.0\t0.0\n",
         "Line 4: the card \"GRID\" begins in column 9; a card begins in column 1"},
        {fourBoxes + gridCard + "        GRID    22              0.0     -2.0    0.0\n",
         "Line 4: the card \"GRID\" begins in column 9; a card begins in column 1"},
        // A continuation below another card than its own.
        {fourBoxes + hingeAxis(901, "+C23") + gridCard + "+C23    2.0     0.0     0.0\n",
         "Line 5: CORD2R: the continuation line \"+C23\" stands away from its card, the CORD2R whose field 10 "
         "announces it (line 3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deck);
        ui.messages.clear();
        EXPECT_FALSE(readAeroModelFile(model, write("moved.dat", c.deck)));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find(c.readerSays), std::string::npos) << ui.messages[0].text;
        EXPECT_EQ(summary(model), before);
    }

    // One mark with either leading character, in either case; a bare "+";
    // marks compared in columns 2-8, as Nastran compares them; a free-field
    // mark with a comma after it.
    for (const std::string& deck :
         {fourBoxes + hingeAxis(901, "+C23") + field("*c23", 8) + field("2.0", 16) + field("0.0", 16) + "0.0\n",
          fourBoxes + hingeAxis(901, "+") + "+C24    2.0     0.0     0.0\n",
          fourBoxes + hingeAxis(901, "CORD1") + "+ORD1   2.0     0.0     0.0\n",
          fourBoxes + "CORD2R, 901, , 1.0, 0.0, 0.1, 1.0, 0.0, 1.0, +C23,\n+C23, 2.0, 0.0, 0.0\n"}) {
        SCOPED_TRACE(deck);
        ui.messages.clear();
        ASSERT_TRUE(readAeroModelFile(model, write("marks.dat", deck))) << ui.messages.at(0).text;
        ASSERT_EQ(model.cord2rCards.size(), 1u);
        EXPECT_EQ(model.cord2rCards[0].c[0], 2.0);
    }

    // A card's name among the values of a card the file does not read,
    // followed by no id: a value.
    ASSERT_TRUE(readBoth(write("named.dat", fourBoxes + testing_support::cardNameAmongValues + "\n" + gridCard)))
        << ui.messages.at(0).text;
    ASSERT_EQ(model.grids.size(), 1u);

    // A card the file does not read (an RBE1) with its continuation below
    // two GRIDs: passed over, the GRIDs read whole.
    ASSERT_TRUE(readBoth(write("unsorted.dat", fourBoxes + field("RBE1", 8) + field("10201", 8) + field("21", 8) +
                                                   field("123456", 48) + "+R10201\n" + gridCard +
                                                   "GRID    22              0.0     -2.0    0.0\n"
                                                   "+R10201 UM      22      123456\n")))
        << ui.messages.at(0).text;
    ASSERT_EQ(model.grids.size(), 2u);
    EXPECT_EQ(model.grids[1].y, -2.0);
}

// Each line is laid out by its own first character: a large-field GRID*
// continued by a small-field line (or the other way round) puts X3 past the
// card's last field, where it would be dropped. Refused, naming line and field.
TEST_F(AeroModelFileTest, AValuePastTheCardsLastFieldIsRefused)
{
    ASSERT_TRUE(readBoth(fixtures / "two_caero.dat"));
    const std::string before = summary(model);
    const struct {
        std::string deck;
        bool grids;
        const char* readerSays;
    } cases[] = {
        {fourBoxes + "GRID*                 21                             0.0            -1.0+G1\n"
                     "+G1     3.75\n",
         true, "Line 4: GRID: field 2 (columns 9-16) holds \"3.75\", past the last of the card's 8 data fields"},
        {fourBoxes + "GRID    21              0.0     -1.0                                    +G1\n"
                     "*G1                 3.75\n",
         true, "Line 4: GRID: field 2 (columns 9-24) holds \"3.75\", past the last of the card's 8 data fields"},
        {fourBoxes.substr(0, fourBoxes.find('\n') + 1) + field("*C1", 8) + field("0.0", 16) + field("-1.0", 16) +
             field("0.0", 16) + "1.0\n+       0.0     -3.0    0.0     1.0\n",
         false, "Line 3: CAERO1: field 2 (columns 9-16) holds \"0.0\", past the last of the card's 16 data fields"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deck);
        ui.messages.clear();
        const fs::path path = write("mixed.dat", c.deck);
        EXPECT_FALSE(c.grids ? readGridPoints(model, path) : readAeroModelFile(model, path));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find(c.readerSays), std::string::npos) << ui.messages[0].text;
        EXPECT_EQ(summary(model), before);
    }
}

// A right-justified card whose continuation mark follows a full field 9,
// with a tab after the mark: field 9 ends at column 72, the mark is field 10,
// and the tab shifts nothing.
TEST_F(AeroModelFileTest, ATabAfterAMarkThatFollowsAFullField9ReadsTheCard)
{
    const std::string corners = "+C1     0.0     -1.0    0.0     1.0     0.0     -3.0    0.0     1.0\n";
    const std::string panel = field("CAERO1", 8) + field("1010001", 8) + field("1", 8) + field("", 8) +
                              field("2", 8) + field("2", 8) + field("", 16) + "       1";
    ASSERT_TRUE(readAeroModelFile(model, write("plain.dat", panel + "+C1\n" + corners)));
    const std::string plain = summary(model);
    ASSERT_TRUE(readAeroModelFile(model, write("tab.dat", panel + "+C1\t\n" + corners))) << ui.messages.at(0).text;
    EXPECT_EQ(summary(model), plain);
}
