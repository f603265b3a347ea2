#pragma once
// Work arrays of hundreds of megabytes touched for the first time in huge
// pages where the system gives them: in a virtual machine a small page's
// first touch can cost tens of microseconds, so that a 4,000 x 4,000 matrix
// took most of a second before a byte of it was computed.

#include <cstddef>
#include <memory_resource>
#include <vector>

namespace common {

// Asks the system to back the whole pages of [begin, begin + bytes) with huge
// pages once they are first touched; a hint the system may ignore, and none
// for less than a huge page.
void adviseHugePages(const void* begin, std::size_t bytes);

// Room for `count` items in `items`; the memory no item holds yet is first
// touched in huge pages.
template <class T>
void reserveInHugePages(std::vector<T>& items, std::size_t count)
{
    items.reserve(count);
    adviseHugePages(items.data() + items.size(), (items.capacity() - items.size()) * sizeof(T));
}

// Blocks for a memory resource that many small containers fill at once (a
// monotonic buffer per thread, say), each block first touched in huge pages.
class HugePageBlocks final : public std::pmr::memory_resource {
private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override;
};

}  // namespace common
