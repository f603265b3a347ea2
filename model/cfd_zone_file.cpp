#include "model/cfd_zone_file.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/numbers.h"
#include "common/text_lines.h"

namespace aero {

namespace {

// Text that a zone header never holds: outside the selected titles, a line
// holding it starts a zone all the same.
constexpr std::string_view noTitle = "XYZW";
constexpr std::string_view headerMark = "ZONE ";
constexpr std::string_view dataTypeMark = "SINGLE";

bool contains(std::string_view line, std::string_view text)
{
    return line.find(text) != std::string_view::npos;
}

// The first `count` blank-separated values of a line; missing ones are empty.
// Only the blank separates: a tab belongs to the value.
template <std::size_t count>
std::array<std::string_view, count> blankFields(std::string_view line)
{
    std::array<std::string_view, count> fields{};
    std::size_t p = 0;
    for (std::size_t k = 0; k < count; ++k) {
        p = line.find_first_not_of(' ', p);
        if (p == std::string_view::npos)
            break;
        const std::size_t end = std::min(line.find(' ', p), line.size());
        fields[k] = line.substr(p, end - p);
        p = end;
    }
    return fields;
}

std::string quoted(const std::string& title)
{
    return "\"" + title + "\"";
}

// A node value as the float it is kept in. A node or element line is read
// whole: a field that is not one number refuses the file rather than reading
// as its leading digits, and so does a number that is no finite float.
struct NodeValue {
    float value = 0.0f;
    bool isNumber = false;
    const char* fault = nullptr;  // why a number is no value to keep
};

NodeValue nodeValue(std::string_view text)
{
    const std::optional<double> value = common::strictReal(text);
    if (!value)
        return {};
    return {static_cast<float>(*value), true, common::realFault(*value, true)};
}

// One step of the progress; false once the user asked to stop.
bool stepGoesOn(common::CoreUi& progress)
{
    progress.progressStep();
    return !progress.cancelRequested();
}

CfdZoneRead stoppedByUser()
{
    CfdZoneRead read;
    read.stopped = true;
    return read;
}

std::size_t nonNegative(int value)
{
    return value > 0 ? static_cast<std::size_t>(value) : 0;
}

class ZoneReader {
public:
    ZoneReader(common::LineReader& lines, CfdNodeColumns columns, common::CoreUi& progress)
        : lines_(lines), columns_(columns), progress_(progress)
    {
    }

    // The zone whose header is `header`, from the count line on. On a malformed
    // node or element line, or a file that ends inside the zone, error() says
    // why; stopped() tells a read the user stopped.
    CfdZone read(std::string_view header)
    {
        CfdZone zone;
        zone.title = cfdZoneTitle(header);
        std::string line;
        if (!lines_.next(line)) {
            endsInside(zone);
            return zone;
        }
        const std::size_t equals = line.find('=');
        const std::size_t comma = line.find(',');
        zone.countsUnreadable = equals == std::string::npos || comma == std::string::npos;
        // The element count stands four characters after the comma: ", E=".
        const std::size_t nodes =
            equals == std::string::npos
                ? 0
                : nonNegative(common::leadingInt(std::string_view(line).substr(equals + 1)));
        const std::size_t elements =
            comma == std::string::npos || comma + 4 > line.size()
                ? 0
                : nonNegative(common::leadingInt(std::string_view(line).substr(comma + 4)));
        if (readNodes(zone, nodes))
            readElements(zone, elements);
        return zone;
    }

    const std::string& error() const { return error_; }
    bool stopped() const { return stopped_; }

private:
    bool readNodes(CfdZone& zone, std::size_t nodes)
    {
        std::string line;
        for (std::size_t n = 0; n < nodes; ++n) {
            do {
                if (!lines_.next(line))
                    return endsInside(zone);
            } while (contains(line, dataTypeMark));
            const auto fields = blankFields<4>(line);
            if (columns_ == CfdNodeColumns::Coordinates) {
                const NodeValue xyz[3] = {nodeValue(fields[0]), nodeValue(fields[1]), nodeValue(fields[2])};
                for (int k = 0; k < 3; ++k) {
                    if (!xyz[k].isNumber)
                        return fail("the node line does not start with three numbers (x, y, z)");
                    if (xyz[k].fault)
                        return fail(std::string("the node's ") + "xyz"[k] + " \"" + std::string(fields[k]) + "\" " +
                                    xyz[k].fault);
                }
                zone.coordinates.push_back({xyz[0].value, xyz[1].value, xyz[2].value});
                if (!stepGoesOn(progress_))
                    return stop();
            } else {
                const NodeValue value = nodeValue(fields[3]);
                if (!value.isNumber)
                    return fail("the node line does not hold a number as its fourth value");
                if (value.fault)
                    return fail("the node's value (its fourth) \"" + std::string(fields[3]) + "\" " + value.fault);
                zone.values.push_back(value.value);
            }
        }
        return true;
    }

