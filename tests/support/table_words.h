#pragma once
// A table line as a spreadsheet or a split on white space reads it: its words,
// and each word as a plain decimal number (no Nastran exponent without E).

#include <charconv>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

// The lines of a written text, without their line ends.
inline std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

inline std::vector<std::string> wordsOf(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The number a word holds whole; nullopt for "1.5-3", "0.51.25" or text.
inline std::optional<double> wordNumber(const std::string& word)
{
    double value = 0.0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// Every word of the line as a number, or nullopt when one is not.
inline std::optional<std::vector<double>> tableNumbers(const std::string& line)
{
    std::vector<double> numbers;
    for (const std::string& word : wordsOf(line)) {
        const auto number = wordNumber(word);
        if (!number)
            return std::nullopt;
        numbers.push_back(*number);
    }
    return numbers;
}

}  // namespace testing_support
