#include "ponderel/core/line_file_reader.h"

#include <climits>
#include <cmath>
#include <fstream>

#include "common/fixed_fields.h"
#include "common/numbers.h"
#include "common/text_format.h"

namespace ponderel {

bool LineFileReader::open(const std::filesystem::path& path)
{
    path_ = path;
    if (reader_.open(path))
        return true;
    tellUnreadable(ui_, path, reader_.error());
    return false;
}

bool LineFileReader::next(std::string_view& line)
{
    if (!reader_.next(line_))
        return false;
    line = line_;
    return true;
}

void tellUnreadable(common::CoreUi& ui, const std::filesystem::path& path, const std::string& error)
{
    std::error_code unknown;
    const bool opens = std::filesystem::is_directory(path, unknown) || std::ifstream(path).is_open();
    if (opens)
        ui.message(error, "Error!", common::MessageIcon::Error);
    else
        ui.message("Error Open File!\n" + path.filename().string(), "Error!", common::MessageIcon::Warning);
}

void LineFileReader::reportLineError(std::size_t line, const std::string& what) const
{
    ui_.message(
        common::cformat("%s, line %zu: %s", path_.filename().string().c_str(), line, what.c_str()),
        "Error!", common::MessageIcon::Error);
}

std::string_view fieldAt(std::string_view line, std::size_t start, std::size_t width)
{
    if (start >= line.size())
        return {};
    return line.substr(start, width);
}

std::optional<int> readIntField(std::string_view line, std::size_t start, std::size_t width)
{
    const std::string_view field = fieldAt(line, start, width);
    if (common::isBlank(field))
        return 0;
    const std::optional<std::int64_t> value = common::strictInt(field);
    if (!value || *value < INT_MIN || *value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<float> readFloatField(std::string_view line, std::size_t start, std::size_t width)
{
    const std::string_view field = fieldAt(line, start, width);
    if (common::isBlank(field))
        return 0.0f;
    const std::optional<double> value = common::strictReal(field);
    if (!value || !std::isfinite(static_cast<float>(*value)))
        return std::nullopt;
    return static_cast<float>(*value);
}

const char* floatFieldFault(std::string_view line, std::size_t start, std::size_t width)
{
    const std::string_view field = fieldAt(line, start, width);
    const std::optional<double> value = common::strictReal(field);
    if (!value)
        return "is not a number";
    const char* fault = common::realFault(field, *value, true);
    return fault ? fault : "is not a number";
}

std::string copyPaddedField(std::string_view line, std::size_t start, std::size_t width)
{
    std::string padded(fieldAt(line, start, width));
    padded.resize(width, ' ');
    return padded;
}

std::string columnRange(std::size_t start, std::size_t width)
{
    return common::cformat("columns %zu-%zu", start + 1, start + width);
}

}  // namespace ponderel
