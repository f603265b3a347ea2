#pragma once
// Entries like those of a downwash matrix: magnitudes log-uniform over
// 1e-6..2, alternating signs. Most take the exponent form in a small field.

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

inline std::vector<double> downwashValues(std::int64_t count)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> decade(-6.0, std::log10(2.0));
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i)
        values.push_back((i % 2 == 0 ? 1.0 : -1.0) * std::pow(10.0, decade(random)));
    return values;
}
