#include "model/model_file_keys.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "common/fixed_fields.h"
#include "common/numbers.h"
#include "common/text_format.h"
#include "model/card_text.h"

namespace aero {

namespace {

constexpr std::size_t keySearchColumns = 100;

struct RangeKey {
    std::string_view name;
    int slot;
};

constexpr RangeKey rangeKeys[] = {
    {"RangeWingletI", rangeslot::Winglet},
    {"RangeWingI", rangeslot::Wing},
    {"RangeHTI", rangeslot::HT},
    {"RangeVTI", rangeslot::VT},
    {"RangeHorEngineI", rangeslot::HorEngine},
    {"RangeVertEngineI", rangeslot::VertEngine},
    {"RangeHorPylonI", rangeslot::HorPylon},
    {"RangeVertPylonI", rangeslot::VertPylon},
    {"RangeHorFuselageI", rangeslot::HorFuselage},
    {"RangeVerFuselageI", rangeslot::VerFuselage},
    {"RangeAilI", rangeslot::Ail},
    {"RangeAilTabI", rangeslot::AilTab},
    {"RangeElevI", rangeslot::Elev},
    {"RangeElevTabI", rangeslot::ElevTab},
    {"RangeRudderI", rangeslot::Rudder},
    {"RangeRudderTabI", rangeslot::RudderTab},
};

// In the order of ModelFileKeys::referenceValues.
constexpr std::string_view referenceKeys[refvalue::Count] = {
    "AREA_REF",     "CHORD_REF",     "SPAN_REF",    "X_REF",      "AileronChord",
    "AileronArea",  "ElevatorChord", "ElevatorArea", "RudderChord", "RudderArea",
};

// In the order of ModelFileKeys::hingeCord2rIds.
constexpr std::string_view hingeKeys[10] = {
    "AilLeftCORD2R",      "AilRightCORD2R",      "AilTabLeftCORD2R", "AilTabRightCORD2R",
    "ElevLeftCORD2R",     "ElevRightCORD2R",     "ElevTabLeftCORD2R", "ElevTabRightCORD2R",
    "RudderCORD2R",       "RudderTabCORD2R",
};

[[noreturn]] void throwKey(std::size_t lineNumber, std::string_view key, const char* what,
                           std::size_t first)
{
    throw CardError(lineNumber, std::string(key) + ": " + what + " in columns " +
                                    std::to_string(first) + "-" + std::to_string(first + 9));
}

// The text of a key's columns, refused when they cut a number that runs on
// past them: "88000000." in columns 25-33 would read as 8800000.
std::string_view keyColumns(std::string_view line, std::size_t first, std::size_t lineNumber, std::string_view key)
{
    const std::size_t last = first + 9;
    for (const std::size_t edge : {first - 1, last}) {
        if (const std::optional<common::ColumnRange> run = common::numberAcrossEdge(line, edge))
            throw cutNumberError(lineNumber, std::string(key), common::columns(line, run->first, run->last), *run,
                                 {first, last});
    }
    return common::columns(line, first, last);
}

std::int32_t keyInteger(std::string_view line, std::size_t first, std::size_t lineNumber,
                        std::string_view key)
{
    const std::optional<std::int64_t> value = common::strictInt(keyColumns(line, first, lineNumber, key));
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max())
        throwKey(lineNumber, key, "no integer", first);
    return static_cast<std::int32_t>(*value);
}

double keyReal(std::string_view line, std::size_t lineNumber, std::string_view key)
{
    const std::optional<double> value = common::strictReal(keyColumns(line, 22, lineNumber, key));
    if (!value || !std::isfinite(*value))
        throwKey(lineNumber, key, "no number", 22);
    return *value;
}

// What a reference value is needed for, in the order of the first four slots
// of referenceValues: the coefficient sums stop at a zero area, chord or span.
constexpr std::string_view referenceUses[refvalue::XRef + 1] = {
    "no force or moment coefficient can be computed",
    "no force or moment coefficient, no pitch-rate case and no unsteady case can be computed",
    "no force or moment coefficient and no roll- or yaw-rate case can be computed",
    "the moments are taken about x = 0",
};

// The keys of a line whose tabs are expanded.
void applyExpandedKeys(std::string_view line, std::size_t lineNumber, ModelFileKeys& keys)
{
    const std::string_view searched = line.substr(0, keySearchColumns);
    const auto names = [&](std::string_view key) { return searched.find(key) != searched.npos; };

    for (const RangeKey& key : rangeKeys) {
        if (!names(key.name))
            continue;
        keys.componentRanges[key.slot] = {keyInteger(line, 22, lineNumber, key.name),
                                          keyInteger(line, 52, lineNumber, key.name)};
        keys.rangeNamed = true;
    }
    for (int slot = 0; slot < refvalue::Count; ++slot) {
        if (!names(referenceKeys[slot]))
            continue;
        keys.referenceValues[slot] = keyReal(line, lineNumber, referenceKeys[slot]);
        keys.referenceNamed[slot] = true;
    }
    for (std::size_t slot = 0; slot < std::size(hingeKeys); ++slot) {
        if (!names(hingeKeys[slot]))
            continue;
        const double id = std::trunc(keyReal(line, lineNumber, hingeKeys[slot]));
        if (id < std::numeric_limits<std::int32_t>::min() || id > std::numeric_limits<std::int32_t>::max())
            throwKey(lineNumber, hingeKeys[slot], "no CORD2R id", 22);
        keys.hingeCord2rIds[slot] = static_cast<std::int32_t>(id);
    }
}

}  // namespace

void applyModelFileKeys(std::string_view line, std::size_t lineNumber, ModelFileKeys& keys)
{
    // A tab moves to the next 8-column boundary, as in a card, so that the
    // value columns count as the line shows them.
    if (line.find('\t') != std::string_view::npos)
        applyExpandedKeys(common::expandTabs(line), lineNumber, keys);
    else
        applyExpandedKeys(line, lineNumber, keys);
}

std::string lackingKeysNotice(const ModelFileKeys& keys, std::size_t boxes, std::size_t boxesInNoComponent)
{
    std::string notice;
    for (int slot = refvalue::AreaRef; slot <= refvalue::XRef; ++slot) {
        if (keys.referenceNamed[slot])
            continue;
        const double held = keys.referenceValues[slot];
        notice += "\n" + std::string(referenceKeys[slot]) + ": " +
                  (held != 0.0 ? common::cformat("the value held before, %.10g, stays", held)
                               : "without it " + std::string(referenceUses[slot])) +
                  ".";
    }
    if (!keys.rangeNamed) {
        notice += "\nNo component box-id range (RangeWingI and the others, first id in columns 22-31, last in "
                  "columns 52-61): the ranges held before stay";
        notice += boxesInNoComponent == 0
                      ? ", and every box lies in one of them."
                      : common::cformat(", and %zu of the %zu boxes lie in none, so no component takes them.",
                                        boxesInNoComponent, boxes);
    }
    return notice;
}

}  // namespace aero
