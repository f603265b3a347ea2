#pragma once
// The camera framing what a view draws, as its rotations show it
// (views::GlView::frameFront).

namespace aero {
struct AeroModelData;
}
namespace views {
class GlView;
}

namespace gui {

// The box model, which every view but the Data Bank's draws. False, the
// camera unchanged, when no model was read.
bool frameBoxModel(views::GlView& camera, const aero::AeroModelData& model);

// The Data Bank's panel mesh. False, the camera unchanged, without a mesh.
bool framePanelMesh(views::GlView& camera, const aero::AeroModelData& model);

}  // namespace gui
