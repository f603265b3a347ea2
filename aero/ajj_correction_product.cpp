#include "aero/ajj_correction_product.h"

#include <algorithm>
#include <string>
#include <vector>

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

struct ReadReference {
    alglib::ae_int_t box, namedCase;
    alglib::complex value;
};

// The reference pressures that files put into the named cases of the block
// computed at `reducedFrequency`. The reference starts as a copy of the
// computed pressures and only the trim tree's files change it, so an entry
// that differs from the computed one was read.
std::vector<ReadReference> referencesReadFromFiles(const AeroModelData& model, double reducedFrequency)
{
    std::vector<ReadReference> read;
    const std::vector<double>& frequencies = model.unsteadyFrequencies;
    const auto block = std::find(frequencies.begin(), frequencies.end(), reducedFrequency);
    const auto n = static_cast<alglib::ae_int_t>(model.boxes.size());
    const alglib::complex_2d_array& cp = model.unsteadyCp;
    const alglib::complex_2d_array& reference = model.unsteadyTunnelCp;
    const auto blocks = static_cast<alglib::ae_int_t>(frequencies.size());
    if (block == frequencies.end() || cp.rows() != n || reference.rows() != n || cp.cols() != reference.cols() ||
        cp.cols() % blocks != 0 || cp.cols() / blocks < unsteadycol::NamedCount)
        return read;
    const alglib::ae_int_t start = (block - frequencies.begin()) * (cp.cols() / blocks);
    for (alglib::ae_int_t i = 0; i < n; ++i)
        for (alglib::ae_int_t j = 0; j < unsteadycol::NamedCount; ++j)
            if (reference[i][start + j] != cp[i][start + j])
                read.push_back({i, j, reference[i][start + j]});
    return read;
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
          stripCount_(model.stripCount),
          frequencies_(model.unsteadyFrequencies)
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
        model_.unsteadyFrequencies = frequencies_;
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
    std::vector<double> frequencies_;
    bool kept_ = false;
};

}  // namespace

AjjRead readAjjFile(AeroModelData& model, const std::filesystem::path& path, AjjFormat format)
{
    if (path.empty()) {
        model.ui->message("\"Input AIC\" is empty: choose the AJJ file with \"...\".", "Attention!!!",
                          common::MessageIcon::Warning);
        return AjjRead::Refused;
    }
    if (format == AjjFormat::Unchosen) {
        model.ui->message(chooseAjjFormatText, "Attention!!!",
                          common::MessageIcon::Warning);
        return AjjRead::Refused;
    }
    const bool read = readAjjOp4(model, path, format);
    return read ? AjjRead::Read : AjjRead::Failed;
}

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
        const std::vector<ReadReference> read = referencesReadFromFiles(model, reducedFrequency);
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
        for (const ReadReference& r : read)
            model.unsteadyTunnelCp[r.box][r.namedCase] = r.value;
        model.unsteadyFrequencies = {reducedFrequency};
        previous.keep();
        return true;
    });
}

}  // namespace aero
