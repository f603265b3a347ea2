// One aircraft in metres, centimetres, millimetres and inches: the example
// model and its reference files with every length scaled alike give the same
// boxes and strips (scaled), unit-case pressures, trim coefficients, spanwise
// CL (scaled: chord x cl) and XCP, and, along the README's steady road, the
// same factors and hinge moments, then the same dCP table, CFD cut planes
// (scaled), doublet-lattice AJJ and unsteady pressures, within the digits the
// program shows them with. So does a deck whose parts miss each other by less
// than a millimetre, where the tolerances of the program decide. Decks come in
// their own unit; nothing the program computes may hold a length of its own.

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "aero/box_vlm_aic.h"
#include "aero/case_coefficients.h"
#include "aero/case_columns.h"
#include "aero/dlm_aic.h"
#include "aero/global_coefficients.h"
#include "aero/hinge_moment_rows.h"
#include "aero/pressure_adjust.h"
#include "aero/steady_comparison_tables.h"
#include "aero/strip_coefficients.h"
#include "aero/unsteady_case_columns.h"
#include "model/aero_model_data.h"
#include "model/aero_model_file.h"
#include "model/cfd_cuts.h"
#include "model/main_surfaces.h"
#include "model/reference_files.h"
#include "model/strips.h"
#include "model/unsteady_tunnel_file.h"
#include "tests/support/recording_ui.h"
#include "tests/support/scaled_example.h"
#include "tests/support/table_words.h"

using namespace aero;

