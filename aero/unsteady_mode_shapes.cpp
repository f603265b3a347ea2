#include "aero/unsteady_mode_shapes.h"

#include <algorithm>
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

// The real eigenvector blocks, checked to be modes 1 .. count with a grid point a box.
bool modeBlocks(const AeroModelData& model, const std::filesystem::path& path, std::vector<PunchBlock>& modes)
{
    std::vector<std::string> lines;
    std::string error;
    if (!common::readTextLines(path, lines, error))
        return refuse(model, "cannot open Mode Shape file ");
    std::vector<PunchBlock> blocks;
    if (!parsePunchBlocks(lines, blocks, error))
        return refuse(model, "The mode-shape file \"" + path.string() + "\" cannot be read.\n" + error + ".");
    for (PunchBlock& block : blocks)
        if (block.kind == PunchBlockKind::RealEigenvector && block.mode)
            modes.push_back(std::move(block));
    if (modes.empty())
        return refuse(model, "The mode-shape file \"" + path.string() + "\" holds no \"$EIGENVALUE =\" block.");
    std::vector<bool> seen(modes.size(), false);
    for (const PunchBlock& mode : modes) {
        const std::int64_t n = *mode.mode;
        if (n < 1 || n > static_cast<std::int64_t>(modes.size()) || seen[static_cast<std::size_t>(n - 1)])
            return refuse(model, common::cformat("The modes of \"%s\" must be numbered 1 to %zu, each once; "
                                                 "mode %lld is not.",
                                                 path.string().c_str(), modes.size(), static_cast<long long>(n)));
        seen[static_cast<std::size_t>(n - 1)] = true;
        if (mode.grids.size() != model.boxes.size())
            return refuse(model, common::cformat("Mode %lld of \"%s\" has %zu grid points, but the model has %zu "
                                                 "boxes: the file must give one point a box, in box order.",
                                                 static_cast<long long>(n), path.string().c_str(), mode.grids.size(),
                                                 model.boxes.size()));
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
                downwash[i][c] = alglib::complex(-point.rotation[1], g * point.translation[2]);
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
