#pragma once
// The blocks of a Nastran punch file (.pch). Each result block starts with a
// "$TITLE   =" line, followed by "$" heading lines that say what it holds
// ("$EIGENVECTOR", "$REAL OUTPUT", "$SUBCASE ID =", "$EIGENVALUE = ... MODE =
// n", or another result type), then its data lines. A point of a real vector
// takes two lines (columns counted from 1):
//
//   point line    id in 1-10, point type in 18, T1 21-36, T2 39-54, T3 57-72
//   continuation  "-CONT-" in 1-6 (or blank up to column 18), R1 21-36,
//                 R2 39-54, R3 57-72
//
// Columns 73-80 hold a sequence number. "$" lines amid the data are comments.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace aero {

enum class PunchBlockKind { RealEigenvector, ComplexEigenvector, OtherResult };

struct PunchPointVector {
    std::int32_t id = 0;
    std::array<double, 3> translation{};
    std::array<double, 3> rotation{};
};

struct PunchBlock {
    // A block without a type heading is taken as real eigenvectors.
    PunchBlockKind kind = PunchBlockKind::RealEigenvector;
    std::string heading;               // the heading naming another result type
    std::optional<std::int64_t> mode;  // MODE of its "$EIGENVALUE" heading
    std::size_t modeLine = 0;          // 1-based line of that heading; 0 for none
    std::size_t firstDataLine = 0;     // 0 for a block without data
    std::vector<PunchPointVector> grids;  // real eigenvectors only
    std::size_t otherPoints = 0;          // scalar and extra points, left out
};

// Splits the lines into blocks and reads the grid points of the real
// eigenvector blocks (the data of other blocks is passed over). A malformed
// data line fails the whole file: `error` then names its line and the fault.
bool parsePunchBlocks(const std::vector<std::string_view>& lines, std::vector<PunchBlock>& blocks,
                      std::string& error);

}  // namespace aero
