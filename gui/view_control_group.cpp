#include "gui/view_control_group.h"

#include <functional>

#include <QHBoxLayout>
#include <QGroupBox>
#include <QPushButton>

#include "gui/model_framing.h"
#include "model/aero_model_data.h"
#include "views/gl_view.h"

namespace gui {

namespace {

struct ViewButton {
    int id;
    const char* caption;
    const char* tip;
    std::function<void(views::GlView&, const aero::AeroModelData&)> apply;
};

void setRotations(views::GlView& view, float rotY, float rotX)
{
    view.rotY = rotY;
    view.rotX = rotX;
}

std::vector<ViewButton> buttonsOf(ViewControlSet set)
{
    // The AeroModel panel looks at the side from +y, the others from -y.
    const float sideRotX = set == ViewControlSet::AeroModel ? 90.0f : 270.0f;
    // Other tabs may have left the pivot and zoom anywhere: "Front" and
    // "Reset" show what the view draws whole.
    const auto frameModel = set == ViewControlSet::DataBank ? framePanelMesh : frameBoxModel;
    std::vector<ViewButton> buttons = {
        {1048, "Top", "View from above", [](views::GlView& v, auto&) { setRotations(v, 0, 0); }},
        {1049, "Side", "View from the side",
         [sideRotX](views::GlView& v, auto&) { setRotations(v, 90, sideRotX); }},
        {1050, "Front", "View the whole model from the front",
         [frameModel](views::GlView& v, const aero::AeroModelData& model) {
             setRotations(v, 90, 0);
             frameModel(v, model);
         }},
    };
    if (set != ViewControlSet::NonStationary) {
        buttons.push_back({1051, "X ref", "Turn about the reference point (X_REF, 0, 0)",
                           [](views::GlView& v, const aero::AeroModelData& model) {
                               v.pivotX = float(model.referenceValues[aero::refvalue::XRef]);
                               v.pivotY = 0.0f;
                               v.pivotZ = 0.0f;
                           }});
    }
    buttons.push_back(
        {1052, "In", "Zoom in one step", [](views::GlView& v, auto&) { v.zoomBy(-1.0f); }});
    buttons.push_back(
        {1053, "Out", "Zoom out one step", [](views::GlView& v, auto&) { v.zoomBy(1.0f); }});
    if (set != ViewControlSet::AeroModel && set != ViewControlSet::NonStationary) {
        buttons.push_back({1055, "Reset", "Reset rotation and pan, and show the whole model",
                           [frameModel](views::GlView& v, const aero::AeroModelData& model) {
                               setRotations(v, 0, 0);
                               v.panX = 0.0f;
                               v.panY = 0.0f;
                               if (!frameModel(v, model))
                                   v.zoom = 100.0f;
                           }});
    }
    return buttons;
}

}  // namespace

QGroupBox* createViewControlGroup(ViewControlSet set, const PanelContext& context,
                                  ControlPanel* panel)
{
    auto* group = new QGroupBox(QStringLiteral("Control"), panel);
    auto* layout = new QHBoxLayout(group);
    for (const ViewButton& button : buttonsOf(set)) {
        auto* widget = new QPushButton(QString::fromUtf8(button.caption), group);
        widget->setObjectName(controlName(button.id));
        widget->setToolTip(QString::fromUtf8(button.tip));
        widget->setMinimumWidth(0);
        layout->addWidget(widget);
        QObject::connect(widget, &QPushButton::clicked, panel,
                         [apply = button.apply, &view = context.glView,
                          &model = context.model, panel] {
                             apply(view, model);
                             emit panel->viewsChanged();
                         });
    }
    return group;
}

}  // namespace gui
