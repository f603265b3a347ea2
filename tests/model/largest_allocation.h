#pragma once
// What operator new was asked for, over all threads: the largest single
// request since the last reset shows a reader that sizes memory from a number
// in the file before checking that the file can hold it; the count of
// requests, work done per line that a reader could do once; the most held at
// once, a reader that keeps more than it needs. (This test program replaces
// the global operator new and delete to count.)

#include <cstddef>

namespace testing_support {

void resetLargestAllocation();
std::size_t largestAllocation();

// Requests to operator new so far.
std::size_t allocationCount();

// The most bytes held at once since the last reset, beyond what was held at
// the reset.
void resetPeakHeld();
std::size_t peakHeld();

}  // namespace testing_support
