#pragma once
// A file's text with one habit of another writer put in: every `from` replaced
// by `to`, for each pair in turn.

#include <initializer_list>
#include <string>
#include <utility>

namespace vibrascan_test {

inline std::string replacedEverywhere(std::string text,
                                      std::initializer_list<std::pair<std::string, std::string>> changes)
{
    for (const auto& [from, to] : changes)
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    return text;
}

}  // namespace vibrascan_test
