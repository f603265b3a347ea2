#pragma once
// The input files of a reading benchmark: one per problem size, written when
// first asked for, with the line ends of line_ends.h, and removed at exit.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include <unistd.h>

#include "bench/line_ends.h"

namespace bench_support {

class SizedFiles {
public:
    // `write` writes the file of a size; false when it cannot.
    using Write = std::function<bool(const std::filesystem::path& path, std::int64_t size)>;

    SizedFiles(std::string stem, Write write) : stem_(std::move(stem)), write_(std::move(write)) {}
    SizedFiles(const SizedFiles&) = delete;
    SizedFiles& operator=(const SizedFiles&) = delete;

    ~SizedFiles()
    {
        for (const auto& [size, path] : files_)
            std::filesystem::remove(path);
    }

    // Empty when the file could not be written.
    const std::filesystem::path& path(std::int64_t size)
    {
        std::filesystem::path& p = files_[size];
        if (p.empty()) {
            p = std::filesystem::temp_directory_path() /
                (stem_ + "_" + std::to_string(::getpid()) + "_" + std::to_string(size) + ".dat");
            if (write_(p, size))
                applyLineEnds(p);
            else
                p.clear();
        }
        return p;
    }

private:
    std::string stem_;
    Write write_;
    std::map<std::int64_t, std::filesystem::path> files_;
};

}  // namespace bench_support
