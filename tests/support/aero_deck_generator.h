#pragma once
// A consistent aerodynamic model deck of a whole aircraft with exactly the
// number of boxes asked for, for tests and benchmarks: left and right wing with
// aileron and aileron tab, left and right horizontal tail with elevator and tab
// (its inboard panels divided by AEFACT lists), vertical tail with rudder and
// tab, horizontal and vertical fuselage panels; one SPLINE1 per CAERO1 over SET1
// sets of structural GRID points, CORD2R hinge axes, and "$" keys for every
// component range (the default ranges), the reference values and the hinge
// axes. Box ids lie in the default component ranges, and left and right boxes
// are mirror images, so every box of one side has its partner.
//
// The same deck can be written in small-field, large-field or free-field form;
// every number has the same text in all three, so they read to the same model.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "common/text_format.h"

namespace testing_support {

enum class CardForm { SmallField, LargeField, FreeField };

struct AeroDeck {
    std::string text;
    std::size_t boxCount = 0;
    std::vector<std::int32_t> caeroIds;  // EIDs of the CAERO1 cards in file order
    std::vector<std::int32_t> gridIds;   // structural GRID points in file order
};

// Box counts the deck can be made with: the fixed panels need the smallest, the
// id ranges of the control surfaces bound the largest.
inline constexpr std::size_t minimumDeckBoxes = 148;
inline constexpr std::size_t maximumDeckBoxes = 13522;

namespace deck_detail {

// Boxes added per step of the spanwise multiplier m, and those of the fixed
// horizontal fuselage panel; the vertical fuselage panel takes the remainder.
inline constexpr std::size_t boxesPerStep = 107;
inline constexpr std::size_t fixedBoxes = 40;

// One half of a lifting surface: leading edge from root to tip, chord varying
// linearly along it.
struct Surface {
    double rootX, rootY, rootZ, tipX, tipY, tipZ, rootChord, tipChord;
    bool left;  // mirrored to negative y