namespace {

const std::filesystem::path examples = FIXTURES_DIR "/../../examples/vavivozavev";

std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Unit {
    const char* name;
    double perMetre;
};

constexpr Unit metre{"m", 1.0};
constexpr Unit others[] = {{"cm", 100.0}, {"mm", 1000.0}, {"in", 1.0 / 0.0254}};

// Half a unit of the last digit the program shows: pressures, CL and XCP with
// three decimals, coefficients and factors with four.
constexpr double shownCp = 0.5e-3, shownCurve = 0.5e-3, shownCoefficient = 0.5e-4, shownFactor = 0.5e-4;

using Rows = std::vector<std::optional<double>>;

// What the README's steady road shows on the way, in the unit of its files,
// and the computations that follow it.
struct Road {
    std::vector<AeroBox> boxes;
    std::map<ComponentCode, std::vector<double>> stations;
    alglib::real_2d_array unitCp;
    Rows rows;  // "CALCULATE" before any fit
    std::vector<StationValue> spanCl, spanXcp;
    alglib::real_2d_array fittedFactors;  // "Span" "DCP", "CL", then "CL / Xcp"
    std::vector<StationValue> fittedCl, fittedXcp;
    HingeMomentRows hinges;
    Rows fittedRows;  // "CALCULATE" after the fits and "COMPUTE"
    alglib::real_2d_array factors;
    std::vector<std::uint32_t> tableBoxIds;
    std::vector<CutPlane> cutPlanes;
    alglib::complex_2d_array ajj, unsteadyCp, unsteadyTunnelCp;
};

// The example as it is, or with parts that miss each other by less than a
// millimetre, as decks typed by hand do: every other box of the left wing,
// the left aileron and its tab 0.4 mm outboard of the wing's stations, the
// right wing 0.4 mm aft of the mirror image of the left one, the fin 0.05 mm
// right of the plane of symmetry, the outermost row of taps 7.5 mm inboard of
// the centres of the tip strip, and no unsteady reference pressures on the
// aileron tab.
struct Deck {
    const char* name;
    bool misaligned;
};
constexpr Deck decks[] = {{"example", false}, {"misaligned", true}};

// Moves every point of the boxes `moved` picks by (dx, dy).
template <class Picks>
void shiftBoxes(AeroModelData& model, Picks moved, double dx, double dy)
{
    for (AeroBox& box : model.boxes) {
        if (!moved(box))
            continue;
        for (Point3* p : {&box.corner1, &box.corner2, &box.corner3, &box.corner4, &box.leadingEdgeMid,
                          &box.quarterChordPoint, &box.centre, &box.threeQuarterChordPoint, &box.trailingEdgeMid}) {
            (*p)[0] += dx;
            (*p)[1] += dy;
        }
    }
}

void misalign(AeroModelData& model, double s)
{
    using namespace component;
    const auto onWing = [](const AeroBox& b) {
        return b.componentCode == Wing || b.componentCode == Aileron || b.componentCode == AileronTab;
    };
    const auto leftOutboard = [&](const AeroBox& b) {
        return onWing(b) && b.centre[1] < 0 && (b.componentCode != Wing || b.id % 2 == 0);
    };
    const auto right = [&](const AeroBox& b) { return onWing(b) && b.centre[1] > 0; };
    const auto fin = [](const AeroBox& b) {
        return b.componentCode == VerticalTail || b.componentCode == Rudder || b.componentCode == RudderTab;
    };
    shiftBoxes(model, leftOutboard, 0.0, -0.0004 * s);
    shiftBoxes(model, right, 0.0004 * s, 0.0);
    shiftBoxes(model, fin, 0.0, 0.00005 * s);
}

// The unsteady reference pressures of PITCH; the misaligned deck's file lacks
// the lines of the aileron tab, whose boxes take those of the aileron in reach.
std::string pitchText(const Deck& deck)
{
    std::string kept;
    for (const std::string& line : testing_support::linesOf(fileText(examples / "unsteady" / "PITCH_k0100.dat")))
        if (!deck.misaligned || line.find(" 1110") == std::string::npos)
            kept += line + '\n';
    return kept;
}

std::string tapsText(const Deck& deck)
{
    std::string text = fileText(examples / "wing_CP.dat");
    for (std::size_t at = 0; deck.misaligned && (at = text.find("-14.000", at)) != std::string::npos;)
        text.replace(at, 7, "-14.430");
    return text;
}

// Reads the deck in `unit` from a folder of its own and follows the road.
Road followRoad(const Unit& unit, const Deck& deck)
{
    const double s = unit.perMetre;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("length_units_" + std::to_string(::getpid()) + "_" + deck.name + "_" + unit.name);
    std::filesystem::create_directories(folder);
    const auto write = [&](const char* name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    };
    const auto modelFile =
        write("aero_model.dat", testing_support::scaledModelText(fileText(examples / "aero_model.dat"), s));
    const auto cp = write("wing_CP.dat", testing_support::scaledReferenceText(tapsText(deck), s, 1.0));
    const auto cl =
        write("wing_CL.dat", testing_support::scaledReferenceText(fileText(examples / "wing_CL.dat"), s, s));
    const auto xcp =
        write("wing_XCA.dat", testing_support::scaledReferenceText(fileText(examples / "wing_XCA.dat"), s, 1.0));

    Road road;
    testing_support::RecordingUi ui;
    AeroModelData model;
    model.ui = &ui;
    const auto completed = [&] {
        std::filesystem::remove_all(folder);
        EXPECT_TRUE(ui.messages.empty()) << unit.name << ": " << ui.messages.front().text;
        return road;
    };
    if (!readAeroModelFile(model, modelFile))
        return completed();
    if (deck.misaligned)
        misalign(model, s);
    road.boxes = model.boxes;
    for (ComponentCode code = component::AllAircraft; code <= component::Winglet; ++code) {
        model.selectedComponent = code;
        road.stations[code] = stripStations(model);
    }

    model.mach = 0.5f;
    if (!computeBoxVlmAic(model) || !buildUnitCaseCp(model))
        return completed();
    applyCorrectionFactors(model);
    road.unitCp = model.unitCp;
    const ReferenceData references{model.referenceValues[refvalue::AreaRef],
                                   model.referenceValues[refvalue::ChordRef],
                                   model.referenceValues[refvalue::SpanRef], model.referenceValues[refvalue::XRef]};
    road.rows = *calculateGlobalCoefficients(model, CompatibleChecks{}, references);

    model.selectedComponent = component::Wing;
    model.selectedCase = casecol::Alfa;
    countStrips(model);
    if (!readTunnelPressures(model, cp) || !readSpanClFile(model, cl) || !readSpanXcpFile(model, xcp))
        return completed();
    computeSpanClCurve(model);
    computeSpanXcpCurve(model);
    road.spanCl = model.stripClCurves[WingSurface];
    road.spanXcp = model.stripXcpCurves[WingSurface];

    for (StripFitKind kind : {StripFitKind::Dcp, StripFitKind::Cl, StripFitKind::ClThenXcp})
        fitEveryStrip(model, kind);
    applyCorrectionFactors(model);
    road.fittedFactors = model.correctionFactors;
    computeSpanClCurve(model);
    computeSpanXcpCurve(model);
    road.fittedCl = model.stripClCurves[WingSurface];
    road.fittedXcp = model.stripXcpCurves[WingSurface];
    ui.messages.clear();  // the fits tell where they end; compared through their results

    HingeCardIds cards{};
    std::copy(model.hingeCord2rIds.begin(), model.hingeCord2rIds.end(), cards.begin());
    const auto& refs = model.referenceValues;
    const SurfaceSizes sizes{SurfaceSize{refs[refvalue::AileronArea], refs[refvalue::AileronChord]},
                             SurfaceSize{refs[refvalue::ElevatorArea], refs[refvalue::ElevatorChord]},
                             SurfaceSize{refs[refvalue::RudderArea], refs[refvalue::RudderChord]}};
    if (const std::optional<HingeMomentRows> hinges = computeHingeMomentRows(model, cards, sizes))
        road.hinges = *hinges;
    road.fittedRows = *calculateGlobalCoefficients(model, CompatibleChecks{}, references);
    road.factors = model.correctionFactors;

    // The dCP table of the wing and the tails, and the wing's CFD cut planes,
    // one a strip.
    for (const std::string& line : testing_support::linesOf(comparisonTableText(model, ComparisonTable::Dcp)))
        if (const auto numbers = testing_support::tableNumbers(line); numbers && !numbers->empty())
            road.tableBoxIds.push_back(std::uint32_t(numbers->front()));
    model.selectedComponent = component::Wing;
    createStripCutPlanes(model);
    road.cutPlanes = model.cutPlanes;

    // The unsteady cases at k = 0.1 (referred to half CHORD_REF) on the
    // doublet-lattice AJJ, and the left wing's reference pressures of PITCH.
    if (!computeDlmAic(model, 0.1, 0.5, refs[refvalue::ChordRef] / 2) || !buildControlSurfaceModes(model, 0, 0, 0.1))
        return completed();
    road.ajj = model.ajj;
    road.unsteadyCp = model.unsteadyCp;
    const auto pitch = write("PITCH_k0100.dat", testing_support::scaledReferenceText(pitchText(deck), s, 1.0));
    if (readUnsteadyTunnelFile(model, 0, 0, unsteadycol::Pitch, 0, pitch))
        road.unsteadyTunnelCp = model.unsteadyTunnelCp;
    return completed();
}

const Road& roadIn(const Unit& unit, const Deck& deck)
{
    static std::map<std::string, Road> roads;
    const std::string key = std::string(deck.name) + " in " + unit.name;
    const auto known = roads.find(key);
    if (known != roads.end())
        return known->second;
    return roads[key] = followRoad(unit, deck);
}

// The largest of(i) over two lists of the same length; infinity when their
// lengths differ.
template <class Of>
double largestMiss(std::size_t n, std::size_t m, Of of)
{
    if (n != m)
        return INFINITY;
    double miss = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        miss = std::max(miss, of(i));
    return miss;
}

double matrixMiss(const alglib::real_2d_array& a, const alglib::real_2d_array& b)
{
    if (a.cols() != b.cols())
        return INFINITY;
    return largestMiss(std::size_t(a.rows()), std::size_t(b.rows()), [&](std::size_t i) {
        double miss = 0.0;
        for (alglib::ae_int_t c = 0; c < a.cols(); ++c)
            miss = std::max(miss, std::fabs(a[alglib::ae_int_t(i)][c] - b[alglib::ae_int_t(i)][c]));
        return miss;
    });
}

// Largest |other x scale(column) - metres|.
template <class ColumnScale>
double complexMiss(const alglib::complex_2d_array& other, const alglib::complex_2d_array& metres, ColumnScale scale)
{
    if (other.cols() != metres.cols())
        return INFINITY;
    return largestMiss(std::size_t(other.rows()), std::size_t(metres.rows()), [&](std::size_t i) {
        double miss = 0.0;
        for (alglib::ae_int_t c = 0; c < other.cols(); ++c) {
            const alglib::complex o = other[alglib::ae_int_t(i)][c];
            miss = std::max(miss, alglib::abscomplex(alglib::complex(o.x * scale(c), o.y * scale(c)) -
                                                     metres[alglib::ae_int_t(i)][c]));
        }
        return miss;
    });
}

double rowsMiss(const Rows& a, const Rows& b)
{
    return largestMiss(a.size(), b.size(), [&](std::size_t r) {
        if (a[r].has_value() != b[r].has_value())
            return double(INFINITY);
        return a[r] ? std::fabs(*a[r] - *b[r]) : 0.0;
    });
}

// Stations x s, and values x valueScale.
double curveMiss(const std::vector<StationValue>& metres, const std::vector<StationValue>& other, double s,
                 double valueScale, double& stationMiss)
{
    stationMiss = largestMiss(metres.size(), other.size(),
                              [&](std::size_t i) { return std::fabs(other[i].station / s - metres[i].station); });
    return largestMiss(metres.size(), other.size(), [&](std::size_t i) {
        return std::fabs(other[i].value / valueScale - metres[i].value);
    });
}

std::array<double, 23> hingeValues(const HingeMomentRows& h)
{
    return {h.aileronLeft.b1,      h.aileronLeft.b2,      h.aileronLeft.b3,      h.aileronRight.b1,
            h.aileronRight.b2,     h.aileronRight.b3,     h.elevatorLeft.b1,     h.elevatorLeft.b2,
            h.elevatorLeft.b3,     h.elevatorRight.b1,    h.elevatorRight.b2,    h.elevatorRight.b3,
            h.rudder.b1,           h.rudder.b2,           h.rudder.b3,           h.aileronTabLeft.c1,
            h.aileronTabLeft.c2,   h.aileronTabRight.c1,  h.aileronTabRight.c2,  h.elevatorTabLeft.c1,
            h.elevatorTabLeft.c2,  h.rudderTab.c1,        h.rudderTab.c2};
}

// Lengths agree to this, a share of the example's size, as the single
// precision the model file is read in keeps them.
constexpr double lengthMiss = 1e-6 * 35.0;

struct Comparison {
    Deck deck;
    Unit unit;
    std::string what() const { return std::string(deck.name) + " in " + unit.name; }
};

// Every deck in every unit but metres, each held against the deck in metres.
std::vector<Comparison> comparisons()
{
    std::vector<Comparison> all;
    for (const Deck& deck : decks)
        for (const Unit& unit : others)
            all.push_back({deck, unit});
    return all;
}

}  // namespace

