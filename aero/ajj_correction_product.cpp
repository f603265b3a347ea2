#include "aero/ajj_correction_product.h"

#include <string>

#include "aero/unsteady_case_columns.h"
#include "model/aero_model_data.h"
#include "model/dense_linear_algebra.h"
#include "model/matrix_shape.h"

namespace aero {

namespace {

const char* const caption = "Problema";

bool isBoxSquare(const alglib::complex_2d_array& m, alglib::ae_int_t boxes)
{
    return m.rows() == boxes && m.cols() == boxes;
}

std::string shapeOf(const alglib::complex_2d_array& m)
{
    return std::to_string(m.rows()) + " x " + std::to_string(m.cols());
}

// The AJJ, the unsteady results and their layout as they were before the
// product; handed back to the model unless the product is kept.
class PreviousResults {
public:
    explicit PreviousResults(AeroModelData& model)
        : model_(model),
          modeCount_(model.modeCount),
          frequencyCount_(model.frequencyCount),
          currentFrequency_(model.currentFrequency),
          selectedModeOffset_(model.selectedModeOffset),
          selectedComponent_(model.selectedComponent),
          stripCount_(model.stripCount)
    {
        exchangeMatrices();
    }
    ~PreviousResults()
    {
        if (kept_)
            return;
        exchangeMatrices();
        model_.modeCount = modeCount_;
        model_.frequencyCount = frequencyCount_;
        model_.currentFrequency = currentFrequency_;
        model_.selectedModeOffset = selectedModeOffset_;
        model_.selectedComponent = selectedComponent_;
        model_.stripCount = stripCount_;
    }
    PreviousResults(const PreviousResults&) = delete;
    PreviousResults& operator=(const PreviousResults&) = delete;

    void keep() { kept_ = true; }

private:
    void exchangeMatrices()
    {
        exchangeStorage(model_.ajj, ajj_);
        exchangeStorage(model_.unsteadyDownwash, downwash_);
        exchangeStorage(model_.unsteadyCp, cp_);
        exchangeStorage(model_.correctedUnsteadyCp, correctedCp_);
        exchangeStorage(model_.unsteadyTunnelCp, tunnelCp_);
    }

    AeroModelData& model_;
    alglib::complex_2d_array ajj_, downwash_, cp_, correctedCp_, tunnelCp_;
    std::uint32_t modeCount_, frequencyCount_, currentFrequency_, selectedModeOffset_;
    ComponentCode selectedComponent_;
    std::uint32_t stripCount_;
    bool kept_ = false;
};

}  // namespace

bool multiplyAjjByCorrection(AeroModelData& model, CorrectionSide side, double reducedFrequency)
{
    const auto n = static_cast<alglib::ae_int_t>(model.boxes.size());
    if (!isBoxSquare(model.ajj, n) || !isBoxSquare(model.complexFactors, n)) {
        const std::string boxes = std::to_string(n);
        model.ui->message("The AJJ holds " + shapeOf(model.ajj) + " entries and the correction matrix " +
                              shapeOf(model.complexFactors) + ", but the model has " + boxes +
                              " boxes: both must be " + boxes + " x " + boxes + ". Nothing was multiplied.",
                          caption, common::MessageIcon::Error);
        return false;
    }
    return withMemoryCheck(*model.ui, "the corrected AJJ", caption, [&] {
        alglib::complex_2d_array product;
        resizeZeroed(product, n, n);
        if (n > 0) {
            const bool pre = side == CorrectionSide::Premultiply;
            const linalg::Result result =
                linalg::multiply(alglib::complex(1.0), pre ? model.complexFactors : model.ajj, linalg::Op::None,
                                 pre ? model.ajj : model.complexFactors, linalg::Op::None, alglib::complex(0.0),
                                 product);
            if (!result) {
                model.ui->message(result.message, caption, common::MessageIcon::Error);
                return false;
            }
        }
        PreviousResults previous(model);
        exchangeStorage(model.ajj, product);
        for (alglib::complex_2d_array* m :
             {&model.unsteadyDownwash, &model.unsteadyCp, &model.correctedUnsteadyCp, &model.unsteadyTunnelCp})
            resizeZeroed(*m, n, unsteadycol::NamedCount);
        model.modeCount = 0;
        model.frequencyCount = 1;
        model.currentFrequency = 0;
        model.selectedModeOffset = 0;
        if (!buildControlSurfaceModes(model, 0, 0, reducedFrequency))
            return false;
        previous.keep();
        return true;
    });
}

}  // namespace aero
