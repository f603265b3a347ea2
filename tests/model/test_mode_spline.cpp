#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "model/aero_model_data.h"
#include "model/aero_model_file.h"
#include "model/mode_spline.h"
#include "tests/aero/box_test_models.h"
#include "tests/support/aero_deck_generator.h"
#include "tests/support/recording_ui.h"
#include "tests/support/structure_grid_generator.h"

using namespace aero;
namespace fs = std::filesystem;

namespace {

using Point = std::array<double, 3>;

// A linear displacement field: u_c(p) = a_c + sum_k b_ck p_k.
struct LinearField {
    Point a;
    std::array<Point, 3> b;

    double at(int c, const Point& p) const { return a[c] + b[c][0] * p[0] + b[c][1] * p[1] + b[c][2] * p[2]; }
};

const LinearField field{{0.3, -0.2, 0.1}, {{{0.5, -0.25, 1.5}, {-0.75, 0.2, 0.4}, {0.1, 0.9, -0.6}}}};

// 4 x 3 boxes of a flat wing 2 long and 4 wide, ids 1010001 to 1010012, all
// under SPLINE1 101 with SET1 1 of the given points (ids 1, 2, ...).
void wingModel(AeroModelData& model, const std::vector<Point>& gridPoints)
{
    testing_support::flatWing(model, 4.0, 2.0, 4, 3);
    model.grids.clear();
    Set1Card set{1, {}};
    for (std::size_t j = 0; j < gridPoints.size(); ++j) {
        const auto id = static_cast<std::int32_t>(j + 1);
        model.grids.push_back({id, gridPoints[j][0], gridPoints[j][1], gridPoints[j][2]});
        set.gridIds.push_back(id);
    }
    model.set1Cards = {set};
    model.spline1Cards = {{101, 1010001, 1010001, 1010012, 1}};
}

// GRID points of a wing box: spar caps on both skins, not in one plane.
std::vector<Point> wingBoxPoints()
{
    std::vector<Point> points;
    for (double y : {0.0, 1.3, 2.6, 4.0})
        for (double x : {0.4, 1.6})
            for (double z : {-0.12, 0.15})
                points.push_back({x + 0.05 * y, y, z + 0.03 * y - 0.02 * x});
    return points;
}

// One mode whose translations are the field at every GRID point.
void setFieldMode(AeroModelData& model, const LinearField& f)
{
    std::vector<ModeGridDisplacement> mode;
    for (const GridPoint& g : model.grids) {
        const Point p{g.x, g.y, g.z};
        mode.push_back({g.id, f.at(0, p), f.at(1, p), f.at(2, p), 0, 0, 0});
    }
    model.modeShapes = {mode};
}

// Compares the products of one mode with the field at the box points, and the
// slopes with the field's derivative along `slopeDirection`.
void expectFieldAtBoxes(const AeroModelData& model, const LinearField& f, const Point& slopeDirection,
                        double tolerance, const std::vector<std::size_t>& boxes)
{
    for (std::size_t b : boxes) {
        const AeroBox& box = model.boxes[b];
        const Point corners[4] = {box.corner1, box.corner2, box.corner3, box.corner4};
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(model.modeQuarterChordDisplacements[3 * b + c], f.at(c, box.quarterChordPoint), tolerance)
                << "box " << b << " component " << c;
            for (int q = 0; q < 4; ++q)
                EXPECT_NEAR(model.modeCornerDisplacements[12 * b + 3 * q + c], f.at(c, corners[q]), tolerance)
                    << "box " << b << " corner " << q << " component " << c;
            const double slope = f.b[c][0] * slopeDirection[0] + f.b[c][1] * slopeDirection[1] +
                                 f.b[c][2] * slopeDirection[2];
            EXPECT_NEAR(model.modeSlopes[3 * b + c], slope, tolerance) << "box " << b << " component " << c;
        }
    }
}

std::vector<std::size_t> allBoxes(const AeroModelData& model)
{
    std::vector<std::size_t> boxes(model.boxes.size());
    for (std::size_t b = 0; b < boxes.size(); ++b)
        boxes[b] = b;
    return boxes;
}

double kernel(double s)
{
    return s > 0 ? s * std::log(s) : 0.0;
}

double squaredDistance(const Point& a, const Point& b)
{
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
}

