#include "model/punch_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string_view>

#include "common/cut_numbers.h"
#include "common/fixed_fields.h"
#include "common/numbers.h"
#include "common/text_format.h"
#include "common/text_lines.h"

namespace aero {

namespace {

// Columns 73-80 are the sequence number.
constexpr std::size_t dataColumns = 72;
constexpr common::ColumnRange idColumns{1, 10};

struct ValueField {
    std::size_t first, last;
    const char* name;
};
constexpr ValueField translationFields[3] = {{21, 36, "T1"}, {39, 54, "T2"}, {57, 72, "T3"}};
constexpr ValueField rotationFields[3] = {{21, 36, "R1"}, {39, 54, "R2"}, {57, 72, "R3"}};

std::string upperCase(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

std::string_view afterBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// "$TITLE   =", with or without a blank before the title text.
bool isTitle(const std::string& upper)
{
    return startsWith(upper, "$TITLE") && startsWith(afterBlanks(std::string_view(upper).substr(6)), "=");
}

bool isContinuation(std::string_view line)
{
    return startsWith(line, "-CONT-") || common::isBlank(common::columns(line, 1, 18));
}

std::string lineText(std::size_t line)
{
    return "line " + std::to_string(line) + ": ";
}

// "MODE = n" of an eigenvalue heading; the eigenvalue itself may be negative,
// so nothing is read from fixed columns.
std::optional<std::int64_t> modeNumber(std::string_view upper)
{
    const std::size_t mode = upper.find("MODE");
    if (mode == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = afterBlanks(upper.substr(mode + 4));
    if (!startsWith(rest, "="))
        return std::nullopt;
    rest = afterBlanks(rest.substr(1));
    return common::strictInt(rest.substr(0, rest.find(' ')));
}

// What the "$" headings of one block say, until its first data line.
struct Headings {
    bool eigenvector = false;
    bool complex = false;
    std::string otherType;
    std::optional<std::int64_t> mode;
    std::size_t modeLine = 0;

    void read(const std::string& upper, std::string_view original, std::size_t number)
    {
        if (startsWith(upper, "$EIGENVALUE")) {
            const std::size_t equals = upper.find('=');
            if (equals != std::string::npos && startsWith(afterBlanks(std::string_view(upper).substr(equals + 1)), "("))
                complex = true;
            mode = modeNumber(upper);
            modeLine = number;
        } else if (startsWith(upper, "$EIGENVECTOR")) {
            eigenvector = true;
        } else if (startsWith(upper, "$TITLE") || startsWith(upper, "$SUBTITLE") || startsWith(upper, "$LABEL") ||
                   startsWith(upper, "$REAL OUTPUT") || startsWith(upper, "$SUBCASE")) {
            // Descriptions of any result block, whatever their text says.
        } else if (upper.find("REAL-IMAGINARY") != std::string::npos ||
                   upper.find("MAGNITUDE-PHASE") != std::string::npos ||
                   upper.find("COMPLEX") != std::string::npos) {
            complex = true;
        } else if (otherType.empty() && upper.size() > 1 && std::isalpha(static_cast<unsigned char>(upper[1]))) {
            otherType = std::string(common::trim(original));
        }
    }

    PunchBlockKind kind() const
    {
        if (complex)
            return PunchBlockKind::ComplexEigenvector;
        if (eigenvector || otherType.empty())
            return PunchBlockKind::RealEigenvector;
        return PunchBlockKind::OtherResult;
    }
};

struct PunchFailure {
    std::string text;
};

class PunchParser {
public:
    explicit PunchParser(std::vector<PunchBlock>& blocks) : blocks_(blocks) {}

    void line(std::string_view text, std::size_t number)
    {
        // A tab stands for the blanks up to the next 8-column stop, as editors
        // that replace runs of blanks write it.
        if (text.find('\t') != std::string_view::npos) {
            expanded_ = common::expandTabs(text);
            text = expanded_;
        }
        const std::string_view data = text.substr(0, std::min(text.size(), dataColumns));
        if (common::isBlank(data))
            return;
        if (data[0] == '$') {
            const std::string upper = upperCase(data);
            if (isTitle(upper)) {
                finishBlock(lineText(number));
                open_ = true;
            } else if (!inData_) {
                headings_.read(upper, data, number);
            } else {
                amidData(upper, data, number);
            }
            return;
        }
        if (inData_ && startsBlock_) {
            // Modes without titles are told apart by their headings.
            Headings headings = std::move(pending_);
            finishBlock(lineText(number));
            open_ = true;
            headings_ = std::move(headings);
        }
        if (pendingHeld_) {
            pending_ = Headings{};
            pendingHeld_ = false;
        }
        if (!inData_) {
            open_ = true;
            inData_ = true;
            settleKind();
            block_.firstDataLine = number;
        }
        if (block_.kind == PunchBlockKind::RealEigenvector)
            dataLine(withoutSequenceNumber(text), number);
    }

    void finish() { finishBlock("at the end of the file: "); }

private:
    // "$" lines after data are comments, unless they head the next mode: an
    // eigenvector or eigenvalue heading opens a block at the next data line.
    void amidData(const std::string& upper, std::string_view original, std::size_t number)
    {
        pending_.read(upper, original, number);
        pendingHeld_ = true;
        if (startsWith(upper, "$EIGENVALUE") || startsWith(upper, "$EIGENVECTOR"))
            startsBlock_ = true;
    }

    // The line up to column 72 when columns 73-80 hold a sequence number that
    // fills them: its first digit then touches the last of T3 or R3, which
    // would read as a number run on.
    static std::string_view withoutSequenceNumber(std::string_view text)
    {
        if (text.size() == dataColumns + 8 &&
            text.find_first_not_of("0123456789", dataColumns) == std::string_view::npos)
            return text.substr(0, dataColumns);
        return text;
    }

    // A point's id may appear once in a mode: which of two would the spline take?
    void refuseRepeatedGrid() const
    {
        const std::vector<PunchPointVector>& grids = block_.grids;
        bool ascending = true;
        for (std::size_t i = 1; i < grids.size() && ascending; ++i)
            ascending = grids[i - 1].id < grids[i].id;
        if (ascending)
            return;
        std::vector<std::size_t> order(grids.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return grids[a].id < grids[b].id; });
        std::optional<std::pair<std::size_t, std::size_t>> repeated;
        for (std::size_t k = 1; k < order.size(); ++k) {
            if (grids[order[k]].id == grids[order[k - 1]].id && (!repeated || order[k] < repeated->second))
                repeated = std::make_pair(order[k - 1], order[k]);
        }
        if (repeated)
            throw PunchFailure{lineText(gridLines_[repeated->second]) + "grid " +
                               std::to_string(grids[repeated->second].id) + " is given again in one mode (first on " +
                               "line " + std::to_string(gridLines_[repeated->first]) +
                               "): a mode gives each grid once"};
    }

    // A block opens at its title, or at data ahead of any title.
    void finishBlock(const std::string& where)
    {
        if (awaitingRotations_)
            throw PunchFailure{where + "grid " + std::to_string(block_.grids.back().id) + " of line " +
                               std::to_string(pointLine_) + " has no continuation line with its rotations"};
        if (open_) {
            if (!inData_)
                settleKind();
            if (block_.kind == PunchBlockKind::RealEigenvector)
                refuseRepeatedGrid();
            blocks_.push_back(std::move(block_));
        }
        block_ = PunchBlock{};
        headings_ = Headings{};
        pending_ = Headings{};
        pendingHeld_ = false;
        gridLines_.clear();
        open_ = false;
        inData_ = false;
        startsBlock_ = false;
        skippingPoint_ = false;
    }

    void settleKind()
    {
        block_.kind = headings_.kind();
        block_.heading = headings_.otherType;
        block_.mode = headings_.mode;
        block_.modeLine = headings_.modeLine;
    }

    void dataLine(std::string_view text, std::size_t number)
    {
        if (awaitingRotations_) {
            if (!isContinuation(text))
                throw PunchFailure{lineText(number) + "the line after grid " + std::to_string(block_.grids.back().id) +
                                   " must be its continuation line with the rotations"};
            readValues(text, number, rotationFields, block_.grids.back().rotation);
            awaitingRotations_ = false;
            return;
        }
        if (startsWith(text, "-CONT-")) {
            if (skippingPoint_)
                return;
            throw PunchFailure{lineText(number) + "a continuation line that follows no point line (a point of a "
                                                  "real eigenvector has one continuation line)"};
        }
        skippingPoint_ = false;
        refuseCut(text, number, idColumns, "the point id");
        const std::string_view idField = common::columns(text, 1, 10);
        const std::optional<std::int64_t> id = common::strictInt(idField);
        if (!id || *id < std::numeric_limits<std::int32_t>::min() || *id > std::numeric_limits<std::int32_t>::max())
            throw PunchFailure{lineText(number) + "columns 1-10 hold no point id: \"" +
                               std::string(common::trim(idField)) + "\""};
        // The point type stands in column 18; a letter a column off is still
        // the type, but nothing else may stand between the id and the values.
        const std::string_view type = common::trim(common::columns(text, 11, 20));
        if (type.size() > 1)
            throw PunchFailure{lineText(number) + "columns 11-20 hold \"" + std::string(type) +
                               "\", where only the point type stands, in column 18 (are the columns shifted?)"};
        const char typeChar = type.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(type[0])));
        if (typeChar != 'G' && typeChar != ' ') {
            if (!std::isalpha(static_cast<unsigned char>(typeChar)))
                throw PunchFailure{lineText(number) + "column 18 holds no point type: \"" + std::string(type) + "\""};
            ++block_.otherPoints;
            skippingPoint_ = true;
            return;
        }
        PunchPointVector point;
        point.id = static_cast<std::int32_t>(*id);
        readValues(text, number, translationFields, point.translation);
        block_.grids.push_back(point);
        gridLines_.push_back(number);
        awaitingRotations_ = true;
        pointLine_ = number;
    }

