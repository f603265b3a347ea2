#include "gui/main_window.h"

#include <QTabBar>

#include "gui/aero_model_panel.h"
#include "gui/aero_static_panel.h"
#include "gui/cfd_panel.h"
#include "gui/curve_panel.h"
#include "gui/data_bank_panel.h"
#include "gui/global_adjust_panel.h"
#include "gui/hinge_moment_panel.h"
#include "gui/non_stationary_panel.h"
#include "gui/plot_panel.h"
#include "gui/pressure_adjust_panel.h"
#include "gui/private_messages.h"
#include "gui/wkk_panel.h"
#include "views/draw_steps.h"
#include "views/gl_view.h"
#include "views/gl_view_widget.h"

namespace gui {

namespace {

constexpr QSize windowSize(1200, 900);
constexpr QSize tabControlSize(1188, 868);
constexpr int steadyCurveTemplate = 127;
constexpr int unsteadyCurveTemplate = 128;

ControlPanel* createPanel(int tabIndex, const PanelContext& context, QWidget* parent)
{
    switch (tabIndex) {
    case tab::AeroModel: return new AeroModelPanel(context, parent);
    case tab::HingeMoment: return new HingeMomentPanel(context, parent);
    case tab::PressureAdjust: return new PressureAdjustPanel(context, parent);
    case tab::GlobalAdjust: return new GlobalAdjustPanel(context, parent);
    case tab::Wkk: return new WkkPanel(context, parent);
    case tab::Cfd: return new CfdPanel(context, parent);
    case tab::DataBank: return new DataBankPanel(context, parent);
    case tab::NonStationary: return new NonStationaryPanel(context, parent);
    case tab::Plot: return new PlotPanel(context, parent);
    case tab::AeroStatic: return new AeroStaticPanel(context, parent);
    }
    return nullptr;  // not a tab
}

}  // namespace

MainWindow::MainWindow(const ProgramObjects& objects, QWidget* parent)
    : QWidget(parent),
      objects_(objects),
      context_{objects.glView, objects.aeroModel, objects.ui, *this, toggles_}
{
    setWindowTitle(QStringLiteral("Vavivozavev - 3.20 test"));
    resize(windowSize);

    auto* tabControl = new QWidget(this);
    tabControl->setObjectName(controlName(102));
    tabControl->setGeometry(QRect(QPoint(0, 0), tabControlSize));
    tabBar_ = new QTabBar(tabControl);
    tabBar_->setShape(QTabBar::RoundedSouth);
    tabBar_->setExpanding(false);
    for (const TabInfo& info : tabTable)
        tabBar_->addTab(QString::fromUtf8(info.caption));
    const int barHeight = tabBar_->sizeHint().height();
    tabBar_->setGeometry(0, tabControlSize.height() - barHeight, tabControlSize.width(), barHeight);
    auto* tabArea = new QFrame(tabControl);
    tabArea->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    tabArea->setGeometry(0, 0, tabControlSize.width(), tabControlSize.height() - barHeight);

    createPanels(tabArea);
    createViews(tabArea);
    steadyCurves_ = new CurvePanel(steadyCurveTemplate, objects.plotCurve, tabArea);
    unsteadyCurves_ = new CurvePanel(unsteadyCurveTemplate, objects.plotCurve, tabArea);
    for (CurvePanel* curves : {steadyCurves_, unsteadyCurves_}) {
        curves->setGeometry(pixelsOfDialogUnits(curvePanelDialogUnits));
        curves->hide();
    }
    // The aspect of every view is taken once, from the first.
    const QSize firstView = views_[0]->size();
    objects.glView.clientRect = {0, 0, firstView.width(), firstView.height()};

    connect(tabBar_, &QTabBar::currentChanged, this, &MainWindow::switchTab);
}

QWidget* MainWindow::control(int tab, int id) const
{
    if (tab < 0 || tab >= tabCount || !panels_[std::size_t(tab)])
        return nullptr;
    return panels_[std::size_t(tab)]->control(id);
}

void MainWindow::refreshViews()
{
    views_[std::size_t(activeView_)]->update();
}

void MainWindow::createPanels(QWidget* tabArea)
{
    for (int t = 0; t < tabCount; ++t) {
        ControlPanel* panel = createPanel(t, context_, tabArea);
        panel->setGeometry(pixelsOfDialogUnits(tabTable[std::size_t(t)].panelDialogUnits));
        panel->setVisible(t == tab::AeroModel);
        connect(panel, &ControlPanel::viewsChanged, this, &MainWindow::refreshViews);
        panels_[std::size_t(t)] = panel;
    }
}

void MainWindow::createViews(QWidget* tabArea)
{
    for (int t = 0; t < tabCount; ++t) {
        auto* view = new views::GlViewWidget(objects_.glView, tabArea);
        view->setObjectName(QStringLiteral("view%1").arg(tabTable[std::size_t(t)].viewTemplate));
        view->setGeometry(pixelsOfDialogUnits(viewDialogUnits));
        view->setDrawRoutine([this, t](views::GlView& glView) {
            views::drawSteps(glView, aero::viewDrawSteps(objects_.aeroModel, toggles_, t));
        });
        view->setVisible(t == tab::AeroModel);
        connect(view, &views::GlViewWidget::mouseMoved, this, &MainWindow::viewMouse);
        connect(view, &views::GlViewWidget::rightButtonPressed, this, &MainWindow::viewMouse);
        views_[std::size_t(t)] = view;
    }
}

void MainWindow::switchTab(int index)
{
    if (index < 0 || index >= tabCount)
        return;
    activeView_ = index;
    for (int t = 0; t < tabCount; ++t) {
        panels_[std::size_t(t)]->setVisible(t == index);
        views_[std::size_t(t)]->setVisible(t == index);
    }
    steadyCurves_->hide();
    unsteadyCurves_->hide();
    if (tabTable[std::size_t(index)].announcesActivation)
        postPrivateMessage(panels_[std::size_t(index)], PrivateMessage::TabActivated);
    refreshViews();
}

void MainWindow::viewMouse(QPoint position, Qt::MouseButtons buttons,
                           Qt::KeyboardModifiers modifiers)
{
    const views::DragKeys keys{buttons.testFlag(Qt::LeftButton),
                               modifiers.testFlag(Qt::ShiftModifier),
                               modifiers.testFlag(Qt::ControlModifier)};
    cameraDrag_.move(objects_.glView, position.x(), position.y(), keys);
    if (keys.leftButton)
        refreshViews();
}

}  // namespace gui
