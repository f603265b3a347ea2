#include "ponderel/core/distribution_file.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/fixed_fields.h"
#include "common/nastran_cards.h"
#include "common/numbers.h"
#include "common/text_format.h"
#include "ponderel/core/line_file_reader.h"
#include "ponderel/core/output_file.h"

namespace ponderel {

namespace {

// "$" lines are recognised by the words the writer begins them with, in either
// case, so that a description holding "BAY:" or "LIMITS:" is not taken for one.
// An editor may have put other blanks or tabs between the words.
constexpr std::string_view kBayKey[] = {"BAY:"};
constexpr std::string_view kLimitsKey[] = {"LIMITS:"};
constexpr std::string_view kToleranceKey[] = {"ERROR", "INITIAL"};
constexpr std::string_view kConm2Name = "CONM2";
constexpr std::size_t kFieldWidth = 8;
constexpr std::size_t kLimitsColumn = 16;
constexpr std::size_t kToleranceColumn = 40;

bool startsWithAnyCase(std::string_view line, std::string_view prefix)
{
    return line.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), line.begin(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) ==
                      std::toupper(static_cast<unsigned char>(b));
           });
}

bool isBlankOrTab(char c)
{
    return c == ' ' || c == '\t';
}

// Where the "$" key `words` ends when `line` begins with it: "$", any run of
// blanks and tabs, then the words, each after at least one blank or tab.
std::optional<std::size_t> keyEnd(std::string_view line, std::span<const std::string_view> words)
{
    if (line.empty() || line.front() != '$')
        return std::nullopt;
    std::size_t at = 1;
    for (std::size_t w = 0; w < words.size(); ++w) {
        const std::size_t blanksFrom = at;
        while (at < line.size() && isBlankOrTab(line[at]))
            ++at;
        if ((w > 0 && at == blanksFrom) || !startsWithAnyCase(line.substr(at), words[w]))
            return std::nullopt;
        at += words[w].size();
    }
    return at;
}

// What the file says about one bay of the model: its GRIDs, and the line of
// each one's CONM2 (a second would leave the bay taken in part from each).
struct RestoredBay {
    bool mentioned = false;
    std::vector<int> gridIds;
    std::unordered_map<int, std::size_t> conm2Lines;
};

// Where the file gives each bay's block and, within the block being read, its
// box and its tolerances; a second one of these would leave the bay taken in
// part from each.
struct BlockLines {
    std::unordered_map<std::int64_t, std::size_t> bays;
    std::size_t limits = 0;
    std::size_t tolerances = 0;

    void startBlock()
    {
        limits = 0;
        tolerances = 0;
    }
};

// The first fault of the file, by its line: a card's is known only once its
// continuation lines are read, after the lines that follow it.
struct FirstFault {
    std::size_t line = 0;
    std::string what;

    bool found() const { return !what.empty(); }
    void tell(std::size_t at, std::string why)
    {
        if (!found() || at < line) {
            line = at;
            what = std::move(why);
        }
    }
};

// Why a line that begins as a CONM2 card after blanks is none: its fields are
// not where Nastran reads them. Empty for a card in column 1.
std::string indentedConm2(std::string_view line)
{
    const std::string expanded = common::expandTabs(common::withoutComment(line));
    const std::size_t indent = expanded.find_first_not_of(' ');
    if (indent == 0)
        return {};
    return common::cformat("the card \"CONM2\" begins in column %zu; a card begins in column 1, "
                           "else its fields are not where Nastran reads them.",
                           indent + 1);
}

// The GRID id of a CONM2 card begun on a line that begins as one, in small
// field (columns 17-24), large field (CONM2*, columns 25-40) or free field (its
// third field), the card's name in either case; nothing, with `error` set, for
// a card Nastran would read otherwise, on any of its lines. Its fields are
// read by their columns, as Nastran reads them: an element id and a GRID id
// of 8 digits each fill their fields side by side.
std::optional<int> conm2GridId(const common::BulkCard& card, std::size_t& errorLine, std::string& error)
{
    errorLine = card.line;
    if (card.name != kConm2Name) {
        error = "the line begins as a CONM2 card but is none (" + common::quotedText(card.name) + ").";
        return std::nullopt;
    }
    if (const auto fault = common::refusedFault(card, [](std::string_view) { return true; })) {
        errorLine = fault->line;
        error = common::cardFaultMessage(card, *fault);
        return std::nullopt;
    }
    return common::cardId(card, 1, error);
}

// The "$" line with its key, the text before 0-based column `column`, blanked
// and its tabs kept: a tab after the key ends no field.
std::string withKeyBlanked(std::string_view line, std::size_t column)
{
    std::string fields(line);
    std::size_t at = 0;
    for (std::size_t i = 0; i < fields.size() && at < column; ++i) {
        if (fields[i] == '\t') {
            at += kFieldWidth - at % kFieldWidth;
        } else {
            fields[i] = ' ';
            ++at;
        }
    }
    return fields;
}

