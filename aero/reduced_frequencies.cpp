#include "aero/reduced_frequencies.h"

#include <algorithm>

namespace aero {

namespace {

std::string counted(std::size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::optional<std::string> reducedFrequencyRefusal(const std::string& typed, double k,
                                                   const std::vector<double>& listed)
{
    const std::string field = "\"Kr\" holds \"" + typed + "\"";
    if (!(k > 0.0))
        return field + ", but a reduced frequency must be greater than 0.";
    if (std::find(listed.begin(), listed.end(), k) != listed.end())
        return field + ", which is in the list of reduced frequencies already.";
    return std::nullopt;
}

std::optional<std::string> ajjFileRefusal(const std::vector<std::string>& adding,
                                          const std::vector<std::string>& listed)
{
    if (adding.empty())
        return "Select the AJJ files to add in the folder's list first.";
    for (const std::string& file : adding)
        if (std::find(listed.begin(), listed.end(), file) != listed.end())
            return "\"" + file + "\" is in the AJJ list already: each reduced frequency takes its own AJJ file.";
    return std::nullopt;
}

std::string ajjFileShortfall(std::size_t files, std::size_t frequencies)
{
    if (files > 0 && files == frequencies)
        return {};
    return counted(files, "AJJ file", "AJJ files") + " for " +
           counted(frequencies, "reduced frequency", "reduced frequencies");
}

}  // namespace aero
