#include "model/correction_dmi_cards.h"

#include <array>
#include <cmath>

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

std::string large(double value)
{
    return common::fitReal(value, 16, 13);
}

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

void appendWkkLargeDmi(const alglib::real_2d_array& source, double threshold, std::string& out)
{
    out += dmiHeader("WKK", 1, 2, 0, 2 * source.rows()) + "\n";
    for (ae_int_t j = 0; j < source.cols(); ++j) {
        // Two degrees of freedom a box: the entry stands in both of its columns.
        for (const ae_int_t degree : {1, 0}) {
            DmiColumnCard card(DmiField::Large, "WKK", 2 * (j + 1) - degree, DmiRowIndex::EveryEntry);
            for (ae_int_t i = 0; i < source.rows(); ++i)
                if (std::fabs(source[i][j]) > threshold)
                    card.add(2 * (i + 1) - degree, large(source[i][j]));
            card.appendTo(out);
        }
    }
}

void appendWdownjjLargeDmi(const alglib::real_2d_array& wdownjj, std::string& out)
{
    out += dmiHeader("WDOWNJJ", 1, 2, 0, wdownjj.rows()) + "\n";
    for (ae_int_t j = 0; j < wdownjj.cols(); ++j) {
        DmiColumnCard card(DmiField::Large, "WDOWNJJ", j + 1, DmiRowIndex::RunStart);
        for (ae_int_t i = 0; i < wdownjj.rows(); ++i)
            if (std::fabs(wdownjj[i][j]) > 1e-9)
                card.add(i + 1, common::fitDoubleReal(wdownjj[i][j], 16, 13));
        card.appendTo(out);
    }
}

void appendWjjLargeDmi(const alglib::real_2d_array& wjj, std::string& out)
{
    out += dmiHeader("WJJ", 1, 1, 2, wjj.rows()) + "\n";
    for (ae_int_t j = 0; j < wjj.cols(); ++j) {
        DmiColumnCard card(DmiField::Large, "WJJ", j + 1, DmiRowIndex::RunStart);
        for (ae_int_t i = 0; i < wjj.rows(); ++i)
            card.add(i + 1, large(wjj[i][j]));
        card.appendTo(out);
    }
}

}  // namespace aero
