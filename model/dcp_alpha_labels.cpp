/*
 * Forms dCP/alpha pairs from the names of CFD result files. Each name must be in the list, and the
 * label built from them must be able to name exported files; the pair is then appended through
 * addDcpAlphaPair and the names are stored on it. Before a run, matchDcpAlphaPairsToFiles looks up
 * each named pair's indices again in the current list. It works on a copy, so the model changes
 * only when every pair's files are found.
 */
#include "model/dcp_alpha_labels.h"

#include "model/aero_model_data.h"
#include "model/dcp_alpha.h"
#include "model/dcp_alpha_export.h"

namespace aero {

namespace {

const char* const caption = "CFD";

std::string_view stem(std::string_view name)
{
    // When there is no '.', find gives npos and substr(0, npos) keeps the whole name; "a.b.dat"
    // gives "a".
    return name.substr(0, name.find('.'));
}

}  // namespace

std::string dcpAlphaLabel(std::string_view firstName, std::string_view secondName,
                          std::string_view angleText)
{
    std::string label(stem(firstName));
    label += '_';
    label += stem(secondName);
    label += '_';
    label += angleText;
    return label;
}

std::int32_t resultFileIndex(const std::vector<std::string>& resultFiles, std::string_view name)
{
    // Counting down makes the last duplicate win; k-- > 0 tests before it decrements, so an empty
    // list gives -1 without wrapping.
    for (std::size_t k = resultFiles.size(); k-- > 0;) {
        if (resultFiles[k] == name)
            return static_cast<std::int32_t>(k);
    }
    return -1;
}

std::optional<std::string> addNamedDcpAlphaPair(AeroModelData& model,
                                                const std::vector<std::string>& resultFiles,
                                                const std::string& firstName,
                                                const std::string& secondName,
                                                const std::string& angleText, float angleStep)
{
    for (const std::string* name : {&firstName, &secondName}) {
        if (resultFileIndex(resultFiles, *name) < 0) {
            model.ui->message("\"" + *name + "\" is not in the list of CFD result files.", caption,
                              common::MessageIcon::Warning);
            return std::nullopt;
        }
    }
    std::string label = dcpAlphaLabel(firstName, secondName, angleText);
    if (!isReferenceFileLabel(label)) {
        model.ui->message("\"" + label + "\" cannot name the files of the pair in the results folder.",
                          caption, common::MessageIcon::Warning);
        return std::nullopt;
    }
    // The indices are looked up again here; both are non-negative, as the loop above checked.
    if (!addDcpAlphaPair(model, resultFileIndex(resultFiles, firstName),
                         resultFileIndex(resultFiles, secondName), angleStep))
        return std::nullopt;
    // back() is taken as the pair that addDcpAlphaPair just appended; the stored names let
    // matchDcpAlphaPairsToFiles find its files again.
    model.dcpAlphaPairs.back().firstName = firstName;
    model.dcpAlphaPairs.back().secondName = secondName;
    return label;
}

bool matchDcpAlphaPairsToFiles(AeroModelData& model, const std::vector<std::string>& resultFiles,
                               const std::vector<std::string>& labels, const std::filesystem::path& folder)
{
    std::vector<DcpAlphaPair> matched = model.dcpAlphaPairs;
    std::string missing;
    for (std::size_t k = 0; k < matched.size(); ++k) {
        DcpAlphaPair& pair = matched[k];
        // A pair with neither name set was not formed by name and keeps its indices.
        if (pair.firstName.empty() && pair.secondName.empty())
            continue;
        std::string absent;
        for (const std::string* name : {&pair.firstName, &pair.secondName}) {
            if (resultFileIndex(resultFiles, *name) < 0)
                absent += (absent.empty() ? "" : ", ") + *name;
        }
        if (!absent.empty()) {
            // When labels is shorter than the pairs, the pair is named by its position, such as
            // "pair 3".
            missing += "\n- " + (k < labels.size() ? labels[k] : "pair " + std::to_string(k)) + ": " + absent;
            continue;
        }
        pair.firstResult = resultFileIndex(resultFiles, pair.firstName);
        pair.secondResult = resultFileIndex(resultFiles, pair.secondName);
    }
    if (!missing.empty()) {
        model.ui->message("These dCP/alpha pairs name result files that are not in the list of the results folder \"" +
                              folder.string() + "\":" + missing +
                              "\nPick their folder again, or remove the pairs with \"Remove dCP\". Nothing was run.",
                          caption, common::MessageIcon::Warning);
        return false;
    }
    // This is reached only when no file is missing, so every new index takes effect at once.
    model.dcpAlphaPairs = std::move(matched);
    return true;
}

}  // namespace aero
