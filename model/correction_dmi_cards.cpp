#include "model/correction_dmi_cards.h"

#include <array>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "common/text_format.h"
#include "model/aero_model_data.h"
#include "model/dmi_card_layout.h"

namespace aero {

namespace {

using alglib::ae_int_t;

// Comment labels of the components, by code; other codes are winglets.
constexpr std::array<const char*, 16> componentLabels = {
    " WINGLET", "    WING", "   HTAIL", "   VTAIL", " HOR ENG", " VER ENG", " HOR PYL", " VER PYL",
    " HOR FUS", " VER FUS", "   AIL_1", "  ELEV_1", " RUDDER1", "   AIL_2", "  ELEV_2", " RUDDER2",
};

const char* componentLabel(ComponentCode code)
{
    return code < componentLabels.size() ? componentLabels[code] : componentLabels[0];
}

// `$` of the comments in column 87, after the card's 80 columns.
const std::string headerComment = std::string(14, ' ') + "$   COMP";
const std::string cardComment = std::string(46, ' ') + "$  ";

}  // namespace

void appendWkkDiagonalDmi(const AeroModelData& model, WkkComments comments, std::string& out)
{
    const auto n = static_cast<std::int64_t>(model.boxes.size());
    out += dmiHeader("WKK", 2, 1, 1, 2 * n) + headerComment + "\n";
    for (std::size_t i = 0; i < model.boxes.size(); ++i) {
        const AeroBox& box = model.boxes[i];
        const std::string factor = common::fitReal(model.correctionFactors[static_cast<ae_int_t>(i)][0], 8, 4);
        for (const auto k : {2 * i + 1, 2 * i + 2}) {
            common::appendFormat(out, "DMI          WKK%8zu%8zu", k, k);
            out += factor + cardComment + componentLabel(box.componentCode);
            if (comments == WkkComments::WithBoxIdAndCentre) {
                common::appendTableNumber(out, "%8u", box.id);
                for (double x : box.centre)
                    common::appendTableNumber(out, "%8.4f", x);
            }
            out += '\n';
        }
    }
}

DmiMatrixCards wkkLargeCards(const alglib::real_2d_array& source, double threshold)
{
    DmiMatrixCards cards;
    cards.header = dmiHeader("WKK", 1, 2, 0, 2 * source.rows()) + "\n";
    cards.matrix = &source;
    cards.columnBytes = static_cast<std::size_t>(source.rows()) * 72;
    cards.appendColumn = [threshold](std::int64_t j, std::span<const double> column, std::string& out) {
        // Two degrees of freedom a box: the entry stands in both of its
        // columns, its field made once for the two.
        std::string fields;
        std::vector<std::pair<std::int64_t, std::size_t>> entries;  // row, end of its field
        fields.reserve(column.size() * 16);
        entries.reserve(column.size());
        for (std::size_t i = 0; i < column.size(); ++i) {
            if (std::fabs(column[i]) > threshold) {
                common::appendFitReal(fields, column[i], 16, 13);
                entries.emplace_back(i, fields.size());
            }
        }
        for (const std::int64_t degree : {1, 0}) {
            DmiColumnCard card(out, DmiField::Large, "WKK", 2 * (j + 1) - degree, DmiRowIndex::EveryEntry);
            std::size_t begin = 0;
            for (const auto& [row, end] : entries) {
                card.add(2 * (row + 1) - degree, std::string_view(fields).substr(begin, end - begin));
                begin = end;
            }
            card.finish();
        }
    };
    return cards;
}

DmiMatrixCards wdownjjLargeCards(const alglib::real_2d_array& wdownjj)
{
    DmiMatrixCards cards;
    cards.header = dmiHeader("WDOWNJJ", 1, 2, 0, wdownjj.rows()) + "\n";
    cards.matrix = &wdownjj;
    cards.columnBytes = static_cast<std::size_t>(wdownjj.rows()) * 20;
    cards.appendColumn = [](std::int64_t j, std::span<const double> column, std::string& out) {
        DmiColumnCard card(out, DmiField::Large, "WDOWNJJ", j + 1, DmiRowIndex::RunStart);
        for (std::size_t i = 0; i < column.size(); ++i) {
            const double v = column[i];
            if (std::fabs(v) > 1e-9)
                card.addField(static_cast<std::int64_t>(i) + 1,
                              [v](std::string& field) { common::appendFitDoubleReal(field, v, 16, 13); });
        }
        card.finish();
    };
    return cards;
}

DmiMatrixCards wjjLargeCards(const alglib::real_2d_array& wjj)
{
    DmiMatrixCards cards;
    cards.header = dmiHeader("WJJ", 1, 1, 2, wjj.rows()) + "\n";
    cards.matrix = &wjj;
    cards.columnBytes = static_cast<std::size_t>(wjj.rows()) * 20;
    cards.appendColumn = [](std::int64_t j, std::span<const double> column, std::string& out) {
        DmiColumnCard card(out, DmiField::Large, "WJJ", j + 1, DmiRowIndex::RunStart);
        for (std::size_t i = 0; i < column.size(); ++i) {
            const double v = column[i];
            card.addField(static_cast<std::int64_t>(i) + 1,
                          [v](std::string& field) { common::appendFitReal(field, v, 16, 13); });
        }
        card.finish();
    };
    return cards;
}

void appendWkkLargeDmi(const alglib::real_2d_array& source, double threshold, std::string& out)
{
    appendCards(wkkLargeCards(source, threshold), out);
}

void appendWdownjjLargeDmi(const alglib::real_2d_array& wdownjj, std::string& out)
{
    appendCards(wdownjjLargeCards(wdownjj), out);
}

void appendWjjLargeDmi(const alglib::real_2d_array& wjj, std::string& out)
{
    appendCards(wjjLargeCards(wjj), out);
}

}  // namespace aero
