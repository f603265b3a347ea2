#pragma once
// The reduced frequencies of the Non Stationary tab: each one names a block of
// the unsteady pressures, an AJJ file and a branch of the trim tree, so the
// list holds every value once and only values above 0, and the AJJ list every
// file once.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace aero {

// Why the value `k`, typed as `typed` into the field "Kr", may not join the
// `listed` reduced frequencies; nullopt when it may. Values are compared as
// numbers: "0,1" and "0.10" repeat "0.1".
std::optional<std::string> reducedFrequencyRefusal(const std::string& typed, double k,
                                                   const std::vector<double>& listed);

// Why the AJJ files `adding` may not join the `listed` ones; nullopt when they
// may. Each reduced frequency takes its own matrix, so a file already listed
// is refused, named.
std::optional<std::string> ajjFileRefusal(const std::vector<std::string>& adding,
                                          const std::vector<std::string>& listed);

// Why "Compute" and the mode-shape file wait, such as "3 AJJ files for 5
// reduced frequencies"; empty when there is one AJJ file per reduced frequency.
std::string ajjFileShortfall(std::size_t files, std::size_t frequencies);

}  // namespace aero
