/*
 * Frames the camera on one of the model's vertex arrays, the box outline or the panel quads, and
 * returns what views::GlView::frameFront reports.
 */
#include "gui/model_framing.h"

#include <algorithm>

#include "model/aero_model_data.h"
#include "views/gl_view.h"

namespace gui {

namespace {

bool frame(views::GlView& camera, const aero::ColourVertexArray& array)
{
    // The min keeps a count larger than the stored vertices from reading past them.
    return camera.frameFront(array.vertices.data(), std::min(array.count, array.vertices.size()));
}

}  // namespace

bool frameBoxModel(views::GlView& camera, const aero::AeroModelData& model)
{
    return frame(camera, model.boxOutlineVertices);
}

bool framePanelMesh(views::GlView& camera, const aero::AeroModelData& model)
{
    return frame(camera, model.panelQuadVertices);
}

}  // namespace gui
