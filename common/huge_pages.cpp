#include "common/huge_pages.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace common {

namespace {

constexpr std::size_t hugePage = std::size_t{2} << 20;

// A block of a huge page or more starts at one, so that the whole of it can
// be huge pages.
std::size_t blockAlignment(std::size_t bytes, std::size_t alignment)
{
    return bytes >= hugePage ? std::max(alignment, hugePage) : alignment;
}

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

void* HugePageBlocks::do_allocate(std::size_t bytes, std::size_t alignment)
{
    void* block = ::operator new(bytes, std::align_val_t(blockAlignment(bytes, alignment)));
    adviseHugePages(block, bytes);
    return block;
}

void HugePageBlocks::do_deallocate(void* block, std::size_t bytes, std::size_t alignment)
{
    ::operator delete(block, std::align_val_t(blockAlignment(bytes, alignment)));
}

bool HugePageBlocks::do_is_equal(const std::pmr::memory_resource& other) const noexcept
{
    return this == &other;
}

}  // namespace common
