// Writes the unsteady example set of vavivozavev next to the example model:
// mode shapes at the boxes (a punch file), the AJJ of two reduced frequencies
// computed by the doublet-lattice method (ASCII OUTPUT4, one folder), a PITCH
// reference file per reduced frequency and a folder of CFD files of the modes. The reference
// pressures are the computed ones, changed a little, so that the tab has
// something to correct.
//
//   make_unsteady_example <aero_model.dat> <output folder>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "aero/dlm_aic.h"
#include "aero/unsteady_case_columns.h"
#include "common/atomic_file.h"
#include "common/text_format.h"
#include "model/aero_model_data.h"
#include "model/aero_model_file.h"
#include "model/matrix_shape.h"
#include "model/output4_file.h"

namespace {

class PrintingUi : public common::CoreUi {
public:
    void progressBegin(unsigned) override {}
    void progressStep() override {}
    void message(const std::string& text, const std::string& caption, common::MessageIcon) override
    {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    }
    common::Answer ask(const std::string&, const std::string&, common::Buttons buttons) override
    {
        return common::firstButton(buttons);
    }
};

constexpr double reducedFrequencies[] = {0.1, 0.3};
const char* const frequencyNames[] = {"0100", "0300"};
constexpr double mach = 0.5;
constexpr int modeCount = 3;

bool onWing(const aero::AeroBox& box)
{
    return box.componentCode == aero::component::Wing || box.componentCode == aero::component::Aileron ||
           box.componentCode == aero::component::AileronTab;
}

// Mode 1 bends both wings up, mode 2 twists them nose up about 40 % chord,
// mode 3 bends them against each other; the rest of the aircraft stands still.
struct ModePoint {
    double t3, r2;
};
ModePoint modePoint(const aero::AeroModelData& model, const aero::AeroBox& box, int mode)
{
    if (!onWing(box))
        return {0.0, 0.0};
    double span = 0.0;
    for (const aero::AeroBox& b : model.boxes)
        if (onWing(b))
            span = std::max(span, std::fabs(b.centre[1]));
    const double eta = std::fabs(box.centre[1]) / span;
    const double twistAxisX = model.referenceValues[aero::refvalue::XRef];
    switch (mode) {
    case 1: return {eta * eta, -2.0 * eta / span};
    case 2: return {-(box.centre[0] - twistAxisX) * 0.1 * eta, 0.1 * eta};
    default: return {(box.centre[1] < 0 ? -1.0 : 1.0) * eta * eta, 0.0};
    }
}

std::string punchText(const aero::AeroModelData& model)
{
    std::string text;
    for (int mode = 1; mode <= modeCount; ++mode) {
        text += "$TITLE   = EXAMPLE AIRCRAFT MODES\n$SUBTITLE=\n$LABEL   =\n$EIGENVECTOR\n$REAL OUTPUT\n";
        text += "$SUBCASE ID =           1\n";
        text += common::cformat("$EIGENVALUE =  %13.7E  MODE = %5d\n", 100.0 * mode * mode, mode);
        int id = 1;
        for (const aero::AeroBox& box : model.boxes) {
            const ModePoint p = modePoint(model, box, mode);
            text += common::cformat("%10d       G%18.6E%18.6E%18.6E\n", id++, 0.0, 0.0, p.t3);
            text += common::cformat("-CONT-            %18.6E%18.6E%18.6E\n", 0.0, p.r2, 0.0);
        }
    }
    return text;
}

// "TUNEL" lines at the centres of the left wing boxes: column c of unsteadyCp,
// the real part times 0.9 and the imaginary part times 1.1.
std::string tunnelText(const aero::AeroModelData& model, alglib::ae_int_t column)
{
    std::string text = "$ unsteady reference pressures, left wing\n";
    for (std::size_t b = 0; b < model.boxes.size(); ++b) {
        const aero::AeroBox& box = model.boxes[b];
        if (!onWing(box) || box.centre[1] >= 0.0)
            continue;
        const alglib::complex cp = model.unsteadyCp[static_cast<alglib::ae_int_t>(b)][column];
        text += "TUNEL   " + common::cformat("%8d", static_cast<int>(box.id));
        for (double v : {box.centre[0], box.centre[1], box.centre[2], 0.9 * cp.x, 1.1 * cp.y})
            text += common::fitReal(v, 8, 3);
        text += "\n";
    }
    return text;
}

bool write(const std::filesystem::path& path, const std::string& text)
{
    std::string error;
    if (common::writeFileAtomically(path, text, error))
        return true;
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <aero_model.dat> <output folder>\n", argv[0]);
        return 2;
    }
    PrintingUi ui;
    aero::AeroModelData model;
    model.ui = &ui;
    if (!aero::readAeroModelFile(model, argv[1]))
        return 1;
    const std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out / "AJJ");
    std::filesystem::create_directories(out / "MODE");
    if (!write(out / "modes.pch", punchText(model)))
        return 1;

    const auto n = static_cast<alglib::ae_int_t>(model.boxes.size());
    const alglib::ae_int_t width = modeCount + 15;
    for (alglib::complex_2d_array* m : {&model.unsteadyDownwash, &model.unsteadyCp, &model.correctedUnsteadyCp,
                                        &model.unsteadyTunnelCp})
        aero::resizeZeroed(*m, n, width * 2);
    const double chordRef = model.referenceValues[aero::refvalue::ChordRef];
    for (int f = 0; f < 2; ++f) {
        const double k = reducedFrequencies[f];
        for (int mode = 1; mode <= modeCount; ++mode)
            for (alglib::ae_int_t i = 0; i < n; ++i) {
                const ModePoint p = modePoint(model, model.boxes[static_cast<std::size_t>(i)], mode);
                model.unsteadyDownwash[i][width * f + 14 + mode] = alglib::complex(-p.r2, 2.0 * k / chordRef * p.t3);
            }
        if (!aero::computeDlmAic(model, k, mach, chordRef / 2.0))
            return 1;
        std::string error;
        const std::string name = std::string("ajj_k") + frequencyNames[f] + ".op4";
        if (!aero::writeComplexOutput4Ascii(out / "AJJ" / name, model.ajj, "AJJ", error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        if (!aero::buildControlSurfaceModes(model, modeCount, static_cast<unsigned>(f), k))
            return 1;
    }
    for (int f = 0; f < 2; ++f)
        if (!write(out / (std::string("PITCH_k") + frequencyNames[f] + ".dat"), tunnelText(model, width * f)))
            return 1;
    for (int mode = 1; mode <= 2; ++mode)
        if (!write(out / "MODE" / common::cformat("WING_MODE_%03d.dat", mode), tunnelText(model, 14 + mode)))
            return 1;
    return 0;
}
