#pragma once
// One aircraft in another length unit: the text of an aerodynamic model file
// and of its reference files with every length multiplied by a factor s (s =
// 1000 turns metres into millimetres), as a deck written in that unit holds
// them. Model files: the coordinates of the CAERO1, GRID and CORD2R cards, the
// reference chord of the AERO card, and the "$" keys (lengths x s, areas x
// s^2). Reference files ("TUNEL", "CL", "XCP" lines): the point x, y and z x s,
// the value as the file's kind asks (a spanwise CL is chord x cl, a length; a
// DCP and an XCP in percent of chord are not).
//
// Numbers are read and written in the C locale's form whatever the user's.
// Cards are read as the example files write them: small-field, continuation
// lines right after their card. A card with lengths is written back in free
// field with nine digits; the keys and the reference records keep their
// columns, with as many digits as fit.

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <string_view>

#include "common/numbers.h"
#include "common/text_format.h"

namespace testing_support {

// `value` with as many decimals as fit, right-justified in `width` columns.
inline std::string scaledField(double value, int width)
{
    for (int decimals = width - 2; decimals >= 0; --decimals) {
        const std::string text = common::cformat("%*.*f", width, decimals, value);
        if (static_cast<int>(text.size()) == width)
            return text;
    }
    return std::string(static_cast<std::size_t>(width), '*');
}

// The line with the number in its columns [first, first + width) (1-based)
// multiplied by `factor`.
inline std::string scaleColumns(std::string line, std::size_t first, int width, double factor)
{
    const std::size_t start = first - 1;
    if (line.size() < start + static_cast<std::size_t>(width))
        line.resize(start + static_cast<std::size_t>(width), ' ');
    const double value = common::strictReal(line.substr(start, static_cast<std::size_t>(width))).value();
    return line.replace(start, static_cast<std::size_t>(width), scaledField(value * factor, width));
}

// A small-field card line with its `fields` (1-based: field 1 holds the card
// name or the continuation mark) multiplied by `factor`, written as free field
// so that every digit of a single-precision value is kept.
inline std::string scaleFields(const std::string& line, std::initializer_list<int> fields, double factor)
{
    std::string out;
    for (int f = 1; f <= 10; ++f) {
        const std::size_t first = 8 * static_cast<std::size_t>(f - 1);
        std::string field = first < line.size() ? line.substr(first, 8) : std::string();
        field.erase(0, field.find_first_not_of(' '));
        field.erase(field.find_last_not_of(' ') + 1);
        if (std::find(fields.begin(), fields.end(), f) != fields.end())
            field = common::cformat("%#.9g", common::strictReal(field).value() * factor);
        out += (f > 1 ? "," : "") + field;
    }
    return out;
}

inline std::string scaledModelText(const std::string& text, double s)
{
    struct Key {
        std::string_view name;
        int power;  // of s
    };
    static constexpr Key keys[] = {{"AREA_REF", 2},     {"CHORD_REF", 1},     {"SPAN_REF", 1},   {"X_REF", 1},
                                   {"AileronChord", 1}, {"AileronArea", 2},   {"ElevatorChord", 1},
                                   {"ElevatorArea", 2}, {"RudderChord", 1},   {"RudderArea", 2}};
    std::istringstream in(text);
    std::string out, line, card;
    int continuation = 0;
    while (std::getline(in, line)) {
        const std::string name = line.substr(0, line.find_first_of(" \t"));
        if (line.rfind('$', 0) == 0) {
            for (const Key& key : keys)
                if (line.find(key.name) != std::string::npos)
                    line = scaleColumns(std::move(line), 22, 10, std::pow(s, key.power));
        } else if (line.rfind('+', 0) == 0) {
            ++continuation;
            if (card == "CAERO1" && continuation == 1)
                line = scaleFields(line, {2, 3, 4, 5, 6, 7, 8, 9}, s);
            else if (card == "CORD2R" && continuation == 1)
                line = scaleFields(line, {2, 3, 4}, s);
        } else {
            card = name;
            continuation = 0;
            if (card == "GRID")
                line = scaleFields(line, {4, 5, 6}, s);
            else if (card == "CORD2R")
                line = scaleFields(line, {4, 5, 6, 7, 8, 9}, s);
            else if (card == "AERO")
                line = scaleFields(line, {4}, s);
        }
        out += line + '\n';
    }
    return out;
}

// A reference file's records: x, y and z (columns 17-40) x s, the value
// (columns 41-48) x valueFactor; comment lines as they are.
inline std::string scaledReferenceText(const std::string& text, double s, double valueFactor)
{
    std::istringstream in(text);
    std::string out, line;
    while (std::getline(in, line)) {
        if (line.rfind('$', 0) != 0 && line.size() >= 48) {
            for (std::size_t first : {17, 25, 33})
                line = scaleColumns(std::move(line), first, 8, s);
            line = scaleColumns(std::move(line), 41, 8, valueFactor);
        }
        out += line + '\n';
    }
    return out;
}

}  // namespace testing_support
