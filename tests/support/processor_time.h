#pragma once
// Processor time of the whole process: a loaded machine that holds the
// process back adds nothing to it, and work handed to other threads counts.
// A test that bounds how much work a command does before it reports or stops
// measures this, not the clock on the wall.

#include <ctime>

namespace testing_support {

inline double processSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

}  // namespace testing_support
