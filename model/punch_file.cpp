#include "model/punch_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string_view>

#include "common/fixed_fields.h"
#include "common/numbers.h"
#include "common/text_format.h"
#include "common/text_lines.h"

namespace aero {

namespace {

// Columns 73-80 are the sequence number.
constexpr std::size_t dataColumns = 72;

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
        text = text.substr(0, std::min(text.size(), dataColumns));
        if (common::isBlank(text))
            return;
        if (text[0] == '$') {
            const std::string upper = upperCase(text);
            if (isTitle(upper)) {
                finishBlock(lineText(number));
                open_ = true;
            } else if (!inData_) {
                headings_.read(upper, text, number);
            }
            return;
        }
        if (!inData_) {
            open_ = true;
            inData_ = true;
            settleKind();
            block_.firstDataLine = number;
        }
        if (block_.kind == PunchBlockKind::RealEigenvector)
            dataLine(text, number);
    }

    void finish() { finishBlock("at the end of the file: "); }

private:
    // A block opens at its title, or at data ahead of any title.
    void finishBlock(const std::string& where)
    {
        if (awaitingRotations_)
            throw PunchFailure{where + "grid " + std::to_string(block_.grids.back().id) + " of line " +
                               std::to_string(pointLine_) + " has no continuation line with its rotations"};
        if (open_) {
            if (!inData_)
                settleKind();
            blocks_.push_back(std::move(block_));
        }
        block_ = PunchBlock{};
        headings_ = Headings{};
        open_ = false;
        inData_ = false;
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
        const std::string_view idField = common::columns(text, 1, 10);
        const std::optional<std::int64_t> id = common::strictInt(idField);
        if (!id || *id < std::numeric_limits<std::int32_t>::min() || *id > std::numeric_limits<std::int32_t>::max())
            throw PunchFailure{lineText(number) + "columns 1-10 hold no point id: \"" +
                               std::string(common::trim(idField)) + "\""};
        const std::string_view type = common::columns(text, 18, 18);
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
        awaitingRotations_ = true;
        pointLine_ = number;
    }

    static void readValues(std::string_view text, std::size_t number, const ValueField (&fields)[3],
                           std::array<double, 3>& values)
    {
        for (std::size_t k = 0; k < 3; ++k) {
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

    std::vector<PunchBlock>& blocks_;
    PunchBlock block_;
    Headings headings_;
    bool open_ = false;
    bool inData_ = false;
    bool awaitingRotations_ = false;
    bool skippingPoint_ = false;  // on the continuation lines of a scalar or extra point
    std::size_t pointLine_ = 0;
};

}  // namespace

bool parsePunchBlocks(const std::vector<std::string_view>& lines, std::vector<PunchBlock>& blocks,
                      std::string& error)
{
    if (const auto control = common::firstControlByte(lines)) {
        error = lineText(control->line) +
                common::cformat("holds the control byte 0x%02X, which no text holds: the file is not a punch file "
                                "(a picture or a binary file?)",
                                static_cast<unsigned>(control->byte));
        return false;
    }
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
