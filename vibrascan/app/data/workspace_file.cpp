#include "vibrascan/app/data/workspace_file.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>

#include "common/atomic_file.h"
#include "common/text_format.h"
#include "vibrascan/app/data/number_text.h"
#include "vibrascan/app/data/text_split.h"

namespace vibrascan {

namespace {

constexpr char nul = '\0';
const std::string missingGeneral = "   ";
const std::string missingPlotItem = "Empty";

// CR LF pairs of a rich text as NUL characters, and back.
std::string oneLine(const std::string& rtf)
{
    std::string line;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\r' && i + 1 < rtf.size() && rtf[i + 1] == '\n') {
            line += nul;
            ++i;
        } else {
            line += rtf[i];
        }
    }
    return line;
}

std::string withLineEnds(std::string_view line)
{
    std::string rtf;
    for (char c : line) {
        if (c == nul)
            rtf += "\r\n";
        else
            rtf += c;
    }
    return rtf;
}

std::string single(float value)
{
    return common::cformat("%.7g", double(value));
}

std::string joined(std::initializer_list<std::string> fields)
{
    std::string line;
    bool first = true;
    for (const std::string& field : fields) {
        if (!first)
            line += nul;
        line += field;
        first = false;
    }
    return line;
}

std::string lower(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return result;
}

// The file as sections of keys, each value with the number of its line.
class IniText {
public:
    explicit IniText(const std::string& text)
    {
        std::string section;
        std::size_t lineNumber = 0;
        for (std::string_view line : splitAt(text, '\n')) {
            ++lineNumber;
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            if (!line.empty() && line.front() == '[') {
                const std::size_t close = line.find(']');
                section = lower(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
                continue;
            }
            const std::size_t equals = line.find('=');
            if (equals == std::string_view::npos)
                continue;
            std::string_view key = line.substr(0, equals);
            while (!key.empty() && key.back() == ' ')
                key.remove_suffix(1);
            // The first entry of a key counts.
            values_.try_emplace({section, lower(key)},
                                Entry{std::string(line.substr(equals + 1)), lineNumber});
        }
    }

    struct Entry {
        std::string value;
        std::size_t line = 0;
    };

    const Entry* find(std::string_view section, std::string_view key) const
    {
        const auto found = values_.find({lower(section), lower(key)});
        return found == values_.end() ? nullptr : &found->second;
    }

private:
    std::map<std::pair<std::string, std::string>, Entry> values_;
};

// Reads the values a workspace needs, each refusal naming the key and where.
class Reader {
public:
    explicit Reader(const IniText& ini) : ini_(ini) {}

    std::string text(std::string_view section, std::string_view key, const std::string& missing) const
    {
        const IniText::Entry* entry = ini_.find(section, key);
        return entry ? entry->value : missing;
    }

    const std::string& requiredText(std::string_view section, std::string_view key) const
    {
        return required(section, key).value;
    }

    // The value's fields, refused when fewer than `count`.
    std::vector<std::string_view> fields(std::string_view section, std::string_view key,
                                         std::size_t count) const
    {
        const IniText::Entry& entry = required(section, key);
        std::vector<std::string_view> parts = splitAt(entry.value, nul);
        if (parts.size() < count)
            refuse(entry, key, "has " + std::to_string(parts.size()) + " of its " +
                                   std::to_string(count) + " fields");
        return parts;
    }

    template <class Integer>
    Integer integer(std::string_view section, std::string_view key) const
    {
        const IniText::Entry& entry = required(section, key);
        return wholeNumber<Integer>(entry.value, entry, key);
    }

    template <class Integer>
    Integer integerOf(std::string_view text, std::string_view section, std::string_view key) const
    {
        return wholeNumber<Integer>(text, required(section, key), key);
    }

    float real(std::string_view text, std::string_view section, std::string_view key) const
    {
        const std::optional<double> value = parseNumber(text);
        if (!value)
            refuse(required(section, key), key, "holds \"" + std::string(text) + "\", not a number");
        return float(*value);
    }

private:
    const IniText::Entry& required(std::string_view section, std::string_view key) const
    {
        const IniText::Entry* entry = ini_.find(section, key);
        if (!entry)
            throwError(errnum::TypeMismatch,
                       "the workspace has no " + std::string(key) + " in [" + std::string(section) + "]");
        return *entry;
    }

