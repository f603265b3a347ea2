#pragma once
// Arithmetic on the Vector3 fields of the panel records. Cross products,
// differences and unit vectors come from Vec3Math, so that the panel code forms
// them exactly as the rest of the model does.

#include <cmath>

#include "model/vec3_math.h"
#include "panel/panel_records.h"

namespace aero {

inline Vector3 toVector3(const Vec3& v)
{
    return {v.x, v.y, v.z};
}

inline Vector3 sum(const Vector3& a, const Vector3& b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

inline Vector3 difference(const Vector3& a, const Vector3& b)
{
    return toVector3(Vec3Math::subtract(a.data(), b.data()));
}

inline Vector3 scaled(double s, const Vector3& a)
{
    return {s * a[0], s * a[1], s * a[2]};
}

inline Vector3 midPoint(const Vector3& a, const Vector3& b)
{
    return {(a[0] + b[0]) / 2.0, (a[1] + b[1]) / 2.0, (a[2] + b[2]) / 2.0};
}

inline double dot(const Vector3& a, const Vector3& b)
{
    return Vec3Math::dot(a.data(), b.data());
}

inline Vector3 cross(const Vector3& a, const Vector3& b)
{
    return toVector3(Vec3Math::cross(a.data(), b.data()));
}

inline double length(const Vector3& a)
{
    return std::sqrt(dot(a, a));
}

// a / |a|; the zero vector gives non-finite components.
inline Vector3 unitVector(const Vector3& a)
{
    return toVector3(Vec3Math::normalize(a.data()));
}

}  // namespace aero