// The thin-plate spline through the points with the given values, solved here
// by Gaussian elimination: kernel weights first, then a0 + a1 x + a2 y + a3 z.
struct ReferenceSpline {
    std::vector<Point> points;
    std::vector<double> coefficients;

    ReferenceSpline(const std::vector<Point>& at, const std::vector<double>& values) : points(at)
    {
        const std::size_t n = at.size(), m = n + 4;
        std::vector<std::vector<double>> a(m, std::vector<double>(m + 1, 0.0));
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = 0; j < n; ++j)
                a[i][j] = kernel(squaredDistance(at[i], at[j]));
            const double poly[4] = {1.0, at[i][0], at[i][1], at[i][2]};
            for (std::size_t k = 0; k < 4; ++k)
                a[i][n + k] = a[n + k][i] = poly[k];
            a[i][m] = values[i];
        }
        for (std::size_t col = 0; col < m; ++col) {
            std::size_t pivot = col;
            for (std::size_t r = col + 1; r < m; ++r)
                if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                    pivot = r;
            std::swap(a[col], a[pivot]);
            for (std::size_t r = 0; r < m; ++r) {
                if (r == col)
                    continue;
                const double factor = a[r][col] / a[col][col];
                for (std::size_t k = col; k <= m; ++k)
                    a[r][k] -= factor * a[col][k];
            }
        }
        for (std::size_t r = 0; r < m; ++r)
            coefficients.push_back(a[r][m] / a[r][r]);
    }

    double value(const Point& p) const
    {
        const std::size_t n = points.size();
        double v = coefficients[n] + coefficients[n + 1] * p[0] + coefficients[n + 2] * p[1] +
                   coefficients[n + 3] * p[2];
        for (std::size_t j = 0; j < n; ++j)
            v += coefficients[j] * kernel(squaredDistance(p, points[j]));
        return v;
    }

    double xSlope(const Point& p) const
    {
        const std::size_t n = points.size();
        double v = coefficients[n + 1];
        for (std::size_t j = 0; j < n; ++j) {
            const double s = squaredDistance(p, points[j]);
            if (s > 0)
                v += coefficients[j] * 2.0 * (p[0] - points[j][0]) * (1.0 + std::log(s));
        }
        return v;
    }
};

class ModeSpline : public ::testing::Test {
protected:
    void SetUp() override { model.ui = &ui; }

    testing_support::RecordingUi ui;
    AeroModelData model;
};

}  // namespace

TEST_F(ModeSpline, ReproducesLinearFieldsAtTheBoxPoints)
{
    wingModel(model, wingBoxPoints());
    ASSERT_TRUE(splineModesToBoxes(model));
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_EQ(ui.progressTotals, std::vector<unsigned>{1});
    EXPECT_EQ(ui.progressSteps, 1u);
    ASSERT_EQ(model.modeCornerMatrix.rows(), 12 * 12u);
    ASSERT_EQ(model.modeCornerMatrix.cols(), 3 * 16u);
    ASSERT_EQ(model.modeSlopeMatrix.rows(), 3 * 12u);

    setFieldMode(model, field);
    ASSERT_TRUE(applyModeSplines(model, 0));
    // The slopes are the true derivative along x, linear part included.
    expectFieldAtBoxes(model, field, {1.0, 0.0, 0.0}, 1e-9, allBoxes(model));
}

TEST_F(ModeSpline, WeightsEqualAThinPlateSolveOfEachGridValue)
{
    const std::vector<Point> points = wingBoxPoints();
    wingModel(model, points);
    ASSERT_TRUE(splineModesToBoxes(model));
    for (std::size_t j = 0; j < points.size(); ++j) {
        std::vector<double> unit(points.size(), 0.0);
        unit[j] = 1.0;
        const ReferenceSpline reference(points, unit);
        for (std::size_t b = 0; b < model.boxes.size(); ++b) {
            const AeroBox& box = model.boxes[b];
            const Point corners[4] = {box.corner1, box.corner2, box.corner3, box.corner4};
            for (std::size_t c = 0; c < 3; ++c) {
                const std::size_t col = 3 * j + c;
                EXPECT_NEAR(model.modeQuarterChordMatrix.element(3 * b + c, col),
                            reference.value(box.quarterChordPoint), 1e-9);
                EXPECT_NEAR(model.modeSlopeMatrix.element(3 * b + c, col),
                            reference.xSlope(box.threeQuarterChordPoint), 1e-9);
                for (std::size_t q = 0; q < 4; ++q)
                    EXPECT_NEAR(model.modeCornerMatrix.element(12 * b + 3 * q + c, col), reference.value(corners[q]),
                                1e-9);
                // Components never mix.
                EXPECT_EQ(model.modeQuarterChordMatrix.element(3 * b + c, 3 * j + (c + 1) % 3), 0.0);
            }
        }
    }
}

