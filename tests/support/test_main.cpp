// Test programs take the locale from the environment, as the GUI programs do
// (Qt sets it at start-up), so that the run under LC_ALL=de_DE.UTF-8 exercises
// every parse and format with a decimal comma in the C library's locale.

//
// They run with the programs' OpenMP wait policy (unless the environment sets
// one) and name it on the error stream.

#include <clocale>
#include <cstdio>

#include <gtest/gtest.h>

#include "common/thread_wait_policy.h"

int main(int argc, char** argv)
{
    common::settleThreadWaitPolicy();
    std::fprintf(stderr, "OpenMP wait policy: %s\n", common::threadWaitPolicy().c_str());
    std::setlocale(LC_ALL, "");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
