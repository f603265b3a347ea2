/*
 * Reads a punch file's real eigenvectors into the model's mode shapes, or fills one unsteady
 * downwash column from a single mode. Both entry points share readBlocks, which reads and parses
 * the whole file on a staged progress bar before anything in the model changes. readPunchModes
 * then drops a trailing empty block, checks the mode numbering, turns each block into rounded grid
 * displacements, and checks them against the GRIDs the splines need before swapping them in.
 * readPunchModeDownwash instead finds one mode by its heading number and maps its grid points one
 * to one onto the boxes.
 */
#include "model/punch_modes.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "common/numbers.h"
#include "common/staged_progress.h"
#include "common/text_format.h"
#include "common/text_lines.h"
#include "model/aero_model_data.h"
#include "model/punch_file.h"
#include "model/spline_grid_coverage.h"

namespace aero {

namespace {

// Caption of every message box these readers show: errors, warnings and notes alike.
const char* const caption = "Punch Mode - Dynamic Model";

void reportError(const AeroModelData& model, const std::string& text)
{
    model.ui->message(text, caption, common::MessageIcon::Error);
}

std::string quoted(const std::filesystem::path& path)
{
    return "\"" + path.string() + "\"";
}

// Appends the full stop itself, so reasons passed in (parser errors, modeOrderProblem text) end
// without one.
void reportUnreadable(const AeroModelData& model, const std::filesystem::path& path, const std::string& why)
{
    reportError(model, "Cannot read the punch file " + quoted(path) + ".\n" + why + ".");
}

// Reads the file whole and splits it without a copy (a structure's punch file
// runs to millions of lines), both aside, as two stages of the bar. False when
// the file cannot be read or parsed (told to the user) or the user cancelled.
bool readBlocks(AeroModelData& model, common::StagedProgress& stages, const std::filesystem::path& path,
                std::vector<PunchBlock>& blocks)
{
    common::FileBytes bytes;
    std::string error;
    bool read = false;
    // The result comes out through the captured flag, since the work runs inside the lambda.
    stages.runAside([&] { read = common::readTextFile(path, bytes, error); });
    if (!read) {
        reportError(model, error);
        return false;
    }
    // A cancel is looked for only between stages, and it gives false with no message.
    stages.nextStage();
    if (stages.cancelRequested())
        return false;
    bool parsed = false;
    // The line views point into `bytes`, which lives to the end of this function; the blocks own
    // what they keep (strings, numbers, vectors), so they outlive the text.
    stages.runAside([&] { parsed = parsePunchBlocks(common::lineViews(bytes.text()), blocks, error); });
    if (!parsed) {
        // Parse errors go through reportUnreadable, which names the file; read errors at the step
        // above are shown as the reader gave them.
        reportUnreadable(model, path, error);
        return false;
    }
    // The third stage (the modes, or the box loop) is begun by the caller with progressBegin.
    stages.nextStage();
    return !stages.cancelRequested();
}

std::string plural(std::size_t count, const std::string& one, const std::string& many)
{
    // plural(1, "block", "blocks") gives "1 block"; plural(0, ...) gives "0 blocks".
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// What the reader passed over, as lines of a message; empty when nothing.
std::string leftOut(const std::vector<PunchBlock>& blocks)
{
    // Scalar and extra points are counted over every block, whatever its kind.
    std::size_t complexBlocks = 0, otherBlocks = 0, otherPoints = 0;
    // A set, so each heading is listed once and in sorted order: three other-result blocks under
    // two distinct headings A and B read "3 blocks of other results (A, B)".
    std::set<std::string> otherTypes;
    for (const PunchBlock& block : blocks) {
        otherPoints += block.otherPoints;
        if (block.kind == PunchBlockKind::ComplexEigenvector)
            ++complexBlocks;
        if (block.kind == PunchBlockKind::OtherResult) {
            ++otherBlocks;
            otherTypes.insert(block.heading);
        }
    }
    // Each item starts with a newline and "- ", so callers append the text straight after a
    // lead-in such as "It holds:".
    std::string text;
    if (complexBlocks > 0)
        text += "\n- " + plural(complexBlocks, "block", "blocks") + " of complex eigenvectors";
    if (otherBlocks > 0) {
        std::string types;
        for (const std::string& type : otherTypes)
            types += (types.empty() ? "" : ", ") + type;
        text += "\n- " + plural(otherBlocks, "block", "blocks") + " of other results (" + types + ")";
    }
    if (otherPoints > 0)
        text += "\n- " + plural(otherPoints, "scalar or extra point", "scalar or extra points");
    return text;
}

std::vector<ModeGridDisplacement> modeOf(const PunchBlock& block)
{
    std::vector<ModeGridDisplacement> mode;
    // One entry per grid point, in the block's order, with the point's id as gridId.
    mode.reserve(block.grids.size());
    for (const PunchPointVector& point : block.grids) {
        // Rounded in a loop: g++ 12.2 at -O2 vectorises six rounded struct
        // initialisers wrongly and stores the last two unrounded.
        std::array<double, 6> values{point.translation[0], point.translation[1], point.translation[2],
                                     point.rotation[0],    point.rotation[1],    point.rotation[2]};
        for (double& value : values)
            value = common::toSingle(value);
        mode.push_back({point.id, values[0], values[1], values[2], values[3], values[4], values[5]});
    }
    return mode;
}

// Why the modes are not numbered 1 to their count in file order, or empty: a
// mode left out of the file would otherwise shift every later one down by one.
// A block without a "MODE =" heading keeps its place unchecked.
std::string modeOrderProblem(const std::vector<const PunchBlock*>& modeBlocks)
{
    // Position m in the list must be mode m + 1: headings 1, 2, 4 pass m = 0 and 1 and fail at m =
    // 2, where mode 4 stands where 3 is due, and the message names that heading's line.
    for (std::size_t m = 0; m < modeBlocks.size(); ++m) {
        const PunchBlock& block = *modeBlocks[m];
        const auto due = static_cast<std::int64_t>(m + 1);
        // A block without a mode number is not checked but still takes position m, so the next
        // numbered block must carry m + 2.
        if (block.mode && *block.mode != due)
            return common::cformat("line %zu: mode %lld where mode %lld is due: the modes must be numbered 1 to "
                                   "%zu, in file order",
                                   block.modeLine, static_cast<long long>(*block.mode),
                                   static_cast<long long>(due), modeBlocks.size());
    }
    return {};
}

// The first ids of a list, then "...".
std::string firstIds(const std::vector<std::int32_t>& ids)
{
    // Seven ids 11 to 17 give "11, 12, 13, 14, 15, ..."; five or fewer are all shown, with no
    // ellipsis.
    constexpr std::size_t shown = 5;
    std::string text;
    for (std::size_t i = 0; i < std::min(ids.size(), shown); ++i)
        text += (i ? ", " : "") + std::to_string(ids[i]);
    return ids.size() > shown ? text + ", ..." : text;
}

std::string modesText(const ModeGap& gap)
{
    // Gap modes are zero-based and shown one-based: firstMode 2 and lastMode 2 give "Mode 3
    // lacks", 2 and 3 give "Modes 3 and 4 lack", 2 and 5 give "Modes 3 to 6 lack".
    if (gap.firstMode == gap.lastMode)
        return "Mode " + std::to_string(gap.firstMode + 1) + " lacks";
    return "Modes " + std::to_string(gap.firstMode + 1) + (gap.lastMode == gap.firstMode + 1 ? " and " : " to ") +
           std::to_string(gap.lastMode + 1) + " lack";
}

// Why modes that give none of the GRIDs the splines need cannot be used, or
// empty: the boxes would take their mode shapes from nothing.
std::string coverageRefusal(const SplineGridCoverage& coverage, const std::filesystem::path& path)
{
    // No refusal when the splines need no GRID or any mode holds one; the empty check also keeps
    // needed.front() below off an empty list.
    if (coverage.needed.empty() || coverage.holdsAny)
        return {};
    return "The punch file " + quoted(path) + " holds " +
           plural(coverage.heldPoints, "grid point", "grid points") + ", none of them one of the " +
           plural(coverage.needed.size(), "GRID", "GRIDs") + " whose modes the splines carry to the boxes (GRID " +
           std::to_string(coverage.needed.front()) + " is one): it gives the boxes no mode shapes.";
}

// The GRIDs the splines need that modes lack, mode by mode; empty when none.
std::string coverageGaps(const SplineGridCoverage& coverage, const std::filesystem::path& path)
{
    if (coverage.gaps.empty())
        return {};
    std::string text = "The punch file " + quoted(path) + " lacks GRIDs whose modes the splines carry to the boxes; " +
                       "a GRID a mode lacks stands still in that mode:";
    // One line per gap, e.g. "Modes 3 and 4 lack 7 of the 40: 11, 12, 13, 14, 15, ...".
    for (const ModeGap& gap : coverage.gaps)
        text += "\n" + modesText(gap) + " " + std::to_string(gap.missing.size()) + " of the " +
                std::to_string(coverage.needed.size()) + ": " + firstIds(gap.missing);
    return text;
}

const PunchBlock* findMode(const std::vector<PunchBlock>& blocks, int mode)
{
    // Takes the first real eigenvector block whose heading carries this number; a block without
    // MODE never matches, since an empty optional compares unequal to any value.
    const auto found = std::find_if(blocks.begin(), blocks.end(), [mode](const PunchBlock& block) {
        return block.kind == PunchBlockKind::RealEigenvector && block.mode == mode;
    });
    return found != blocks.end() ? &*found : nullptr;
}

}  // namespace

bool readPunchModes(AeroModelData& model, const std::filesystem::path& path)
{
    // The file, its lines, its modes.
    common::StagedProgress stages(*model.ui, 3);
    std::vector<PunchBlock> blocks;
    if (!readBlocks(model, stages, path, blocks))
        return false;
    std::vector<const PunchBlock*> modeBlocks;
    for (const PunchBlock& block : blocks) {
        if (block.kind == PunchBlockKind::RealEigenvector)
            modeBlocks.push_back(&block);
    }
    // A closing title with nothing after it makes no mode.
    if (!modeBlocks.empty() && modeBlocks.back()->grids.empty())
        modeBlocks.pop_back();
    // Checked after the trailing empty block is dropped, so its number cannot refuse the file;
    // earlier empty blocks stay and become empty modes.
    if (const std::string problem = modeOrderProblem(modeBlocks); !problem.empty()) {
        reportUnreadable(model, path, problem);
        return false;
    }
    stages.progressBegin(static_cast<unsigned>(modeBlocks.size()));
    std::vector<std::vector<ModeGridDisplacement>> modes;
    for (const PunchBlock* block : modeBlocks) {
        // A cancel here leaves modeShapes untouched, since nothing is swapped in until every check
        // has passed.
        if (stages.cancelRequested())
            return false;
        modes.push_back(modeOf(*block));
        stages.progressStep();
    }

    // Computed before the empty check so that failure message can say what the file held instead.
    const std::string skipped = leftOut(blocks);
    if (modes.empty()) {
        reportError(model, "The punch file " + quoted(path) + " holds no real eigenvectors of grid points." +
                               (skipped.empty() ? "" : "\nIt holds:" + skipped));
        return false;
    }
    // Coverage is measured on the rounded modes, the same ones that are stored.
    const SplineGridCoverage coverage = splineGridCoverage(model, modes);
    if (const std::string refusal = coverageRefusal(coverage, path); !refusal.empty()) {
        reportError(model, refusal);
        return false;
    }
    // The old modes end up in the local vector and are dropped on return.
    model.modeShapes.swap(modes);
    // The warning and the note come after the swap: the file is already accepted and they only
    // inform.
    if (const std::string gaps = coverageGaps(coverage, path); !gaps.empty())
        model.ui->message(gaps, caption, common::MessageIcon::Warning);
    if (!skipped.empty())
        model.ui->message("Only real eigenvectors of grid points are read from " + quoted(path) + "; left out:" +
                              skipped,
                          caption, common::MessageIcon::Information);
    return true;
}

bool readPunchModeDownwash(AeroModelData& model, const std::filesystem::path& path, int mode, int column, float k)
{
    // These three checks run before the file is read, so a missing box set, column or reference
    // chord costs no read.
    const std::size_t boxCount = model.boxes.size();
    if (boxCount == 0) {
        reportError(model, "There are no boxes: read an aerodynamic model first.");
        return false;
    }
    // The downwash must have one row per box and the column must be in range; other columns are
    // left as they are.
    if (column < 0 || column >= model.unsteadyDownwash.cols() ||
        static_cast<std::size_t>(model.unsteadyDownwash.rows()) != boxCount) {
        reportError(model, common::cformat("The unsteady downwash has no column %d for the mode.", column));
        return false;
    }
    const double chordRef = model.referenceValues[refvalue::ChordRef];
    if (chordRef == 0.0) {
        reportError(model, "CHORD_REF is 0: the mode's downwash needs the reference chord.");
        return false;
    }
    common::StagedProgress stages(*model.ui, 3);
    std::vector<PunchBlock> blocks;
    if (!readBlocks(model, stages, path, blocks))
        return false;
    // Looked up by heading number, not by file position, and without the numbering check, so modes
    // out of order are accepted here.
    const PunchBlock* block = findMode(blocks, mode);
    if (!block) {
        reportError(model, common::cformat("The punch file %s holds no real eigenvector of mode %d.",
                                           quoted(path).c_str(), mode));
        return false;
    }
    // Grid points meet boxes only by position: point b feeds box b, whatever its id.
    if (block->grids.size() != boxCount) {
        reportError(model, common::cformat("Mode %d of the punch file %s has %zu grid points, but the model has %zu "
                                           "boxes: the mode must give one grid point a box, in box order.",
                                           mode, quoted(path).c_str(), block->grids.size(), boxCount));
        return false;
    }

    stages.progressBegin(static_cast<unsigned>(boxCount));
    // 2k is formed in single precision, then widened: k = 0.5 and CHORD_REF = 2 give factor 0.5,
    // so T3 = 0.1 gives imaginary part 0.05 and R2 = 0.02 gives real part -0.02.
    const float twoK = 2.0f * k;
    const double factor = static_cast<double>(twoK) / chordRef;
    for (std::size_t b = 0; b < boxCount; ++b) {
        const PunchPointVector& grid = block->grids[b];
        model.unsteadyDownwash[static_cast<alglib::ae_int_t>(b)][column] =
            alglib::complex(-grid.rotation[1], factor * grid.translation[2]);
        // No cancel check in this loop: once begun, the column is written for every box.
        stages.progressStep();
    }
    return true;
}

}  // namespace aero
