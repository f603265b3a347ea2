// Every benchmark program runs with the programs' OpenMP wait policy (unless
// the environment sets one) and names it in its report.

#include <benchmark/benchmark.h>

#include "common/thread_wait_policy.h"

namespace {

const bool policyNamed = [] {
    common::settleThreadWaitPolicy();
    benchmark::AddCustomContext("omp_wait_policy", common::threadWaitPolicy());
    return true;
}();

}  // namespace
