/*
 * Guards the correction of the AJJ held in the model and then carries it out. The typed reduced
 * frequency must name a block that Compute formed, the AJJ must not come from another frequency's
 * file, and both matrices must be boxes x boxes. The product is formed through runAside and moved
 * into ajj by PreviousResults, and the block's cases are then rebuilt with it. If the rebuild
 * fails, PreviousResults puts every changed matrix and selection back when it leaves scope.
 * correctAjjByDmiFile applies the same guards before reading the DMI file, so a refused call reads
 * nothing.
 */
#include "aero/ajj_correction_product.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "aero/model_readiness.h"
#include "aero/unsteady_case_columns.h"
#include "common/text_format.h"
#include "model/aero_model_data.h"
#include "model/dense_linear_algebra.h"
#include "model/dmi_cards.h"
#include "model/matrix_shape.h"

namespace aero {

namespace {

const char* const caption = "Problema";
const char* const attention = "Attention!!!";

bool isBoxSquare(const alglib::complex_2d_array& m, alglib::ae_int_t boxes)
{
    return m.rows() == boxes && m.cols() == boxes;
}

std::string shapeOf(const alglib::complex_2d_array& m)
{
    return std::to_string(m.rows()) + " x " + std::to_string(m.cols());
}

std::string frequencyText(double k)
{
    return common::cformat("%g", k);
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code error;
    // The error_code overload reports a missing file by returning false instead of throwing, so
    // the name comparison below decides.
    if (std::filesystem::equivalent(a, b, error))
        return true;
    // A file removed since it was read is still known by its name.
    return a.lexically_normal() == b.lexically_normal();
}

// The block of the unsteady pressures that "Compute" formed at the reduced
// frequency typed in "Kr"; nullopt, told to the user, when it formed none.
std::optional<std::uint32_t> computedBlockAt(AeroModelData& model, double reducedFrequency)
{
    const std::string field = "\"Kr\" holds " + frequencyText(reducedFrequency);
    if (!hasUnsteadyPressures(model)) {
        model.ui->message(field + ", but no unsteady pressures have been computed: press \"Compute\" on the Non "
                                  "Stationary tab first.",
                          attention, common::MessageIcon::Warning);
        return std::nullopt;
    }
    const std::optional<std::uint32_t> block = computedBlock(model, reducedFrequency);
    if (!block) {
        std::string listed;
        // The computed frequencies are listed comma-separated, so the message shows which values
        // "Kr" could hold.
        for (double k : model.unsteadyFrequencies)
            listed += (listed.empty() ? "" : ", ") + frequencyText(k);
        model.ui->message(field + ", which is not one of the reduced frequencies computed (" + listed + ").",
                          attention, common::MessageIcon::Warning);
    }
    return block;
}

// An AJJ read from the file "Compute" read for a reduced frequency is that
// frequency's: at another "Kr" it would form that block's pressures with the
// wrong matrix. An AJJ from any other file is the user's to pair.
bool heldAjjBelongsTo(AeroModelData& model, double reducedFrequency)
{
    // With no file name held there is nothing to compare, so the AJJ pairs with any frequency.
    if (model.ajjFile.empty())
        return true;
    // Only indices present in both lists are compared, so lists of unequal length are never read
    // past their end.
    const std::size_t blocks = std::min(model.unsteadyAjjFiles.size(), model.unsteadyFrequencies.size());
    std::optional<double> owner;
    // One file may have been read for several frequencies. A match at the typed frequency wins
    // outright; otherwise the first other frequency that used the file is named in the refusal.
    for (std::size_t f = 0; f < blocks; ++f) {
        if (!sameFile(model.ajjFile, model.unsteadyAjjFiles[f]))
            continue;
        if (model.unsteadyFrequencies[f] == reducedFrequency)
            return true;
        if (!owner)
            owner = model.unsteadyFrequencies[f];
    }
    // The file is not one that Compute read, so the AJJ is the user's to pair.
    if (!owner)
        return true;
    const std::string typed = frequencyText(reducedFrequency), own = frequencyText(*owner);
    model.ui->message("\"Kr\" holds " + typed + ", but the AJJ held was read from \"" + model.ajjFile.string() +
                          "\", the AJJ file of the reduced frequency " + own +
                          " in the Non Stationary list: read the AJJ of " + typed +
                          " in \"Input AIC\" or type " + own + " in \"Kr\". Nothing was multiplied.",
                      attention, common::MessageIcon::Warning);
    return false;
}

// The block a product at `reducedFrequency` forms with the AJJ held.
std::optional<std::uint32_t> productBlockAt(AeroModelData& model, double reducedFrequency)
{
    const std::optional<std::uint32_t> block = computedBlockAt(model, reducedFrequency);
    // Short-circuit: the ownership check runs only when a block exists, so the user gets at most
    // one message.
    if (!block || !heldAjjBelongsTo(model, reducedFrequency))
        return std::nullopt;
    return block;
}

// What the product changes, handed back to the model unless it is kept. The
// AJJ, a matrix of boxes x boxes, is not copied: the product takes its place
// by exchange.
class PreviousResults {
public:
    // Copies the downwash, the pressures and the selections that the rebuild may change. It then
    // exchanges the current AJJ into ajj_ and the product into model.ajj.
    PreviousResults(AeroModelData& model, alglib::complex_2d_array& product)
        : model_(model),
          downwash_(model.unsteadyDownwash),
          cp_(model.unsteadyCp),
          correctedCp_(model.correctedUnsteadyCp),
          currentFrequency_(model.currentFrequency),
          selectedModeOffset_(model.selectedModeOffset),
          selectedComponent_(model.selectedComponent),
          stripCount_(model.stripCount)
    {
        exchangeStorage(ajj_, model.ajj);
        exchangeStorage(model.ajj, product);
    }
    // Unless keep() was called, puts back every matrix and selection taken at construction, ajj
    // included. Any return after construction therefore leaves the model as it was.
    ~PreviousResults()
    {
        if (kept_)
            return;
        exchangeStorage(model_.ajj, ajj_);
        exchangeStorage(model_.unsteadyDownwash, downwash_);
        exchangeStorage(model_.unsteadyCp, cp_);
        exchangeStorage(model_.correctedUnsteadyCp, correctedCp_);
        model_.currentFrequency = currentFrequency_;
        model_.selectedModeOffset = selectedModeOffset_;
        model_.selectedComponent = selectedComponent_;
        model_.stripCount = stripCount_;
    }
    PreviousResults(const PreviousResults&) = delete;
    PreviousResults& operator=(const PreviousResults&) = delete;

