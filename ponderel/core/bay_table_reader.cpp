#include "ponderel/core/bay_table_reader.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/fixed_fields.h"
#include "common/text_format.h"
#include "ponderel/core/line_file_reader.h"

namespace ponderel {

namespace {

constexpr std::size_t kIdColumn = 0;
constexpr std::size_t kIdWidth = 5;
constexpr std::size_t kDescriptionColumn = 5;
constexpr std::size_t kDescriptionWidth = 50;
constexpr std::size_t kDescriptionKept = 49;
constexpr std::size_t kMassColumn = 55;
constexpr std::size_t kValueWidth = 10;
// Columns up to here must be present; the Ihh target after them may be left out.
constexpr std::size_t kBoxMaxZColumn = 175;
constexpr std::size_t kRequiredLength = kBoxMaxZColumn + 1;

std::array<float, 3> defaultTolerance(BayComponent component)
{
    switch (component) {
    case BayComponent::VFin:
        return {10.0f, 10.0f, 0.0f};
    case BayComponent::Fuselage:
        return {0.0f, 10.0f, 10.0f};
    case BayComponent::Ihh:
        return {10.0f, 10.0f, 10.0f};
    case BayComponent::Wing:
        break;
    }
    return {10.0f, 0.0f, 10.0f};
}

// One bay from one line; false with `error` set when the line is malformed.
bool parseBay(std::string_view line, Bay& bay, std::string& error)
{
    if (line.size() < kRequiredLength) {
        error = common::cformat(
            "the line ends at column %zu; a bay needs the columns up to %zu "
            "(the Ihh target in columns 186-195 may be left out).",
            line.size(), kBoxMaxZColumn + kValueWidth);
        return false;
    }
    const std::optional<int> id = readIntField(line, kIdColumn, kIdWidth);
    if (!id || common::isBlank(fieldAt(line, kIdColumn, kIdWidth))) {
        error = "the bay number in " + columnRange(kIdColumn, kIdWidth) + " is not an integer (\"" +
                std::string(fieldAt(line, kIdColumn, kIdWidth)) + "\").";
        return false;
    }
    bay.id = *id;
    bay.description =
        copyPaddedField(line, kDescriptionColumn, kDescriptionWidth).substr(0, kDescriptionKept);

    struct NumberField {
        std::size_t column;
        const char* name;
        float& value;
    };
    const NumberField fields[] = {
        {kMassColumn, "mass", bay.mass},
        {65, "CG x", bay.cg[0]},
        {75, "CG y", bay.cg[1]},
        {85, "CG z", bay.cg[2]},
        {95, "Ixx", bay.ixx},
        {105, "Iyy", bay.iyy},
        {115, "Izz", bay.izz},
        {125, "box x min", bay.boxMin[0]},
        {135, "box x max", bay.boxMax[0]},
        {145, "box y min", bay.boxMin[1]},
        {155, "box y max", bay.boxMax[1]},
        {165, "box z min", bay.boxMin[2]},
        {175, "box z max", bay.boxMax[2]},
        {185, "Ihh", bay.ihhTarget},
    };
    for (const NumberField& f : fields) {
        const std::optional<float> number = readFloatField(line, f.column, kValueWidth);
        if (!number) {
            error = common::cformat("the %s in %s is not a number (\"%s\").", f.name,
                                    columnRange(f.column, kValueWidth).c_str(),
                                    std::string(fieldAt(line, f.column, kValueWidth)).c_str());
            return false;
        }
        f.value = *number;
    }
    // No GRID masses can be scaled to it: every fit would stop.
    if (!(bay.mass > 0.0f)) {
        error = common::cformat("bay %d has a mass of %g (%s); a bay's mass must be above zero.",
                                bay.id, double(bay.mass),
                                columnRange(kMassColumn, kValueWidth).c_str());
        return false;
    }
    return true;
}

}  // namespace

bool readBayTable(MassModel& model, const std::filesystem::path& path, BayComponent component)
{
    LineFileReader reader(*model.ui);
    if (!reader.open(path))
        return false;

    std::vector<Bay> bays;
    std::unordered_map<int, std::size_t> lineOfId;
    std::string_view line;
    while (reader.next(line)) {
        if (common::isBlank(line))
            continue;
        Bay bay;
        std::string error;
        if (!parseBay(line, bay, error)) {
            reader.reportLineError(reader.lineNumber(), error);
            return false;
        }
        const auto [previous, isNew] = lineOfId.emplace(bay.id, reader.lineNumber());
        if (!isNew) {
            reader.reportLineError(
                reader.lineNumber(),
                common::cformat("bay %d is already given on line %zu.", bay.id, previous->second));
            return false;
        }
        bay.tolerance = defaultTolerance(component);
        bays.push_back(std::move(bay));
    }
    if (reader.failed())
        return false;
    if (bays.empty()) {
        model.ui->message(path.filename().string() + " holds no bay.", "Error!",
                          common::MessageIcon::Error);
        return false;
    }

    model.bays = std::move(bays);
    model.componentType = component;
    const Bay& first = model.bays.front();
    model.minX = first.boxMin[0];
    model.maxX = first.boxMax[0];
    model.minY = first.boxMin[1];
    model.maxY = first.boxMax[1];
    model.minZ = first.boxMin[2];
    model.maxZ = first.boxMax[2];
    for (const Bay& bay : model.bays) {
        model.minX = std::min(model.minX, bay.boxMin[0]);
        model.maxX = std::max(model.maxX, bay.boxMax[0]);
        model.minY = std::min(model.minY, bay.boxMin[1]);
        model.maxY = std::max(model.maxY, bay.boxMax[1]);
        model.minZ = std::min(model.minZ, bay.boxMin[2]);
        model.maxZ = std::max(model.maxZ, bay.boxMax[2]);
    }
    return true;
}

}  // namespace ponderel
