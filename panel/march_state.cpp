#include "panel/march_state.h"

#include "model/aero_model_data.h"

namespace aero {

MarchState::MarchState(const AeroModelData& model)
    : steadySteps(model.steadySteps),
      unsteadySteps(model.unsteadySteps),
      lastStep(model.lastStep),
      currentStep(model.currentStep),
      steadyTimeStep(model.steadyTimeStep),
      unsteadyTimeStep(model.unsteadyTimeStep),
      panels(model.panels),
      wakeRow(model.wakeRow),
      shedWake(model.shedWake),
      nodes(model.nodes),
      wakeNodes(model.wakeNodes),
      panelCord2rCards(model.panelCord2rCards),
      doublets(model.doublets),
      previousDoublets(model.previousDoublets),
      sources(model.sources),
      trimMass(model.trimMass),
      panelLoads(model.panelLoads),
      freeStream(model.freeStream),
      panelQuadVertices(model.panelQuadVertices),
      panelOutlineVertices(model.panelOutlineVertices)
{
}

void MarchState::restore(AeroModelData& model) const
{
    model.steadySteps = steadySteps;
    model.unsteadySteps = unsteadySteps;
    model.lastStep = lastStep;
    model.currentStep = currentStep;
    model.steadyTimeStep = steadyTimeStep;
    model.unsteadyTimeStep = unsteadyTimeStep;
    model.panels = panels;
    model.wakeRow = wakeRow;
    model.shedWake = shedWake;
    model.nodes = nodes;
    model.wakeNodes = wakeNodes;
    model.panelCord2rCards = panelCord2rCards;
    model.doublets = doublets;
    model.previousDoublets = previousDoublets;
    model.sources = sources;
    model.trimMass = trimMass;
    model.panelLoads = panelLoads;
    model.freeStream = freeStream;
    model.panelQuadVertices = panelQuadVertices;
    model.panelOutlineVertices = panelOutlineVertices;
}

}  // namespace aero
