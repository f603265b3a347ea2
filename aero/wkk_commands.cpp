#include "aero/wkk_commands.h"

#include <algorithm>
#include <optional>

#include "aero/case_columns.h"
#include "aero/correction_fits.h"
#include "aero/model_readiness.h"
#include "aero/wkk_from_factors.h"
#include "common/atomic_file.h"
#include "common/atomic_file_set.h"
#include "common/fixed_fields.h"
#include "common/numbers.h"
#include "common/staged_progress.h"
#include "model/aero_model_data.h"
#include "model/components.h"
#include "model/correction_dmi_cards.h"
#include "model/dense_linear_algebra.h"
#include "model/dmi_cards.h"
#include "model/matrix_shape.h"

namespace aero {

const std::array<const char*, 13> fitCaseNames = {
    "ALFA",        "BETA",         "AILERON",    "ELEVATOR", "RUDDER", "HTAIL LOCAL", "VTAIL LOCAL",
    "AILERON TAB", "ELEVATOR TAB", "RUDDER TAB", "PITCH",    "YAW",    "ROLL",
};

namespace {

using alglib::ae_int_t;
using alglib::real_2d_array;
namespace fs = std::filesystem;

const char* const caption = "Problema";

void tell(AeroModelData& model, const std::string& text)
{
    model.ui->message(text, caption, common::MessageIcon::Error);
}

std::string quoted(const fs::path& path)
{
    return "\"" + path.string() + "\"";
}

// Builds the file's text and writes it whole; a file that cannot be written
// keeps its old contents and is told.
template <class Build>
bool writeWhole(AeroModelData& model, const fs::path& path, Build build)
{
    return withMemoryCheck(*model.ui, "the text of " + quoted(path), caption, [&] {
        std::string text;
        build(text);
        std::string error;
        if (!common::writeFileAtomically(path, text, error)) {
            tell(model, quoted(path) + " could not be written. " + error);
            return false;
        }
        return true;
    });
}

// The file of the set that will replace `path`; null, told, when none can be
// written there.
common::AtomicFile* fileOf(AeroModelData& model, common::AtomicFileSet& files, const fs::path& path)
{
    common::AtomicFile& file = files.file(path);
    if (file.isOpen())
        return &file;
    tell(model, quoted(path) + " could not be written. " + file.error());
    return nullptr;
}

// The report, then the cards of a matrix, formatted column by column into
// `file`, or into the file of the set that will replace `path`. False when it
// cannot be written (told) or the user stops the command (not told).
bool writeReportAndCards(AeroModelData& model, common::AtomicFile& file, const fs::path& path,
                         const std::string& report, const DmiMatrixCards& cards)
{
    return withMemoryCheck(*model.ui, "the cards of " + quoted(path), caption, [&] {
        file.write(report);
        return writeCards(cards, file, model.ui);
    });
}

bool writeReportAndCards(AeroModelData& model, common::AtomicFileSet& files, const fs::path& path,
                         const std::string& report, const DmiMatrixCards& cards)
{
    common::AtomicFile* file = fileOf(model, files, path);
    return file && writeReportAndCards(model, *file, path, report, cards);
}

// Puts written files in place; false, told, when one cannot be, every target
// then as it was.
bool placeFiles(AeroModelData& model, common::AtomicFileSet& files)
{
    const std::size_t count = files.size();
    const bool placed = files.commit(*model.ui);
    if (!placed) {
        const std::string& why = files.error();
        tell(model, quoted(files.failedTarget()) + " could not be written. " + why + (why.ends_with('.') ? "" : ".") +
                        (count > 1 ? " None of the command's files was written." : ""));
    }
    return placed;
}

// The ALFA factors written as the diagonal WKK need a row per box.
bool factorsCoverBoxes(AeroModelData& model)
{
    if (!requireBoxes(model, caption))
        return false;
    const auto boxes = static_cast<ae_int_t>(model.boxes.size());
    if (model.correctionFactors.rows() == boxes && model.correctionFactors.cols() > 0)
        return true;
    tell(model, "The WKK needs one row of correction factors per box: the model has " + std::to_string(boxes) +
                    " boxes and " + std::to_string(model.correctionFactors.rows()) + " rows of factors.");
    return false;
}

std::vector<double> alfaFactors(const AeroModelData& model)
{
    std::vector<double> alfa(static_cast<std::size_t>(model.correctionFactors.rows()));
    for (std::size_t i = 0; i < alfa.size(); ++i)
        alfa[i] = model.correctionFactors[static_cast<ae_int_t>(i)][0];
    return alfa;
}

void setAlfaFactors(AeroModelData& model, const std::vector<double>& alfa)
{
    for (std::size_t i = 0; i < alfa.size(); ++i)
        model.correctionFactors[static_cast<ae_int_t>(i)][0] = alfa[i];
}

// ---- Fits ----------------------------------------------------------------

// The cards each fit's matrix is written as.
DmiMatrixCards cardsOf(CorrectionFit fit, const real_2d_array& matrix)
{
    switch (fit) {
    case CorrectionFit::DownwashJadic: return dmiWdownjjCards(matrix);
    case CorrectionFit::WkkJadic: return wkkLargeCards(matrix, 1e-12);
    case CorrectionFit::WkkGiesing: return wkkLargeCards(matrix, 1e-9);
    case CorrectionFit::DownwashGiesing: return wdownjjLargeCards(matrix);
    case CorrectionFit::WjjJadic: break;
    }
    return wjjLargeCards(matrix);
}

// ---- The parametric family -----------------------------------------------

struct ParametricPair {
    ComponentCode code;
    const char* suffix;
};

// In the order of ParametricScales.
constexpr std::array<ParametricPair, 6> parametricPairs = {{
    {component::Wing, "_wing_"},
    {component::HorizontalTail, "_htail_"},
    {component::VerticalTail, "_vtail_"},
    {component::Aileron, "_ail_"},
    {component::Elevator, "_elev_"},
    {component::Rudder, "_rudder_"},
}};

// The scale edits hold 9 characters; a UTF-8 character is never cut.
std::string scaleText(const std::string& typed)
{
    std::size_t end = 0;
    for (int characters = 0; end < typed.size() && characters < 9; ++characters) {
        ++end;
        while (end < typed.size() && (static_cast<unsigned char>(typed[end]) & 0xC0) == 0x80)
            ++end;
    }
    return typed.substr(0, end);
}

// A number as typed, a decimal comma taken as a point; other text is read as
// far as it is a number, and text that starts with none is 0.
double scaleValue(const std::string& text)
{
    if (const auto typed = common::typedReal(text))
        return *typed;
    return common::leadingReal(text);
}

// A scale as its file name carries it: a number typed with a decimal comma
// with a point, any other text as typed.
std::string scaleNameText(const std::string& text)
{
    if (!common::typedReal(text))
        return text;
    std::string name(common::trim(text));
    std::replace(name.begin(), name.end(), ',', '.');
    return name;
}

// The first checked scale text that could lead a file name out of its folder.
std::optional<std::string> unsafeScaleText(const ParametricScales& scales)
{
    for (const ParametricScale& scale : scales) {
        if (!scale.checked)
            continue;
        for (const std::string* typed : {&scale.firstText, &scale.secondText}) {
            const std::string text = scaleText(*typed);
            if (text.find_first_of("/\\") != std::string::npos || text.find("..") != std::string::npos)
                return text;
        }
    }
    return std::nullopt;
}

// One of the 13 passes: the ALFA factors of one component scaled (or none,
// in the last pass), and the file it writes, if any.
struct FamilyPass {
    bool written = false;
    bool scaled = false;
    ComponentCode code = component::AllAircraft;
    double scale = 1.0;
    fs::path name;
};

std::vector<FamilyPass> familyPasses(const fs::path& base, const ParametricScales& scales)
{
    std::vector<FamilyPass> passes;
    for (std::size_t q = 0; q < parametricPairs.size(); ++q) {
        for (const std::string* typed : {&scales[q].firstText, &scales[q].secondText}) {
            FamilyPass pass;
            if (scales[q].checked) {
                const std::string text = scaleText(*typed);
                pass.written = pass.scaled = true;
                pass.code = parametricPairs[q].code;
                pass.scale = common::toSingle(scaleValue(text));
                pass.name = base.native() + parametricPairs[q].suffix + scaleNameText(text);
            }
            passes.push_back(pass);
        }
    }
    FamilyPass last;
    last.written = true;
    last.name = base;
    passes.push_back(last);
    return passes;
}

// What the commands that write files of several factor sets change for their
// own files: the factors (scaled or read, then mirrored and copied between
// columns by the refresh), the pressures computed from them, the components
// mirroring gives the right boxes, the hinge axes the hinge moments tag, the
// reference values "CALCULATE" stores, and wkk. The commands build wkk before
// they read it: it is taken aside, not copied (hundreds of megabytes).
class CorrectionState {
public:
    explicit CorrectionState(AeroModelData& model)
        : factors_(model.correctionFactors),
          corrected_(model.correctedCp),
          cards_(model.cord2rCards),
          references_(model.referenceValues)
    {
        exchangeStorage(wkk_, model.wkk);
        codes_.reserve(model.boxes.size());
        for (const AeroBox& box : model.boxes)
            codes_.push_back(box.componentCode);
    }

