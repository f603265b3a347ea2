#pragma once
// OUTPUT4 files made on the fly for the reader tests, with the matrix a reader
// must give for them (record i is row i). Everything is drawn from a seeded
// std::mt19937, whose sequence the standard fixes, so a file is the same on
// every machine.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <libalglib/ap.h>

#include "common/numbers.h"

namespace testing_support {

struct Output4TestFile {
    std::string content;
    alglib::complex_2d_array expected;
};

namespace output4_detail {

inline std::string padded(std::string text, std::size_t width, bool left = false)
{
    if (text.size() < width)
        text.insert(left ? text.size() : 0, width - text.size(), ' ');
    return text;
}

inline std::string integerField(long long value)
{
    return padded(std::to_string(value), 8);
}

// A 16-character value field, mostly in the layout Nastran writes and now and
// then in another form that a reader must take as well.
inline std::string valueField(std::mt19937& random)
{
    const bool negative = random() % 2 == 0;
    std::string digits = std::to_string(1000000000 + random() % 9000000000u);  // ten digits
    const int exponent = static_cast<int>(random() % 25) - 12;
    const std::string sign = negative ? "-" : "";
    const std::string mantissa = digits.substr(0, 1) + "." + digits.substr(1);
    const std::string exponentDigits = (std::abs(exponent) < 10 ? "0" : "") + std::to_string(std::abs(exponent));
    const std::string exponentSign = exponent < 0 ? "-" : "+";
    switch (random() % 40) {
    case 0: return padded(sign + mantissa + exponentSign + exponentDigits, 16);  // Nastran's without E
    case 1: return padded(sign + mantissa + "D" + exponentSign + exponentDigits, 16);
    case 2: return padded((negative ? "-" : "+") + mantissa + "E" + exponentSign + exponentDigits, 16);
    case 3: return padded(sign + "." + digits.substr(1) + "E" + exponentSign + exponentDigits, 16);
    case 4: return padded(sign + mantissa + exponentSign + "1" + exponentDigits, 16);  // three exponent digits
    case 5: return padded(sign + digits.substr(0, 4) + "E" + exponentSign + exponentDigits, 16, true);
    case 6: return padded(sign + std::to_string(random() % 1000), 16);
    case 7: return padded("\t" + sign + mantissa.substr(0, 6), 16);
    case 8: return padded(sign + "0.000000000E+00", 16);
    default: return padded(sign + mantissa + "E" + exponentSign + exponentDigits, 16);
    }
}

inline alglib::complex_2d_array zeroMatrix(int n)
{
    alglib::complex_2d_array m;
    m.setlength(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            m[i][j] = alglib::complex(0.0, 0.0);
    return m;
}

}  // namespace output4_detail

// An ASCII file of an n x n complex matrix in the 1P,5E16.9 layout with what
// real files hold: full records, records trimmed at both ends, columns left
// out, and columns given twice (the later record overwrites what it covers).
inline Output4TestFile asciiOutput4TestFile(int n, const std::string& eol, std::uint32_t seed)
{
    using namespace output4_detail;
    std::mt19937 random(seed);
    Output4TestFile file;
    file.expected = zeroMatrix(n);
    std::string& text = file.content;
    text = integerField(n) + integerField(n) + "       1       4AJJ     1P,5E16.9" + eol;
    auto addRecord = [&](int column, int firstRow, int count) {
        text += integerField(column + 1) + integerField(firstRow + 1) + integerField(2 * count) + eol;
        for (int k = 0; k < 2 * count; ++k) {
            const std::string field = valueField(random);
            const double value = *common::strictReal(field);
            alglib::complex& entry = file.expected[column][firstRow + k / 2];
            (k % 2 == 0 ? entry.x : entry.y) = value;
            text += field;
            if (k % 5 == 4 || k == 2 * count - 1)
                text += eol;
        }
    };
    for (int column = 0; column < n; ++column) {
        const unsigned kind = random() % 10;
        if (kind == 0)
            continue;
        if (kind == 1) {
            const int first = static_cast<int>(random() % static_cast<unsigned>(n));
            addRecord(column, first, static_cast<int>(random() % static_cast<unsigned>(n - first + 1)));
        } else {
            addRecord(column, 0, n);
        }
        if (kind == 2)
            addRecord(column, n / 3, n / 2);
    }
    addRecord(0, 1, n - 2);  // far from the first record of its column
    text += integerField(n + 1) + "       1       1" + eol + " 1.000000000E+00" + eol;
    return file;
}

// A binary file of an n x n complex double matrix: 8-byte words, records
// trimmed at both ends, one column left out, the values any bit pattern of a
// finite double.
inline Output4TestFile binaryOutput4TestFile(int n, std::uint32_t seed)
{
    using namespace output4_detail;
    std::mt19937_64 random(seed);
    Output4TestFile file;
    file.expected = zeroMatrix(n);
    auto record = [&](const std::vector<std::int64_t>& words, const std::vector<double>& values) {
        const auto length = static_cast<std::int32_t>(8 * (words.size() + values.size()));
        std::string bytes(reinterpret_cast<const char*>(&length), 4);
        for (std::int64_t w : words)
            bytes.append(reinterpret_cast<const char*>(&w), 8);
        for (double v : values)
            bytes.append(reinterpret_cast<const char*>(&v), 8);
        bytes.append(reinterpret_cast<const char*>(&length), 4);
        file.content += bytes;
    };
    std::vector<std::int64_t> header = {n, n, 1, 4, 0, 0};
    std::memcpy(&header[4], "AJJ             ", 16);
    record(header, {});
    for (int column = 0; column < n; ++column) {
        if (column == n / 2)
            continue;
        const int first = column % 3;
        const int count = n - first - column % 2;
        std::vector<double> values;
        for (int k = 0; k < 2 * count; ++k) {
            double value = 0.0;
            do {
                const std::uint64_t bits = random();
                std::memcpy(&value, &bits, 8);
            } while (!std::isfinite(value));
            values.push_back(value);
            alglib::complex& entry = file.expected[column][first + k / 2];
            (k % 2 == 0 ? entry.x : entry.y) = value;
        }
        record({column + 1, first + 1, 2 * count}, values);
    }
    record({n + 1, 1, 1}, {1.0});
    return file;
}

}  // namespace testing_support