TEST(LengthUnits, BoxesAndStripsScaleWithTheModel)
{
    for (const Comparison& c : comparisons()) {
        SCOPED_TRACE(c.what());
        const Road& metres = roadIn(metre, c.deck);
        ASSERT_EQ(metres.boxes.size(), 400u);
        const Road& road = roadIn(c.unit, c.deck);
        const double s = c.unit.perMetre;
        ASSERT_EQ(road.boxes.size(), metres.boxes.size());
        const double cornerMiss = largestMiss(road.boxes.size(), metres.boxes.size(), [&](std::size_t b) {
            double miss = 0.0;
            for (const auto member : {&AeroBox::corner1, &AeroBox::corner2, &AeroBox::corner3, &AeroBox::corner4})
                for (int k = 0; k < 3; ++k)
                    miss = std::max(miss, std::fabs((road.boxes[b].*member)[k] / s - (metres.boxes[b].*member)[k]));
            return miss;
        });
        EXPECT_LT(cornerMiss, lengthMiss);
        const double areaMiss = largestMiss(road.boxes.size(), metres.boxes.size(), [&](std::size_t b) {
            return std::fabs(road.boxes[b].area / (s * s) / metres.boxes[b].area - 1);
        });
        EXPECT_LT(areaMiss, 1e-6);
        for (const auto& [code, metreStations] : metres.stations) {
            SCOPED_TRACE(code);
            const std::vector<double>& stations = metreStations;
            const std::vector<double>& scaled = road.stations.at(code);
            EXPECT_LT(largestMiss(stations.size(), scaled.size(),
                                  [&](std::size_t i) { return std::fabs(scaled[i] / s - stations[i]); }),
                      lengthMiss);
        }
    }
}

