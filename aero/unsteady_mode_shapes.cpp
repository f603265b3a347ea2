#include "aero/unsteady_mode_shapes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "aero/case_columns.h"
#include "common/text_format.h"
#include "common/text_lines.h"
#include "model/aero_model_data.h"
#include "model/components.h"
#include "model/matrix_shape.h"
#include "model/punch_file.h"

namespace aero {

namespace {

const char* const caption = "Attention!!!";

bool refuse(const AeroModelData& model, const std::string& text)
{
    model.ui->message(text, caption, common::MessageIcon::Warning);
    return false;
}

std::string lineText(std::size_t line)
{
    return "Line " + std::to_string(line) + ": ";
}

// Why a real eigenvector block is no mode of the file, or empty when it is mode
// `expected`. A block without a mode number would otherwise be dropped without
// a word, and modes out of order would put the mode list out of step with the
// file.
std::string modeProblem(const PunchBlock& block, std::int64_t expected, std::size_t modeCount,
                        std::size_t boxCount)
{
    if (!block.mode) {
        if (block.modeLine != 0)
            return lineText(block.modeLine) + "the \"$EIGENVALUE =\" line gives no mode number (MODE = n).";
        return lineText(block.firstDataLine) + "these grid points follow no \"$EIGENVALUE = ... MODE = n\" line.";
    }
    if (*block.mode != expected)
        return lineText(block.modeLine) +
               common::cformat("mode %lld where mode %lld is due: the modes must be numbered 1 to %zu, in "
                               "file order.",
                               static_cast<long long>(*block.mode), static_cast<long long>(expected), modeCount);
    if (block.grids.size() != boxCount)
        return lineText(block.modeLine) +
               common::cformat("mode %lld has %zu grid points, but the model has %zu boxes: the file must give "
                               "one point a box, in box order.",
                               static_cast<long long>(expected), block.grids.size(), boxCount);
    return {};
}

// The real eigenvector blocks, checked to be modes 1 .. count with a grid point a box.
bool modeBlocks(const AeroModelData& model, const std::filesystem::path& path, std::vector<PunchBlock>& modes)
{
    common::FileBytes bytes;
    std::string error;
    if (!common::readTextFile(path, bytes, error))
        return refuse(model, "cannot open Mode Shape file \n" + error);
    const std::string cannotRead = "The mode-shape file \"" + path.string() + "\" cannot be read.\n";
    std::vector<PunchBlock> blocks;
    if (!parsePunchBlocks(common::lineViews(bytes.text()), blocks, error))
        return refuse(model, cannotRead + error + ".");
    // A heading without grid points (a closing title) holds no mode.
    for (PunchBlock& block : blocks)
        if (block.kind == PunchBlockKind::RealEigenvector && (block.mode || block.firstDataLine != 0))
            modes.push_back(std::move(block));
    if (modes.empty())
        return refuse(model, "The mode-shape file \"" + path.string() + "\" holds no \"$EIGENVALUE =\" block.");
    for (std::size_t m = 0; m < modes.size(); ++m) {
        const std::string problem =
            modeProblem(modes[m], static_cast<std::int64_t>(m + 1), modes.size(), model.boxes.size());
        if (!problem.empty())
            return refuse(model, cannotRead + problem);
    }
    return true;
}

}  // namespace

bool readUnsteadyModeShapes(AeroModelData& model, const std::filesystem::path& path,
                            const std::vector<double>& reducedFrequencies, std::vector<int>& modeNumbers)
{
    std::vector<PunchBlock> modes;
    if (!modeBlocks(model, path, modes))
        return false;
    const double chordRef = model.referenceValues[refvalue::ChordRef];
    if (chordRef == 0.0)
        return refuse(model, "CHORD_REF is 0: the downwash of the modes needs the reference chord.");

    const auto n = static_cast<alglib::ae_int_t>(model.boxes.size());
    const auto modeCount = static_cast<std::uint32_t>(modes.size());
    const auto frequencyCount = static_cast<std::uint32_t>(reducedFrequencies.size());
    const auto columns = static_cast<alglib::ae_int_t>((modeCount + 15) * frequencyCount);
    alglib::complex_2d_array downwash;
    if (!withMemoryCheck(*model.ui, "the downwash of the modes", caption, [&] {
            resizeZeroed(downwash, n, columns);
            return true;
        }))
        return false;
    model.ui->progressBegin(modeCount);
    for (const PunchBlock& mode : modes) {
        const auto m = static_cast<std::uint32_t>(*mode.mode - 1);
        for (std::uint32_t f = 0; f < frequencyCount; ++f) {
            const double g = 2.0 * reducedFrequencies[f] / chordRef;
            const auto c = static_cast<alglib::ae_int_t>(unsteadyColumnIndex(modeCount, f, 15 + m));
            for (alglib::ae_int_t i = 0; i < n; ++i) {
                const PunchPointVector& point = mode.grids[static_cast<std::size_t>(i)];
                const double imaginary = g * point.translation[2];
                // Finite numbers read can still overflow with a large k or a tiny CHORD_REF.
                if (!std::isfinite(imaginary))
                    return refuse(model, common::cformat("Mode %u, grid point %d: the downwash 2 k / CHORD_REF x T3 "
                                                         "overflows (k = %g, CHORD_REF = %g, T3 = %g).",
                                                         m + 1, point.id, reducedFrequencies[f], chordRef,
                                                         point.translation[2]));
                downwash[i][c] = alglib::complex(-point.rotation[1], imaginary);
            }
        }
        model.ui->progressStep();
    }

    model.unsteadyDownwash = downwash;
    model.initialUnsteadyDownwash = downwash;
    model.modeCount = modeCount;
    model.frequencyCount = frequencyCount;
    mirrorUnsteadyBySymmetry(model);
    modeNumbers.clear();
    for (const PunchBlock& mode : modes)
        modeNumbers.push_back(static_cast<int>(*mode.mode));
    return true;
}

}  // namespace aero
