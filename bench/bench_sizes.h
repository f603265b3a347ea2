#pragma once
// Problem sizes of a benchmark: the realistic ones, or one small size when
// BENCH_SMALL is set (the test run only checks that the benchmark still works).

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include <benchmark/benchmark.h>

inline void applySizes(benchmark::internal::Benchmark* b, std::initializer_list<std::int64_t> sizes,
                       std::int64_t small)
{
    if (std::getenv("BENCH_SMALL")) {
        b->Arg(small);
        return;
    }
    for (std::int64_t size : sizes)
        b->Arg(size);
}
