#include "vibrascan/app/data_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/numbers.h"
#include "vibrascan/app/data/marker_spacing.h"
#include "vibrascan/app/data/program_state.h"
#include "vibrascan/app/data/series_rows.h"
#include "vibrascan/app/plot_window.h"
#include "vibrascan/app/series_grid.h"
#include "vibrascan/controls/evm_plot.h"
#include "vibrascan/controls/gdi_drawing.h"
#include "vibrascan/controls/paste_guarded_text_edit.h"
#include "views/command_run.h"
#include "views/panel_core_ui.h"
#include "views/typed_number.h"
#include "views/ui_services.h"

namespace vibrascan {

namespace {

const QString programTitle = QStringLiteral("Vibrascan");

template <class Widget>
Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QGroupBox* frameOf(const QString& caption, const char* name)
{
    return named(new QGroupBox(caption), name);
}

QPushButton* button(const QString& caption, const char* name)
{
    auto* made = new QPushButton(caption);
    made->setObjectName(QString::fromLatin1(name));
    return made;
}

}  // namespace

DataWindow::DataWindow(ProgramState& state, PlotWindow& plots, gui::UiServices& ui, QWidget* parent)
    : QWidget(parent), state_(state), plots_(plots), ui_(ui), grid_(new SeriesGrid)
{
    setObjectName(QStringLiteral("wndData"));
    setWindowTitle(QStringLiteral("Data Control"));
    grid_->setObjectName(QStringLiteral("flxSerieViewer"));
    connect(grid_, &SeriesGrid::rightButtonPressed, this, &DataWindow::pickColour);

    // The legend options stand under the buttons, so that the window fits in
    // half of the main window.
    auto* side = new QVBoxLayout;
    side->addWidget(buildButtons(), 1);
    side->addWidget(buildLegendOptions());
    auto* top = new QHBoxLayout;
    top->addWidget(grid_, 1);
    top->addLayout(side);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(buildMarkerOptions());
    bottom->addWidget(buildTitleOptions(), 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    connectTextCommands();
}

void DataWindow::fillFromActivePlot()
{
    FillSerieGrid(*grid_, plots_.ActivePlot());
}

bool DataWindow::plotGridSeries()
{
    const std::optional<MarkerOptions> markers = markerOptions();
    if (!markers)
        return false;
    PlotGridSeries(*grid_, *markers, state_.EvolCollection, plots_.ActivePlot(), ui_, this);
    return true;
}

void DataWindow::addSeries(const std::vector<std::shared_ptr<AeMode>>& modes)
{
    const std::optional<MarkerOptions> markers = markerOptions();
    if (!markers)
        return;
    for (const std::shared_ptr<AeMode>& mode : modes)
        plots_.AddSerie(mode, takeNewColour(state_), *markers);
}

QWidget* DataWindow::buildButtons()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    QPushButton* remove = button(QStringLiteral("Remove"), "cmdRemove");
    connect(remove, &QPushButton::clicked, this, &DataWindow::removeSeries);
    layout->addWidget(remove);

    auto* modes = new QHBoxLayout;
    QPushButton* decrease = button(QStringLiteral("-"), "cmdDecMode");
    QPushButton* increase = button(QStringLiteral("+"), "cmdIncMode");
    for (QPushButton* step : {decrease, increase}) {
        QFont big = step->font();
        big.setPointSize(12);
        step->setFont(big);
        modes->addWidget(step);
    }
    connect(decrease, &QPushButton::clicked, this, [this] { stepModes(-1); });
    connect(increase, &QPushButton::clicked, this, [this] { stepModes(1); });
    layout->addLayout(modes);

    QPushButton* draw = button(QStringLiteral("Plot"), "cmdDrawPlot");
    connect(draw, &QPushButton::clicked, this, &DataWindow::drawPlot);
    layout->addWidget(draw);
    layout->addSpacing(24);

    QPushButton* fitFreq = button(QStringLiteral("Fit Freq."), "btnFitFreq");
    fitFreq->setToolTip(QStringLiteral("Fit Frequency Axis Scale Automatically"));
    connect(fitFreq, &QPushButton::clicked, this, [this] {
        if (EvmPlot* plot = plots_.ActivePlot())
            plot->fitFreq();
    });
    layout->addWidget(fitFreq);

    QPushButton* resetColours = button(QStringLiteral("Reset Colors"), "btnResColor");
    connect(resetColours, &QPushButton::clicked, this, [this] { ResetSerieColors(*grid_); });
    layout->addWidget(resetColours);
    layout->addSpacing(24);

    auto* moves = new QHBoxLayout;
    QPushButton* up = button(QStringLiteral("/\\"), "btnSerieMove_0");
    QPushButton* down = button(QStringLiteral("\\/"), "btnSerieMove_1");
    connect(up, &QPushButton::clicked, this, [this] { moveSeries(0); });
    connect(down, &QPushButton::clicked, this, [this] { moveSeries(1); });
    moves->addWidget(up);
    moves->addWidget(down);
    layout->addLayout(moves);
    layout->addSpacing(24);

    QPushButton* savePic = button(QStringLiteral("Save Pic"), "SavePic");
    connect(savePic, &QPushButton::clicked, this, &DataWindow::savePicture);
    layout->addWidget(savePic);
    layout->addStretch(1);
    return column;
}

QWidget* DataWindow::buildMarkerOptions()
{
    QGroupBox* frame = frameOf(QStringLiteral("Marker Options"), "mkoptFrm");
    auto* layout = new QGridLayout(frame);
    womkBtn_ = named(new QRadioButton(QStringLiteral("None")), "womkBtn");
    aemodeBtn_ = named(new QRadioButton(QStringLiteral("Vavivozavev Mode Id")), "aemodeBtn");
    ithmpfBtn_ = named(new QRadioButton(QStringLiteral("i-th MPF")), "ithmpfBtn");
    ithmpfInp_ = named(new QLineEdit(QStringLiteral("1")), "ithmpfInp");
    tagBtn_ = named(new QRadioButton(QStringLiteral("Tag")), "tagBtn");
    mksizeInp_ = named(new QLineEdit(QStringLiteral("12")), "mksizeInp");
    mkspaceInp_ = named(new QLineEdit(QStringLiteral("4")), "mkspaceInp");
    for (QLineEdit* edit : {ithmpfInp_, mksizeInp_, mkspaceInp_})
        edit->setMaximumWidth(40);
    layout->addWidget(womkBtn_, 0, 0, 1, 2);
    layout->addWidget(aemodeBtn_, 1, 0, 1, 2);
    layout->addWidget(ithmpfBtn_, 2, 0);
    layout->addWidget(ithmpfInp_, 2, 1);
    layout->addWidget(tagBtn_, 3, 0, 1, 2);
    layout->addWidget(named(new QLabel(QStringLiteral("Size:")), "mksizeTxt"), 4, 0);
    layout->addWidget(mksizeInp_, 4, 1);
    layout->addWidget(named(new QLabel(QStringLiteral("Points Spacing:")), "mkstep"), 5, 0);
    layout->addWidget(mkspaceInp_, 5, 1);
    tagBtn_->setChecked(true);

    connect(ithmpfInp_, &QLineEdit::textEdited, this, [this] { ithmpfBtn_->setChecked(true); });
    connect(mkspaceInp_, &QLineEdit::editingFinished, this, &DataWindow::checkSpacing);
    connect(tagBtn_, &QRadioButton::clicked, this, [this] {
        if (EvmPlot* plot = plots_.ActivePlot())
            plot->plot();
    });
    return frame;
}

// Filled by the automatic plot texts.
QWidget* DataWindow::buildTitleOptions()
{
    QGroupBox* frame = frameOf(QStringLiteral("Title Options"), "Frame3");
    auto* layout = new QGridLayout(frame);
    // "Auto Ref. Speed" stands under "Auto Header", so that the subtitle row
    // keeps room for the mechanism list and the name options.
    layout->addWidget(button(QStringLiteral("Auto Header"), "btnMakHead"), 0, 0);
    layout->addWidget(button(QStringLiteral("Auto Ref. Speed"), "btnAutoRef"), 1, 0);
    auto* title = named(new PasteGuardedTextEdit, "txtTitle");
    title->setTextName(QStringLiteral("The title"));
    connect(
        title, &PasteGuardedTextEdit::textLeftOut, this,
        [this](const QString& message) { ui_.message(this, message, programTitle, common::MessageIcon::Warning); },
        Qt::QueuedConnection);
    title->setMinimumHeight(60);
    layout->addWidget(title, 0, 1, 2, 2);
    layout->addWidget(named(new QLabel(QStringLiteral("Subtitle:")), "Label1"), 2, 0);
    auto* mechanisms = named(new QComboBox, "cmbFlutMech");
    mechanisms->setEditable(true);
    mechanisms->setMinimumWidth(120);
    layout->addWidget(mechanisms, 2, 1);
    auto* names = new QVBoxLayout;
    auto* longName = named(new QRadioButton(QStringLiteral("Long Name")), "optFlutMecLong");
    longName->setChecked(true);
    names->addWidget(longName);
    names->addWidget(named(new QRadioButton(QStringLiteral("Short Name")), "optFlutMecShort"));
    layout->addLayout(names, 2, 2);
    layout->setColumnStretch(1, 1);
    return frame;
}

// Filled by the automatic plot texts.
QWidget* DataWindow::buildLegendOptions()
{
    QGroupBox* frame = frameOf(QStringLiteral("Legend Options"), "Frame1");
    auto* layout = new QGridLayout(frame);
    layout->addWidget(button(QStringLiteral("Auto Fill Legend"), "btnFilltLeg"), 0, 0);
    auto* index = named(new QLineEdit(QStringLiteral("0")), "txtLegIdx");
    index->setToolTip(QStringLiteral("-1:=file name, 0-n:=ev2 info"));
    layout->addWidget(index, 0, 1);
    layout->addWidget(named(new QLabel(QStringLiteral("Font Size:")), "Label2"), 1, 0, Qt::AlignRight);
    layout->addWidget(named(new QLineEdit(QStringLiteral("14")), "txtLegFontSize"), 1, 1);
    layout->addWidget(button(QStringLiteral("Plot Legend"), "btnPlotLeg"), 2, 0, 1, 2);
    for (auto* edit : frame->findChildren<QLineEdit*>())
        edit->setMaximumWidth(40);
    return frame;
}

void DataWindow::drawPlot()
{
    plotGridSeries();
    if (EvmPlot* plot = plots_.ActivePlot())
        plot->plot();
}

void DataWindow::removeSeries()
{
    if (grid_->Rows() == 2)
        grid_->setRows(1);
    else if (grid_->Rows() >= 3 && grid_->current().row >= 1 && grid_->current().row < grid_->Rows())
        grid_->removeGridRow(grid_->current().row);
    drawPlot();
}

// Only the Mode column is stepped, whatever columns the selection spans.
void DataWindow::stepModes(int step)
{
    const GridCell from = grid_->current();
    const GridCell to = grid_->selectionEnd();
    if (to.col != SeriesGrid::modeColumn) {
        if (step > 0)
            ui_.message(this, QStringLiteral("Please select cells in \"Mode\" column."), programTitle,
                        common::MessageIcon::Warning);
        else
            ui_.message(this, QStringLiteral("You must first select cells in mode column!"), programTitle,
                        common::MessageIcon::None);
        drawPlot();
        return;
    }
    const int direction = from.row < to.row ? 1 : -1;
    for (int row = from.row;; row += direction) {
        if (row >= 1 && row < grid_->Rows()) {
            const std::shared_ptr<EVM> evolution =
                state_.EvolCollection.find(grid_->TextMatrix(row, 1).toStdString());
            const std::int32_t modeCount = evolution ? evolution->na : 0;
            const QString cell = grid_->TextMatrix(row, SeriesGrid::modeColumn);
            if (evolution || step < 0) {
                if (const auto stepped = steppedMode(cell.toStdString(), modeCount, step))
                    grid_->setTextMatrix(row, SeriesGrid::modeColumn, QString::fromStdString(*stepped));
            }
        }
        if (row == to.row)
            break;
    }
    drawPlot();
}

void DataWindow::moveSeries(int element)
{
    EvmPlot* plot = plots_.ActivePlot();
    const int current = grid_->current().row;
    const int target = element == 1 ? current + 1 : current - 1;
    if (!plot || target < 1 || target > grid_->Rows() - 1)
        return;
    grid_->setUpdatesEnabled(false);
    plot->SerieMove(current, target);
    FillSerieGrid(*grid_, plot);
    grid_->selectGridCells({target, 0}, {target, grid_->columnCount() - 1});
    grid_->setUpdatesEnabled(true);
}

void DataWindow::savePicture()
{
    EvmPlot* plot = plots_.ActivePlot();
    if (!plot)
        return;
    const QString file = ui_.saveFile(
        this, QStringLiteral("Enhanced Windows Metafile (*.emf);;All Files (*.*)"), QStringLiteral("emf"));
    if (file.isEmpty())
        return;
    Status failure;
    {
        const gui::CommandRun run(this, QStringLiteral("Save Pic"), gui::CommandRun::Cancel::Offered);
        gui::PanelCoreUi progress(ui_, this);
        failure = plot->ExportPic(file, progress);
    }
    if (failure)
        ui_.message(this,
                    QString::fromStdString(errorMessageText(*failure, ErrorPlace::Module, "wndData")),
                    QStringLiteral("Error"), common::MessageIcon::Error);
}

void DataWindow::pickColour()
{
    if (grid_->selectionEnd().col != SeriesGrid::colourColumn)
        return;
    const int row = grid_->current().row;
    if (row < 1 || row >= grid_->Rows())
        return;
    const auto initial = common::typedInt(grid_->TextMatrix(row, SeriesGrid::colourColumn).toStdString());
    const std::optional<QColor> chosen =
        ui_.colour(this, colorFromRef(static_cast<std::int32_t>(initial.value_or(0))));
    if (chosen)
        grid_->setCellColour(row, colorRef(*chosen));
}

bool DataWindow::checkSpacing()
{
    const std::optional<SpacingRefusal> refusal = markerSpacingRefusal(mkspaceInp_->text().toStdString());
    if (!refusal)
        return true;
    ui_.message(this, QString::fromStdString(refusal->message), programTitle, common::MessageIcon::Warning);
    mkspaceInp_->setText(QString::fromStdString(refusal->replacement));
    return false;
}

std::optional<MarkerOptions> DataWindow::markerOptions()
{
    MarkerOptions markers;
    const auto size = gui::typedIntOf(*mksizeInp_, QStringLiteral("Size:"), ui_, this);
    if (!size)
        return std::nullopt;
    // A spacing the field would not keep is not drawn with: what the field
    // shows instead waits for the next command.
    if (!checkSpacing())
        return std::nullopt;
    const auto spacing = gui::typedIntOf(*mkspaceInp_, QStringLiteral("Points Spacing:"), ui_, this);
    if (!spacing)
        return std::nullopt;
    markers.size = static_cast<std::int32_t>(*size);
    markers.spacing = static_cast<std::int32_t>(*spacing);
    if (womkBtn_->isChecked()) {
        markers.style = 0;
    } else if (aemodeBtn_->isChecked()) {
        markers.style = 1;
    } else if (tagBtn_->isChecked()) {
        markers.style = 2;
    } else if (ithmpfBtn_->isChecked()) {
        const auto ith = gui::typedIntOf(*ithmpfInp_, QStringLiteral("i-th MPF"), ui_, this);
        if (!ith)
            return std::nullopt;
        markers.style = 3;
        markers.ithMpf = static_cast<std::int32_t>(*ith);
    }
    return markers;
}

}  // namespace vibrascan
