#include "ponderel/core/bay_table_reader.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/cut_numbers.h"
#include "common/fixed_fields.h"
#include "common/numbers.h"
#include "common/text_format.h"
#include "ponderel/core/line_file_reader.h"

namespace ponderel {

namespace {

constexpr std::size_t kIdColumn = 0;
constexpr std::size_t kIdWidth = 5;
constexpr std::size_t kDescriptionColumn = 5;
constexpr std::size_t kDescriptionWidth = 50;
// The last character of the description's columns is dropped.
constexpr std::size_t kDescriptionKept = kDescriptionWidth - 1;
constexpr std::size_t kMassColumn = 55;
constexpr std::size_t kValueWidth = 10;
// Columns up to here must be present; the Ihh target after them may be left out.
constexpr std::size_t kBoxMaxZColumn = 175;
constexpr std::size_t kRequiredLength = kBoxMaxZColumn + 1;
// The last column read (the Ihh target's); what follows is a comment.
constexpr std::size_t kLastColumn = kBoxMaxZColumn + 2 * kValueWidth;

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

// The bytes of the character that starts at `at`: the text layer hands on
// UTF-8, whatever the file was written in.
std::size_t characterLength(std::string_view line, std::size_t at)
{
    std::size_t length = 1;
    while (at + length < line.size() && (static_cast<unsigned char>(line[at + length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

// A line with its columns counted in characters, as an editor pads them: a
// description holding "é" (two bytes in UTF-8, one in a Windows file) is 50
// characters wide, and the values after it stand where the editor shows them.
struct CharacterColumns {
    std::string text;                 // one byte a column, '?' for a character beyond ASCII
    std::vector<std::size_t> offset;  // where each column starts in the line, then its size
    bool wide = false;                // a character takes more than one byte
};

CharacterColumns characterColumns(std::string_view line)
{
    CharacterColumns columns;
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t length = characterLength(line, at);
        columns.offset.push_back(at);
        columns.text += length == 1 ? line[at] : '?';
        columns.wide = columns.wide || length > 1;
        at += length;
    }
    columns.offset.push_back(line.size());
    return columns;
}

// The description's text as the line holds it, `kDescriptionKept` characters
// with blank padding.
std::string descriptionOf(std::string_view line, const CharacterColumns& columns)
{
    const std::size_t count = columns.text.size();
    const std::size_t first = std::min(kDescriptionColumn, count);
    const std::size_t last = std::min(kDescriptionColumn + kDescriptionKept, count);
    std::string text(line.substr(columns.offset[first], columns.offset[last] - columns.offset[first]));
    text.append(kDescriptionKept - (last - first), ' ');
    return text;
}

bool parseColumns(std::string_view line, Bay& bay, std::string& error);

// The number that runs on across the first or the last column of `field`:
// within the field it would read as another number. Two numbers that fill
// their fields side by side ("180032000.52532000.0") are no such run; a
// number that starts in the field and runs on past its last column is one,
// whatever stands before it ("3.75000E+02" right after "     0.250" reads
// as 3.75 in its 10 columns).
std::optional<common::CutNumber> numberCutByColumns(std::string_view line, common::ColumnRange field)
{
    for (const std::size_t edge : {field.first - 1, field.last}) {
        std::optional<common::ColumnRange> run = common::numberAcrossEdge(line, edge);
        if (run && edge == field.last)
            run->first = std::max(run->first, field.first);
        if (run && common::strictReal(common::columns(line, run->first, run->last)))
            return common::CutNumber{*run, field};
    }
    return std::nullopt;
}

// One bay from one line; false with `error` set when the line is malformed.
bool parseBay(std::string_view line, Bay& bay, std::string& error)
{
    const CharacterColumns columns = characterColumns(line);
    // A tab stands for as many columns as the editor likes; the values after
    // it would be read from other columns than the ones they show in.
    if (const std::size_t tab = columns.text.find('\t'); tab < kLastColumn) {
        error = common::cformat("a tab in column %zu: the table is read in fixed columns, which a tab "
                                "does not keep (is it a spreadsheet's tab-separated text?). Write the "
                                "table with blanks, each value in its columns.",
                                tab + 1);
        return false;
    }
    if (!parseColumns(columns.text, bay, error)) {
        if (columns.wide)
            error += " Columns are counted in characters, each character beyond ASCII as one.";
        return false;
    }
    bay.description = descriptionOf(line, columns);
    return true;
}

// One bay from a line of one byte a column.
bool parseColumns(std::string_view line, Bay& bay, std::string& error)
{
    if (line.size() < kRequiredLength) {
        error = common::cformat(
            "the line ends at column %zu; a bay needs the columns up to %zu "
            "(the Ihh target in columns 186-195 may be left out).",
            line.size(), kBoxMaxZColumn + kValueWidth);
        return false;
    }
    const std::string_view idField = fieldAt(line, kIdColumn, kIdWidth);
    const std::optional<int> id = readIntField(line, kIdColumn, kIdWidth);
    if (!id || common::isBlank(idField)) {
        error = "the bay number in " + columnRange(kIdColumn, kIdWidth)
                + (common::isBlank(idField) ? std::string(" is blank.")
                                            : " is not an integer (" + common::quotedText(idField) + ").");
        return false;
    }
    bay.id = *id;

    enum class Kind { Mass, Coordinate, Inertia, BoxMin, BoxMax };
    struct NumberField {
        std::size_t column;
        const char* name;
        Kind kind;
        float& value;
    };
    // Each box minimum is followed by its maximum.
    const NumberField fields[] = {
        {kMassColumn, "mass", Kind::Mass, bay.mass},
        {65, "CG x", Kind::Coordinate, bay.cg[0]},
        {75, "CG y", Kind::Coordinate, bay.cg[1]},
        {85, "CG z", Kind::Coordinate, bay.cg[2]},
        {95, "Ixx", Kind::Inertia, bay.ixx},
        {105, "Iyy", Kind::Inertia, bay.iyy},
        {115, "Izz", Kind::Inertia, bay.izz},
        {125, "box x min", Kind::BoxMin, bay.boxMin[0]},
        {135, "box x max", Kind::BoxMax, bay.boxMax[0]},
        {145, "box y min", Kind::BoxMin, bay.boxMin[1]},
        {155, "box y max", Kind::BoxMax, bay.boxMax[1]},
        {165, "box z min", Kind::BoxMin, bay.boxMin[2]},
        {175, "box z max", Kind::BoxMax, bay.boxMax[2]},
        {185, "Ihh", Kind::Inertia, bay.ihhTarget},
    };
    const auto columns = [](const NumberField& f) { return columnRange(f.column, kValueWidth); };
    for (const NumberField& f : fields) {
        // A number that runs on across an edge reads as another one within the
        // field. The description's last column, which is not kept, is blank
        // unless the mass was written a column too far to the left.
        const common::ColumnRange range{f.column + 1, f.column + kValueWidth};
        if (const std::optional<common::CutNumber> cut = numberCutByColumns(line, range)) {
            error = common::cformat("the %s: %s (are the columns shifted?).", f.name,
                                    common::cutNumberText(line, *cut).c_str());
            return false;
        }
        if (const std::string_view text = fieldAt(line, f.column, kValueWidth);
            line.size() < f.column + kValueWidth && !common::isBlank(text) && text.front() == ' ') {
            // Right-justified, as the table's numbers are, and cut short.
            error = common::cformat("the line ends at column %zu, within the %s in %s (%s); is it cut short?",
                                    line.size(), f.name, columns(f).c_str(), common::quotedText(text).c_str());
            return false;
        }
        const std::optional<float> number = readFloatField(line, f.column, kValueWidth);
        if (!number) {
            error = common::cformat("the %s in %s %s (%s).", f.name, columns(f).c_str(),
                                    floatFieldFault(line, f.column, kValueWidth),
                                    common::quotedText(fieldAt(line, f.column, kValueWidth)).c_str());
            return false;
        }
        f.value = *number;
    }
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const NumberField& f = fields[i];
        // No GRID masses can be scaled to it: every fit would stop.
        if (f.kind == Kind::Mass && !(f.value > 0.0f)) {
            error = common::cformat("bay %d has a mass of %g (%s); a bay's mass must be above zero.",
                                    bay.id, double(f.value), columns(f).c_str());
            return false;
        }
        if (f.kind == Kind::Inertia && f.value < 0.0f) {
            error = common::cformat("bay %d has an %s of %g (%s); an inertia cannot be negative.",
                                    bay.id, f.name, double(f.value), columns(f).c_str());
            return false;
        }
        // Such a box holds no GRID.
        if (f.kind == Kind::BoxMin && f.value > fields[i + 1].value) {
            const NumberField& max = fields[i + 1];
            error = common::cformat("bay %d has a %s of %g (%s) above its %s of %g (%s).", bay.id,
                                    f.name, double(f.value), columns(f).c_str(), max.name,
                                    double(max.value), columns(max).c_str());
            return false;
        }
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