// One real per entry of `values`, from consecutive 8-column fields from `column`
// (a multiple of 8), tabs expanded as in the cards: an editor may have put
// them for blanks. A tab after a number longer than its field would move
// every later one a field on. The writer fills every field and nothing after
// them: a blank field or more text means a damaged line, never a zero.
bool readReals(std::string_view line, std::size_t column, std::span<float* const> values,
               const char* what, std::string& error)
{
    std::string expanded;
    if (line.find('\t') != std::string_view::npos) {
        const std::optional<common::TabOverrun> overrun = common::tabOverrun(withKeyBlanked(line, column));
        if (overrun) {
            error = common::cformat("the %ss: %s", what, common::tabOverrunMessage(*overrun).c_str());
            return false;
        }
        expanded = common::expandTabs(line);
        line = expanded;
    }
    for (std::size_t k = 0; k < values.size(); ++k) {
        const std::size_t start = column + k * kFieldWidth;
        const std::string_view field = fieldAt(line, start, kFieldWidth);
        const std::optional<float> value = readFloatField(line, start, kFieldWidth);
        if (common::isBlank(field)) {
            error = common::cformat("the %s in %s is blank.", what, columnRange(start, kFieldWidth).c_str());
            return false;
        }
        if (!value) {
            error = common::cformat("the %s in %s %s (%s).", what,
                                    columnRange(start, kFieldWidth).c_str(),
                                    floatFieldFault(line, start, kFieldWidth),
                                    common::quotedText(field).c_str());
            return false;
        }
        *values[k] = *value;
    }
    const std::size_t end = column + values.size() * kFieldWidth;
    if (line.size() > end && !common::isBlank(line.substr(end))) {
        error = common::cformat("the line goes on after its last %s, from column %zu.", what, end + 1);
        return false;
    }
    return true;
}

// Whether the file was made for this bay table and mesh: at least one of its
// bays is in the table, and every GRID it gives them is in the mesh. A file of
// another model would leave bays on GRIDs that no RUN can fit; it is told, and
// nothing is taken from it.
bool belongsToModel(const MassModel& model, const std::filesystem::path& path,
                    const std::vector<RestoredBay>& restored)
{
    const std::string file = path.filename().string();
    const auto refuse = [&](const std::string& why) {
        model.ui->message(file + " " + why + "\nIt was not read: the bays are left as they were.",
                          "Error!", common::MessageIcon::Error);
        return false;
    };
    if (std::none_of(restored.begin(), restored.end(),
                     [](const RestoredBay& bay) { return bay.mentioned; }))
        return refuse("holds no bay of the bay table.");

    std::vector<int> missing;
    std::unordered_set<int> told;
    for (const RestoredBay& bay : restored) {
        for (int id : bay.gridIds) {
            if (!model.findGrid(id) && told.insert(id).second)
                missing.push_back(id);
        }
    }
    if (missing.empty())
        return true;
    if (model.grids().empty())
        return refuse("names GRIDs, and no FEM mesh is read: read the mesh it was made on first.");
    if (missing.size() == 1)
        return refuse("names GRID " + listedIds(missing) + ", which is not in the FEM mesh.");
    return refuse(common::cformat("names %zu GRIDs that are not in the FEM mesh: %s.",
                                  missing.size(), listedIds(missing).c_str()));
}

}  // namespace

