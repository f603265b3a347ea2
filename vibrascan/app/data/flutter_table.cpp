#include "vibrascan/app/data/flutter_table.h"

#include <algorithm>
#include <charconv>
#include <map>

#include <locale.h>
#include <xlsxwriter.h>

#include "common/atomic_file.h"
#include "vibrascan/app/data/evm.h"
#include "vibrascan/app/data/isa.h"
#include "vibrascan/app/data/number_text.h"

namespace vibrascan {

namespace {

const char* const headings[] = {"Modal Evolution", "Case",       "Mass",      "Mach No.",
                                "Aero Mode",       "gmax value", "gmax speed"};
constexpr int firstPointColumn = 8;

// A single-precision number of a file as the file writes it: the shortest
// decimal that reads back as the same value, so 0.8 stays 0.8 rather than
// 0.800000011920929.
double asWritten(float value)
{
    char text[32];
    const char* end = std::to_chars(text, text + sizeof text, value).ptr;
    double number = 0.0;
    std::from_chars(text, end, number);
    return number;
}

// The Mach number the user types for the evolution `name`; nothing when the
// question was cancelled.
Result<std::optional<double>> askedMach(const std::string& name, const MachQuestion& askMach)
{
    const std::optional<std::string> typed = askMach(name);
    if (!typed)
        return std::optional<double>();
    const std::optional<double> number = parseNumber(*typed);
    if (!number)
        return makeError(errnum::TypeMismatch, "the Mach number typed for " + name + " is not a number");
    // The altitude takes the Mach number squared: a negative one would pass
    // for its size.
    if (!(*number > 0.0))
        return makeError(errnum::InvalidArgument,
                         "the Mach number typed for " + name + " is not above 0 (" + *typed + ")");
    return std::optional<double>(*number);
}

class TableBuilder {
public:
    void set(int row, int column, CellValue value, std::string bound = {})
    {
        table_.cells.push_back({row, column, std::move(value), std::move(bound)});
    }
    FlutterTable take() { return std::move(table_); }

private:
    FlutterTable table_;
};

}  // namespace

Result<std::optional<FlutterTable>> buildFlutterTable(const std::vector<FlutterTableSeries>& series,
                                                      double referenceDamping, double speedLimit,
                                                      const MachQuestion& askMach)
{
    TableBuilder table;
    for (int c = 0; c < 7; ++c)
        table.set(1, c + 1, std::string(headings[c]));

    // The crossing levels are given to the modes negated.
    std::size_t widest = 0;
    for (const FlutterTableSeries& s : series) {
        s.mode->FlutterPtsCalc(-referenceDamping);
        widest = std::max(widest, s.mode->FlutterPts.size());
    }
    const int m = int(widest);
    table.set(1, firstPointColumn, std::string("Flutter Speed"));
    table.set(1, firstPointColumn + m, std::string("Flutter Frequency"));
    table.set(1, firstPointColumn + 2 * m, std::string("Flutter Altitude"));
    table.set(1, firstPointColumn + 3 * m, std::string("MPF(1)"));

    // Typed once for each evolution without Mach numbers, for all its rows.
    std::map<const EVM*, double> typedMachs;
    int row = 2;
    for (const FlutterTableSeries& s : series) {
        const AeMode& mode = *s.mode;
        const std::shared_ptr<EVM> evolution = mode.Parent.lock();
        if (!evolution)
            return makeError(errnum::InvalidArgument, "the mode belongs to no loaded evolution");
        table.set(row, 1, evolution->Name);
        if (evolution->hasParam) {
            table.set(row, 2, s.legendText);
            table.set(row, 3, evolution->Param.Mass);
            table.set(row, 4, asWritten(evolution->Param.Mach));
        }
        table.set(row, 5, std::int32_t(mode.Id));
        if (const std::optional<DampingMaximum> maximum = mode.gMaxCalc(speedLimit)) {
            table.set(row, 6, asWritten(float(maximum->gmax)));
            table.set(row, 7, asWritten(float(maximum->vg)));
        }
        for (std::size_t k = 0; k < mode.FlutterPts.size(); ++k) {
            const Point& point = mode.FlutterPts[k];
            const int c = firstPointColumn + int(k);
            // Unstable from the first point: flutter lies at that speed or
            // below, so at its altitude or above. On the level at the last
            // point, the end of the computed range: at that speed or above, so
            // at its altitude or below.
            const bool startBound = k == 0 && mode.UnstableFromFirstPoint;
            const bool endBound = k + 1 == mode.FlutterPts.size() && mode.ReachesLevelAtLastPoint;
            const std::string speedBound = startBound ? "at or below" : endBound ? "at or above" : "";
            const std::string altitudeBound = startBound ? "at or above" : endBound ? "at or below" : "";
            // A flutter point on a speed point holds the file's numbers: they
            // are written as the file gives them; interpolated ones unrounded.
            const bool onSpeedPoint = std::any_of(mode.Points.begin(), mode.Points.end(), [&](const Point& p) {
                return p.speed == point.speed && p.f == point.f;
            });
            const auto cell = [&](float value) { return onSpeedPoint ? asWritten(value) : double(value); };
            table.set(row, c, cell(point.speed), speedBound);
            table.set(row, c + m, cell(point.f));
            // Column 4 shows the Mach number the altitude is computed with:
            // the point's, or the one typed for the evolution, as a number.
            float mach = point.Mach;
            if (mach > 0.0f) {
                table.set(row, 4, asWritten(mach));
            } else {
                auto typed = typedMachs.find(evolution.get());
                if (typed == typedMachs.end()) {
                    const Result<std::optional<double>> answer = askedMach(evolution->Name, askMach);
                    if (!answer.ok())
                        return answer.error();
                    if (!answer.value())
                        return std::optional<FlutterTable>();
                    typed = typedMachs.emplace(evolution.get(), *answer.value()).first;
                }
                table.set(row, 4, typed->second);
                mach = float(typed->second);
            }
            const Result<double> altitude = PressureAltitude(double(point.speed), double(mach), "knot");
            if (!altitude.ok())
                return altitude.error();
            table.set(row, c + 2 * m, altitude.value(), altitudeBound);
            if (evolution->hasMPF && !point.mpf.empty())
                table.set(row, c + 3 * m, point.mpf.front());
        }
        ++row;
    }
    return std::optional<FlutterTable>(table.take());
}

namespace {

// The workbook library prints numbers with the thread's locale; the sheet XML
// needs a decimal point whatever the user's locale.
class PointDecimalsInThisThread {
public:
    PointDecimalsInThisThread() : point_(newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr)))
    {
        if (point_)
            previous_ = uselocale(point_);
    }
    ~PointDecimalsInThisThread()
    {
        if (point_) {
            uselocale(previous_);
            freelocale(point_);
        }
    }
    PointDecimalsInThisThread(const PointDecimalsInThisThread&) = delete;
    PointDecimalsInThisThread& operator=(const PointDecimalsInThisThread&) = delete;

private:
    locale_t point_;
    locale_t previous_ = LC_GLOBAL_LOCALE;
};

