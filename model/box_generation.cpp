#include "model/box_generation.h"

#include <algorithm>
#include <cmath>

#include "model/aero_model_data.h"

namespace aero {

namespace {

// A card's four corner points: leading edge P1 (side 1) and P4 (side 4),
// trailing edge P2 and P3, chords along x.
struct CardCorners {
    Point3 p1, p2, p3, p4;
};

CardCorners cardCorners(const Caero1Card& card)
{
    return {{card.x1, card.y1, card.z1},
            {card.x1 + card.x12, card.y1, card.z1},
            {card.x4 + card.x43, card.y4, card.z4},
            {card.x4, card.y4, card.z4}};
}

// Point at chordwise fraction s and spanwise fraction t of the card. The weights
// are formed in single precision, as the fractions are.
Point3 cardPoint(const CardCorners& p, float s, float t)
{
    const double ws = static_cast<double>(1.0f - s);
    const double wt = static_cast<double>(1.0f - t);
    const double ds = static_cast<double>(s);
    const double dt = static_cast<double>(t);
    Point3 q;
    for (int c = 0; c < 3; ++c)
        q[c] = wt * (ws * p.p1[c] + ds * p.p2[c]) + dt * (ws * p.p4[c] + ds * p.p3[c]);
    return q;
}

// Chordwise first, then spanwise; ids count up from the card's EID.
void appendCardBoxes(const Caero1Card& card, const std::vector<AefactCard>& aefacts,
                     std::vector<AeroBox>& boxes)
{
    const std::vector<float> s = divisionFractions(card.nchord, card.lchord, aefacts);
    const std::vector<float> t = divisionFractions(card.nspan, card.lspan, aefacts);
    if (s.size() < 2 || t.size() < 2)
        return;
    const CardCorners corners = cardCorners(card);
    std::uint32_t k = 0;
    for (std::size_t j = 0; j + 1 < t.size(); ++j) {
        for (std::size_t i = 0; i + 1 < s.size(); ++i) {
            AeroBox box;
            box.id = static_cast<std::uint32_t>(card.eid) + k++;
            box.caeroId = static_cast<std::uint32_t>(card.eid);
            box.corner1 = cardPoint(corners, s[i], t[j]);
            box.corner2 = cardPoint(corners, s[i + 1], t[j]);
            box.corner3 = cardPoint(corners, s[i + 1], t[j + 1]);
            box.corner4 = cardPoint(corners, s[i], t[j + 1]);
            boxes.push_back(box);
        }
    }
}

std::int32_t signedId(const AeroBox& box)
{
    return static_cast<std::int32_t>(box.id);
}

bool idsAreDistinct(const std::vector<AeroBox>& boxes)
{
    std::vector<std::int32_t> ids;
    ids.reserve(boxes.size());
    for (const AeroBox& box : boxes)
        ids.push_back(signedId(box));
    std::sort(ids.begin(), ids.end());
    return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
}

// Ascending id, compared as signed numbers. With distinct ids every sort gives
// the same order; repeated ids are ordered by a selection sort (the first of the
// smallest ids moves forward by exchange), which fixes which copy comes first.
void sortById(std::vector<AeroBox>& boxes)
{
    if (idsAreDistinct(boxes)) {
        std::sort(boxes.begin(), boxes.end(),
                  [](const AeroBox& a, const AeroBox& b) { return signedId(a) < signedId(b); });
        return;
    }
    for (std::size_t p = 0; p + 1 < boxes.size(); ++p) {
        std::size_t smallest = p;
        for (std::size_t q = p + 1; q < boxes.size(); ++q) {
            if (signedId(boxes[q]) < signedId(boxes[smallest]))
                smallest = q;
        }
        if (smallest != p)
            std::swap(boxes[p], boxes[smallest]);
    }
}

double triangleArea(const Point3& apex, const Point3& a, const Point3& b)
{
    const Vec3 edgeA = Vec3Math::subtract(a.data(), apex.data());
    const Vec3 edgeB = Vec3Math::subtract(b.data(), apex.data());
    const Vec3 n = Vec3Math::cross(edgeA.data(), edgeB.data());
    return std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z) / 2.0;
}

Point3 midPoint(const Point3& a, const Point3& b)
{
    return {(a[0] + b[0]) / 2.0, (a[1] + b[1]) / 2.0, (a[2] + b[2]) / 2.0};
}

}  // namespace

std::vector<float> divisionFractions(std::int32_t count, std::int32_t aefactId,
                                     const std::vector<AefactCard>& aefacts)
{
    std::vector<float> fractions;
    if (count != 0) {
        for (std::int32_t k = 0; k <= count; ++k)
            fractions.push_back(static_cast<float>(k) / static_cast<float>(count));
        return fractions;
    }
    for (const AefactCard& list : aefacts) {
        if (list.sid == aefactId)
            fractions.insert(fractions.end(), list.values.begin(), list.values.end());
    }
    return fractions;
}

void generateBoxes(AeroModelData& model)
{
    model.boxes.clear();
    for (const Caero1Card& card : model.caero1Cards)
        appendCardBoxes(card, model.aefactCards, model.boxes);
    sortById(model.boxes);
}

void computeBoxPoints(AeroModelData& model)
{
    for (AeroBox& box : model.boxes) {
        box.leadingEdgeMid = midPoint(box.corner1, box.corner4);
        box.trailingEdgeMid = midPoint(box.corner2, box.corner3);
        // The chord points lie on the chord through the leading-edge mid-point:
        // only x moves aft.
        const Point3& le = box.leadingEdgeMid;
        const double centreX = (le[0] + box.trailingEdgeMid[0]) / 2.0;
        box.centre = {centreX, le[1], le[2]};
        box.quarterChordPoint = {(le[0] + centreX) / 2.0, le[1], le[2]};
        box.threeQuarterChordPoint = {(box.trailingEdgeMid[0] + centreX) / 2.0, le[1], le[2]};
        box.area = triangleArea(box.corner1, box.corner4, box.corner2) +
                   triangleArea(box.corner3, box.corner4, box.corner2);
    }
}

void computeBoxNormals(AeroModelData& model)
{
    for (AeroBox& box : model.boxes) {
        const Vec3 toSecond = Vec3Math::subtract(box.corner1.data(), box.corner2.data());
        const Vec3 toFourth = Vec3Math::subtract(box.corner1.data(), box.corner4.data());
        Vec3 across = Vec3Math::cross(toSecond.data(), toFourth.data());
        // A panel without root chord (X12 = 0) makes its root boxes triangles
        // whose first corners coincide: their diagonals give the same side.
        if (across.x == 0.0 && across.y == 0.0 && across.z == 0.0) {
            const Vec3 firstDiagonal = Vec3Math::subtract(box.corner3.data(), box.corner1.data());
            const Vec3 secondDiagonal = Vec3Math::subtract(box.corner4.data(), box.corner2.data());
            across = Vec3Math::cross(firstDiagonal.data(), secondDiagonal.data());
        }
        const Vec3 n = Vec3Math::normalize(across.data());
        box.normal = {n.x, n.y, n.z};
    }
}

const AeroBox* firstUnusableBox(const AeroModelData& model)
{
    for (const AeroBox& box : model.boxes) {
        const bool finiteNormal = std::all_of(box.normal.begin(), box.normal.end(),
                                              [](double component) { return std::isfinite(component); });
        if (!(box.area > 0.0 && std::isfinite(box.area)) || !finiteNormal)
            return &box;
    }
    return nullptr;
}

}  // namespace aero
