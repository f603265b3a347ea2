#pragma once
// The 8-column number fields of the cards and "$" lines that ponderel writes.

#include <string>

namespace ponderel {

// A real of a card (a mass, a coordinate): 8 columns with as many significant
// digits as they hold, so that the cards add up to the bay's figures in any
// unit (a mass of 0.0200695 t is "0.020070", not "0.0201").
std::string cardReal(float value);

// A number of a "$" line that is read back by its 8 columns: "%8.<decimals>f"
// while that leaves a blank in front; else fewer decimals or Nastran's exponent
// form in the 7 columns after a blank. No column moves, and two numbers never
// run together ("-100.000 5100.00", not "-100.0005100.000").
std::string spacedField(float value, int decimals);

// A percentage with one decimal in 8 columns: "%8.1f" as it stands, however
// small the value ("0.0", never signed); only a value too wide for the field
// gives up its decimal or takes the exponent form, after a blank as in
// spacedField.
std::string percentField(float value);

// A mass as the panel and the "$" lines show it, right-aligned in `width`
// columns (wider when it needs): three decimals, and below 10 as many more as
// four significant digits take ("120.000", "4.050", "0.008754",
// "0.00008333"), in any unit. Zero unsigned.
std::string massNumber(float value, int width);

// A target or fitted value shown whole, right-aligned in `width` columns
// (wider when it needs): at least `minDecimals` decimals, more while the
// single-precision value needs them to be read back as itself ("180.032",
// not "180.0"; "4371506.5"). Zero and NaN unsigned.
std::string wholeNumber(float value, int width, int minDecimals);

// One number of a "$" comment line that nothing reads back by column: its
// printf form (a zero or NaN unsigned), with a blank before it when it fills
// its field, so that two numbers never run together.
void appendCommentNumber(std::string& line, const char* format, float value);

}  // namespace ponderel
