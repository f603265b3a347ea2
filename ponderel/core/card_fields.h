#pragma once
// The 8-column number fields of the cards and "$" lines that ponderel writes.

#include <string>

namespace ponderel {

// "%8.<decimals>f"; a value that would need more than 8 columns is written with
// fewer decimals or in Nastran's exponent form, so that no later column moves.
std::string realField(float value, int decimals);

// A percentage with one decimal in 8 columns: "%8.1f" as it stands, however
// small the value ("0.0", never signed); only a value too wide for the field
// gives up its decimal or takes the exponent form.
std::string percentField(float value);

// One number of a "$" comment line that nothing reads back by column: its
// printf form (a zero or NaN unsigned), with a blank before it when it fills
// its field, so that two numbers never run together.
void appendCommentNumber(std::string& line, const char* format, float value);

}  // namespace ponderel
