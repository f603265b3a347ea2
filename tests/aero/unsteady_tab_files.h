#pragma once
// Small input files of the Non Stationary tab's commands: punch files of mode
// shapes whose points are the boxes, and unsteady tunnel files; and a test
// fixture with a temporary folder, the two-strip wing (CHORD_REF 2) and its
// AJJ files.

#include <string>
#include <vector>

#include "common/text_format.h"
#include "model/matrix_shape.h"
#include "model/output4_file.h"
#include "tests/aero/strip_test_models.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"

namespace testing_support {

struct ModeShapePoint {
    double t3 = 0.0;  // translation along z
    double r2 = 0.0;  // rotation about y
};

// A real-eigenvector punch block per mode, points numbered from 1 in box order.
inline std::string modeShapePunch(const std::vector<int>& numbers, const std::vector<std::vector<ModeShapePoint>>& modes)
{
    std::string text;
    for (std::size_t m = 0; m < modes.size(); ++m) {
        text += "$TITLE   = MODES\n$EIGENVECTOR\n$REAL OUTPUT\n";
        text += common::cformat("$EIGENVALUE =  1.0000000E+01  MODE = %5d\n", numbers[m]);
        int id = 1;
        for (const ModeShapePoint& p : modes[m]) {
            text += common::cformat("%10d       G%18.6E%18.6E%18.6E\n", id++, 0.0, 0.0, p.t3);
            text += common::cformat("-CONT-            %18.6E%18.6E%18.6E\n", 0.0, p.r2, 0.0);
        }
    }
    return text;
}

// "TUNEL" lines with the point (x, y, 0) and the complex value.
struct TunnelValue {
    double x, y, real, imag;
};
inline std::string unsteadyTunnelText(const std::vector<TunnelValue>& points)
{
    std::string text;
    int id = 1;
    for (const TunnelValue& p : points)
        text += common::cformat("TUNEL   %8d%8.3f%8.3f%8.3f%8.3f%8.3f\n", id++, p.x, p.y, 0.0, p.real, p.imag);
    return text;
}

class UnsteadyWingTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        model.ui = &ui;
        twoStripWing(model);
        model.referenceValues[aero::refvalue::ChordRef] = 2.0;
    }

    // An ASCII AJJ of the 12 boxes, a full complex matrix that depends on
    // `scale`; its name.
    std::string writeAjj(const std::string& name, double scale) const
    {
        alglib::complex_2d_array m;
        aero::resizeZeroed(m, 12, 12);
        for (alglib::ae_int_t i = 0; i < 12; ++i)
            for (alglib::ae_int_t j = 0; j < 12; ++j)
                m[i][j] = alglib::complex(scale * (i == j ? 4.0 : 0.1 * (i - j)), scale * 0.05 * (i + j));
        std::string error;
        if (!aero::writeComplexOutput4Ascii(folder / name, m, "AJJ", error))
            ADD_FAILURE() << error;
        return name;
    }

    RecordingUi ui;
    aero::AeroModelData model;
};

}  // namespace testing_support
