#include "model/cfd_zone_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "common/numbers.h"
#include "common/text_format.h"
#include "common/text_lines.h"

namespace aero {

namespace {

// Text that a zone header never holds: outside the selected titles, a line
// holding it starts a zone all the same.
constexpr std::string_view noTitle = "XYZW";
constexpr std::string_view headerMark = "ZONE ";
constexpr std::string_view dataTypeMark = "SINGLE";
// Where the pressure stands when no VARIABLES line names it.
constexpr std::size_t fourthColumn = 3;

bool contains(std::string_view line, std::string_view text)
{
    return line.find(text) != std::string_view::npos;
}

std::string upperCase(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

bool isBlankChar(char c)
{
    return c == ' ' || c == '\t';
}

bool isSeparator(char c)
{
    return isBlankChar(c) || c == ',';
}

// The `k`-th (0-based) blank-separated value of a line; empty when missing.
// Only the blank separates: a tab belongs to the value.
std::string_view blankField(std::string_view line, std::size_t k)
{
    std::size_t p = 0;
    for (std::size_t i = 0;; ++i) {
        p = line.find_first_not_of(' ', p);
        if (p == std::string_view::npos)
            return {};
        const std::size_t end = std::min(line.find(' ', p), line.size());
        if (i == k)
            return line.substr(p, end - p);
        p = end;
    }
}

// Whether a field that did not read was cut from its line by tabs: a field
// that holds one, or one missing from a line that holds one. The layout
// parts values by blanks only.
bool partedByTabs(std::string_view line, std::string_view field)
{
    return contains(field.empty() ? line : field, "\t");
}

bool isCommentLine(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(" \t");
    return first != std::string_view::npos && line[first] == '#';
}

// The lines between a zone's header and its first node line give the zone's
// counts and kinds as NAME=value pairs; a node line starts with a number.
bool holdsZonePairs(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(" \t");
    return first != std::string_view::npos && line.find('=') != std::string_view::npos &&
           std::string_view("0123456789+-.").find(line[first]) == std::string_view::npos;
}

// The NAME=value pairs of a line, names in upper case; a value may be quoted
// or in parentheses. Words without "=" are passed over.
template <class Take>
void forEachPair(std::string_view text, const Take& take)
{
    std::size_t p = 0;
    const auto closing = [&](char close) {
        const std::size_t end = text.find(close, p + 1);
        return end == std::string_view::npos ? text.size() : end + 1;
    };
    while (p < text.size()) {
        if (isSeparator(text[p])) {
            ++p;
            continue;
        }
        if (text[p] == '"') {
            p = closing('"');
            continue;
        }
        const std::size_t nameStart = p;
        while (p < text.size() && !isSeparator(text[p]) && text[p] != '=' && text[p] != '"')
            ++p;
        const std::string_view name = text.substr(nameStart, p - nameStart);
        std::size_t q = p;
        while (q < text.size() && isBlankChar(text[q]))
            ++q;
        if (q >= text.size() || text[q] != '=')
            continue;
        p = q + 1;
        while (p < text.size() && isBlankChar(text[p]))
            ++p;
        std::size_t end = p;
        if (p < text.size() && (text[p] == '"' || text[p] == '(')) {
            end = closing(text[p] == '"' ? '"' : ')');
        } else {
            while (end < text.size() && !isSeparator(text[end]))
                ++end;
        }
        std::string_view value = text.substr(p, end - p);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        take(upperCase(name), value);
        p = end;
    }
}

// The variable names of a VARIABLES line or of a line that goes on with them:
// quoted, or separated by blanks or commas.
void appendVariableNames(std::string_view text, std::vector<std::string>& names)
{
    std::size_t p = 0;
    while (p < text.size()) {
        if (isSeparator(text[p])) {
            ++p;
            continue;
        }
        std::size_t end = p + 1;
        if (text[p] == '"') {
            end = text.find('"', p + 1);
            end = end == std::string_view::npos ? text.size() : end;
            names.emplace_back(text.substr(p + 1, end - p - 1));
            p = end + 1;
            continue;
        }
        while (end < text.size() && !isSeparator(text[end]))
            ++end;
        names.emplace_back(text.substr(p, end - p));
        p = end;
    }
}

// The text after "VARIABLES =" of a line that starts with it, in any case.
std::optional<std::string_view> variablesLine(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(" \t");
    constexpr std::string_view keyword = "VARIABLES";
    if (first == std::string_view::npos || upperCase(line.substr(first, keyword.size())) != keyword)
        return std::nullopt;
    std::size_t p = first + keyword.size();
    while (p < line.size() && isBlankChar(line[p]))
        ++p;
    if (p >= line.size() || line[p] != '=')
        return std::nullopt;
    return line.substr(p + 1);
}

// Names of the pressure coefficient, upper case, without blanks, "_" and "-".
bool namesPressure(std::string_view name)
{
    std::string key;
    for (const char c : upperCase(name))
        if (!isBlankChar(c) && c != '_' && c != '-')
            key += c;
    return key == "CP" || key == "PRESSURECOEFFICIENT" || key == "COEFFICIENTOFPRESSURE" || key == "COEFPRESSURE";
}

// The names as a message lists them: the first few, each quoted short (a
// VARIABLES line may run on for a megabyte).
std::string listed(const std::vector<std::string>& names)
{
    constexpr std::size_t shown = 10;
    std::string text;
    for (std::size_t k = 0; k < names.size() && k < shown; ++k)
        text += (k == 0 ? "" : ", ") + common::quotedText(names[k]);
    if (names.size() > shown)
        text += " and " + std::to_string(names.size() - shown) + " more";
    return text;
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

constexpr const char* tabbedNodeLine = "the node line's values are separated by tabs; they must be separated by blanks";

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

// The lines of a file, of which the one read last can be given back once.
class ZoneLines {
public:
    explicit ZoneLines(const std::filesystem::path& path) : reader_(path) {}

    bool next(std::string_view& line)
    {
        if (givenBack_) {
            givenBack_ = false;
        } else if (!reader_.next(last_)) {
            return false;
        }
        line = last_;
        return true;
    }
    void giveBack() { givenBack_ = true; }
    std::size_t lineNumber() const { return reader_.lineNumber() - (givenBack_ ? 1 : 0); }
    const common::LineReader& reader() const { return reader_; }

private:
    common::LineReader reader_;
    std::string last_;
    bool givenBack_ = false;
};

// What a zone's header says of its counts and kinds.
struct ZoneKinds {
    std::optional<std::int64_t> nodes, elements;
    std::string nodeText, elementText;  // when not a count
    std::string elementType, packing;   // upper case; empty when not given
};

// Where a result file's pressure stands on its node lines.
struct PressureColumn {
    std::size_t index = fourthColumn;
    std::string name;  // of its variable; empty for the fourth column by position
};

class ZoneReader {
public:
    ZoneReader(ZoneLines& lines, CfdNodeColumns columns, const PressureColumn& pressure, common::CoreUi& progress)
        : lines_(lines), columns_(columns), pressure_(pressure), progress_(progress)
    {
    }

    // The zone whose header is `header`, from its counts on. On a zone whose
    // counts or kinds are missing or not read, a malformed node or element
    // line, or a file that ends inside the zone, error() says why; stopped()
    // tells a read the user stopped.
    CfdZone read(std::string_view header)
    {
        CfdZone zone;
        zone.title = cfdZoneTitle(header);
        headerLine_ = lines_.lineNumber();
        ZoneKinds kinds;
        const auto take = [&](const std::string& name, std::string_view value) { readKind(name, value, kinds); };
        forEachPair(header, take);
        std::string_view line;
        headerComment_.clear();
        while (lines_.next(line)) {
            if (!holdsZonePairs(line) || isCfdZoneHeader(line)) {
                if (isCommentLine(line))
                    headerComment_ = "line " + std::to_string(lines_.lineNumber()) + ", " +
                                     common::quotedText(line) + ", is a comment line, which ends the header; put it "
                                     "before the ZONE line";
                lines_.giveBack();
                break;
            }
            forEachPair(line, take);
        }
        if (lines_.reader().failed())
            return zone;
        std::size_t corners = 0;
        if (!settle(zone, kinds, corners))
            return zone;
        if (readNodes(zone, static_cast<std::size_t>(*kinds.nodes)))
            readElements(zone, static_cast<std::size_t>(*kinds.elements), corners);
        return zone;
    }

    const std::string& error() const { return error_; }
    bool stopped() const { return stopped_; }

private:
    static void readKind(const std::string& name, std::string_view value, ZoneKinds& kinds)
    {
        const auto count = [&](std::optional<std::int64_t>& to, std::string& text) {
            to = common::strictInt(value);
            text = std::string(value);
        };
        if (name == "N" || name == "NODES")
            count(kinds.nodes, kinds.nodeText);
        else if (name == "E" || name == "ELEMENTS")
            count(kinds.elements, kinds.elementText);
        else if (name == "ET" || name == "ZONETYPE")
            kinds.elementType = upperCase(value);
        else if (name == "F" || name == "DATAPACKING")
            kinds.packing = upperCase(value);
    }

    // The zone's counts and corners per element, or false after saying what
    // the header lacks or gives that is not read.
    bool settle(const CfdZone& zone, const ZoneKinds& kinds, std::size_t& corners)
    {
        const auto countFault = [&](const std::optional<std::int64_t>& count, const std::string& text,
                                    const char* what) -> std::string {
            if (!text.empty() && !(count && *count >= 0))
                return std::string("its ") + what + " " + common::quotedText(text) + " is not a count";
            if (!count)
                return std::string("its header gives no ") + what + endOfHeader();
            return {};
        };
        std::string fault = countFault(kinds.nodes, kinds.nodeText, "node count (N= or Nodes=)");
        if (fault.empty())
            fault = countFault(kinds.elements, kinds.elementText, "element count (E= or Elements=)");
        if (fault.empty()) {
            if (kinds.elementType.empty())
                fault = "its header gives no element type (ET= or ZONETYPE=)" + endOfHeader();
            else if (kinds.elementType == "TRIANGLE" || kinds.elementType == "FETRIANGLE")
                corners = 3;
            else if (kinds.elementType == "QUADRILATERAL" || kinds.elementType == "FEQUADRILATERAL")
                corners = 4;
            else
                fault = "its elements are of the type " + common::quotedText(kinds.elementType) +
                        "; only surfaces of triangles and quadrilaterals are read";
        }
        if (fault.empty() && (kinds.packing == "BLOCK" || kinds.packing == "FEBLOCK"))
            fault = "its values are in BLOCK packing (each variable over all nodes in turn), which is not read: "
                    "write the zone in POINT packing, one line per node";
        else if (fault.empty() && !kinds.packing.empty() && kinds.packing != "POINT" && kinds.packing != "FEPOINT")
            fault = "its packing " + common::quotedText(kinds.packing) +
                    " is not read: write the zone in POINT packing, one line per node";
        if (fault.empty())
            return true;
        error_ = "Zone " + common::quotedText(zone.title) + " (line " + std::to_string(headerLine_) + "): " + fault +
                 ".";
        return false;
    }

    // What ended the header before it gave all it must, when that is a
    // comment line.
    std::string endOfHeader() const { return headerComment_.empty() ? std::string() : ": " + headerComment_; }

    bool readNodes(CfdZone& zone, std::size_t nodes)
    {
        std::string_view line;
        for (std::size_t n = 0; n < nodes; ++n) {
            do {
                if (!lines_.next(line))
                    return endsInside(zone);
            } while (contains(line, dataTypeMark));
            if (columns_ == CfdNodeColumns::Coordinates) {
                const std::string_view fields[3] = {blankField(line, 0), blankField(line, 1), blankField(line, 2)};
                const NodeValue xyz[3] = {nodeValue(fields[0]), nodeValue(fields[1]), nodeValue(fields[2])};
                for (int k = 0; k < 3; ++k) {
                    if (!xyz[k].isNumber)
                        return fail(partedByTabs(line, fields[k]) ? tabbedNodeLine
                                                                  : "the node line does not start with three numbers (x, y, z)");
                    if (xyz[k].fault)
                        return fail(std::string("the node's ") + "xyz"[k] + " " + common::quotedText(fields[k]) + " " +
                                    xyz[k].fault);
                }
                zone.coordinates.push_back({xyz[0].value, xyz[1].value, xyz[2].value});
                if (!stepGoesOn(progress_))
                    return stop();
            } else {
                const std::string_view field = blankField(line, pressure_.index);
                const std::string what = pressure_.name.empty()
                                             ? std::string("value (its fourth)")
                                             : common::quotedText(pressure_.name) + " (its value " +
                                                   std::to_string(pressure_.index + 1) + ")";
                const NodeValue value = nodeValue(field);
                if (!value.isNumber)
                    return fail(partedByTabs(line, field) ? tabbedNodeLine
                                                          : "the node line does not hold a number as its " + what);
                if (value.fault)
                    return fail("the node's " + what + " " + common::quotedText(field) + " " + value.fault);
                zone.values.push_back(value.value);
            }
        }
        return true;
    }

    bool readElements(CfdZone& zone, std::size_t elements, std::size_t corners)
    {
        const std::size_t nodes = std::max(zone.coordinates.size(), zone.values.size());
        std::string_view line;
        for (std::size_t e = 0; e < elements; ++e) {
            if (!lines_.next(line))
                return endsInside(zone);
            std::array<std::uint32_t, 4> node{};
            bool inside = true;
            for (std::size_t k = 0; k < corners; ++k) {
                const std::string_view field = blankField(line, k);
                const std::optional<std::int64_t> number = common::strictInt(field);
                if (!number && partedByTabs(line, field))
                    return fail("the element line's node numbers are separated by tabs; they must be separated by "
                                "blanks");
                if (!number)
                    return fail(corners == 3 ? "the element line does not start with three node numbers"
                                             : "the element line of a quadrilateral does not start with four node "
                                               "numbers");
                inside = inside && *number >= 1 && static_cast<std::uint64_t>(*number) <= nodes;
                if (inside)
                    node[k] = static_cast<std::uint32_t>(*number - 1);
            }
            if (!inside)
                ++zone.skippedElements;
            else if (corners == 3)
                zone.elements.push_back({node[0], node[1], node[2]});
            else
                appendQuadrilateral(zone, node);
            if (!stepGoesOn(progress_))
                return stop();
        }
        return true;
    }

    // Two triangles on the diagonal from the first corner; one of them is
    // left out where a repeated corner makes it a line or a point.
    static void appendQuadrilateral(CfdZone& zone, const std::array<std::uint32_t, 4>& node)
    {
        for (const std::array<std::uint32_t, 3> t : {std::array{node[0], node[1], node[2]},
                                                     std::array{node[0], node[2], node[3]}}) {
            if (t[0] != t[1] && t[1] != t[2] && t[0] != t[2])
                zone.elements.push_back(t);
        }
    }

    bool stop()
    {
        stopped_ = true;
        return false;
    }

    bool endsInside(const CfdZone& zone)
    {
        if (!lines_.reader().failed())
            error_ = "The file ends inside zone " + common::quotedText(zone.title) +
                     ", before all its nodes and elements (truncated?).";
        return false;
    }

    bool fail(const std::string& what)
    {
        error_ = "Line " + std::to_string(lines_.lineNumber()) + ": " + what + ".";
        return false;
    }

    ZoneLines& lines_;
    CfdNodeColumns columns_;
    const PressureColumn& pressure_;
    common::CoreUi& progress_;
    std::size_t headerLine_ = 0;
    std::string headerComment_;  // the comment line that ended the header, told where the header lacks a count
    std::string error_;
    bool stopped_ = false;
};

// The pressure's column from the file's variable names; an error when they
// name none.
std::string settlePressure(const std::vector<std::string>& variables, PressureColumn& pressure)
{
    const auto found = std::find_if(variables.begin(), variables.end(), namesPressure);
    if (found == variables.end())
        return "its VARIABLES line names " + listed(variables) +
               ": none of them is the pressure coefficient (CP), which a result file gives.";
    pressure.index = static_cast<std::size_t>(found - variables.begin());
    pressure.name = *found;
    return {};
}

}  // namespace

bool isCfdZoneHeader(std::string_view line)
{
    if (contains(line, headerMark))
        return true;
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line.size() - first < 4 || upperCase(line.substr(first, 4)) != "ZONE")
        return false;
    return line.size() - first == 4 || isSeparator(line[first + 4]);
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
    ZoneLines lines(path);
    if (!lines.reader().isOpen()) {
        read.error = lines.reader().error();
        return read;
    }
    const auto failed = [&](const std::string& why) {
        read.error = "\"" + path.string() + "\": " + why;
        read.zones.clear();
        return read;
    };
    PressureColumn pressure;
    std::vector<std::string> variables;
    bool inVariables = false;  // on the lines that name them
    bool pressureSettled = false;
    ZoneReader zoneReader(lines, columns, pressure, progress);
    std::size_t next = 0;  // selected zones read so far
    std::string_view line;
    while (lines.next(line)) {
        const std::optional<std::string_view> named = variablesLine(line);
        inVariables = named || (inVariables && line.find_first_not_of(" \t") != std::string_view::npos &&
                                line[line.find_first_not_of(" \t")] == '"');
        if (inVariables)
            appendVariableNames(named ? *named : line, variables);
        std::string_view search = noTitle;
        if (isCfdZoneHeader(line) && next < selectedZones.size())
            search = selectedZones[next];
        if (contains(line, search)) {
            ++next;
            if (columns == CfdNodeColumns::Value && !variables.empty() && !pressureSettled) {
                if (const std::string why = settlePressure(variables, pressure); !why.empty())
                    return failed(why);
                pressureSettled = true;
            }
            const std::string header(line);
            read.zones.push_back(zoneReader.read(header));
            if (!zoneReader.error().empty())
                return failed(zoneReader.error());
            if (zoneReader.stopped())
                return stoppedByUser();
            if (lines.reader().failed())
                break;
        }
        if (!stepGoesOn(progress))
            return stoppedByUser();
    }
    if (lines.reader().failed()) {
        read.error = lines.reader().error();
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
        const std::string name = "Zone " + common::quotedText(zone.title);
        if (zone.skippedElements > 0)
            warnings.push_back(name + ": " + std::to_string(zone.skippedElements) +
                               " element(s) name nodes outside the zone and were skipped.");
    }
    for (const std::string& title : read.missedTitles)
        warnings.push_back("Zone " + common::quotedText(title) +
                           " was not found after the zones selected before it (select the zones in "
                           "the order of the file).");
    return warnings;
}

}  // namespace aero
