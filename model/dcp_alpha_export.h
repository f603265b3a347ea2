#pragma once
// The dCP/alpha results as reference files that the AeroModel tab reads: per
// pair, the dCP/alpha of every station as wind-tunnel pressures ("TUNEL" lines,
// "<label>_CP.dat"), the lift values as a spanwise CL curve ("CL" lines,
// "<label>_CL.dat") and the centres of pressure as a spanwise XCP curve ("XCP"
// lines, "<label>_XCA.dat"). Each line: the keyword in 8 columns, the running
// line number, x, y, z and the value, each in 8 columns ("%8i", "%8.3f").

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace aero {

struct AeroModelData;

// Whether a pair's label can name its files in the results folder: not empty,
// not "." or "..", without a path separator (either kind) or a null character.
bool isReferenceFileLabel(const std::string& label);

// An 8-column number field: "%8.3f" where it fits, otherwise fewer decimals or
// the exponent form, so that a wide value never moves the later columns.
std::string referenceField(double value);

// Writes the three files of every pair k, named labels[k] plus the suffix, into
// `folder`: all "_CP.dat" files first, then the "_CL.dat" and the "_XCA.dat"
// files; the line numbers run on from one file of a kind to the next. Values
// that are not available are left out, and a file that would hold no line is
// not written (the user is told of both). The files are written all or none:
// when one cannot be, the folder keeps the files it held.
bool exportDcpAlphaFiles(AeroModelData& model, const std::filesystem::path& folder,
                         const std::vector<std::string>& labels);

}  // namespace aero