    // Called only after the block has been formed and its selections set; after that the
    // destructor leaves the model alone.
    void keep() { kept_ = true; }

private:
    AeroModelData& model_;
    alglib::complex_2d_array ajj_, downwash_, cp_, correctedCp_;
    std::uint32_t currentFrequency_, selectedModeOffset_;
    ComponentCode selectedComponent_;
    std::uint32_t stripCount_;
    bool kept_ = false;
};

}  // namespace

// Returns the index of the first entry equal to reducedFrequency, compared exactly, so "Kr" must
// match a computed value bit for bit. For example, the list {0.1, 0.3} with 0.3 gives block 1.
std::optional<std::uint32_t> computedBlock(const AeroModelData& model, double reducedFrequency)
{
    const std::vector<double>& computed = model.unsteadyFrequencies;
    const auto found = std::find(computed.begin(), computed.end(), reducedFrequency);
    if (!hasUnsteadyPressures(model) || found == computed.end())
        return std::nullopt;
    return static_cast<std::uint32_t>(found - computed.begin());
}

AjjRead readAjjFile(AeroModelData& model, const std::filesystem::path& path, AjjFormat format)
{
    // Each refusal is told and returns before the reader is called, so ajj is untouched.
    if (!requireBoxes(model, attention))
        return AjjRead::Refused;
    if (path.empty()) {
        model.ui->message("\"Input AIC\" is empty: choose the AJJ file with \"...\".", attention,
                          common::MessageIcon::Warning);
        return AjjRead::Refused;
    }
    if (format == AjjFormat::Unchosen) {
        model.ui->message(chooseAjjFormatText, attention, common::MessageIcon::Warning);
        return AjjRead::Refused;
    }
    const bool read = readAjjOp4(model, path, format);
    return read ? AjjRead::Read : AjjRead::Failed;
}

bool multiplyAjjByCorrection(AeroModelData& model, CorrectionSide side, double reducedFrequency)
{
    // The block lookup and the AJJ ownership check report to the user themselves, so a refusal
    // here only returns false.
    const std::optional<std::uint32_t> block = productBlockAt(model, reducedFrequency);
    if (!block)
        return false;
    const auto n = static_cast<alglib::ae_int_t>(model.boxes.size());
    // Both matrices must be n x n for the product to replace the AJJ of the present boxes; a
    // mismatch is reported with both shapes.
    if (!isBoxSquare(model.ajj, n) || !isBoxSquare(model.complexFactors, n)) {
        const std::string boxes = std::to_string(n);
        model.ui->message("The AJJ holds " + shapeOf(model.ajj) + " entries and the correction matrix " +
                              shapeOf(model.complexFactors) + ", but the model has " + boxes +
                              " boxes: both must be " + boxes + " x " + boxes + ". Nothing was multiplied.",
                          caption, common::MessageIcon::Error);
        return false;
    }
    // All allocation and every later step run inside withMemoryCheck, named "the corrected AJJ"
    // for its messages.
    return withMemoryCheck(*model.ui, "the corrected AJJ", caption, [&] {
        alglib::complex_2d_array product;
        resizeZeroed(product, n, n);
        // Premultiply forms complexFactors x ajj and Posmultiply forms ajj x complexFactors. An
        // alpha of 1 and a beta of 0 make product exactly the plain product, with neither operand
        // transposed.
        const bool pre = side == CorrectionSide::Premultiply;
        linalg::Result result;
        model.ui->runAside([&] {
            result = linalg::multiply(alglib::complex(1.0), pre ? model.complexFactors : model.ajj, linalg::Op::None,
                                      pre ? model.ajj : model.complexFactors, linalg::Op::None, alglib::complex(0.0),
                                      product);
        });
        // A failed multiply leaves ajj as it was, because PreviousResults has not yet exchanged
        // the product in.
        if (!result) {
            model.ui->message(result.message, caption, common::MessageIcon::Error);
            return false;
        }
        // From here on, any return before keep() restores ajj and the block's results when the
        // lambda is left.
        PreviousResults previous(model, product);
        // The block's reference pressures come from files or from Compute, never from a product.
        alglib::complex_2d_array reference = model.unsteadyTunnelCp;
        const bool formed =
            buildControlSurfaceModes(model, static_cast<int>(model.modeCount), *block, reducedFrequency);
        // The copy taken above replaces whatever buildControlSurfaceModes wrote to
        // unsteadyTunnelCp, whether or not it formed the block.
        exchangeStorage(model.unsteadyTunnelCp, reference);
        if (!formed)
            return false;
        // The views now point at the block just formed, starting at its first mode.
        model.currentFrequency = *block;
        model.selectedModeOffset = 0;
        previous.keep();
        return true;
    });
}

DmiCorrection correctAjjByDmiFile(AeroModelData& model, std::optional<CorrectionSide> side,
                                  double reducedFrequency, const std::filesystem::path& dmiFile)
{
    if (!requireBoxes(model, attention))
        return DmiCorrection::Refused;
    // A missing side is refused before the DMI file is read, so complexFactors is kept as it was.
    if (!side) {
        model.ui->message("Choose \"Premultiply\" or \"Posmultiply\" first: without a side nothing is multiplied.",
                          attention, common::MessageIcon::Warning);
        return DmiCorrection::Refused;
    }
    // The same checks run again inside multiplyAjjByCorrection. Doing them here first means a
    // refused "Kr" leaves complexFactors as it was.
    if (!productBlockAt(model, reducedFrequency))
        return DmiCorrection::Refused;
    if (!readDmiMatrix(model, dmiFile))
        return DmiCorrection::FileRefused;
    // If the DMI file was read but the product was refused, complexFactors keeps the file's
    // contents, and ReadOnly reports exactly that.
    return multiplyAjjByCorrection(model, *side, reducedFrequency) ? DmiCorrection::Multiplied
                                                                   : DmiCorrection::ReadOnly;
}

}  // namespace aero
