/*
 * Counts requests to the global operator new over all threads by replacing every plain form with
 * wrappers around malloc and free. allocate raises the largest request, bumps the count and adds
 * the block's usable size to the bytes held, raising the peak. release takes the same usable size
 * back off. The resets only move baselines: the count never resets, and peakHeld is measured from
 * what was held at resetPeakHeld.
 */
#include "tests/model/largest_allocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <malloc.h>

namespace {

std::atomic<std::size_t> largest{0};
std::atomic<std::size_t> count{0};
// Bytes held, as the allocator gives them (its usable size), and the most
// held since the reset.
std::atomic<std::size_t> held{0};
std::atomic<std::size_t> heldAtReset{0};
std::atomic<std::size_t> peak{0};

// Lifts `to` to `value` only when larger. A failed compare-exchange reloads `seen`, so the loop
// also ends once another thread has stored something at least as large. For example, to=8 and
// value=5 leaves 8.
void raise(std::atomic<std::size_t>& to, std::size_t value)
{
    std::size_t seen = to.load(std::memory_order_relaxed);
    while (value > seen && !to.compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
    }
}

}  // namespace

namespace testing_support {

void resetLargestAllocation()
{
    largest.store(0);
}

std::size_t largestAllocation()
{
    return largest.load();
}

std::size_t allocationCount()
{
    return count.load();
}

void resetPeakHeld()
{
    heldAtReset.store(held.load());
    peak.store(held.load());
}

std::size_t peakHeld()
{
    // Negative growth cannot show: peak starts at the held value at the reset, so the difference
    // is at least zero.
    return peak.load() - heldAtReset.load();
}

}  // namespace testing_support

// Every form of the plain operators is replaced, so that no allocation of
// another form (a sanitizer's own, say) is ever freed here.
namespace {

void* allocate(std::size_t size) noexcept
{
    raise(largest, size);
    count.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, but operator new must give a pointer even for a zero-size
    // request, so one byte is asked for.
    void* memory = std::malloc(size > 0 ? size : 1);
    if (memory) {
        // Held is counted in usable size rather than the request, because release has only the
        // pointer and reads the same usable size back from it.
        const std::size_t usable = ::malloc_usable_size(memory);
        raise(peak, held.fetch_add(usable, std::memory_order_relaxed) + usable);
    }
    return memory;
}

void release(void* memory) noexcept
{
    if (memory)
        held.fetch_sub(::malloc_usable_size(memory), std::memory_order_relaxed);
    std::free(memory);
}

void* allocateOrThrow(std::size_t size)
{
    if (void* memory = allocate(size))
        return memory;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size)
{
    return allocateOrThrow(size);
}

void* operator new[](std::size_t size)
{
    return allocateOrThrow(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}

void operator delete(void* memory) noexcept
{
    release(memory);
}

void operator delete[](void* memory) noexcept
{
    release(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    release(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    release(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    release(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    release(memory);
}