    template <class Integer>
    Integer wholeNumber(std::string_view text, const IniText::Entry& entry, std::string_view key) const
    {
        const std::optional<double> value = parseNumber(text);
        const double rounded = value ? roundHalfEven(*value) : 0.0;
        if (!value || rounded < double(std::numeric_limits<Integer>::min()) ||
            rounded > double(std::numeric_limits<Integer>::max()))
            refuse(entry, key, "holds \"" + std::string(text) + "\", not a whole number");
        return Integer(rounded);
    }

    [[noreturn]] static void refuse(const IniText::Entry& entry, std::string_view key,
                                    const std::string& what)
    {
        throwError(errnum::TypeMismatch, "line " + std::to_string(entry.line) + ": " +
                                             std::string(key) + " " + what);
    }

    const IniText& ini_;
};

WorkspaceTextBox readTextBox(const Reader& reader, const std::string& section,
                             const std::string& textKey, const std::string& positionKey)
{
    WorkspaceTextBox box;
    const std::string rtf = reader.text(section, textKey, missingPlotItem);
    if (rtf != missingPlotItem)
        box.rtf = withLineEnds(rtf);
    if (reader.text(section, positionKey, missingPlotItem) != missingPlotItem) {
        const auto parts = reader.fields(section, positionKey, 2);
        box.position = std::pair(reader.real(parts[0], section, positionKey),
                                 reader.real(parts[1], section, positionKey));
    }
    return box;
}

WorkspaceAxis readAxis(const Reader& reader, const std::string& section, const std::string& key)
{
    const auto parts = reader.fields(section, key, 4);
    WorkspaceAxis axis;
    axis.label = std::string(parts[0]);
    axis.min = reader.real(parts[1], section, key);
    axis.max = reader.real(parts[2], section, key);
    axis.ticks = reader.integerOf<std::int16_t>(parts[3], section, key);
    return axis;
}

WorkspaceSeries readSeries(const Reader& reader, const std::string& section, const std::string& key)
{
    const auto parts = reader.fields(section, key, 9);
    WorkspaceSeries series;
    series.evolution = reader.integerOf<std::int16_t>(parts[0], section, key);
    series.mode = reader.integerOf<std::int16_t>(parts[1], section, key);
    series.markerTag = std::string(parts[2]);
    series.markerSize = reader.integerOf<std::int32_t>(parts[3], section, key);
    series.markerSpacing = reader.integerOf<std::int32_t>(parts[4], section, key);
    series.markerStyle = reader.integerOf<std::int32_t>(parts[5], section, key);
    series.legendText = std::string(parts[6]);
    series.colorIndex = reader.integerOf<std::int32_t>(parts[7], section, key);
    series.markerForegroundColor = reader.integerOf<std::int32_t>(parts[8], section, key);
    return series;
}

Workspace readFromText(const std::string& text)
{
    const IniText ini(text);
    const Reader reader(ini);
    Workspace workspace;
    const char* general = "GENERAL INFORMATION";
    workspace.description = reader.text(general, "Analysis_Description", missingGeneral);
    workspace.created = reader.text(general, "Date_Created", missingGeneral);
    workspace.modified = reader.text(general, "Date_Modified", missingGeneral);

    const char* files = "MODAL EVOLUTION FILES";
    const int fileCount = reader.integer<std::int16_t>(files, "NoOfFiles");
    for (int i = 1; i <= fileCount; ++i)
        workspace.files.push_back(reader.requiredText(files, "File(" + std::to_string(i) + ")"));

    const int plotCount = reader.integer<std::int16_t>("PLOTS", "NoOfPlots");
    for (int k = 1; k <= plotCount; ++k) {
        const std::string section = "PLOT" + std::to_string(k);
        WorkspacePlot plot;
        plot.caption = reader.text(section, "Caption", missingPlotItem);
        plot.header = readTextBox(reader, section, "Header", "HeadPos");
        plot.mechanism = readTextBox(reader, section, "Mechanism", "MechPos");
        plot.legend = readTextBox(reader, section, "Legend", "LegPos");
        plot.velocity = readAxis(reader, section, "velAxis");
        plot.frequency = readAxis(reader, section, "freqAxis");
        plot.damping = readAxis(reader, section, "gAxis");
        const int seriesCount = reader.integer<std::int16_t>(section, "NoOfSeries");
        for (int j = 1; j <= seriesCount; ++j)
            plot.series.push_back(readSeries(reader, section, "Serie(" + std::to_string(j) + ")"));
        workspace.plots.push_back(std::move(plot));
    }
    return workspace;
}

void appendTextBox(std::string& out, const char* textKey, const char* positionKey,
                   const WorkspaceTextBox& box)
{
    out += std::string(textKey) + "=" + (box.rtf ? oneLine(*box.rtf) : missingPlotItem) + "\r\n";
    out += std::string(positionKey) + "=" +
           (box.position ? joined({single(box.position->first), single(box.position->second)})
                         : missingPlotItem) +
           "\r\n";
}

void appendAxis(std::string& out, const char* key, const WorkspaceAxis& axis)
{
    out += std::string(key) + "=" +
           joined({axis.label, single(axis.min), single(axis.max), std::to_string(axis.ticks)}) + "\r\n";
}

}  // namespace