bool readPreviousResult(MassModel& model, const std::filesystem::path& path, int rightSideOffset)
{
    LineFileReader reader(*model.ui);
    if (!reader.open(path))
        return false;

    std::vector<Bay> bays = model.bays;
    std::vector<RestoredBay> restored(bays.size());

    bool sawBay = false;
    BlockLines given;
    // Index of the bay the lines belong to; a bay of the file that the model
    // lacks changes nothing.
    constexpr std::size_t kNoBay = static_cast<std::size_t>(-1);
    std::size_t current = kNoBay;
    FirstFault fault;
    // The bay of each CONM2 card by its first line: the card is whole, its
    // continuation lines read and judged as its first, once the next card
    // begins, which may be after the "$ BAY:" line of another bay.
    std::unordered_map<std::size_t, std::size_t> conm2Bays;
    common::CardGatherer cards([&](common::BulkCard& card) {
        const auto bay = conm2Bays.find(card.line);
        if (bay == conm2Bays.end()) {
            // A line that is no card at all refuses the file wherever it stands.
            if (card.fault && card.fault->anyCard)
                fault.tell(card.fault->line, common::cardFaultMessage(card, *card.fault));
            return;
        }
        if (fault.found() && fault.line < card.line)
            return;
        std::size_t errorLine = 0;
        std::string error;
        const std::optional<int> gridId = conm2GridId(card, errorLine, error);
        if (!gridId) {
            fault.tell(errorLine, std::move(error));
            return;
        }
        RestoredBay& into = restored[bay->second];
        const auto [previous, isNew] = into.conm2Lines.emplace(*gridId, card.line);
        if (!isNew) {
            fault.tell(card.line, common::cformat("GRID %d has a CONM2 of this bay already, on line %zu.", *gridId,
                                                  previous->second));
            return;
        }
        // The mirrored right side is made again by the next fit. A copy
        // follows its GRID and is known by it, not by the size of its id.
        std::vector<int>& listed = into.gridIds;
        const std::int64_t copied = std::int64_t{*gridId} - rightSideOffset;
        if (std::find(listed.begin(), listed.end(), copied) == listed.end())
            listed.push_back(*gridId);
    });
    std::string_view line;
    // Whether this line is the first of its kind in the block; else the
    // fault names the one before.
    const auto firstInBlock = [&](std::size_t& at, const char* what) {
        if (at != 0)
            fault.tell(reader.lineNumber(),
                       common::cformat("the bay's %s is given a second time (first on line %zu).", what, at));
        at = reader.lineNumber();
        return !fault.found();
    };
    while (!fault.found() && reader.next(line)) {
        const std::size_t number = reader.lineNumber();
        std::string error;
        // Files joined byte for byte keep the second one's byte-order mark.
        line = common::withoutByteOrderMark(line);
        if (const std::optional<std::string> spoiled = common::lineOfNoCardMessage(line)) {
            fault.tell(number, *spoiled);
            break;
        }
        cards.take(line, number);
        if (const std::optional<std::size_t> bayKeyEnd = keyEnd(line, kBayKey)) {
            const std::optional<std::int64_t> id = common::strictInt(line.substr(*bayKeyEnd));
            if (!id) {
                fault.tell(number, "the bay number after \"$ BAY:\" is not an integer.");
                break;
            }
            const auto [previous, isNew] = given.bays.emplace(*id, number);
            if (!isNew) {
                fault.tell(number, common::cformat("bay %lld is given a second time (first on line %zu).",
                                                   static_cast<long long>(*id), previous->second));
                break;
            }
            given.startBlock();
            sawBay = true;
            current = kNoBay;
            for (std::size_t b = 0; b < bays.size() && current == kNoBay; ++b) {
                if (bays[b].id == *id)
                    current = b;
            }
            if (current != kNoBay)
                restored[current] = {true, {}, {}};
            continue;
        }
        if (current == kNoBay)
            continue;
        Bay& bay = bays[current];
        if (keyEnd(line, kLimitsKey)) {
            float* const limits[] = {&bay.boxMin[0], &bay.boxMax[0], &bay.boxMin[1],
                                     &bay.boxMax[1], &bay.boxMin[2], &bay.boxMax[2]};
            if (firstInBlock(given.limits, "box (\"$ LIMITS:\")") &&
                !readReals(line, kLimitsColumn, limits, "limit", error))
                fault.tell(number, error);
        } else if (keyEnd(line, kToleranceKey)) {
            float* const tolerances[] = {&bay.tolerance[0], &bay.tolerance[1], &bay.tolerance[2]};
            if (firstInBlock(given.tolerances, "tolerance (\"$ ERROR INITIAL\")") &&
                !readReals(line, kToleranceColumn, tolerances, "initial error", error))
                fault.tell(number, error);
        } else if (startsWithAnyCase(common::trim(line), kConm2Name)) {
            const std::string indented = indentedConm2(line);
            if (!indented.empty())
                fault.tell(number, indented);
            else
                conm2Bays.emplace(number, current);
        }
    }
    // The last card is whole, or the one before the first fault may hold an
    // earlier one.
    cards.finish();
    if (fault.found()) {
        reader.reportLineError(fault.line, fault.what);
        return false;
    }
    if (!sawBay) {
        model.ui->message(path.filename().string() + " holds no \"$ BAY:\" block.", "Error!",
                          common::MessageIcon::Error);
        return false;
    }

    if (!belongsToModel(model, path, restored))
        return false;

    const std::optional<int> mirrorOffset = mirrorOffsetFor(model.componentType, rightSideOffset);
    for (std::size_t b = 0; b < bays.size(); ++b) {
        if (restored[b].mentioned)
            bays[b].gridMasses = buildGridTable(model, restored[b].gridIds, mirrorOffset);
    }
    model.bays = std::move(bays);
    return true;
}

}  // namespace ponderel
