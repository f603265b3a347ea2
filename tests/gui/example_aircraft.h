#pragma once
// An aircraft (the example one, or another model file) read on the AeroModel
// tab with unit-case pressures from minus the identity as AIC (quicker than a
// generated one, and lifting too).

#include <QComboBox>
#include <QTabBar>

#include "aero/case_coefficients.h"
#include "aero/case_columns.h"
#include "gui/tabs.h"
#include "model/aero_box.h"
#include "model/aero_model_data.h"
#include "tests/gui/program_fixture.h"

namespace testing_support {

// True when the model `file` was read and its pressures formed without a message.
inline bool readAircraft(Program& program, const QString& file)
{
    program.ui.files.push_back(file);
    program.click(gui::tab::AeroModel, 1003);
    program.click(gui::tab::AeroModel, 1014);
    aero::AeroModelData& model = program.model;
    const auto n = alglib::ae_int_t(model.boxes.size());
    model.aic.setlength(n, n);
    for (alglib::ae_int_t i = 0; i < n; ++i)
        for (alglib::ae_int_t j = 0; j < n; ++j)
            model.aic[i][j] = i == j ? -1.0 : 0.0;
    return aero::buildUnitCaseCp(model) && program.ui.messages.empty();
}

inline bool readExampleAircraft(Program& program)
{
    return readAircraft(program, QStringLiteral(FIXTURES_DIR "/../../examples/vavivozavev/aero_model.dat"));
}

// The example model read again on the AeroModel tab, without an AIC: a new box
// model, which holds nothing computed or read for the boxes of before.
inline void readExampleAircraftAgain(Program& program)
{
    program.showTab(gui::tab::AeroModel);
    program.ui.files.push_back(QStringLiteral(FIXTURES_DIR "/../../examples/vavivozavev/aero_model.dat"));
    program.click(gui::tab::AeroModel, 1003);
    program.click(gui::tab::AeroModel, 1014);
}

// The wing chosen on the AeroModel tab and its DCP, CL and XCP read from
// wing_CP.dat, wing_CL.dat and wing_XCA.dat of `folder`, given with its
// trailing slash.
inline void readWingReferences(Program& program, const QString& folder)
{
    choose(program.control<QComboBox>(gui::tab::AeroModel, 1006), int(aero::component::Wing));
    const struct {
        const char* file;
        int choose, ok;
    } reads[] = {{"wing_CP.dat", 1013, 1018}, {"wing_CL.dat", 1017, 1019}, {"wing_XCA.dat", 1021, 1022}};
    for (const auto& r : reads) {
        program.ui.files.push_back(folder + QString::fromUtf8(r.file));
        program.click(gui::tab::AeroModel, r.choose);
        program.click(gui::tab::AeroModel, r.ok);
    }
}

// Every correction factor back to 1 and the corrected pressures with them.
inline void resetCorrectionFactors(aero::AeroModelData& model)
{
    for (alglib::ae_int_t b = 0; b < model.correctionFactors.rows(); ++b)
        for (alglib::ae_int_t c = 0; c < model.correctionFactors.cols(); ++c)
            model.correctionFactors[b][c] = 1.0;
    aero::applyCorrectionFactors(model);
}

}  // namespace testing_support