    static void readValues(std::string_view text, std::size_t number, const ValueField (&fields)[3],
                           std::array<double, 3>& values)
    {
        for (std::size_t k = 0; k < 3; ++k) {
            refuseCut(text, number, {fields[k].first, fields[k].last}, fields[k].name);
            const std::string_view field = common::columns(text, fields[k].first, fields[k].last);
            const std::optional<double> value = common::strictReal(field);
            // Eigenvectors are single-precision results: a value beyond that
            // range is a damaged field, as a NaN is.
            const char* fault = value ? common::realFault(*value, true) : "is not a number";
            if (fault)
                throw PunchFailure{lineText(number) + fields[k].name + " (columns " +
                                   std::to_string(fields[k].first) + "-" + std::to_string(fields[k].last) + ") " +
                                   fault + ": \"" + std::string(common::trim(field)) + "\""};
            values[k] = *value;
        }
    }

    // A field whose columns cut a number would read another number.
    static void refuseCut(std::string_view text, std::size_t number, common::ColumnRange field, const char* name)
    {
        if (const std::optional<common::CutNumber> cut = common::numberCutByField(text, field))
            throw PunchFailure{lineText(number) + name + ": " + common::cutNumberText(text, *cut) +
                               " (are the columns shifted?)"};
    }

    std::vector<PunchBlock>& blocks_;
    PunchBlock block_;
    Headings headings_;
    Headings pending_;  // "$" lines met after the block's data
    std::vector<std::size_t> gridLines_;  // the line of each grid of the block
    std::string expanded_;
    bool open_ = false;
    bool inData_ = false;
    bool pendingHeld_ = false;  // pending_ holds a heading
    bool startsBlock_ = false;  // pending_ heads the next mode
    bool awaitingRotations_ = false;
    bool skippingPoint_ = false;  // on the continuation lines of a scalar or extra point
    std::size_t pointLine_ = 0;
};

}  // namespace

bool parsePunchBlocks(const std::vector<std::string_view>& lines, std::vector<PunchBlock>& blocks,
                      std::string& error)
{
    std::vector<PunchBlock> parsed;
    PunchParser parser(parsed);
    try {
        for (std::size_t i = 0; i < lines.size(); ++i)
            parser.line(lines[i], i + 1);
        parser.finish();
    } catch (const PunchFailure& failure) {
        error = failure.text;
        return false;
    }
    blocks.swap(parsed);
    return true;
}

}  // namespace aero