// A number that is a bound stays a number in its cell and shows its words
// before it; one format per wording, owned by the workbook.
class BoundFormats {
public:
    explicit BoundFormats(lxw_workbook& workbook) : workbook_(workbook) {}

    lxw_format* of(const std::string& bound)
    {
        if (bound.empty())
            return nullptr;
        lxw_format*& format = formats_[bound];
        if (!format) {
            format = workbook_add_format(&workbook_);
            format_set_num_format(format, ("\"" + bound + " \"General").c_str());
        }
        return format;
    }

private:
    lxw_workbook& workbook_;
    std::map<std::string, lxw_format*> formats_;
};

}  // namespace

Status writeFlutterWorkbook(const FlutterTable& table, const std::filesystem::path& file)
{
    const PointDecimalsInThisThread pointDecimals;
    common::AtomicFile placed(file);
    const std::filesystem::path temporary = placed.handOver();
    if (temporary.empty())
        return makeError(errnum::FileAccess, placed.error());
    lxw_workbook* workbook = workbook_new(temporary.c_str());
    if (!workbook)
        return makeError(errnum::FileAccess, "cannot create " + file.string());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    // Only the last value written to a place is kept, so the workbook holds no
    // text that no cell shows.
    std::map<std::pair<int, int>, const TableCell*> cells;
    for (const TableCell& cell : table.cells)
        cells[{cell.row, cell.column}] = &cell;
    BoundFormats bounds(*workbook);
    lxw_error written = LXW_NO_ERROR;
    for (const auto& [place, cell] : cells) {
        const lxw_row_t r = lxw_row_t(place.first - 1);
        const lxw_col_t c = lxw_col_t(place.second - 1);
        if (const auto* text = std::get_if<std::string>(&cell->value))
            written = worksheet_write_string(sheet, r, c, text->c_str(), nullptr);
        else if (const auto* whole = std::get_if<std::int32_t>(&cell->value))
            written = worksheet_write_number(sheet, r, c, double(*whole), bounds.of(cell->bound));
        else
            written = worksheet_write_number(sheet, r, c, std::get<double>(cell->value), bounds.of(cell->bound));
        if (written != LXW_NO_ERROR)
            break;
    }
    const lxw_error closed = workbook_close(workbook);
    if (written != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
        const lxw_error failure = written != LXW_NO_ERROR ? written : closed;
        return makeError(errnum::FileAccess,
                         "cannot write " + file.string() + ": " + lxw_strerror(failure));
    }
    if (!placed.commit())
        return makeError(errnum::FileAccess, placed.error());
    return std::nullopt;
}

}  // namespace vibrascan
