// The data window's title and legend options: the active plot's header,
// reference speeds, subtitle, the grid's legend column and the legend box.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include "vibrascan/app/data/number_text.h"
#include "vibrascan/app/data/plot_texts.h"
#include "vibrascan/app/data/program_state.h"
#include "vibrascan/app/data_window.h"
#include "vibrascan/app/plot_window.h"
#include "vibrascan/app/series_grid.h"
#include "vibrascan/controls/emf_rich_text_box.h"
#include "vibrascan/controls/evm_plot.h"
#include "views/typed_number.h"
#include "views/ui_services.h"

namespace vibrascan {

namespace {

const QString programTitle = QStringLiteral("Vibrascan");
const QString noReference = QStringLiteral("Please select a reference modal evolution.");
const QString noAircraftFile = QStringLiteral("No aircraft information file is set: Tools > Options ...");
// Column of the series grid that holds each row's evolution name, which autoFillLegend looks up;
// legendColumn is the column it writes into.
constexpr int evolutionColumn = 1;
constexpr int legendColumn = 5;

}  // namespace

// Each widget is looked up among this window's children by object name, so the title and legend
// option widgets must already be built when this runs.
void DataWindow::connectTextCommands()
{
    connect(findChild<QPushButton*>(QStringLiteral("btnMakHead")), &QPushButton::clicked, this,
            &DataWindow::autoHeader);
    connect(findChild<QPushButton*>(QStringLiteral("btnAutoRef")), &QPushButton::clicked, this,
            &DataWindow::autoReferenceSpeeds);
    connect(findChild<QComboBox*>(QStringLiteral("cmbFlutMech")), &QComboBox::activated, this,
            &DataWindow::mechanismSubtitle);
    // Both the long-name and short-name options rewrite the subtitle, so switching between them
    // applies at once.
    for (const char* option : {"optFlutMecLong", "optFlutMecShort"})
        connect(findChild<QRadioButton*>(QString::fromLatin1(option)), &QRadioButton::clicked, this,
                &DataWindow::mechanismSubtitle);
    connect(findChild<QPushButton*>(QStringLiteral("btnFilltLeg")), &QPushButton::clicked, this,
            &DataWindow::autoFillLegend);
    connect(findChild<QPushButton*>(QStringLiteral("btnPlotLeg")), &QPushButton::clicked, this,
            &DataWindow::plotLegend);
}

// The list is cleared first, so calling this again after another aircraft loads does not duplicate
// entries; with no aircraft set it stays empty. The items are short names, which mechanismSubtitle
// looks up by that text.
void DataWindow::FillMechCombo()
{
    auto* list = findChild<QComboBox*>(QStringLiteral("cmbFlutMech"));
    list->clear();
    if (aircraft_)
        for (const auto& mechanism : aircraft_->FlutterMechs)
            list->addItem(QString::fromStdString(mechanism.item.ShortName));
}

void DataWindow::autoHeader()
{
    EvmPlot* plot = plots_.ActivePlot();
    // The checks run in order: reference evolution, active plot, aircraft pointer, and then
    // aircraftFileIsSet, which relies on the pointer being checked here.
    if (!state_.RefEvol || !plot || !aircraft_) {
        ui_.message(this, noReference, programTitle, common::MessageIcon::None);
        return;
    }
    if (!aircraftFileIsSet())
        return;
    QString title = findChild<QTextEdit*>(QStringLiteral("txtTitle"))->toPlainText();
    // The text edit gives bare line feeds; they are handed on as CR LF, the same break that
    // plotLegend writes between legend lines.
    title.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const Result<std::string> header = vibrascan::autoHeader(*state_.RefEvol, *aircraft_, title.toStdString());
    // On failure the user gets the error text followed by a hint about the mass configuration, and
    // the plot's header keeps its old text.
    if (!header.ok()) {
        ui_.message(this, QString::fromStdString(errorMessageText(header.error(), ErrorPlace::Module, "wndData")),
                    QStringLiteral("Error"), common::MessageIcon::Error);
        ui_.message(this, QStringLiteral("Please type a valid mass configurarion in ref. modal evolution."),
                    programTitle, common::MessageIcon::None);
        return;
    }
    plot->Header()->setText(QString::fromStdString(header.value()));
    plot->update();
}

// Without a file the aircraft information is empty: the header would blame the
// mass configuration and the reference speeds the flutter envelope.
bool DataWindow::aircraftFileIsSet()
{
    // aircraft_ is dereferenced without a check; both callers return earlier when it is null.
    if (!aircraft_->Filename.empty())
        return true;
    ui_.message(this, noAircraftFile, programTitle, common::MessageIcon::Warning);
    return false;
}

void DataWindow::autoReferenceSpeeds()
{
    EvmPlot* plot = plots_.ActivePlot();
    if (!state_.RefEvol || !plot || !aircraft_) {
        ui_.message(this, noReference, programTitle, common::MessageIcon::None);
        return;
    }
    if (!aircraftFileIsSet())
        return;
    // A Mach of exactly 0 counts as no Mach number, and the speeds are then not computed at all.
    if (state_.RefEvol->Param.Mach == 0.0f) {
        ui_.message(this, QStringLiteral("This reference modal evolution does not have mach number info."),
                    programTitle, common::MessageIcon::None);
        return;
    }
    const auto speeds = vibrascan::autoReferenceSpeeds(*state_.RefEvol, *aircraft_);
    if (!speeds.ok()) {
        ui_.message(this, QString::fromStdString(errorMessageText(speeds.error(), ErrorPlace::Module, "wndData")),
                    QStringLiteral("Error"), common::MessageIcon::Error);
        return;
    }
    // Old reference lines are cleared first, so pressing the button again replaces them instead of
    // adding a second set.
    plot->RemoveRef();
    for (const ReferenceSpeed& speed : speeds.value())
        plot->AddRef(speed.position, QString::fromStdString(speed.caption));
    // The lines are kept even when some fall outside the current velocity range vmin..vmax; in
    // that case the user only gets the warning text that referenceSpeedsOffAxis builds.
    const PlotScale scale = plot->GetScale();
    if (const std::optional<std::string> off = referenceSpeedsOffAxis(
            {speeds.value().begin(), speeds.value().end()}, scale.vmin, scale.vmax))
        ui_.message(this, QString::fromStdString(*off), programTitle, common::MessageIcon::Warning);
}

void DataWindow::mechanismSubtitle()
{
    const QString name = findChild<QComboBox*>(QStringLiteral("cmbFlutMech"))->currentText();
    EvmPlot* plot = plots_.ActivePlot();
    // An empty combo, which happens when no aircraft has filled it, or the lack of an active plot
    // ends this silently.
    if (name.isEmpty() || !plot)
        return;
    const FlutterMechanism* mechanism = aircraft_ ? aircraft_->FlutterMechs.find(name.toStdString()) : nullptr;
    if (!mechanism) {
        ui_.message(this, QStringLiteral("No flutter mechanism \"%1\" in the aircraft information.").arg(name),
                    programTitle, common::MessageIcon::Warning);
        return;
    }
    const bool shortName = findChild<QRadioButton*>(QStringLiteral("optFlutMecShort"))->isChecked();
    plot->Mechanism()->setText(QString::fromStdString(shortName ? mechanism->ShortName : mechanism->LongName));
    // Choosing a mechanism replaces the plot's three axis ranges and tick counts with the
    // mechanism's, not only the subtitle text.
    plot->SetScale(mechanism->vmin, mechanism->vmax, mechanism->fmin, mechanism->fmax, mechanism->gmin,
                   mechanism->gmax);
    // The reader took only counts that round to 1..32767.
    plot->setFthicks(toInteger16(mechanism->fthick).value());
    plot->setGthicks(toInteger16(mechanism->gthick).value());
    plot->setVthicks(toInteger16(mechanism->vthick).value());
}

void DataWindow::autoFillLegend()
{
    const std::optional<std::int64_t> entry = gui::typedIntOf(
        *findChild<QLineEdit*>(QStringLiteral("txtLegIdx")), QStringLiteral("Legend index"), ui_, this);
    if (!entry)
        return;
    // Rows are filled from row 1 on. The loop stops at the first row that fails, and rows before
    // it keep the legend text already written.
    for (int row = 1; row < grid_->Rows(); ++row) {
        const QString name = grid_->TextMatrix(row, evolutionColumn);
        const std::shared_ptr<EVM> evolution = state_.EvolCollection.find(name.toStdString());
        if (!evolution) {
            ui_.message(this, QStringLiteral("Row %1: no modal evolution \"%2\" is loaded.").arg(row).arg(name),
                        programTitle, common::MessageIcon::Warning);
            return;
        }
        // An index for which the evolution has no legend entry gives nothing, and the warning then
        // names that index.
        const std::optional<std::string> text = legendCell(*evolution, int(*entry));
        if (!text) {
            ui_.message(this, QStringLiteral("There is not %1\u00aa legend entry").arg(*entry), programTitle,
                        common::MessageIcon::Warning);
            return;
        }
        grid_->setTextMatrix(row, legendColumn, QString::fromStdString(*text));
    }
}

// Each line is drawn in its series' colour.
void DataWindow::plotLegend()
{
    // The grid's edits are pushed into the plot first, so the legend shows the grid's current tags
    // and legend texts; a false result means the marker options did not read.
    if (!plotGridSeries())
        return;
    EvmPlot* plot = plots_.ActivePlot();
    if (!plot || plot->SeriesCollection().empty())
        return;
    const std::optional<std::int64_t> size = gui::typedIntOf(
        *findChild<QLineEdit*>(QStringLiteral("txtLegFontSize")), QStringLiteral("Font Size"), ui_, this);
    // A size outside 1..32767 ends this without any message of its own.
    if (!size || *size < 1 || *size > 32767)
        return;
    std::vector<LegendSeries> series;
    for (const auto& s : plot->SeriesCollection())
        series.push_back({s->MarkerTag.toStdString(), s->LegendText.toStdString(), s->ColorIndex});
    const std::vector<LegendLine> lines = legendLines(series);
    emfRichTextBox& box = *plot->Legend();
    QFont font = box.Font();
    font.setPointSize(int(*size));
    box.SetFont(font);
    QString text;
    for (const LegendLine& line : lines)
        text += QString::fromStdString(line.text) + QStringLiteral("\r\n");
    box.setText(text);
    // Each line is followed by the two characters of "\r\n", so the next line starts at start +
    // length + 2. For lines "A1" and "B22", characters 0..1 get the first colour and 4..6 the
    // second.
    int start = 0;
    for (const LegendLine& line : lines) {
        const int length = int(QString::fromStdString(line.text).size());
        box.setSelStart(start);
        box.setSelLength(length);
        box.setSelColor(line.colour);
        start += length + 2;
    }
    box.setSelStart(0);
    plot->update();
}

}  // namespace vibrascan
