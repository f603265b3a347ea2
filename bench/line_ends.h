#pragma once
// The line ends of the files a reading benchmark writes: LF as generated, or,
// with BENCH_LINE_ENDS=cr in the environment, an old Mac editor's lone CR,
// the habit in which a reader that searches the rest of the text at every
// line takes hours where it should take seconds. The test script runs the
// readers so, with a time limit.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

namespace bench_support {

// Turns every LF of a file written with LF line ends into a CR, when the
// environment asks for lone CRs.
inline void applyLineEnds(const std::filesystem::path& file)
{
    const char* ends = std::getenv("BENCH_LINE_ENDS");
    if (!ends || std::string_view(ends) != "cr")
        return;
    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    std::vector<char> block(std::size_t{1} << 20);
    const auto blockSize = static_cast<std::streamsize>(block.size());
    for (std::streamoff at = 0;;) {
        bytes.seekg(at);
        bytes.read(block.data(), blockSize);
        const std::streamsize got = bytes.gcount();
        if (got <= 0)
            break;
        std::replace(block.begin(), block.begin() + got, '\n', '\r');
        bytes.clear();
        bytes.seekp(at);
        bytes.write(block.data(), got);
        at += got;
        if (got < blockSize)
            break;
    }
}

}  // namespace bench_support
