#include "model/dcp_alpha_export.h"

#include <algorithm>
#include <cmath>

#include "common/atomic_file_set.h"
#include "common/text_format.h"
#include "model/aero_model_data.h"

namespace aero {

namespace {

const char* const caption = "CFD";
constexpr int fieldWidth = 8;

struct FileKind {
    const char* suffix;
    const char* keyword;  // padded to 8 columns
    const char* what;     // for the user
};

constexpr FileKind pressures{"_CP.dat", "TUNEL   ", "dCP/alpha values"};
constexpr FileKind liftValues{"_CL.dat", "CL      ", "lift values"};
constexpr FileKind centresOfPressure{"_XCA.dat", "XCP     ", "centres of pressure"};

double valueAt(const CutPoint& p, std::size_t k)
{
    return k < p.values.size() ? p.values[k] : std::nan("");
}

class Exporter {
public:
    Exporter(AeroModelData& model, const std::filesystem::path& folder) : model_(model), folder_(folder) {}

    // One file of a kind, numbering its lines on from the previous file.
    void write(const FileKind& kind, const std::string& label, std::size_t pair,
               const std::vector<const CutPoint*>& points, unsigned& lineNumber)
    {
        const std::filesystem::path path = folder_ / (label + kind.suffix);
        const bool anyValue = std::any_of(points.begin(), points.end(),
                                          [pair](const CutPoint* p) { return std::isfinite(valueAt(*p, pair)); });
        if (!anyValue) {
            unwritten_ += "\n\"" + path.filename().string() + "\"";
            return;
        }
        common::AtomicFile& file = files_.file(path);
        std::size_t leftOut = 0;
        for (const CutPoint* p : points) {
            const double value = valueAt(*p, pair);
            if (!std::isfinite(value)) {
                ++leftOut;
                continue;
            }
            file.write(kind.keyword);
            file.write(common::cformat("%8u", ++lineNumber));
            for (double v : {p->x, p->y, p->z, value})
                file.write(referenceField(v));
            file.write("\n");
        }
        if (leftOut > 0)
            notes_ += "\n\"" + path.filename().string() + "\": " + std::to_string(leftOut) + " " + kind.what;
    }

    // Puts every file written in place, or none of them.
    bool commit()
    {
        if (files_.commit(*model_.ui))
            return true;
        model_.ui->message("The reference files could not be written, none of them:\n" + files_.error(), caption,
                           common::MessageIcon::Error);
        return false;
    }

    void tellLeftOut() const
    {
        std::string text;
        if (!unwritten_.empty())
            text = "These reference files were not written: no cut of the CFD surface gave them a value." +
                   unwritten_;
        if (!notes_.empty())
            text += std::string(text.empty() ? "" : "\n\n") +
                    "Values that are not available were left out of the reference files:" + notes_;
        if (!text.empty())
            model_.ui->message(text, caption, common::MessageIcon::Warning);
    }

private:
    AeroModelData& model_;
    std::filesystem::path folder_;
    common::AtomicFileSet files_;
    std::string notes_;
    std::string unwritten_;  // files that would hold no line
};

std::vector<const CutPoint*> stationPoints(const AeroModelData& model)
{
    std::vector<const CutPoint*> points;
    for (const std::vector<CutPoint>& section : model.dcpAlphaSections)
        for (const CutPoint& p : section)
            points.push_back(&p);
    return points;
}

std::vector<const CutPoint*> curvePoints(const std::vector<CutPoint>& curve)
{
    std::vector<const CutPoint*> points;
    for (const CutPoint& p : curve)
        points.push_back(&p);
    return points;
}

}  // namespace

// A label becomes a file name in the chosen folder, never a path elsewhere.
bool isReferenceFileLabel(const std::string& label)
{
    return !label.empty() && label != "." && label != ".." &&
           label.find_first_of("/\\") == std::string::npos && label.find('\0') == std::string::npos;
}

std::string referenceField(double value)
{
    const auto fits = [](const std::string& text) {
        return text.size() <= static_cast<std::size_t>(fieldWidth);
    };
    for (int decimals = 3; decimals >= 0; --decimals) {
        std::string text = common::cformat("%*.*f", fieldWidth, decimals, value);
        if (fits(text))
            return text;
    }
    // "1.23E+09": two mantissa decimals fit a positive value, one a negative.
    for (int decimals = 2; decimals >= 1; --decimals) {
        std::string text = common::cformat("%*.*E", fieldWidth, decimals, value);
        if (fits(text))
            return text;
    }
    return common::cformat("%*.0E", fieldWidth, value);
}

bool exportDcpAlphaFiles(AeroModelData& model, const std::filesystem::path& folder,
                         const std::vector<std::string>& labels)
{
    if (labels.size() != model.dcpAlphaPairs.size()) {
        model.ui->message("There are " + std::to_string(model.dcpAlphaPairs.size()) +
                              " dCP/alpha pairs but " + std::to_string(labels.size()) +
                              " names for their files: nothing was written.",
                          caption, common::MessageIcon::Error);
        return false;
    }
    for (const std::string& label : labels) {
        if (!isReferenceFileLabel(label)) {
            model.ui->message(
                "\"" + label + "\" cannot name a file in the results folder: nothing was written.", caption,
                common::MessageIcon::Error);
            return false;
        }
    }
    const struct {
        const FileKind& kind;
        std::vector<const CutPoint*> points;
    } files[] = {{pressures, stationPoints(model)},
                 {liftValues, curvePoints(model.dcpAlphaCurves[0])},
                 {centresOfPressure, curvePoints(model.dcpAlphaCurves[1])}};

    Exporter exporter(model, folder);
    for (const auto& file : files) {
        unsigned lineNumber = 0;
        for (std::size_t k = 0; k < labels.size(); ++k)
            exporter.write(file.kind, labels[k], k, file.points, lineNumber);
    }
    if (!exporter.commit())
        return false;
    exporter.tellLeftOut();
    return true;
}

}  // namespace aero
