#include "ponderel/app/main_window.h"

#include <algorithm>

#include <QLineEdit>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>

#include "ponderel/app/control_panel.h"
#include "ponderel/app/dialog_units.h"
#include "ponderel/app/panel_controls.h"
#include "ponderel/app/panel_text.h"
#include "ponderel/app/view_panel.h"
#include "views/gl_view.h"
#include "views/gl_view_widget.h"
#include "views/scroll_wheel.h"

namespace ponderel_app {

namespace {

constexpr QSize windowSize(1200, 970);
constexpr QRect viewDialogUnits(0, 0, 578, 550);
constexpr QRect panelDialogUnits(581, 0, 207, 561);

}  // namespace

MainWindow::MainWindow(views::GlView& glView, ponderel::MassModel& model, gui::UiServices& ui,
                       QWidget* parent)
    : QMainWindow(parent),
      model_(model),
      panel_(new ControlPanel(ui)),
      view_(new ViewPanel(glView, model, display_)),
      coreUi_(ui, panel_, panel_->progressBar()),
      context_{model, display_, glView, *panel_, ui}
{
    setWindowTitle(QStringLiteral("Ponderel"));
    resize(windowSize);
    menuBar()->addMenu(QStringLiteral("File"));

    // The view keeps its size, and with it the aspect taken here, whatever
    // happens to the window.
    auto* client = new QWidget;
    view_->setParent(client);
    view_->setGeometry(pixelsOfDialogUnits(viewDialogUnits));
    panel_->setParent(client);
    placePanel();
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(client);
    gui::scrollWheelPassesOverValues(*scroll);
    setCentralWidget(scroll);
    view_->layout()->activate();
    const QSize viewSize = view_->glWidget()->size();
    glView.clientRect = {0, 0, viewSize.width(), viewSize.height()};

    panel_->setReceivers(this, view_);
    connect(panel_, &ControlPanel::widened, this, &MainWindow::placePanel);
    connect(view_, &ViewPanel::gridPicked, this, [this](int id) {
        panel_->showNumber(control::GridNumber, gridIdText(id));
    });
    model.ui = &coreUi_;
}

MainWindow::~MainWindow()
{
    if (model_.ui == &coreUi_)
        model_.ui = &common::SilentUi::instance();
}

// On a screen lower or narrower than the window the client scrolls, so that
// every control of the panel stays in reach. A panel that widened for the
// numbers it shows widens the window as far as the screen allows.
void MainWindow::placePanel()
{
    const QRect design = pixelsOfDialogUnits(panelDialogUnits);
    panel_->setGeometry(design.x(), design.y(),
                        pixelsOfDialogUnits(panelDialogUnits, panel_->acrossScale()).width(), design.height());
    QWidget* client = panel_->parentWidget();
    const QRect used = view_->geometry().united(panel_->geometry());
    const int added = used.right() + 1 - client->minimumWidth();
    client->setMinimumSize(used.right() + 1, used.bottom() + 1);
    if (!isVisible() || added <= 0 || isMaximized() || isFullScreen())
        return;
    const QRect room = screen()->availableGeometry();
    resize(std::min(width() + added, room.width() - (frameGeometry().width() - width())), height());
    if (frameGeometry().right() > room.right())
        move(std::max(room.left(), x() - (frameGeometry().right() - room.right())), y());
}

bool MainWindow::event(QEvent* event)
{
    const std::optional<PanelMessage> message = panelMessageOf(*event);
    if (!message)
        return QMainWindow::event(event);
    carryOut(*message);
    view_->redraw();
    return true;
}

void MainWindow::carryOut(PanelMessage message)
{
    switch (message) {
    case PanelMessage::LoadMesh: loadMesh(context_); break;
    case PanelMessage::ShowBay: showBay(context_); break;
    case PanelMessage::ApplyClipBox: applyClipBox(context_); break;
    case PanelMessage::WriteLumpedMass: writeLumpedMass(context_); break;
    case PanelMessage::ReadBayTable: readBayTable(context_); break;
    case PanelMessage::AddGrid: addGrid(context_); break;
    case PanelMessage::RemoveGrid: removeGrid(context_); break;
    case PanelMessage::SelectGrids: selectGrids(context_); break;
    case PanelMessage::Run: runFit(context_); break;
    case PanelMessage::CleanGrids: cleanGrids(context_); break;
    case PanelMessage::ComponentChosen: enableBayTable(context_); break;
    case PanelMessage::WriteDistribution: writeDistribution(context_); break;
    case PanelMessage::ReadPreviousResult: readPreviousResult(context_); break;
    case PanelMessage::PreviousBayGrids: addPreviousBayGrids(context_); break;
    case PanelMessage::ViewTop:
    case PanelMessage::ViewSide:
    case PanelMessage::ViewFront:
        break;  // the view's own
    }
}

}  // namespace ponderel_app
