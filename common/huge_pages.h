#pragma once
// Work arrays of hundreds of megabytes touched for the first time in huge
// pages where the system gives them: in a virtual machine a small page's
// first touch can cost tens of microseconds, so that a 4,000 x 4,000 matrix
// took most of a second before a byte of it was computed.

#include <cstddef>
#include <vector>

namespace common {

// Asks the system to back the whole pages of [begin, begin + bytes) with huge
// pages once they are first touched; a hint the system may ignore, and none
// for less than a huge page.
void adviseHugePages(const void* begin, std::size_t bytes);

// Empties `elements`, with room for `size` of them: storage that has to
// grow is new, and first touched in huge pages.
template <class T>
void clearWithRoomInHugePages(std::vector<T>& elements, std::size_t size)
{
    elements.clear();
    if (elements.capacity() >= size)
        return;
    std::vector<T> fresh;
    fresh.reserve(size);
    adviseHugePages(fresh.data(), size * sizeof(T));
    elements.swap(fresh);
}

}  // namespace common