    bool readElements(CfdZone& zone, std::size_t elements)
    {
        const std::size_t nodes = std::max(zone.coordinates.size(), zone.values.size());
        std::string line;
        for (std::size_t e = 0; e < elements; ++e) {
            if (!lines_.next(line))
                return endsInside(zone);
            const auto fields = blankFields<3>(line);
            std::array<std::uint32_t, 3> corners{};
            bool inside = true;
            for (int k = 0; k < 3; ++k) {
                const std::optional<std::int64_t> number = common::strictInt(fields[k]);
                if (!number)
                    return fail("the element line does not start with three node numbers");
                inside = inside && *number >= 1 && static_cast<std::uint64_t>(*number) <= nodes;
                if (inside)
                    corners[k] = static_cast<std::uint32_t>(*number - 1);
            }
            if (inside)
                zone.elements.push_back(corners);
            else
                ++zone.skippedElements;
            if (!stepGoesOn(progress_))
                return stop();
        }
        return true;
    }

    bool stop()
    {
        stopped_ = true;
        return false;
    }

    bool endsInside(const CfdZone& zone)
    {
        error_ = "The file ends inside zone " + quoted(zone.title) +
                 ", before all its nodes and elements (truncated?).";
        return false;
    }

    bool fail(const std::string& what)
    {
        error_ = "Line " + std::to_string(lines_.lineNumber()) + ": " + what + ".";
        return false;
    }

    common::LineReader& lines_;
    CfdNodeColumns columns_;
    common::CoreUi& progress_;
    std::string error_;
    bool stopped_ = false;
};

}  // namespace

bool isCfdZoneHeader(std::string_view line)
{
    return contains(line, headerMark);
}

std::string cfdZoneTitle(std::string_view headerLine)
{
    const std::size_t first = headerLine.find('"');
    if (first == std::string_view::npos)
        return std::string(headerLine);
    const std::size_t last = headerLine.rfind('"');
    return std::string(headerLine.substr(first + 1, last - first - (last > first ? 1 : 0)));
}

CfdZoneRead readCfdZones(const std::filesystem::path& path, const std::vector<std::string>& selectedZones,
                         CfdNodeColumns columns, common::CoreUi& progress)
{
    CfdZoneRead read;
    common::LineReader lines(path);
    if (!lines.isOpen()) {
        read.error = lines.error();
        return read;
    }
    ZoneReader zoneReader(lines, columns, progress);
    std::size_t next = 0;  // selected zones read so far
    std::string line;
    while (lines.next(line)) {
        std::string_view search = noTitle;
        if (isCfdZoneHeader(line) && next < selectedZones.size())
            search = selectedZones[next];
        if (contains(line, search)) {
            ++next;
            read.zones.push_back(zoneReader.read(line));
            if (!zoneReader.error().empty()) {
                read.error = "\"" + path.string() + "\": " + zoneReader.error();
                read.zones.clear();
                return read;
            }
            if (zoneReader.stopped())
                return stoppedByUser();
        }
        if (!stepGoesOn(progress))
            return stoppedByUser();
    }
    if (lines.failed()) {
        read.error = lines.error();
        read.zones.clear();
        return read;
    }
    for (std::size_t k = next; k < selectedZones.size(); ++k)
        read.missedTitles.push_back(selectedZones[k]);
    return read;
}

std::vector<std::string> cfdZoneWarnings(const CfdZoneRead& read)
{
    std::vector<std::string> warnings;
    for (const CfdZone& zone : read.zones) {
        const std::string name = "Zone " + quoted(zone.title);
        if (zone.countsUnreadable)
            warnings.push_back(name + ": the line after its header is not a count line (N=..., E=...).");
        if (zone.skippedElements > 0)
            warnings.push_back(name + ": " + std::to_string(zone.skippedElements) +
                               " element(s) name nodes outside the zone and were skipped.");
    }
    for (const std::string& title : read.missedTitles)
        warnings.push_back("Zone " + quoted(title) +
                           " was not found after the zones selected before it (select the zones in "
                           "the order of the file).");
    return warnings;
}

}  // namespace aero
