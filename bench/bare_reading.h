#pragma once
// The floor of any text reader, measured in the same run as the read: the
// files read as lines, and as bytes split at the line ends.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "common/text_lines.h"

namespace bench_support {

// The bytes of every file in memory, split at each line end.
inline std::size_t readBytesAndSplitLines(const std::vector<std::filesystem::path>& files)
{
    std::size_t lines = 0;
    for (const std::filesystem::path& path : files) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        std::string bytes(std::filesystem::file_size(path), '\0');
        const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        std::vector<std::string_view> split;
        for (std::size_t start = 0; start < got;) {
            std::size_t end = bytes.find('\n', start);
            if (end == std::string::npos)
                end = got;
            split.emplace_back(bytes.data() + start, end - start);
            start = end + 1;
        }
        benchmark::DoNotOptimize(split.data());
        lines += split.size();
    }
    return lines;
}

// Every line of the files as a string, as readTextLines gives them to the
// project's line readers.
inline std::size_t readTextLines(const std::vector<std::filesystem::path>& files)
{
    std::size_t lines = 0;
    for (const std::filesystem::path& path : files) {
        std::vector<std::string> read;
        std::string error;
        common::readTextLines(path, read, error);
        lines += read.size();
    }
    return lines;
}

template <class Work>
double bestSeconds(Work work)
{
    double best = 1e300;
    for (int k = 0; k < 3; ++k) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(work());
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// The bare work of the same run beside the read's own time: the files read
// as lines (lines_ms) and as bytes split at the line ends (bytes_ms), each the
// best of three, and the read's time over each.
inline void reportBareWork(benchmark::State& state, const std::vector<std::filesystem::path>& files,
                           double readSeconds)
{
    const double lines = bestSeconds([&] { return readTextLines(files); });
    const double bytes = bestSeconds([&] { return readBytesAndSplitLines(files); });
    state.counters["lines_ms"] = lines * 1e3;
    state.counters["x_lines"] = readSeconds / lines;
    state.counters["bytes_ms"] = bytes * 1e3;
    state.counters["x_bytes"] = readSeconds / bytes;
}

}  // namespace bench_support