    void giveBack(AeroModelData& model)
    {
        model.correctionFactors = factors_;
        model.correctedCp = corrected_;
        exchangeStorage(model.wkk, wkk_);
        model.cord2rCards = cards_;
        model.referenceValues = references_;
        for (std::size_t b = 0; b < codes_.size(); ++b)
            model.boxes[b].componentCode = codes_[b];
    }

    // After a command that built no wkk, the one of the start.
    void keepWkkUnlessBuilt(AeroModelData& model)
    {
        if (model.wkk.rows() == 0)
            exchangeStorage(model.wkk, wkk_);
    }

private:
    real_2d_array factors_, corrected_, wkk_;
    std::vector<Cord2rCard> cards_;
    std::array<double, refvalue::Count> references_;
    std::vector<ComponentCode> codes_;
};

fs::path withSuffix(const fs::path& path, const char* suffix)
{
    return fs::path(path.native() + suffix);
}

// Opens a pass's two files: the WDOWNJJ with the report, its cards to come,
// and the report and diagonal WKK of the factors, whole. Null when a file
// cannot be written (told).
common::AtomicFile* openFamilyFiles(AeroModelData& model, common::AtomicFileSet& files, const fs::path& name,
                                    const AdjustedCoefficients& report)
{
    common::AtomicFile* cards = fileOf(model, files, name);
    common::AtomicFile* diagonal = cards ? fileOf(model, files, withSuffix(name, "_WKK")) : nullptr;
    if (!diagonal)
        return nullptr;
    const std::string reportText = adjustedCoefficientReport(report);
    std::string text = reportText;
    appendWkkDiagonalDmi(model, WkkComments::ComponentOnly, text);
    diagonal->write(text);
    cards->write(reportText);
    return cards;
}

// A scaled pass's WDOWNJJ, whose cards wait for the unscaled wkk: its
// matrix is built from that one.
struct ScaledWdownjj {
    common::AtomicFile* file = nullptr;
    fs::path name;
};

// The cards of the scaled passes' WDOWNJJ, a stage each: their matrices are
// built from the unscaled wkk, the model's, as their factor sets differ from
// its factors on one component's boxes. False when the user stops it or a
// matrix cannot be built (told).
bool writeScaledCards(AeroModelData& model, linalg::LuFactors& aic, const std::vector<ScaledWdownjj>& scaled,
                      std::vector<std::vector<double>> factorSets, common::StagedProgress& progress)
{
    WkkVariants variants(model, std::move(factorSets));
    for (std::size_t s = 0; s < scaled.size(); ++s) {
        real_2d_array wkk;
        if (!variants.build(model, aic, s, wkk) || progress.cancelRequested() ||
            !writeReportAndCards(model, *scaled[s].file, scaled[s].name, {}, dmiWdownjjCards(wkk)))
            return false;
        progress.nextStage();
        if (progress.cancelRequested())
            return false;
    }
    return true;
}

// ---- Corrected AJJ -------------------------------------------------------

// What "AIC" changes for its own work: the counts, the frequency, and the
// AJJ read with its file. The AJJ held before is kept aside, not copied,
// once the work starts.
class UnsteadyState {
public:
    explicit UnsteadyState(const AeroModelData& model)
        : frequencyCount_(model.frequencyCount),
          modeCount_(model.modeCount),
          currentFrequency_(model.currentFrequency),
          ajjFile_(model.ajjFile)
    {
    }

