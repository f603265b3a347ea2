#pragma once
// Whether a command whose memory grows with a square of its input (a matrix
// of every pair, a population of candidates) fits into what the machine can
// give, asked before anything is allocated: the system hands out address
// space freely and only runs out while the pages are written, when the
// program has frozen the desktop or is killed.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace common {

// The memory this process may still take without the system swapping or
// ending a process: the system's available memory (MemAvailable of
// /proc/meminfo), or what the process's control group still allows where that
// is less. Nothing when the system tells neither.
std::optional<std::uint64_t> availableMemory();

// Where a command learns the available memory; tests put a figure in place.
using MemoryProbe = std::function<std::optional<std::uint64_t>()>;

// A number of bytes as a user reads it: "900 KB", "12.3 MB", "40.1 GB" (powers
// of 1000).
std::string memoryAmount(std::uint64_t bytes);

// What a command refused for memory tells: "<work> needs about <need> of
// memory, but only <available> are available. <wayOut>"
std::string memoryShortText(std::uint64_t need, std::uint64_t available, const std::string& work,
                            const std::string& wayOut);

}  // namespace common
