#pragma once
// Loading the box model's influence matrices from OUTPUT4 files: the steady AIC
// (real parts, in single precision) and the unsteady AJJ of one reduced
// frequency (complex, full precision; ajjFile names its file). Record i of the
// file becomes row i. The AIC readers refuse a matrix with imaginary parts
// beyond 1 % of its largest real part: an AJJ of a reduced frequency, not a
// steady AIC.
// Each returns false after telling the user why (caption "Problema"), and then
// leaves the model's matrices as they were. The file is read aside; a cancel
// is looked for after that and after every record: false, without a word.

#include <filesystem>

namespace aero {

struct AeroModelData;

bool readAicOp4Ascii(AeroModelData& model, const std::filesystem::path& path);
bool readAicOp4Binary(AeroModelData& model, const std::filesystem::path& path);
bool readAjjOp4Ascii(AeroModelData& model, const std::filesystem::path& path);
bool readAjjOp4Binary(AeroModelData& model, const std::filesystem::path& path);

}  // namespace aero
