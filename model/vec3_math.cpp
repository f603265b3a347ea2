#include "model/vec3_math.h"

#include <cmath>

namespace aero {

Vec3 Vec3Math::cross(const double* a, const double* b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vec3 Vec3Math::subtract(const double* a, const double* b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Vec3 Vec3Math::normalize(const double* a)
{
    const double length = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    return {a[0] / length, a[1] / length, a[2] / length};
}

double Vec3Math::dot(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

bool Vec3Math::segmentCrossesTrianglePlane(const double* triangle, const double* a,
                                           const double* b, double& t)
{
    const double* p0 = triangle;
    const Vec3 e1 = subtract(triangle + 3, p0);
    const Vec3 e2 = subtract(triangle + 6, p0);
    const Vec3 ab = subtract(a, b);

    // det of the columns (A - B), e1, e2, expanded along the first column.
    const double det = ab.x * (e1.y * e2.z - e1.z * e2.y) - ab.y * (e1.x * e2.z - e1.z * e2.x) +
                       ab.z * (e1.x * e2.y - e1.y * e2.x);
    if (det == 0.0)
        return false;

    const Vec3 n = cross(e1.data(), e2.data());
    const Vec3 ap0 = subtract(a, p0);
    t = dot(ap0.data(), n.data()) / det;
    return t > 0.0 && t < 1.0;
}

}  // namespace aero