TEST_F(ModeSpline, ACornerOnAGridPointTakesThatPointsValue)
{
    std::vector<Point> points = wingBoxPoints();
    points.push_back({0.0, 0.0, 0.0});  // corner1 of the first box
    wingModel(model, points);
    ASSERT_TRUE(splineModesToBoxes(model));
    const std::size_t last = points.size() - 1;
    for (std::size_t j = 0; j < points.size(); ++j)
        EXPECT_NEAR(model.modeCornerMatrix.element(2, 3 * j + 2), j == last ? 1.0 : 0.0, 1e-9) << "GRID " << j;
}

TEST_F(ModeSpline, AFlatSetIsSplinedInItsPlane)
{
    // GRID points and boxes on the plane z = 0.3 x + 0.2 y + 0.1.
    const auto plane = [](double x, double y) { return 0.3 * x + 0.2 * y + 0.1; };
    std::vector<Point> points;
    for (double y : {0.0, 1.0, 2.5, 4.0})
        for (double x : {0.2, 1.1, 1.9})
            points.push_back({x, y, plane(x, y)});
    wingModel(model, points);
    for (AeroBox& box : model.boxes)
        for (Point* p : {&box.corner1, &box.corner2, &box.corner3, &box.corner4, &box.quarterChordPoint,
                         &box.threeQuarterChordPoint})
            (*p)[2] = plane((*p)[0], (*p)[1]);

    ASSERT_TRUE(splineModesToBoxes(model));
    EXPECT_TRUE(ui.messages.empty());  // the normal case of a plate spline

    setFieldMode(model, field);
    ASSERT_TRUE(applyModeSplines(model, 0));
    // The slope follows the plane: the field's derivative along x projected onto it.
    const double norm = std::sqrt(0.3 * 0.3 + 0.2 * 0.2 + 1.0);
    const Point n{-0.3 / norm, -0.2 / norm, 1.0 / norm};
    const Point alongX{1.0 - n[0] * n[0], -n[0] * n[1], -n[0] * n[2]};
    expectFieldAtBoxes(model, field, alongX, 1e-9, allBoxes(model));
}

TEST_F(ModeSpline, SetsThatSpanNoSurfaceGetNoWeights)
{
    const struct {
        const char* what;
        std::vector<Point> points;
        const char* told;
    } cases[] = {
        {"points on one line", {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}},
         "SET1 1 (SPLINE1 101): the GRID points lie on one line, so no spline can be built; these boxes get no "
         "mode shapes."},
        {"two points", {{0, 0, 0}, {1, 2, 0}}, "fewer than three GRID points"},
        {"two GRIDs at one place", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}, {1, 1, 1}},
         "the spline system cannot be solved"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        wingModel(model, c.points);
        EXPECT_FALSE(splineModesToBoxes(model));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find(c.told), std::string::npos) << ui.messages[0].text;
        EXPECT_EQ(ui.messages[0].icon, common::MessageIcon::Warning);
        EXPECT_TRUE(model.modeCornerMatrix.blocks().empty());
        EXPECT_EQ(model.modeCornerMatrix.rows(), 12 * 12u);
    }
}

