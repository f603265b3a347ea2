#pragma once
// Small box models for the strip operations, checkable by hand: every box is
// 1 x 1 (area 1), so a strip's load is the plain sum of its boxes' pressures.

#include <initializer_list>
#include <string>

#include "model/aero_model_data.h"
#include "model/matrix_shape.h"
#include "tests/aero/box_test_models.h"

namespace testing_support {

// A box of the horizontal plane from (x, y) to (x + 1, y + 1).
inline aero::AeroBox horizontalBox(std::uint32_t id, aero::ComponentCode code, double x, double y)
{
    aero::AeroBox box;
    box.id = id;
    box.componentCode = code;
    box.corner1 = {x, y, 0};
    box.corner2 = {x + 1, y, 0};
    box.corner3 = {x + 1, y + 1, 0};
    box.corner4 = {x, y + 1, 0};
    completeBox(box);
    return box;
}

// A box of the plane y = 0 from (x, z) to (x + 1, z + 1).
inline aero::AeroBox verticalBox(std::uint32_t id, aero::ComponentCode code, double x, double z)
{
    aero::AeroBox box;
    box.id = id;
    box.componentCode = code;
    box.corner1 = {x, 0, z};
    box.corner2 = {x + 1, 0, z};
    box.corner3 = {x + 1, 0, z + 1};
    box.corner4 = {x, 0, z + 1};
    completeBox(box);
    return box;
}

// Every case matrix of the boxes sized and zero, the factors 1.
inline void sizeCaseMatrices(aero::AeroModelData& model)
{
    const auto n = static_cast<alglib::ae_int_t>(model.boxes.size());
    for (alglib::real_2d_array* m : {&model.unitCp, &model.correctedCp, &model.correctionFactors,
                                     &model.tunnelDcpLeadingEdge, &model.tunnelDcpQuarterChord,
                                     &model.tunnelDcpCentre, &model.tunnelDcpThreeQuarterChord,
                                     &model.tunnelDcpTrailingEdge, &model.unitDownwash})
        aero::resizeZeroed(*m, n, 20);
    for (alglib::complex_2d_array* m : {&model.unsteadyCp, &model.correctedUnsteadyCp, &model.unsteadyTunnelCp,
                                        &model.unsteadyDownwash})
        aero::resizeZeroed(*m, n, 20);
    for (alglib::ae_int_t i = 0; i < n; ++i)
        for (alglib::ae_int_t j = 0; j < 20; ++j)
            model.correctionFactors[i][j] = 1.0;
}

// A wing of two strips each side (y from -2 to 2), chord 3 from x = x0: per
// strip a main box, another main box and an aileron box, in that order along
// the chord; on the left tip strip the aileron is followed by no tab, on the
// left root strip the last box is an aileron tab. Ids ascend in box order.
// Strip 0 is the left tip (station -1.5), strip 1 the left root (-0.5).
inline void twoStripWing(aero::AeroModelData& model, double x0 = 0.0)
{
    using namespace aero::component;
    model.boxes.clear();
    std::uint32_t id = 1010001;
    for (double y : {-2.0, -1.0, 0.0, 1.0}) {
        const bool rootStrip = y == -1.0 || y == 0.0;
        model.boxes.push_back(horizontalBox(id++, Wing, x0, y));
        model.boxes.push_back(horizontalBox(id++, Wing, x0 + 1, y));
        model.boxes.push_back(horizontalBox(id++, rootStrip ? AileronTab : Aileron, x0 + 2, y));
    }
    model.selectedComponent = Wing;
    sizeCaseMatrices(model);
}

// Sets column `c` of `m` for the boxes in order.
inline void setColumn(alglib::real_2d_array& m, alglib::ae_int_t c, std::initializer_list<double> values)
{
    alglib::ae_int_t row = 0;
    for (double v : values)
        m[row++][c] = v;
}

// `ready` without what the steady commands need: with `keepBoxes` only its
// unit-case pressures are gone (no AIC), else its boxes too (no model).
inline aero::AeroModelData unreadyModel(const aero::AeroModelData& ready, bool keepBoxes, common::CoreUi& ui)
{
    aero::AeroModelData model = ready;
    model.ui = &ui;
    if (!keepBoxes)
        model.boxes.clear();
    for (alglib::ae_int_t b = 0; b < model.unitCp.rows(); ++b)
        for (alglib::ae_int_t c = 0; c < model.unitCp.cols(); ++c)
            model.unitCp[b][c] = 0.0;
    return model;
}

// What the steady commands say to such a model.
inline std::string unreadyMessage(bool keepBoxes)
{
    return keepBoxes ? "The model has no unit-case pressures: generate or read the AIC on the AeroModel tab first."
                     : "Read an aerodynamic model first.";
}

}  // namespace testing_support