std::string workspaceText(const Workspace& workspace)
{
    std::string out;
    const auto line = [&out](const std::string& text) { out += text + "\r\n"; };
    line("[GENERAL INFORMATION]");
    line("Username=" + workspace.userName);
    line("vsw_Version=1.1.0");
    line("Analysis_Description=" + workspace.description);
    line("Date_Created=" + workspace.created);
    line("Date_Modified=" + workspace.modified);
    line("");
    line("[MODAL EVOLUTION FILES]");
    line("NoOfFiles=" + std::to_string(workspace.files.size()));
    for (std::size_t i = 0; i < workspace.files.size(); ++i)
        line("File(" + std::to_string(i + 1) + ")=" + workspace.files[i]);
    line("");
    line("[PLOTS]");
    line("NoOfPlots=" + std::to_string(workspace.plots.size()));
    line("");
    for (std::size_t k = 0; k < workspace.plots.size(); ++k) {
        const WorkspacePlot& plot = workspace.plots[k];
        line("[PLOT" + std::to_string(k + 1) + "]");
        line("Caption=" + plot.caption);
        appendTextBox(out, "Header", "HeadPos", plot.header);
        appendTextBox(out, "Mechanism", "MechPos", plot.mechanism);
        appendTextBox(out, "Legend", "LegPos", plot.legend);
        appendAxis(out, "velAxis", plot.velocity);
        appendAxis(out, "freqAxis", plot.frequency);
        appendAxis(out, "gAxis", plot.damping);
        line("NoOfSeries=" + std::to_string(plot.series.size()));
        for (std::size_t j = 0; j < plot.series.size(); ++j) {
            const WorkspaceSeries& s = plot.series[j];
            line("Serie(" + std::to_string(j + 1) + ")=" +
                 joined({std::to_string(s.evolution), std::to_string(s.mode), s.markerTag,
                         std::to_string(s.markerSize), std::to_string(s.markerSpacing),
                         std::to_string(s.markerStyle), s.legendText, std::to_string(s.colorIndex),
                         std::to_string(s.markerForegroundColor)}));
        }
        line("");
    }
    line("[END OF FILE]");
    return out;
}

Status writeWorkspace(const Workspace& workspace, const std::filesystem::path& file)
{
    common::AtomicFile out(file);
    out.write(workspaceText(workspace));
    if (out.commit())
        return std::nullopt;
    return makeError(errnum::FileAccess, file.string() + ": " + out.error());
}

Result<Workspace> readWorkspace(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return makeError(errnum::FileNotFound, file.string());
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    if (in.bad())
        return makeError(errnum::FileAccess, file.string());
    try {
        return readFromText(text);
    } catch (const AppErrorException& e) {
        AppError error = e.error();
        error.description += " (" + file.filename().string() + ")";
        return error;
    }
}

}  // namespace vibrascan