TEST_F(ModeSpline, CardBookkeeping)
{
    wingModel(model, wingBoxPoints());
    // A SET1 naming GRIDs that do not exist, a SPLINE1 without its SET1, one over no box.
    model.set1Cards[0].gridIds.push_back(999);
    model.set1Cards[0].gridIds.push_back(3);  // named twice: one point
    model.spline1Cards.push_back({102, 1, 1010001, 1010012, 77});
    model.spline1Cards.push_back({103, 1, 2000001, 2000010, 1});
    EXPECT_FALSE(splineModesToBoxes(model));
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[0].text, "GRID não encontrado!");
    EXPECT_EQ(ui.messages[0].caption, "     999");
    EXPECT_EQ(ui.messages[1].caption, "     999");  // once for each card that names the set
    EXPECT_EQ(ui.messages[2].text, "SPLINE1 102: there is no SET1 77; its boxes get no mode shapes.");
    EXPECT_EQ(ui.progressTotals, std::vector<unsigned>{3});
    EXPECT_EQ(ui.progressSteps, 3u);
    ASSERT_EQ(model.modeCornerMatrix.blocks().size(), 1u);
    EXPECT_EQ(model.modeCornerMatrix.blocks()[0].grids.size(), 16u);

    // A later run keeps nothing of an earlier one.
    model.spline1Cards.clear();
    ui.messages.clear();
    EXPECT_TRUE(splineModesToBoxes(model));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.progressTotals.back(), 0u);
    EXPECT_TRUE(model.modeCornerMatrix.blocks().empty());
    EXPECT_EQ(model.modeCornerMatrix.rows(), 12 * 12u);
    EXPECT_EQ(model.modeCornerMatrix.cols(), 3 * 16u);
    EXPECT_EQ(model.modeCornerMatrix.element(5, 5), 0.0);
}

TEST_F(ModeSpline, ALaterCardsWeightsStandWhereCardsShareABoxAndAGrid)
{
    // GRIDs 1-16 in SET1 1, GRIDs 9-20 in SET1 2: they share 9-16.
    std::vector<Point> points = wingBoxPoints();
    for (double y : {0.5, 3.5})
        for (double x : {0.9, 1.2})
            points.push_back({x, y, 0.4 - 0.1 * x});
    wingModel(model, points);
    Set1Card second{2, {}};
    for (std::int32_t id = 9; id <= 20; ++id)
        second.gridIds.push_back(id);
    model.set1Cards.push_back(second);
    model.spline1Cards.push_back({102, 1010001, 1010004, 1010009, 2});
    ASSERT_TRUE(splineModesToBoxes(model));

    AeroModelData first, later;
    for (AeroModelData* single : {&first, &later}) {
        wingModel(*single, points);
        single->set1Cards.push_back(second);
    }
    later.spline1Cards = {{102, 1010001, 1010004, 1010009, 2}};
    ASSERT_TRUE(splineModesToBoxes(first));
    ASSERT_TRUE(splineModesToBoxes(later));

    for (std::size_t b : {std::size_t{0}, std::size_t{5}}) {  // box 1010006 is under both cards
        const bool shared = b == 5;
        for (std::size_t g = 0; g < 20; ++g) {
            const std::size_t row = 12 * b + 3 * 2 + 1, col = 3 * g + 1;
            const bool inLater = shared && g >= 8;
            const double expected = inLater ? later.modeCornerMatrix.element(row, col)
                                            : first.modeCornerMatrix.element(row, col);
            EXPECT_EQ(model.modeCornerMatrix.element(row, col), expected) << "box " << b << " GRID " << g;
        }
    }

    // The product is the dense one.
    std::vector<ModeGridDisplacement> mode;
    for (std::int32_t id = 1; id <= 20; ++id)
        mode.push_back({id, 0.1 * id, std::sin(id), 1.0 / id, 0, 0, 0});
    model.modeShapes = {mode};
    ASSERT_TRUE(applyModeSplines(model, 0));
    std::vector<double> u;
    for (const ModeGridDisplacement& g : mode)
        u.insert(u.end(), {g.t1, g.t2, g.t3});
    for (std::size_t i = 0; i < model.modeCornerMatrix.rows(); ++i) {
        double dense = 0.0;
        for (std::size_t j = 0; j < model.modeCornerMatrix.cols(); ++j)
            dense += model.modeCornerMatrix.element(i, j) * u[j];
        EXPECT_NEAR(model.modeCornerDisplacements[i], dense, 1e-12) << "row " << i;
    }
}

