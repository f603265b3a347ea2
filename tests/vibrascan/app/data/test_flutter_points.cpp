/*
 * Tests AeMode::FlutterPtsCalc, which finds where a mode's damping crosses a level and fills
 * FlutterPts, and AeMode::gMaxCalc, which finds the largest damping up to a speed limit. The
 * helpers build an EVM that lists one AeMode, with each naming the other through Modes and Parent,
 * so that the mode can see the evolution's hasMPF flag. FlutterPtsCalc takes the negated reference
 * damping; called without one, it uses a level of 0. Each call replaces FlutterPts and resets
 * UnstableFromFirstPoint and ReachesLevelAtLastPoint, so tests can call it again on the same mode.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vibrascan/app/data/ae_mode.h"
#include "vibrascan/app/data/evm.h"

using namespace vibrascan;

namespace {

// G is the damping and f the frequency at the given speed; mpf defaults to empty so that
// three-value initializers compile.
struct SpeedPoint {
    float speed, G, f;
    std::vector<std::string> mpf = {};
};

// A mode of the given points inside an evolution that has marker labels or not.
struct Curve {
    std::shared_ptr<EVM> evm;  // holds the mode, which names it as its Parent
    std::shared_ptr<AeMode> mode;
    // These let a test write mode->FlutterPtsCalc() and *mode on a Curve as if it were the mode
    // pointer.
    AeMode* operator->() const { return mode.get(); }
    AeMode& operator*() const { return *mode; }
};

Curve curve(const std::vector<SpeedPoint>& points, bool hasMPF = false)
{
    // The evolution must name the mode and the mode its evolution: a mode without a Parent gives
    // no marker labels, as the orphan case below shows.
    Curve c{std::make_shared<EVM>(), std::make_shared<AeMode>()};
    c.evm->hasMPF = hasMPF;
    c.evm->Modes.push_back(c.mode);
    c.mode->Parent = c.evm;
    for (const SpeedPoint& s : points) {
        Point p;
        p.speed = s.speed;
        p.G = s.G;
        p.f = s.f;
        p.mpf = s.mpf;
        p.Parent = c.mode;
        c.mode->Points.push_back(p);
    }
    return c;
}

// A mode with the given dampings at 100, 200, 300 ... kn, with frequencies
// 5, 6, 7 ... Hz.
Curve dampingCurve(const std::vector<float>& dampings)
{
    std::vector<SpeedPoint> points;
    for (std::size_t i = 0; i < dampings.size(); ++i)
        points.push_back({100.0f * float(i + 1), dampings[i], 5.0f + float(i)});
    return curve(points);
}

void expectSpeeds(const AeMode& mode, const std::vector<double>& expected)
{
    // The size is asserted first so that the loop never indexes past FlutterPts; the streamed
    // index names the failing crossing.
    ASSERT_EQ(mode.FlutterPts.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(mode.FlutterPts[i].speed, expected[i], 1e-3) << i;
}

}  // namespace

TEST(FlutterPoints, InterpolateEveryMemberAtTheCrossing)
{
    // G goes from -0.01 to 0.02, so 0 lies a third of the way: speed 300 + 100/3 = 333.333, f 5 -
    // 0.6/3 = 4.8, sigma -0.3 + 0.6/3 = -0.1, kfreq 0.6 - 0.1/3 = 0.566667.
    const auto mode = curve({{300.0f, -0.01f, 5.0f}, {400.0f, 0.02f, 4.4f}});
    mode->Points[0].sigma = -0.3f;
    mode->Points[1].sigma = 0.3f;
    mode->Points[0].kfreq = 0.6f;
    mode->Points[1].kfreq = 0.5f;
    mode->Points[0].Mach = 0.7f;
    mode->Points[1].Mach = 0.9f;
    mode->FlutterPtsCalc();
    ASSERT_EQ(mode->FlutterPts.size(), 1u);
    const Point& n = mode->FlutterPts[0];
    EXPECT_NEAR(n.speed, 333.333, 1e-3);
    EXPECT_NEAR(n.f, 4.8, 1e-5);
    EXPECT_NEAR(n.re, 30.15929, 1e-4);
    // re is f times 2π, worked out in double and then rounded to float.
    EXPECT_EQ(n.re, static_cast<float>(static_cast<double>(n.f) * 6.28318530717958));
    EXPECT_NEAR(n.sigma, -0.1, 1e-6);
    EXPECT_NEAR(n.kfreq, 0.566667, 1e-6);
    // Mach is not interpolated: it is the previous point's.
    EXPECT_EQ(n.Mach, 0.7f);
    EXPECT_EQ(n.im, 0.0f);
    EXPECT_EQ(n.G, 0.0f);
    EXPECT_TRUE(n.mpf.empty());
    // The flutter point gets no Parent and no labels, since hasMPF is false; the input points stay
    // as they were.
    EXPECT_TRUE(n.Parent.expired());
    EXPECT_EQ(mode->Points.size(), 2u);
}

TEST(FlutterPoints, EveryCrossingOfTheReferenceDampingInOrder)
{
    const auto mode = curve({{100.0f, -0.01f, 5.0f},
                             {200.0f, 0.01f, 5.0f},
                             {300.0f, 0.05f, 5.0f},
                             {400.0f, 0.02f, 5.0f},
                             {500.0f, 0.04f, 5.0f}});
    // At a level of 0.03: 0.01 to 0.05 gives 200 + 100·0.02/0.04 = 250, the falling 0.05 to 0.02
    // gives 300 + 100·0.02/0.03 = 366.667, and 0.02 to 0.04 gives 450. Downward crossings count
    // too.
    mode->FlutterPtsCalc(-0.03);  // the negated reference damping 0.03
    expectSpeeds(*mode, {250.0, 366.667, 450.0});
    // A second call keeps only its own crossings.
    mode->FlutterPtsCalc();
    expectSpeeds(*mode, {150.0});
}

TEST(FlutterPoints, CurvesThatNeverCrossOrStepInSpeed)
{
    const struct {
        const char* name;
        std::vector<SpeedPoint> points;
        std::vector<double> speeds;
        double frequency;  // of the first crossing
    } cases[] = {
        {"never crosses", {{100, -0.03f, 5}, {200, -0.02f, 5}, {300, -0.01f, 5}}, {}, 0},
        {"stable again", {{100, -0.01f, 5}, {200, 0.01f, 5}, {300, -0.03f, 5}}, {150, 225}, 5},
        {"equal frequencies", {{100, -0.01f, 6.5f}, {200, 0.01f, 6.5f}}, {150}, 6.5},
        // Equal speeds take the first point's speed instead of dividing by zero.
        {"equal speeds", {{300, -0.01f, 5}, {300, 0.03f, 4.6f}}, {300}, 4.9},
        {"single stable point", {{100, -0.05f, 5}}, {}, 0},
        {"single unstable point", {{100, 0.05f, 5}}, {100}, 5},
    };
    // For "stable again", the fall from 0.01 to -0.03 crosses 0 a quarter of the way, at 225. For
    // "equal speeds", the same quarter gives f = 5 - 0.4/4 = 4.9.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mode = curve(c.points);
        mode->FlutterPtsCalc();
        expectSpeeds(*mode, c.speeds);
        if (!c.speeds.empty()) {
            // A frequency is checked only when there is a crossing, because FlutterPts[0] does not
            // exist otherwise.
            EXPECT_NEAR(mode->FlutterPts[0].f, c.frequency, 1e-5);
        }
    }
}

// Flutter tables print a damping of exactly the level at a speed point.
TEST(FlutterPoints, PointsOnTheLevelCrossItOnceWhenTheSidesDiffer)
{
    const struct {
        const char* name;
        std::vector<float> dampings;  // at 100, 200, 300 ... kn
        double reference;
        std::vector<double> speeds;
    } cases[] = {
        {"up through a point", {-0.0207f, 0.0f, 0.0151f}, 0.0, {200}},
        {"down through a point", {0.01f, 0.0f, -0.01f}, 0.0, {100, 200}},
        {"touches and returns", {-0.01f, 0.0f, -0.01f}, 0.0, {}},
        {"a run on the level, through", {0.01f, 0.0f, 0.0f, -0.01f}, 0.0, {100, 200}},
        {"a run on the level, back", {-0.01f, 0.0f, 0.0f, 0.0f, -0.01f}, 0.0, {}},
        {"starts on the level, crosses later", {0.0f, 0.0f, -0.01f, 0.01f}, 0.0, {350}},
        {"ends on the level", {-0.01f, 0.01f, 0.0f}, 0.0, {150, 300}},
        {"all on the level", {0.0f, 0.0f, 0.0f}, 0.0, {}},
        {"between and at points", {-0.01f, 0.01f, 0.0f, -0.02f, 0.0f, 0.0f, 0.03f}, 0.0, {150, 300, 500}},
        // The typed level meets the single-precision dampings as they are stored.
        {"through a reference of 0.03", {0.02f, 0.03f, 0.04f}, 0.03, {200}},
        {"touching a reference of 0.1", {0.0f, 0.1f, 0.0f}, 0.1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mode = dampingCurve(c.dampings);
        // A point exactly on the level counts once, as that point, when the points before and
        // after it lie on opposite sides. A run on the level counts at its first point. For
        // example, {-0.01, 0.01, 0, -0.02, 0, 0, 0.03} gives 150 between points, 300 for the fall
        // through the third point, and 500 for the run that then rises.
        mode->FlutterPtsCalc(-c.reference);
        expectSpeeds(*mode, c.speeds);
    }
}

// A mode above the level from its first speed point has no crossing to give:
// its flutter speed is that point's or lower, and is told so.
TEST(FlutterPoints, AModeUnstableFromItsFirstPointFlutterThere)
{
    const struct {
        const char* name;
        std::vector<float> dampings;  // at 100, 200, 300 ... kn
        double reference;
        std::vector<double> speeds;
        bool fromFirstPoint;
    } cases[] = {
        {"positive from the first point", {0.01f, 0.02f, 0.03f}, 0.0, {100}, true},
        {"zero then positive", {0.0f, 0.0f, 0.01f}, 0.0, {100}, true},
        {"zero then negative", {0.0f, -0.01f, -0.02f}, 0.0, {}, false},
        {"negative throughout", {-0.03f, -0.02f, -0.01f}, 0.0, {}, false},
        {"all on the level", {0.0f, 0.0f}, 0.0, {}, false},
        {"positive, then stable, then flutter", {0.01f, -0.01f, 0.01f}, 0.0, {100, 150, 250}, true},
        {"above a reference of 0.03", {0.04f, 0.05f}, 0.03, {100}, true},
        {"below a reference of 0.03", {0.02f, 0.05f}, 0.03, {133.333}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mode = dampingCurve(c.dampings);
        // Mach is set on the first point only, so the check below shows that the flutter point
        // copies that point's own values.
        mode->Points[0].Mach = 0.8f;
        // {0, 0, 0.01} counts as unstable from the first point, since the mode leaves the level
        // upward. {0.02, 0.05} at 0.03 crosses a third of the way, at 133.333, and is not marked.
        mode->FlutterPtsCalc(-c.reference);
        expectSpeeds(*mode, c.speeds);
        EXPECT_EQ(mode->UnstableFromFirstPoint, c.fromFirstPoint);
        if (c.fromFirstPoint) {
            const Point& first = mode->FlutterPts[0];
            EXPECT_EQ(first.f, 5.0f);
            EXPECT_EQ(first.Mach, 0.8f);
        }
    }
    // A later call for a level the mode starts below clears the mark.
    const auto mode = curve({{100, 0.01f, 5}, {200, 0.02f, 5}});
    // The first call, at level 0, marks the mode. At 0.05 both points lie below the level, so the
    // mark goes and no points remain.
    mode->FlutterPtsCalc();
    mode->FlutterPtsCalc(-0.05);
    EXPECT_FALSE(mode->UnstableFromFirstPoint);
    EXPECT_TRUE(mode->FlutterPts.empty());
}

// A mode that reaches the level at its last speed point crosses it, if at
// all, beyond the computed range: that point stands for the crossing, at its
// speed or above, and is told so.
TEST(FlutterPoints, AModeReachingTheLevelAtItsLastPointFlutterThere)
{
    const struct {
        const char* name;
        std::vector<float> dampings;  // at 100, 200, 300 ... kn
        double reference;
        std::vector<double> speeds;
        bool atLastPoint;
    } cases[] = {
        {"stable up to the level at the last point", {-0.03f, -0.02f, 0.0f}, 0.0, {300}, true},
        {"on the level from a point to the end", {-0.03f, 0.0f, 0.0f}, 0.0, {200}, true},
        {"unstable, then back to the level at the end", {-0.01f, 0.01f, 0.0f}, 0.0, {150, 300}, true},
        {"unstable from the first point to the level", {0.01f, 0.0f}, 0.0, {100, 200}, true},
        {"at a reference of 0.03", {0.01f, 0.02f, 0.03f}, 0.03, {300}, true},
        {"touches the level before the end", {-0.01f, 0.0f, -0.01f}, 0.0, {}, false},
        {"all on the level", {0.0f, 0.0f}, 0.0, {}, false},
        {"a single point on the level", {0.0f}, 0.0, {}, false},
        {"stable to the end", {-0.03f, -0.02f, -0.01f}, 0.0, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mode = dampingCurve(c.dampings);
        // Mach is set on the last point only, so a flutter point copied from it carries 0.8.
        mode->Points.back().Mach = 0.8f;
        mode->FlutterPtsCalc(-c.reference);
        expectSpeeds(*mode, c.speeds);
        EXPECT_EQ(mode->ReachesLevelAtLastPoint, c.atLastPoint);
        if (c.atLastPoint) {
            // The point's own values, as at any flutter point on a speed point.
            ASSERT_FALSE(mode->FlutterPts.empty());
            const Point& last = mode->FlutterPts.back();
            // dampingCurve puts point k at speed 100·(k+1), so a speed of 300 maps back to index
            // 2.
            const Point& reached = mode->Points[std::size_t(last.speed / 100.0f) - 1];
            EXPECT_EQ(last.f, reached.f);
            EXPECT_EQ(last.Mach, reached.Mach);
        }
    }
    // A later call for a level the mode does not end on clears the mark.
    const auto mode = dampingCurve({-0.02f, 0.0f});
    // This mode ends on level 0 and is marked; at 0.05 it ends below and never reaches the level.
    mode->FlutterPtsCalc();
    ASSERT_TRUE(mode->ReachesLevelAtLastPoint);
    mode->FlutterPtsCalc(-0.05);
    EXPECT_FALSE(mode->ReachesLevelAtLastPoint);
    EXPECT_TRUE(mode->FlutterPts.empty());
}

TEST(FlutterPoints, ACrossingAtAPointIsThatPoint)
{
    const std::vector<std::string> labels = {"W1B", "W1T", "F1V", "A1R", "W2B"};
    // The middle point lies on the level, with the two sides of opposite sign, so the crossing is
    // that point. Its sigma, kfreq, Mach and labels are copied, not interpolated.
    const auto mode = curve({{350.0f, -0.0207f, 3.3331f, {"p"}},
                             {400.0f, 0.0f, 3.3917f, labels},
                             {450.0f, 0.0151f, 3.4609f, {"c"}}},
                            true);
    mode->Points[1].Mach = 0.8f;
    mode->Points[1].sigma = -0.05f;
    mode->Points[1].kfreq = 0.124f;
    mode->FlutterPtsCalc();
    ASSERT_EQ(mode->FlutterPts.size(), 1u);
    const Point& n = mode->FlutterPts[0];
    EXPECT_EQ(n.speed, 400.0f);
    EXPECT_EQ(n.f, 3.3917f);
    EXPECT_EQ(n.Mach, 0.8f);
    EXPECT_EQ(n.sigma, -0.05f);
    EXPECT_EQ(n.kfreq, 0.124f);
    EXPECT_EQ(n.re, static_cast<float>(static_cast<double>(n.f) * 6.28318530717958));
    EXPECT_EQ(n.mpf, labels);
}

TEST(FlutterPoints, MarkerLabelsComeFromTheNearerPoint)
{
    const std::vector<std::string> p = {"p1", "p2", "p3", "p4", "p5"};
    const std::vector<std::string> c = {"c1", "c2", "c3", "c4", "c5"};
    const struct {
        const char* name;
        float pG, cG;
        std::vector<std::string> cLabels;
        bool hasMPF;
        std::vector<std::string> labels;
    } cases[] = {
        {"nearer the previous point", -0.01f, 0.03f, c, true, p},
        {"nearer the current point", -0.03f, 0.01f, c, true, c},
        {"half way", -0.02f, 0.02f, c, true, c},
        {"nearer point with fewer labels", -0.03f, 0.01f, {"c1", "c2"}, true, {"c1", "c2"}},
        {"no labels in the evolution", -0.03f, 0.01f, c, false, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // From pG -0.01 to cG 0.03, the crossing lies a quarter of the way, so it is nearer the
        // previous point and takes its labels. At exactly half way, the current point's labels
        // win. Labels are copied whole, even fewer than five, and are dropped when hasMPF is
        // false.
        const auto mode = curve({{100, k.pG, 5, p}, {200, k.cG, 5, k.cLabels}}, k.hasMPF);
        mode->FlutterPtsCalc();
        ASSERT_EQ(mode->FlutterPts.size(), 1u);
        EXPECT_EQ(mode->FlutterPts[0].mpf, k.labels);
    }

    AeMode orphan;  // a mode outside any evolution has no labels to give
    // The copied points still carry labels, but this mode has no Parent, so none reach the flutter
    // point.
    orphan.Points = curve({{100, -0.03f, 5, p}, {200, 0.01f, 5, c}}, true)->Points;
    orphan.FlutterPtsCalc();
    ASSERT_EQ(orphan.FlutterPts.size(), 1u);
    EXPECT_TRUE(orphan.FlutterPts[0].mpf.empty());
}

TEST(MaximumDamping, LargestDampingUpToTheSpeedLimit)
{
    // The 250 kn point comes last, to show that candidates are taken by speed, not by position in
    // the list.
    const auto mode = curve({{100, 0.01f, 5},
                             {200, 0.03f, 5},
                             {300, 0.02f, 5},
                             {400, 0.05f, 5},
                             {500, 0.04f, 5},
                             {250, 0.04f, 5}});  // within a limit after points above it
    const struct {
        double vmax;
        float gmax, vg;
    } cases[] = {
        {50.0, 0.01f, 100.0f},  // the first point is always a candidate
        {200.0, 0.03f, 200.0f}, // a point at the limit counts
        {280.0, 0.04f, 250.0f}, {350.0, 0.04f, 250.0f}, {400.0, 0.05f, 400.0f},
        {1.0e40, 0.05f, 400.0f},
    };
    // At a limit of 280, the candidates are 100, 200 and 250, so the maximum is 0.04 at 250. At
    // 350, adding 300 (0.02) changes nothing. At 400 the maximum becomes 0.05.
    for (const auto& c : cases) {
        const std::optional<DampingMaximum> result = mode->gMaxCalc(c.vmax);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->gmax, static_cast<double>(c.gmax)) << c.vmax;
        EXPECT_EQ(result->vg, static_cast<double>(c.vg)) << c.vmax;
    }

    const auto tie = curve({{100, 0.0f, 5}, {200, 0.02f, 5}, {300, 0.02f, 5}});
    // With equal dampings at 200 and 300, the first one found is kept.
    EXPECT_EQ(tie->gMaxCalc(700.0)->vg, 200.0);
    // A lone point above the limit is still returned, as the first point always is; a mode with no
    // points gives an empty optional.
    EXPECT_EQ(curve({{120, -0.02f, 5}})->gMaxCalc(0.0)->vg, 120.0);
    EXPECT_FALSE(curve({})->gMaxCalc(700.0));
}
