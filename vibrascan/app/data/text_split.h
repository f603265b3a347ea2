#pragma once
// Splitting a line at every separator; a separator at the end gives an empty
// last field, which counts.

#include <string_view>
#include <vector>

namespace vibrascan {

inline std::vector<std::string_view> splitAt(std::string_view text, char separator)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        fields.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            return fields;
        start = end + 1;
    }
}

}  // namespace vibrascan