TEST_F(ModeSpline, ApplyRefusesModesAndMatricesThatDoNotFit)
{
    wingModel(model, wingBoxPoints());
    setFieldMode(model, field);
    EXPECT_FALSE(applyModeSplines(model, 0));  // not splined yet
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("run it again"), std::string::npos);

    ASSERT_TRUE(splineModesToBoxes(model));
    model.modeSlopes = {42.0};
    for (int mode : {-1, 1}) {
        ui.messages.clear();
        EXPECT_FALSE(applyModeSplines(model, mode));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find("does not exist: 1 modes were read"), std::string::npos)
            << ui.messages[0].text;
    }
    model.grids.pop_back();
    EXPECT_FALSE(applyModeSplines(model, 0));
    EXPECT_EQ(model.modeSlopes, std::vector<double>{42.0});

    // Records of GRIDs that the model lacks are passed over.
    model.grids.push_back({16, 0, 0, 0});
    model.modeShapes[0].push_back({12345, 1, 1, 1, 0, 0, 0});
    EXPECT_TRUE(applyModeSplines(model, 0));
}

TEST_F(ModeSpline, WithoutGridPointsNothingChanges)
{
    wingModel(model, {});
    EXPECT_FALSE(splineModesToBoxes(model));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("no structural GRID points"), std::string::npos);
    EXPECT_EQ(model.modeCornerMatrix.rows(), 0u);
}

// The generated aircraft, read as the program reads it.
class WholeAircraft : public ModeSpline {
protected:
    void SetUp() override
    {
        ModeSpline::SetUp();
        const fs::path path =
            fs::temp_directory_path() / ("mode_spline_" + std::to_string(::getpid()) + ".dat");
        std::string error;
        ASSERT_TRUE(testing_support::writeAeroDeck(path, testing_support::makeAeroDeck(600), error)) << error;
        const bool read = readAeroModelFile(model, path) && readGridPoints(model, path);
        fs::remove(path);
        ASSERT_TRUE(read);
    }

    std::vector<std::size_t> boxesOfSet(std::int32_t setId) const
    {
        std::vector<std::size_t> boxes;
        for (const Spline1Card& card : model.spline1Cards)
            if (card.setg == setId)
                for (std::size_t b = 0; b < model.boxes.size(); ++b)
                    if (model.boxes[b].id >= static_cast<std::uint32_t>(card.box1) &&
                        model.boxes[b].id <= static_cast<std::uint32_t>(card.box2))
                        boxes.push_back(b);
        return boxes;
    }
};

TEST_F(WholeAircraft, StructureOnBothSkinsReproducesLinearFieldsEverywhere)
{
    testing_support::makeStructureGrids(model, 300);
    ASSERT_TRUE(splineModesToBoxes(model));
    EXPECT_TRUE(ui.messages.empty());
    setFieldMode(model, field);
    ASSERT_TRUE(applyModeSplines(model, 0));
    expectFieldAtBoxes(model, field, {1.0, 0.0, 0.0}, 1e-7, allBoxes(model));
}

TEST_F(WholeAircraft, FlatSurfaceGridsAreSplinedInTheirPlanes)
{
    // The deck's own GRIDs: spar lines of flat surfaces, and a row along the fuselage.
    EXPECT_FALSE(splineModesToBoxes(model));
    ASSERT_EQ(ui.messages.size(), 1u);
    const std::string& told = ui.messages[0].text;
    // Only the set that cannot carry a spline is told; the flat ones are not.
    EXPECT_EQ(told, "SET1 51 (SPLINE1 121, 122): the GRID points lie on one line, so no spline can be built; "
                    "these boxes get no mode shapes.");

    // A field linear in the right wing's plane, the plane through its GRIDs
    // (rounded to 4 decimals in the deck, hence the tolerance).
    const Point a{10.0, 1.5, 0.0}, b{13.5, 15.0, 0.9}, c{11.6, 1.5, 0.0};
    Point u{}, v{}, n{};
    for (int k = 0; k < 3; ++k) {
        u[k] = b[k] - a[k];
        v[k] = c[k] - a[k];
    }
    n = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (double& x : n)
        x /= length;
    // Subtracting each gradient's normal part makes the field depend on the in-plane position only.
    LinearField inPlane = field;
    for (Point& gradient : inPlane.b) {
        const double normal = gradient[0] * n[0] + gradient[1] * n[1] + gradient[2] * n[2];
        for (int k = 0; k < 3; ++k)
            gradient[k] -= normal * n[k];
    }
    setFieldMode(model, inPlane);
    ASSERT_TRUE(applyModeSplines(model, 0));
    const Point alongX{1.0 - n[0] * n[0], -n[0] * n[1], -n[0] * n[2]};
    expectFieldAtBoxes(model, inPlane, alongX, 2e-3, boxesOfSet(12));
}