    double chordAt(double eta) const { return rootChord + eta * (tipChord - rootChord); }
    void point(double eta, double xi, double p[3]) const
    {
        p[0] = rootX + eta * (tipX - rootX) + xi * chordAt(eta);
        p[1] = (rootY + eta * (tipY - rootY)) * (left ? -1.0 : 1.0);
        p[2] = rootZ + eta * (tipZ - rootZ);
    }
};

// Numbers as the deck writes them: up to four decimals in at most seven
// characters, so that a blank always parts two small fields.
inline std::string real(double value)
{
    std::string text = common::fitReal(std::round(value * 1e4) / 1e4 + 0.0, 7, 4);
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

inline std::string integer(std::int64_t value)
{
    return std::to_string(value);
}

inline std::string padded(std::string text, std::size_t width)
{
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

class DeckWriter {
public:
    explicit DeckWriter(CardForm form) : form_(form) {}

    void comment(const std::string& text) { text_ += "$ " + text + "\n"; }
    void line(const std::string& text) { text_ += text + "\n"; }

    // A key with its value(s) at columns 22-31 (and 52-61).
    void key(const std::string& name, const std::string& first, const std::string& last = "")
    {
        std::string text = padded("$ " + name, 21);
        text += std::string(10 - std::min<std::size_t>(first.size(), 10), ' ') + first;
        if (!last.empty()) {
            text = padded(text, 51);
            text += std::string(10 - std::min<std::size_t>(last.size(), 10), ' ') + last;
        }
        line(text);
    }

    // Data fields from field 2 on, blank ones as empty strings.
    void card(const std::string& name, const std::vector<std::string>& fields)
    {
        const bool large = form_ == CardForm::LargeField;
        const std::size_t perLine = large ? 4 : 8;
        const std::size_t lines = std::max<std::size_t>(1, (fields.size() + perLine - 1) / perLine);
        std::string mark;
        for (std::size_t l = 0; l < lines; ++l) {
            const std::size_t begin = l * perLine;
            const std::size_t end = std::min(fields.size(), begin + perLine);
            const bool more = l + 1 < lines;
            const std::string nextMark = more ? std::string(large ? "*" : "+") + "C" + integer(++marks_) : "";
            if (form_ == CardForm::FreeField) {
                std::string text = l == 0 ? name : "+";
                for (std::size_t f = begin; f < end; ++f)
                    text += "," + fields[f];
                line(text);
                continue;
            }
            std::string text = padded(l == 0 ? name + (large ? "*" : "") : mark, 8);
            for (std::size_t f = begin; f < end; ++f)
                text += padded(fields[f], large ? 16 : 8);
            if (more)
                text = padded(text, 72) + nextMark;
            else
                text.erase(text.find_last_not_of(' ') + 1);
            line(text);
            mark = nextMark;
        }
    }

    const std::string& text() const { return text_; }

private:
    CardForm form_;
    std::string text_;
    int marks_ = 0;
};

struct Panel {
    const char* what;
    std::int32_t eid;
    const Surface* surface;
    double eta0, eta1, xi0, xi1;
    int nspan, nchord;
    std::int32_t lspan;  // AEFACT of the spanwise divisions when nspan is 0
    std::int32_t setId;  // SET1 of its spline
};

// Side 1 of a card is the root, except on the left, where it is the tip, so
// that every normal points up (or to the left on the fin).
inline std::vector<std::string> caeroFields(const Panel& p)
{
    const Surface& s = *p.surface;
    const double eta1 = s.left ? p.eta1 : p.eta0;
    const double eta4 = s.left ? p.eta0 : p.eta1;
    double p1[3], p4[3];
    s.point(eta1, p.xi0, p1);
    s.point(eta4, p.xi0, p4);
    const double depth = p.xi1 - p.xi0;
    return {integer(p.eid), "1", "", p.nspan ? integer(p.nspan) : "0", integer(p.nchord),
            p.nspan ? "" : integer(p.lspan), "", "1",
            real(p1[0]), real(p1[1]), real(p1[2]), real(depth * s.chordAt(eta1)),
            real(p4[0]), real(p4[1]), real(p4[2]), real(depth * s.chordAt(eta4))};
}

// A hinge axis: origin at the inboard end of the hinge line, z up (sideways on
// the fin), x across the hinge line pointing aft.
inline std::vector<std::string> hingeFields(std::int32_t cid, const Surface& s, double eta0,
                                            double eta1, double xi, bool fin)
{
    double a[3], tip[3];
    s.point(eta0, xi, a);
    s.point(eta1, xi, tip);
    double along[3] = {tip[0] - a[0], tip[1] - a[1], tip[2] - a[2]};
    // Across the hinge line, in the plane normal to the z axis.
    double across[3] = {fin ? along[2] : along[1], fin ? 0.0 : -along[0], fin ? -along[0] : 0.0};
    const double length = std::sqrt(across[0] * across[0] + across[1] * across[1] + across[2] * across[2]);
    const double aft = across[0] < 0 ? -1.0 : 1.0;
    for (double& c : across)
        c *= aft / length;
    const double b[3] = {a[0], a[1] + (fin ? 1.0 : 0.0), a[2] + (fin ? 0.0 : 1.0)};
    return {integer(cid), "", real(a[0]), real(a[1]), real(a[2]), real(b[0]), real(b[1]), real(b[2]),
            real(a[0] + across[0]), real(a[1] + across[1]), real(a[2] + across[2])};
}

}  // namespace deck_detail

inline AeroDeck makeAeroDeck(std::size_t boxCount, CardForm form = CardForm::SmallField)
{
    using namespace deck_detail;
    if (boxCount < minimumDeckBoxes || boxCount > maximumDeckBoxes)
        throw std::invalid_argument("box count outside the deck generator's range");
    const int n = static_cast<int>((boxCount - fixedBoxes - 1) / boxesPerStep);
    const int remainder = static_cast<int>(boxCount - fixedBoxes - boxesPerStep * n);

    const Surface wingLeft{10.0, 1.5, 0.0, 13.5, 15.0, 0.9, 4.0, 1.6, true};
    const Surface wingRight{10.0, 1.5, 0.0, 13.5, 15.0, 0.9, 4.0, 1.6, false};
    const Surface tailLeft{30.0, 0.8, 1.0, 32.0, 6.0, 1.3, 2.6, 1.2, true};
    const Surface tailRight{30.0, 0.8, 1.0, 32.0, 6.0, 1.3, 2.6, 1.2, false};
    // The fin stands in y = 0: its span runs along z.
    const Surface fin{28.5, 0.0, 1.5, 32.5, 0.0, 7.5, 4.0, 2.0, false};
    // Fuselage plates: one across y (the horizontal one), one up z.
    const Surface fuselageFloor{2.0, -1.5, 0.0, 2.0, 1.5, 0.0, 26.0, 26.0, false};
    const Surface fuselageWall{2.0, 0.0, 0.0, 2.0, 0.0, 1.6, 26.0, 26.0, false};

    const Panel panels[] = {
        {"Wing, left, inboard", 1200001, &wingLeft, 0.0, 0.5, 0.0, 1.0, 2 * n, 8, 0, 11},
        {"Wing, left, outboard", 1250001, &wingLeft, 0.5, 1.0, 0.0, 0.75, 2 * n, 6, 0, 11},
        {"Aileron, left", 1010001, &wingLeft, 0.5, 1.0, 0.75, 0.92, 2 * n, 2, 0, 11},
        {"Aileron tab, left", 1110001, &wingLeft, 0.5, 1.0, 0.92, 1.0, 2 * n, 1, 0, 11},
        {"Wing, right, inboard", 1300001, &wingRight, 0.0, 0.5, 0.0, 1.0, 2 * n, 8, 0, 12},
        {"Wing, right, outboard", 1350001, &wingRight, 0.5, 1.0, 0.0, 0.75, 2 * n, 6, 0, 12},
        {"Aileron, right", 1010501, &wingRight, 0.5, 1.0, 0.75, 0.92, 2 * n, 2, 0, 12},
        {"Aileron tab, right", 1110501, &wingRight, 0.5, 1.0, 0.92, 1.0, 2 * n, 1, 0, 12},
        {"Horizontal tail, left, inboard", 2200001, &tailLeft, 0.0, 0.5, 0.0, 1.0, 0, 6, 21, 21},
        {"Horizontal tail, left, outboard", 2250001, &tailLeft, 0.5, 1.0, 0.0, 0.7, n, 4, 0, 21},
        {"Elevator, left", 2010001, &tailLeft, 0.5, 1.0, 0.7, 0.9, n, 2, 0, 21},
        {"Elevator tab, left", 2110001, &tailLeft, 0.5, 1.0, 0.9, 1.0, n, 1, 0, 21},
        {"Horizontal tail, right, inboard", 2300001, &tailRight, 0.0, 0.5, 0.0, 1.0, 0, 6, 22, 22},
        {"Horizontal tail, right, outboard", 2350001, &tailRight, 0.5, 1.0, 0.0, 0.7, n, 4, 0, 22},
        {"Elevator, right", 2010501, &tailRight, 0.5, 1.0, 0.7, 0.9, n, 2, 0, 22},
        {"Elevator tab, right", 2110501, &tailRight, 0.5, 1.0, 0.9, 1.0, n, 1, 0, 22},
        {"Vertical tail, lower", 3200001, &fin, 0.0, 0.4, 0.0, 1.0, n, 6, 0, 31},
        {"Vertical tail, upper", 3250001, &fin, 0.4, 1.0, 0.0, 0.7, n, 4, 0, 31},
        {"Rudder", 3010001, &fin, 0.4, 1.0, 0.7, 0.9, n, 2, 0, 31},
        {"Rudder tab", 3110001, &fin, 0.4, 1.0, 0.9, 1.0, n, 1, 0, 31},
        {"Fuselage, horizontal", 5000001, &fuselageFloor, 0.0, 1.0, 0.0, 1.0, 4, 10, 0, 51},
        {"Fuselage, vertical", 6000001, &fuselageWall, 0.0, 1.0, 0.0, 1.0, 1, remainder, 0, 51},
    };

    // Cosine spacing on the inboard tail panels, denser at both ends. It is
    // symmetric, so the left panel, which runs from tip to root, takes the
    // same fractions as the right one and its boxes mirror the right boxes.
    std::vector<std::string> rightFractions{"22"}, leftFractions{"21"};
    for (int k = 0; k <= n; ++k) {
        const std::string fraction = real(0.5 - 0.5 * std::cos(std::numbers::pi * k / n));
        rightFractions.push_back(fraction);
        leftFractions.push_back(fraction);
    }

    DeckWriter out(form);
    out.comment("Aerodynamic box model of a generated aircraft: " +
                integer(static_cast<std::int64_t>(boxCount)) + " boxes.");
    out.comment("Component box-id ranges (first in columns 22-31, last in columns 52-61).");
    const struct {
        const char* key;
        std::int32_t first, last;
    } ranges[] = {
        {"RangeWingI", 1010001, 1500000},        {"RangeWingletI", 1000001, 1010000},
        {"RangeHTI", 2000001, 2500000},          {"RangeVTI", 3000001, 4000000},
        {"RangeHorPylonI", 4400001, 4410000},    {"RangeVertPylonI", 4020001, 4030000},
        {"RangeHorEngineI", 4010001, 4020000},   {"RangeVertEngineI", 4030001, 4040000},
        {"RangeHorFuselageI", 5000001, 6000000}, {"RangeVerFuselageI", 6000001, 7000000},
        {"RangeAilI", 1010001, 1011001},         {"RangeAilTabI", 1110001, 1111001},
        {"RangeElevI", 2010001, 2011000},        {"RangeElevTabI", 2110001, 2111001},
        {"RangeRudderI", 3010001, 3011000},      {"RangeRudderTabI", 3110001, 3111000},
    };
    for (const auto& r : ranges)
        out.key(r.key, integer(r.first), integer(r.last));

    // The wing's trapezoid extended to the plane of symmetry.
    const double rootEta = -wingRight.rootY / (wingRight.tipY - wingRight.rootY);
    const double centreChord = wingRight.chordAt(rootEta);
    const double taper = wingRight.tipChord / centreChord;
    const double meanChord = 2.0 / 3.0 * centreChord * (1 + taper + taper * taper) / (1 + taper);
    const auto flapArea = [](const Surface& s, double eta0, double eta1, double xi0, double xi1) {
        return (xi1 - xi0) * (s.chordAt(eta0) + s.chordAt(eta1)) / 2.0 *
               std::hypot(s.tipY - s.rootY, s.tipZ - s.rootZ) * (eta1 - eta0);
    };
    const auto flapChord = [](const Surface& s, double eta0, double eta1, double xi0, double xi1) {
        return (xi1 - xi0) * s.chordAt((eta0 + eta1) / 2.0);
    };
    out.comment("Reference values.");
    out.key("AREA_REF", real((centreChord + wingRight.tipChord) * wingRight.tipY));
    out.key("CHORD_REF", real(meanChord));
    out.key("SPAN_REF", real(2.0 * wingRight.tipY));
    out.key("X_REF", real(wingRight.rootX + 0.25 * meanChord));
    out.key("AileronChord", real(flapChord(wingRight, 0.5, 1.0, 0.75, 0.92)));
    out.key("AileronArea", real(flapArea(wingRight, 0.5, 1.0, 0.75, 0.92)));
    out.key("ElevatorChord", real(flapChord(tailRight, 0.5, 1.0, 0.7, 0.9)));
    out.key("ElevatorArea", real(flapArea(tailRight, 0.5, 1.0, 0.7, 0.9)));
    out.key("RudderChord", real(flapChord(fin, 0.4, 1.0, 0.7, 0.9)));
    out.key("RudderArea", real(flapArea(fin, 0.4, 1.0, 0.7, 0.9)));

    const struct {
        const char* key;
        std::int32_t cid;
        const Surface* surface;
        double eta0, eta1, xi;
    } hinges[] = {
        {"AilLeftCORD2R", 901, &wingLeft, 0.5, 1.0, 0.75},
        {"AilRightCORD2R", 902, &wingRight, 0.5, 1.0, 0.75},
        {"AilTabLeftCORD2R", 903, &wingLeft, 0.5, 1.0, 0.92},
        {"AilTabRightCORD2R", 904, &wingRight, 0.5, 1.0, 0.92},
        {"ElevLeftCORD2R", 905, &tailLeft, 0.5, 1.0, 0.7},
        {"ElevRightCORD2R", 906, &tailRight, 0.5, 1.0, 0.7},
        {"ElevTabLeftCORD2R", 907, &tailLeft, 0.5, 1.0, 0.9},
        {"ElevTabRightCORD2R", 908, &tailRight, 0.5, 1.0, 0.9},
        {"RudderCORD2R", 909, &fin, 0.4, 1.0, 0.7},
        {"RudderTabCORD2R", 910, &fin, 0.4, 1.0, 0.9},
    };
    out.comment("CORD2R ids of the hinge axes.");
    for (const auto& h : hinges)
        out.key(h.key, real(h.cid));

    out.comment("Flight reference: velocity, reference chord, density.");
    out.card("AERO", {"0", "250.0", real(meanChord), "1.225"});
    out.card("PAERO1", {"1"});

    AeroDeck deck;
    std::int32_t splineId = 100;
    for (const Panel& p : panels) {
        out.comment(p.what);
        out.card("CAERO1", caeroFields(p));
        const int boxes = p.nchord * (p.nspan != 0 ? p.nspan : n);
        out.card("SPLINE1", {integer(++splineId), integer(p.eid), integer(p.eid),
                             integer(p.eid + boxes - 1), integer(p.setId)});
        deck.caeroIds.push_back(p.eid);
        deck.boxCount += static_cast<std::size_t>(boxes);
    }
    out.comment("Spanwise divisions of the inboard horizontal tail panels.");
    out.card("AEFACT", leftFractions);
    out.card("AEFACT", rightFractions);

    out.comment("Hinge axes.");
    for (const auto& h : hinges)
        out.card("CORD2R", hingeFields(h.cid, *h.surface, h.eta0, h.eta1, h.xi, h.surface == &fin));

    // Structural points: front and rear spar at five stations of each lifting
    // surface, and a row along the fuselage.
    const struct {
        std::int32_t firstId, setId;
        const Surface* surface;
        bool thru;  // the SET1 as a THRU range, or as a list of ids
    } structures[] = {
        {10001, 11, &wingLeft, true},  {10101, 12, &wingRight, false},
        {20001, 21, &tailLeft, true},  {20101, 22, &tailRight, false},
        {30001, 31, &fin, true},
    };
    out.comment("Structural points of the splines.");
    for (const auto& st : structures) {
        std::vector<std::string> members{integer(st.setId)};
        std::int32_t id = st.firstId;
        for (double eta : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            for (double xi : {0.2, 0.65}) {
                double p[3];
                st.surface->point(eta, xi, p);
                out.card("GRID", {integer(id), "", real(p[0]), real(p[1]), real(p[2])});
                deck.gridIds.push_back(id);
                if (!st.thru)
                    members.push_back(integer(id));
                ++id;
            }
        }
        if (st.thru)
            members.insert(members.end(), {integer(st.firstId), "THRU", integer(id - 1)});
        out.card("SET1", members);
    }
    std::vector<std::string> fuselageSet{"51"};
    for (std::int32_t k = 0; k < 6; ++k) {
        const std::int32_t id = 50001 + k;
        out.card("GRID", {integer(id), "", real(4.0 + 4.0 * k), "0.0", "0.0"});
        deck.gridIds.push_back(id);
        fuselageSet.push_back(integer(id));
    }
    out.card("SET1", fuselageSet);
    out.line("ENDDATA");
    deck.text = out.text();
    return deck;
}

inline bool writeAeroDeck(const std::filesystem::path& path, const AeroDeck& deck, std::string& error)
{
    return common::writeFileAtomically(path, deck.text, error);
}

}  // namespace testing_support
