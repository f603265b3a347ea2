#pragma once
// The largest single request to operator new since the last reset, over all
// threads: shows a reader that sizes memory from a number in the file before
// checking that the file can hold it. (This test program replaces the global
// operator new to count.)

#include <cstddef>

namespace testing_support {

void resetLargestAllocation();
std::size_t largestAllocation();

}  // namespace testing_support
