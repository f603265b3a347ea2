#pragma once
// Three-dimensional vector operations on points and directions stored as three
// consecutive doubles. The model derives from Vec3Math so that computations call
// them on the model object; the class itself holds nothing.

namespace aero {

struct Vec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    const double* data() const { return &x; }
};
static_assert(sizeof(Vec3) == 3 * sizeof(double), "Vec3 must be three packed doubles");

class Vec3Math {
public:
    static Vec3 cross(const double* a, const double* b);
    static Vec3 subtract(const double* a, const double* b);
    // a / |a| component by component; the zero vector gives non-finite components.
    static Vec3 normalize(const double* a);
    static double dot(const double* a, const double* b);

    // Whether the segment A-B crosses the plane through the triangle's three
    // points (nine doubles: P0, P1, P2), strictly between A and B. The plane
    // only: where the crossing lies relative to the corners is not tested. `t`,
    // the crossing's parameter along A-B, is written unless the segment is
    // parallel to the plane.
    static bool segmentCrossesTrianglePlane(const double* triangle, const double* a,
                                            const double* b, double& t);
};

}  // namespace aero