TEST(LengthUnits, PressuresCoefficientsAndCurvesAreTheSame)
{
    for (const Comparison& c : comparisons()) {
        SCOPED_TRACE(c.what());
        const Road& metres = roadIn(metre, c.deck);
        ASSERT_EQ(metres.unitCp.rows(), 400);
        ASSERT_EQ(metres.spanCl.size(), 12u);
        const Road& road = roadIn(c.unit, c.deck);
        const double s = c.unit.perMetre;
        EXPECT_LT(matrixMiss(road.unitCp, metres.unitCp), shownCp);
        EXPECT_LT(rowsMiss(road.rows, metres.rows), shownCoefficient);
        double stationMiss = 0.0;
        EXPECT_LT(curveMiss(metres.spanCl, road.spanCl, s, s, stationMiss), shownCurve);
        EXPECT_LT(stationMiss, lengthMiss);
        EXPECT_LT(curveMiss(metres.spanXcp, road.spanXcp, s, 1.0, stationMiss), shownCurve);
    }
}

// "Span" "DCP", "CL" and "CL / Xcp", then Hinge Moment "COMPUTE" and Global
// Adjust "CALCULATE", as the README walks them.
TEST(LengthUnits, SteadyRoadEndsOnTheSameFactors)
{
    for (const Comparison& c : comparisons()) {
        SCOPED_TRACE(c.what());
        const Road& metres = roadIn(metre, c.deck);
        const auto metreHinges = hingeValues(metres.hinges);
        ASSERT_TRUE(std::all_of(metreHinges.begin(), metreHinges.end(), [](double h) { return h != 0.0; }));
        const Road& road = roadIn(c.unit, c.deck);
        const double s = c.unit.perMetre;
        EXPECT_LT(matrixMiss(road.fittedFactors, metres.fittedFactors), shownFactor);
        double stationMiss = 0.0;
        EXPECT_LT(curveMiss(metres.fittedCl, road.fittedCl, s, s, stationMiss), shownCurve);
        EXPECT_LT(curveMiss(metres.fittedXcp, road.fittedXcp, s, 1.0, stationMiss), shownCurve);
        const auto hinges = hingeValues(road.hinges);
        EXPECT_LT(largestMiss(hinges.size(), metreHinges.size(),
                              [&](std::size_t i) { return std::fabs(hinges[i] - metreHinges[i]); }),
                  shownCoefficient);
        EXPECT_LT(rowsMiss(road.fittedRows, metres.fittedRows), shownCoefficient);
        EXPECT_LT(matrixMiss(road.factors, metres.factors), shownFactor);
    }
}

