#pragma once
// Whether a reader's cost grows with its file and no faster: a file and one
// of eight times its lines are read in one process, each the fastest of a few
// runs in processor time, which a loaded machine leaves about as it is. A
// linear reader takes about 8 times as long for the larger; one that searches
// the rest of the text at every line, 64 times.

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

#include <malloc.h>
#include <omp.h>

#include <gtest/gtest.h>

#include "tests/support/processor_time.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_habits.h"

namespace testing_support {

// The larger file's lines over the smaller's.
inline constexpr std::size_t growthFactor = 8;

// Memory once taken stays with the process while a growth test measures:
// the allocator neither gives the heap's top back nor maps a large block of
// its own, whose pages (tens of microseconds each to touch first in a virtual
// machine) would otherwise be touched anew or not as its state comes and
// goes, a cost far beyond the reads' own.
class KeptMemory {
public:
    KeptMemory()
    {
        ::mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
        ::mallopt(M_MMAP_THRESHOLD, largestHeapBlock);
    }
    ~KeptMemory()
    {
        ::mallopt(M_TRIM_THRESHOLD, defaultThreshold);
        ::mallopt(M_MMAP_THRESHOLD, defaultThreshold);
    }
    KeptMemory(const KeptMemory&) = delete;
    KeptMemory& operator=(const KeptMemory&) = delete;

private:
    static constexpr int largestHeapBlock = 32 << 20;  // glibc's limit
    static constexpr int defaultThreshold = 128 << 10;
};

// A test of a reader's growth, in which readGrowsLinearly measures. It runs
// in an optimised build only: in the sanitizers' unoptimised one each read
// costs more in itself than its lines do, which hides how the cost grows.
// Readers work on one thread meanwhile: one that parses a small file on its
// own thread and a large one on all would add the waking of the others to
// the large file's processor time, the more the more cores the machine has.
class GrowthTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
#ifndef NDEBUG
        GTEST_SKIP() << "a reader's growth is measured in an optimised build";
#endif
        ::omp_set_num_threads(1);
    }

    void TearDown() override
    {
        ::omp_set_num_threads(threads_);
        TempFolderTest::TearDown();
    }

private:
    const KeptMemory kept_;
    const int threads_ = ::omp_get_max_threads();
};

// `text` written in `habit` to `path`.
inline std::filesystem::path writeInHabit(const std::filesystem::path& path, std::string_view text,
                                          const TextHabit& habit)
{
    std::ofstream(path, std::ios::binary) << habit.written(text);
    return path;
}

// Succeeds when reading `large` (growthFactor times the lines of `small`)
// with `read` (false when it refuses what it reads) costs less than 2.5 times
// that factor over reading `small`: 20 for 8, where linear is 8 and square 64.
// Each is read a few times and the fastest taken; a ratio past the bound,
// unless far past it, is measured again before it fails, so that a load that
// came and went fails nothing.
template <class Input, class Read>
::testing::AssertionResult readGrowsLinearly(const Read& read, const Input& small, const Input& large)
{
    constexpr double bound = 2.5 * growthFactor;
    const auto timed = [&](const Input& input, double& fastest) {
        const double start = processSeconds();
        const bool accepted = read(input);
        fastest = std::min(fastest, processSeconds() - start);
        return accepted;
    };
    double smallSeconds = 1e300, largeSeconds = 1e300;
    for (int round = 0; round < 3; ++round) {
        for (int run = 0; run < 3; ++run) {
            if (!timed(small, smallSeconds) || !timed(large, largeSeconds))
                return ::testing::AssertionFailure() << "the reader refused what it read";
        }
        if (largeSeconds < bound * smallSeconds)
            return ::testing::AssertionSuccess();
        if (largeSeconds > 2 * bound * smallSeconds)
            break;
    }
    return ::testing::AssertionFailure() << growthFactor << " times the lines took " << largeSeconds / smallSeconds
                                         << " times as long (" << smallSeconds << " s against " << largeSeconds
                                         << " s)";
}

// A reader of files: reads the file at the path, false when it refuses it.
using FileRead = std::function<bool(const std::filesystem::path&)>;

// The same for a reader of files.
inline ::testing::AssertionResult fileReadGrowsLinearly(const FileRead& read, const std::filesystem::path& small,
                                                        const std::filesystem::path& large)
{
    return readGrowsLinearly(read, small, large);
}

}  // namespace testing_support
