#include "model/box_model_build.h"

#include <algorithm>

#include "model/aero_model_data.h"
#include "model/box_generation.h"
#include "model/components.h"
#include "model/matrix_shape.h"
#include "views/builders/box_arrays.h"

namespace aero {

namespace {

constexpr alglib::ae_int_t caseColumns = 20;

UnusableBox unusable(const AeroModelData& model, const AeroBox& box)
{
    const auto eid = static_cast<std::int32_t>(box.caeroId);
    std::string why = "CAERO1 " + std::to_string(eid) + ": box " + std::to_string(box.id) + " has " +
                      (box.area > 0.0 ? "no normal" : "no area") +
                      "; its corners lie too close together to be told apart";
    const auto card = std::find_if(model.caero1Cards.begin(), model.caero1Cards.end(),
                                   [eid](const Caero1Card& c) { return c.eid == eid; });
    if (card != model.caero1Cards.end()) {
        std::string lists;
        const std::pair<std::int32_t, std::int32_t> divisions[] = {{card->nchord, card->lchord},
                                                                   {card->nspan, card->lspan}};
        for (const auto& [count, aefactId] : divisions) {
            if (count == 0)
                lists += (lists.empty() ? "AEFACT " : " and AEFACT ") + std::to_string(aefactId);
        }
        if (!lists.empty())
            why += " (the card is divided by " + lists + ")";
    }
    return {eid, why};
}

}  // namespace

std::optional<UnusableBox> buildBoxModel(AeroModelData& staged)
{
    generateBoxes(staged);
    computeBoxPoints(staged);
    computeBoxNormals(staged);
    if (const AeroBox* box = firstUnusableBox(staged))
        return unusable(staged, *box);
    assignComponentCodes(staged);
    mirrorBoxes(staged);
    buildBoxQuads(staged);
    buildBoxOutlines(staged);

    const auto n = static_cast<alglib::ae_int_t>(staged.boxes.size());
    for (alglib::real_2d_array* m :
         {&staged.correctedCp, &staged.unitCp, &staged.unitDownwash, &staged.correctionFactors,
          &staged.tunnelDcpLeadingEdge, &staged.tunnelDcpQuarterChord, &staged.tunnelDcpCentre,
          &staged.tunnelDcpThreeQuarterChord, &staged.tunnelDcpTrailingEdge})
        resizeZeroed(*m, n, caseColumns);
    for (alglib::complex_2d_array* m : {&staged.correctedUnsteadyCp, &staged.unsteadyCp,
                                        &staged.unsteadyTunnelCp, &staged.unsteadyDownwash,
                                        &staged.complexFactors})
        resizeZeroed(*m, n, caseColumns);
    for (alglib::ae_int_t i = 0; i < n; ++i) {
        std::fill_n(staged.correctionFactors[i], caseColumns, 1.0);
        std::fill_n(staged.complexFactors[i], caseColumns, alglib::complex(1.0, 0.0));
    }
    return std::nullopt;
}

void adoptBoxModel(AeroModelData& model, AeroModelData& staged)
{
    model.caero1Cards.swap(staged.caero1Cards);
    model.aefactCards.swap(staged.aefactCards);
    model.spline1Cards.swap(staged.spline1Cards);
    model.set1Cards.swap(staged.set1Cards);
    model.cord2rCards.swap(staged.cord2rCards);
    model.componentRanges = staged.componentRanges;
    model.referenceValues = staged.referenceValues;
    model.hingeCord2rIds = staged.hingeCord2rIds;
    // The Hinge Moment tab shows these again on its next visit.
    model.hingeFields = {};
    model.boxes.swap(staged.boxes);
    ++model.boxModelBuild;
    std::swap(model.boxQuadVertices, staged.boxQuadVertices);
    std::swap(model.boxOutlineVertices, staged.boxOutlineVertices);
    exchangeStorage(model.correctedCp, staged.correctedCp);
    exchangeStorage(model.unitCp, staged.unitCp);
    exchangeStorage(model.unitDownwash, staged.unitDownwash);
    exchangeStorage(model.correctionFactors, staged.correctionFactors);
    exchangeStorage(model.tunnelDcpLeadingEdge, staged.tunnelDcpLeadingEdge);
    exchangeStorage(model.tunnelDcpQuarterChord, staged.tunnelDcpQuarterChord);
    exchangeStorage(model.tunnelDcpCentre, staged.tunnelDcpCentre);
    exchangeStorage(model.tunnelDcpThreeQuarterChord, staged.tunnelDcpThreeQuarterChord);
    exchangeStorage(model.tunnelDcpTrailingEdge, staged.tunnelDcpTrailingEdge);
    exchangeStorage(model.correctedUnsteadyCp, staged.correctedUnsteadyCp);
    exchangeStorage(model.unsteadyCp, staged.unsteadyCp);
    exchangeStorage(model.unsteadyTunnelCp, staged.unsteadyTunnelCp);
    exchangeStorage(model.unsteadyDownwash, staged.unsteadyDownwash);
    exchangeStorage(model.complexFactors, staged.complexFactors);
    model.complexFactorsFile.clear();
}

void discardBoxResults(AeroModelData& model)
{
    for (alglib::real_2d_array* m : {&model.aic, &model.wkk, &model.wdownjjJadic, &model.wkkJadic,
                                     &model.wdownjjGiesing, &model.wkkGiesing, &model.wjjJadic})
        resizeZeroed(*m, 0, 0);
    for (alglib::complex_2d_array* m : {&model.ajj, &model.initialUnsteadyDownwash})
        resizeZeroed(*m, 0, 0);
    model.ajjFile.clear();
    for (ModeSplineMatrix* m :
         {&model.modeCornerMatrix, &model.modeSlopeMatrix, &model.modeQuarterChordMatrix})
        m->reset(0, 0);
    model.modeSlopes.clear();
    model.modeQuarterChordDisplacements.clear();
    model.modeCornerDisplacements.clear();
    model.tunnelEvaluationPoints.clear();
    model.selectedBoxIds.clear();
    model.unsteadyCaseList.clear();
    model.unsteadyFrequencies.clear();
    model.unsteadyAjjFiles.clear();
    for (auto& curves : {&model.stripClCurves, &model.stripXcpCurves})
        for (std::vector<StationValue>& curve : *curves)
            curve.clear();
    for (ColourVertexArray* overlay :
         {&model.modifiedModeVertices, &model.originalModeVertices, &model.dcpBarVertices,
          &model.dcpSplineVertices, &model.unsteadyDcpRealVertices, &model.unsteadyDcpImagVertices,
          &model.spanClVertices, &model.spanXcpVertices})
        overlay->count = 0;
}

}  // namespace aero