    void keepAjj(AeroModelData& model) const { exchangeStorage(ajj_, model.ajj); }

    void giveBack(AeroModelData& model) const
    {
        model.frequencyCount = frequencyCount_;
        model.modeCount = modeCount_;
        model.currentFrequency = currentFrequency_;
        model.ajjFile = ajjFile_;
        exchangeStorage(model.ajj, ajj_);
    }

private:
    std::uint32_t frequencyCount_, modeCount_, currentFrequency_;
    std::filesystem::path ajjFile_;
    mutable alglib::complex_2d_array ajj_;
};

using AjjCorrection = bool (*)(AeroModelData&, const fs::path&, const ModeFlags&, AjjCorrectionOutcome*,
                               common::AtomicFileSet*);

AjjCorrection correctionOf(AjjMethod method)
{
    switch (method) {
    case AjjMethod::Giesing: return correctAjjGiesing;
    case AjjMethod::Direct: return correctAjjDirect;
    case AjjMethod::DownWash: return correctAjjDownWash;
    case AjjMethod::None: break;
    }
    return nullptr;
}

// What keeps the corrected files from being right, or an empty text.
std::string ajjRequestFault(const AeroModelData& model, const AjjCorrectionRequest& request)
{
    if (request.format == AjjFormat::Unchosen)
        return "Choose the format of the AJJ files (ASC II or Binary) on the Non Stationary tab.";
    if (std::none_of(request.modeFlags.begin(), request.modeFlags.end(), [](std::uint8_t f) { return f == 1; }))
        return "Add the cases or modes to correct to the list of the AIC unsteady matrix adjust.";
    if (request.frequencyCount <= 0)
        return "The Non Stationary tab lists no reduced frequency.";
    if (request.files.size() < static_cast<std::size_t>(request.frequencyCount))
        return "The Non Stationary tab lists " + std::to_string(request.frequencyCount) +
               " reduced frequencies but " + std::to_string(request.files.size()) + " AJJ files.";
    const std::size_t blockColumns = 15 + static_cast<std::size_t>(std::max(request.modeCount, 0));
    for (std::size_t k = blockColumns; k < request.modeFlags.size(); ++k)
        if (request.modeFlags[k] == 1)
            return "Mode " + std::to_string(k - 14) + " is selected, but the unsteady cases hold " +
                   std::to_string(request.modeCount) + " modes.";
    const auto boxes = static_cast<ae_int_t>(model.boxes.size());
    const auto columns = static_cast<ae_int_t>(blockColumns) * request.frequencyCount;
    for (const alglib::complex_2d_array* m : {&model.unsteadyDownwash, &model.unsteadyCp, &model.correctedUnsteadyCp})
        if (m->rows() != boxes || m->cols() < columns)
            return "The unsteady cases hold " + std::to_string(m->rows()) + " x " + std::to_string(m->cols()) +
                   " values; " + std::to_string(request.frequencyCount) + " reduced frequencies of " +
                   std::to_string(request.modeCount) + " modes on " + std::to_string(boxes) + " boxes need " +
                   std::to_string(boxes) + " x " + std::to_string(columns) + ". Compute them again.";
    return {};
}

// The pressures a correction reads are still those Compute gave: the file
// written is the AJJ read, which the user would take for a correction.
void tellUnchanged(AeroModelData& model, const AjjCorrectionRequest& request, const std::vector<int>& frequencies)
{
    std::string list;
    for (const int f : frequencies)
        list += (list.empty() ? "" : ", ") + std::to_string(f);
    const bool all = frequencies.size() == static_cast<std::size_t>(request.frequencyCount);
    const std::string where = all ? "At every reduced frequency"
                              : (frequencies.size() == 1 ? "At reduced frequency " : "At reduced frequencies ") + list;
    model.ui->message(where +
                          " the corrected pressures of the selected columns are the computed ones, so the "
                          "corrected AJJ written equals the AJJ read. Bring the corrected pressures to the "
                          "reference first on the Non Stationary tab: \"Comp\" \"Real\" and \"Imag\" copy the "
                          "reference of the chosen component into them (so do \"Comp/Trim\", \"Strip/Trim\" "
                          "and the scale buttons for parts of it).",
                      "AIC", common::MessageIcon::Warning);
}

}  // namespace

std::vector<int> fitCaseFlags(const std::vector<std::string>& items)
{
    std::vector<int> flags(fitCaseNames.size(), 0);
    for (const std::string& item : items)
        for (std::size_t c = 0; c < fitCaseNames.size(); ++c)
            if (item.find(fitCaseNames[c]) != std::string::npos)
                flags[c] = 1;
    return flags;
}

ModeFlags ajjModeFlags(const std::vector<std::string>& items)
{
    ModeFlags flags{};
    for (const std::string& item : items) {
        const auto named = std::find(unsteadyCaseNames.begin(), unsteadyCaseNames.end(), item);
        if (named != unsteadyCaseNames.end()) {
            flags[static_cast<std::size_t>(named - unsteadyCaseNames.begin())] = 1;
        } else if (item.starts_with("Mode")) {
            // Mode m is flag 14 + m; a mode beyond the flags selects nothing.
            const long long flag = 14LL + common::leadingInt(std::string_view(item).substr(4));
            if (flag >= 14 && flag < static_cast<long long>(flags.size()))
                flags[static_cast<std::size_t>(flag)] = 1;
        }
    }
    return flags;
}

bool fileCommandCanStart(AeroModelData& model, bool computesWithAic)
{
    return computesWithAic ? requireUnitPressures(model, caption) : requireBoxes(model, caption);
}

bool fitAndWriteCorrection(AeroModelData& model, CorrectionFit fit, const std::vector<int>& caseFlags,
                           const fs::path& path, MatrixExtremes* extremes)
{
    common::StagedProgress progress(*model.ui, 2);
    common::BoundUi bound(model.ui, progress);
    // The fit refuses an empty selection itself.
    real_2d_array matrix;
    if (!fitCorrection(model, fit, caseFlags, matrix))
        return false;
    progress.nextStage();
    common::AtomicFileSet file;
    if (!writeReportAndCards(model, file, path, {}, cardsOf(fit, matrix)) || !placeFiles(model, file))
        return false;
    if (extremes)
        *extremes = matrixExtremes(matrix);
    exchangeStorage(model.*fittedMatrix(fit), matrix);
    return true;
}

bool writeForceFile(AeroModelData& model, const fs::path& path, const CoefficientRefresh& refresh)
{
    if (!factorsCoverBoxes(model))
        return false;
    mirrorBoxes(model);
    const AdjustedCoefficients report = refresh(false);
    return writeWhole(model, path, [&](std::string& text) {
        text = adjustedCoefficientReport(report);
        appendWkkDiagonalDmi(model, WkkComments::WithBoxIdAndCentre, text);
    });
}

std::vector<fs::path> parametricFileNames(const fs::path& base, const ParametricScales& scales)
{
    if (unsafeScaleText(scales))
        return {};
    std::vector<fs::path> names;
    for (const FamilyPass& pass : familyPasses(base, scales)) {
        if (!pass.written)
            continue;
        names.push_back(pass.name);
        names.push_back(withSuffix(pass.name, "_WKK"));
    }
    return names;
}

bool writeParametricFamily(AeroModelData& model, const fs::path& base, const ParametricScales& scales,
                           const CoefficientRefresh& refresh, MatrixExtremes& lastExtremes)
{
    if (const auto unsafe = unsafeScaleText(scales)) {
        tell(model, "The scale \"" + *unsafe + "\" would be part of a file name, and it holds a path separator "
                    "or \"..\": nothing was written.");
        return false;
    }
    if (!factorsCoverBoxes(model))
        return false;
    CorrectionState before(model);
    const std::vector<double> kept = alfaFactors(model);
    const std::vector<FamilyPass> passes = familyPasses(base, scales);
    const auto scaledFiles = std::count_if(passes.begin(), passes.end(),
                                           [](const FamilyPass& pass) { return pass.written && pass.scaled; });
    // A stage a pass, then one for each scaled pass's matrix and cards.
    common::StagedProgress progress(*model.ui, static_cast<unsigned>(passes.size() + scaledFiles));
    common::BoundUi bound(model.ui, progress);
    // The AIC is factored once, at the first file, for the wkk of every pass.
    std::optional<linalg::LuFactors> aic;
    common::AtomicFileSet files;
    std::vector<ScaledWdownjj> scaled;
    std::vector<std::vector<double>> scaledFactors;
    const auto runPass = [&](const FamilyPass& pass) {
        setAlfaFactors(model, kept);
        if (pass.scaled)
            for (std::size_t i = 0; i < model.boxes.size(); ++i)
                if (model.boxes[i].componentCode == pass.code)
                    model.correctionFactors[static_cast<ae_int_t>(i)][0] =
                        common::toSingle(pass.scale * kept[i]);
        // "CALCULATE" mirrors the factors: both files of the pass are built
        // from the factors it leaves, never from those before it.
        const AdjustedCoefficients report = refresh(true);
        if (pass.written) {
            if (!aic && !factorAic(model, aic.emplace()))
                return false;
            common::AtomicFile* cards = openFamilyFiles(model, files, pass.name, report);
            if (!cards)
                return false;
            if (pass.scaled) {
                scaled.push_back({cards, pass.name});
                scaledFactors.push_back(alfaFactors(model));
            } else if (progress.cancelRequested() || !buildWkkFromFactors(model, *aic) ||
                       progress.cancelRequested() ||
                       !writeReportAndCards(model, *cards, pass.name, {}, dmiWdownjjCards(model.wkk))) {
                return false;
            }
        }
        progress.nextStage();
        return !progress.cancelRequested();
    };
    // All the files or none, and the model as it was unless all are written.
    if (!std::all_of(passes.begin(), passes.end(), runPass) ||
        !writeScaledCards(model, *aic, scaled, std::move(scaledFactors), progress) || !placeFiles(model, files)) {
        before.giveBack(model);
        return false;
    }
    // The last pass is the unscaled one, whose wkk stays.
    lastExtremes = matrixExtremes(model.wkk);
    return true;
}

Conversion convertWkkFolder(AeroModelData& model, const fs::path& folder, const std::vector<std::string>& items,
                            const CoefficientRefresh& refresh)
{
    CorrectionState before(model);
    common::StagedProgress progress(*model.ui, static_cast<unsigned>(items.size()));
    common::BoundUi bound(model.ui, progress);
    std::optional<linalg::LuFactors> aic;
    common::AtomicFileSet files;
    bool all = true;
    const auto convert = [&](const std::string& item) {
        const fs::path path = folder / item;
        // A factor file that cannot be read gets no WDOWNJJ: one of the
        // factors held before would carry its name.
        if (readDmiFactors(model, path)) {
            const AdjustedCoefficients report = refresh(false);
            if (!aic && !factorAic(model, aic.emplace()))
                return false;
            if (progress.cancelRequested() || !buildWkkFromFactors(model, *aic) || progress.cancelRequested())
                return false;
            const fs::path name = withSuffix(path, "_WDOWNJJ");
            common::AtomicFile* file = fileOf(model, files, name);
            if (!file || !writeReportAndCards(model, *file, name, adjustedCoefficientReport(report),
                                              dmiWdownjjCards(model.wkk)))
                return false;
        } else {
            all = false;
        }
        progress.nextStage();
        return !progress.cancelRequested();
    };
    if (!std::all_of(items.begin(), items.end(), convert) || !placeFiles(model, files)) {
        before.giveBack(model);
        return Conversion::Stopped;
    }
    before.keepWkkUnlessBuilt(model);
    return all ? Conversion::Done : Conversion::SomeUnread;
}

bool ajjCorrectionCanStart(AeroModelData& model, AjjMethod method)
{
    if (!requireBoxes(model, caption))
        return false;
    if (correctionOf(method))
        return true;
    tell(model, "Choose the correction method in the \"Method\" group (\"Giesing\", \"Direct\" or "
                "\"DownWash\") first: no corrected AJJ was written.");
    return false;
}

bool correctAjjFiles(AeroModelData& model, const AjjCorrectionRequest& request, MatrixExtremes* lastCorrection)
{
    if (!ajjCorrectionCanStart(model, request.method))
        return false;
    // Pressures of other boxes (the model read again) or never computed would
    // make a correction of zeros.
    if (!hasUnsteadyPressures(model)) {
        tell(model, "No unsteady pressures are computed for the boxes of the model: press \"Compute\" on the Non "
                    "Stationary tab first. No corrected AJJ was written.");
        return false;
    }
    const UnsteadyState before(model);
    model.frequencyCount = static_cast<std::uint32_t>(std::max(request.frequencyCount, 0));
    model.modeCount = static_cast<std::uint32_t>(std::max(request.modeCount, 0));
    const AjjCorrection correct = correctionOf(request.method);
    if (const std::string fault = ajjRequestFault(model, request); !fault.empty()) {
        tell(model, fault + " No corrected AJJ was written.");
        return false;
    }
    before.keepAjj(model);
    std::vector<int> unchanged;
    MatrixExtremes last;
    common::AtomicFileSet files;
    {
        // The readers announce their own progress: each takes its frequency's share.
        common::StagedProgress progress(*model.ui, static_cast<unsigned>(request.frequencyCount));
        common::BoundUi bound(model.ui, progress);
        for (int i = 0; i < request.frequencyCount; ++i) {
            const fs::path path = request.folder / request.files[static_cast<std::size_t>(i)];
            const bool read = readAjjOp4(model, path, request.format);
            model.currentFrequency = static_cast<std::uint32_t>(i);
            AjjCorrectionOutcome outcome;
            if (!read || !correct(model, path, request.modeFlags, &outcome, &files)) {
                if (!progress.cancelRequested())
                    tell(model, "AIC stopped at reduced frequency " + std::to_string(i + 1) + " of " +
                                    std::to_string(request.frequencyCount) + " (" + quoted(path) +
                                    "); no corrected AJJ was written.");
                before.giveBack(model);
                return false;
            }
            if (outcome.unchanged)
                unchanged.push_back(i + 1);
            last = outcome.correction;
            progress.nextStage();
            if (progress.cancelRequested()) {
                before.giveBack(model);
                return false;
            }
        }
        if (!placeFiles(model, files)) {
            before.giveBack(model);
            return false;
        }
    }
    if (lastCorrection)
        *lastCorrection = last;
    if (!unchanged.empty())
        tellUnchanged(model, request, unchanged);
    return true;
}

}  // namespace aero
