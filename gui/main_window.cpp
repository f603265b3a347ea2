#include "gui/main_window.h"

#include <algorithm>

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>

#include "gui/aero_model_panel.h"
#include "gui/aero_static_panel.h"
#include "gui/cfd_panel.h"
#include "gui/curve_panel.h"
#include "gui/data_bank_panel.h"
#include "gui/global_adjust_panel.h"
#include "gui/hinge_moment_panel.h"
#include "gui/model_framing.h"
#include "gui/non_stationary_panel.h"
#include "gui/plot_panel.h"
#include "gui/pressure_adjust_panel.h"
#include "gui/private_messages.h"
#include "gui/wkk_panel.h"
#include "views/draw_steps.h"
#include "views/gl_view.h"
#include "views/gl_view_widget.h"
#include "views/scroll_wheel.h"

namespace gui {

namespace {

constexpr QSize windowSize(1200, 900);
constexpr QSize smallestViewSize(200, 200);
constexpr int steadyCurveTemplate = 127;
constexpr int unsteadyCurveTemplate = 128;

// Views and curve panels sit 2 dialog units inside the tab area, the control
// panel 3 units to the right of the view.
const QRect viewPlace = pixelsOfDialogUnits(viewDialogUnits);
const int areaMargin = viewPlace.left();
const int panelGap = pixelsOfDialogUnits(tabTable[0].panelDialogUnits).left() - viewPlace.right() - 1;

// A scroll area without a frame whose widget takes at least its viewport; the
// wheel scrolls it over the controls of `holder`.
QScrollArea* scrollArea(QWidget* holder)
{
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(holder);
    scrollWheelPassesOverValues(*area);
    return area;
}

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

    // The tab bar at the bottom, always in sight; above it the view of the
    // tab, which takes the room the window has, beside the tab's control
    // panel, which scrolls when the window is lower than the panel.
    auto* tabControl = new QWidget(this);
    tabControl->setObjectName(controlName(102));
    auto* windowLayout = new QVBoxLayout(this);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    windowLayout->addWidget(tabControl);
    tabBar_ = new QTabBar;
    tabBar_->setShape(QTabBar::RoundedSouth);
    tabBar_->setExpanding(false);
    tabBar_->setUsesScrollButtons(true);
    for (const TabInfo& info : tabTable)
        tabBar_->addTab(QString::fromUtf8(info.caption));
    auto* tabArea = new QFrame;
    tabArea->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto* tabLayout = new QVBoxLayout(tabControl);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    tabLayout->setSpacing(0);
    tabLayout->addWidget(tabArea, 1);
    tabLayout->addWidget(tabBar_);

    auto* areaLayout = new QHBoxLayout(tabArea);
    areaLayout->setContentsMargins(areaMargin, areaMargin, areaMargin, areaMargin);
    areaLayout->setSpacing(panelGap);
    areaLayout->addWidget(createViews(), 1);
    areaLayout->addWidget(createPanels());

    connect(tabBar_, &QTabBar::currentChanged, this, &MainWindow::switchTab);
    resize(windowSize);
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

// The panels keep the size of their templates, one above the other in a
// scroll area as wide as the widest with its scroll bar; only the visible
// one takes room.
QWidget* MainWindow::createPanels()
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    int width = 0;
    for (int t = 0; t < tabCount; ++t) {
        ControlPanel* panel = createPanel(t, context_, holder);
        panel->setFixedSize(pixelsOfDialogUnits(tabTable[std::size_t(t)].panelDialogUnits).size());
        panel->setVisible(t == tab::AeroModel);
        column->addWidget(panel, 0, Qt::AlignLeft | Qt::AlignTop);
        connect(panel, &ControlPanel::viewsChanged, this, &MainWindow::refreshViews);
        connect(panel, &ControlPanel::modelRead, this, [this] {
            unframed_.fill(true);
            frameShownView();
        });
        panels_[std::size_t(t)] = panel;
        width = std::max(width, panel->width());
    }
    column->addStretch();
    QScrollArea* area = scrollArea(holder);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFixedWidth(width + area->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    panelArea_ = area;
    return area;
}

// The views, and the curve panels shown in their place, share one place that
// takes the room the panel leaves. The curve panels keep the size of their
// template and scroll when the place is smaller.
QWidget* MainWindow::createViews()
{
    auto* holder = new QWidget;
    auto* place = new QGridLayout(holder);
    place->setContentsMargins(0, 0, 0, 0);
    for (int t = 0; t < tabCount; ++t) {
        auto* view = new views::GlViewWidget(objects_.glView, holder);
        view->setObjectName(QStringLiteral("view%1").arg(tabTable[std::size_t(t)].viewTemplate));
        view->setMinimumSize(smallestViewSize);
        view->setDrawRoutine([this, t](views::GlView& glView) {
            views::drawSteps(glView, aero::viewDrawSteps(objects_.aeroModel, toggles_, t));
        });
        view->setVisible(t == tab::AeroModel);
        view->installEventFilter(this);
        place->addWidget(view, 0, 0);
        connect(view, &views::GlViewWidget::mouseMoved, this, &MainWindow::viewMouse);
        connect(view, &views::GlViewWidget::rightButtonPressed, this, &MainWindow::viewMouse);
        views_[std::size_t(t)] = view;
    }
    steadyCurves_ = new CurvePanel(steadyCurveTemplate, objects_.plotCurve, holder);
    unsteadyCurves_ = new CurvePanel(unsteadyCurveTemplate, objects_.plotCurve, holder);
    for (CurvePanel* curves : {steadyCurves_, unsteadyCurves_}) {
        curves->setFixedSize(pixelsOfDialogUnits(curvePanelDialogUnits).size());
        curves->hide();
        place->addWidget(curves, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    }
    return scrollArea(holder);
}

// Every view draws with the aspect of the one shown.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == views_[std::size_t(activeView_)])
        takeViewAspect();
    return QWidget::eventFilter(watched, event);
}

void MainWindow::takeViewAspect()
{
    const QSize size = views_[std::size_t(activeView_)]->size();
    objects_.glView.clientRect = {0, 0, size.width(), size.height()};
}

void MainWindow::switchTab(int index)
{
    if (index < 0 || index >= tabCount)
        return;
    panelScrolls_[std::size_t(activeView_)] = panelArea_->verticalScrollBar()->value();
    activeView_ = index;
    for (int t = 0; t < tabCount; ++t) {
        panels_[std::size_t(t)]->setVisible(t == index);
        views_[std::size_t(t)]->setVisible(t == index);
    }
    scrollPanelWhereLeft();
    steadyCurves_->hide();
    unsteadyCurves_->hide();
    takeViewAspect();
    frameShownView();
    if (tabTable[std::size_t(index)].announcesActivation)
        postPrivateMessage(panels_[std::size_t(index)], PrivateMessage::TabActivated);
    refreshViews();
}

// The panels share one scroll area, which another panel or the focus leaving
// a hidden panel may have scrolled: each opens where its user left it, at its
// top at first.
void MainWindow::scrollPanelWhereLeft()
{
    // The area takes the height of the panel shown before it is scrolled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    panelArea_->verticalScrollBar()->setValue(panelScrolls_[std::size_t(activeView_)]);
}

// The camera is shared and other tabs move it (to a strip, to the Data Bank's
// mesh): a view frames the model under the rotations it finds when it is
// shown first after the model was read. The Data Bank frames its own mesh.
void MainWindow::frameShownView()
{
    bool& unframed = unframed_[std::size_t(activeView_)];
    if (unframed && activeView_ != tab::DataBank && frameBoxModel(objects_.glView, objects_.aeroModel))
        unframed = false;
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