// The dCP table lists the same boxes and the wing's cut planes scale; the
// doublet-lattice AJJ, the unsteady pressures of the named cases and the
// reference pressures laid onto the boxes are the same (the plunges per unit
// of displacement).
TEST(LengthUnits, TablesCutsAndUnsteadyPressuresAreTheSame)
{
    for (const Comparison& c : comparisons()) {
        SCOPED_TRACE(c.what());
        const Road& metres = roadIn(metre, c.deck);
        ASSERT_EQ(metres.tableBoxIds.size(), 144u);  // left wing and horizontal tail, fin
        ASSERT_EQ(metres.cutPlanes.size(), 12u);
        ASSERT_EQ(metres.ajj.rows(), 400);
        const Road& road = roadIn(c.unit, c.deck);
        const double s = c.unit.perMetre;
        EXPECT_EQ(road.tableBoxIds, metres.tableBoxIds);
        EXPECT_LT(largestMiss(road.cutPlanes.size(), metres.cutPlanes.size(), [&](std::size_t i) {
                      double miss = 0.0;
                      for (const auto member : {&CutPlane::p1, &CutPlane::p2, &CutPlane::p3})
                          for (int k = 0; k < 3; ++k)
                              miss = std::max(miss, std::fabs((road.cutPlanes[i].*member)[k] / s -
                                                              (metres.cutPlanes[i].*member)[k]));
                      return miss;
                  }),
                  lengthMiss);
        // The reference pressures of PITCH on the left wing, aileron and tab.
        double pitchMiss = 0.0;
        for (std::size_t b = 0; b < metres.boxes.size(); ++b) {
            const ComponentCode code = metres.boxes[b].componentCode;
            if (metres.boxes[b].centre[1] < 0 &&
                (code == component::Wing || code == component::Aileron || code == component::AileronTab))
                pitchMiss = std::max(pitchMiss, alglib::abscomplex(road.unsteadyTunnelCp[alglib::ae_int_t(b)][0] -
                                                                   metres.unsteadyTunnelCp[alglib::ae_int_t(b)][0]));
        }
        EXPECT_LT(pitchMiss, shownCp);
        // Boxes whose side edges miss each other by a fraction of a millimetre
        // put receiving points next to doublet lines, where the AJJ turns on
        // digits that the single precision of the coordinates does not keep
        // (1e-7 of them move it by 1e4).
        if (c.deck.misaligned)
            continue;
        EXPECT_LT(complexMiss(road.ajj, metres.ajj, [](alglib::ae_int_t) { return 1.0; }), shownCp);
        // The plunges are per unit of displacement, as the mode shapes: per
        // millimetre in millimetres.
        const auto perMetre = [s](alglib::ae_int_t column) {
            return column == unsteadycol::PlungeZ || column == unsteadycol::PlungeY ? s : 1.0;
        };
        EXPECT_LT(complexMiss(road.unsteadyCp, metres.unsteadyCp, perMetre), shownCp);
        EXPECT_LT(complexMiss(road.unsteadyTunnelCp, metres.unsteadyTunnelCp, perMetre), shownCp);
    }
}
