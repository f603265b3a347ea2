#include "common/huge_pages.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace common {

namespace {

constexpr std::size_t hugePage = std::size_t{2} << 20;

}  // namespace

void adviseHugePages(const void* begin, std::size_t bytes)
{
    if (bytes < hugePage)
        return;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(begin) + bytes) / page * page;
    if (end > start)
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

}  // namespace common
