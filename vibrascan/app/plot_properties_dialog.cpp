#include "vibrascan/app/plot_properties_dialog.h"

#include <array>
#include <optional>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "vibrascan/app/data/axis_rule.h"
#include "vibrascan/app/data/number_text.h"
#include "vibrascan/controls/evm_plot.h"
#include "views/ui_services.h"

namespace vibrascan {

namespace {

enum Axis { Speed, Frequency, Damping };
constexpr PlotAxis plotAxes[3] = {PlotAxis::Speed, PlotAxis::Frequency, PlotAxis::Damping};
enum Row { Min, Max, Ticks, Label };

const char* const inputNames[3][4] = {{"inpVmin", "inpVmax", "inpVnthicks", "inpVlabel"},
                                      {"inpFmin", "inpFmax", "inpFnthicks", "inpFlabel"},
                                      {"inpGmin", "inpGmax", "inpGnthicks", "inpGlabel"}};
const char* const axisCaptions[3] = {"Vel. Axis", "Freq. Axis", "Damping Axis"};
const char* const rowCaptions[4] = {"Min. Scale :", "Max. Scale :", "N. of Thicks :", "Label:"};

QString shortest(float value)
{
    return QString::number(double(value), 'g', 7);
}

}  // namespace

PlotPropertiesDialog::PlotPropertiesDialog(gui::UiServices& ui, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint), ui_(ui)
{
    setObjectName(QStringLiteral("dlgPlotProp"));
    setWindowTitle(QStringLiteral("Plot Properties"));
    auto* grid = new QGridLayout;
    for (int axis = 0; axis < 3; ++axis)
        grid->addWidget(new QLabel(QString::fromLatin1(axisCaptions[axis])), 0, axis + 1);
    for (int row = 0; row < 4; ++row) {
        grid->addWidget(new QLabel(QString::fromLatin1(rowCaptions[row])), row + 1, 0);
        for (int axis = 0; axis < 3; ++axis) {
            auto* input = new QLineEdit;
            input->setObjectName(QString::fromLatin1(inputNames[axis][row]));
            connect(input, &QLineEdit::returnPressed, this, &PlotPropertiesDialog::apply);
            inputs_[axis][row] = input;
            grid->addWidget(input, row + 1, axis + 1);
        }
    }
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("CancelButton"));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &PlotPropertiesDialog::apply);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setFixedSize(sizeHint());
}

void PlotPropertiesDialog::showFor(EvmPlot* plot)
{
    activePlot_ = plot;
    if (!isVisible())
        fill();
    show();
    raise();
}

void PlotPropertiesDialog::fill()
{
    if (!activePlot_)
        return;
    const PlotScale scale = activePlot_->GetScale();
    const std::array<std::array<float, 2>, 3> ranges{{{scale.vmin, scale.vmax},
                                                       {scale.fmin, scale.fmax},
                                                       {scale.gmin, scale.gmax}}};
    const std::array<std::int16_t, 3> ticks{activePlot_->vthicks(), activePlot_->fthicks(), activePlot_->gthicks()};
    const std::array<QString, 3> labels{activePlot_->vLabel(), activePlot_->fLabel(), activePlot_->gLabel()};
    for (int axis = 0; axis < 3; ++axis) {
        inputs_[axis][Min]->setText(shortest(ranges[std::size_t(axis)][0]));
        inputs_[axis][Max]->setText(shortest(ranges[std::size_t(axis)][1]));
        inputs_[axis][Ticks]->setText(QString::number(ticks[std::size_t(axis)]));
        inputs_[axis][Label]->setText(labels[std::size_t(axis)]);
    }
}

// Every field is read before anything is written: a range that is no number,
// lies beyond the values an axis takes or breaks the axis rule, or a tick count
// outside 1 to 32767, keeps the plot's own.
void PlotPropertiesDialog::apply()
{
    if (!activePlot_)
        return;
    std::array<std::array<float, 2>, 3> ranges{};
    std::array<std::int16_t, 3> ticks{};
    for (int axis = 0; axis < 3; ++axis) {
        for (int end : {Min, Max}) {
            const QString typed = inputs_[axis][end]->text();
            const std::optional<double> value = parseNumber(typed.toStdString());
            if (!value) {
                ui_.message(this, QStringLiteral("%1 %2 is not a number.")
                                      .arg(QString::fromLatin1(axisCaptions[axis]), QString::fromLatin1(rowCaptions[end])),
                            QStringLiteral("Vibrascan"), common::MessageIcon::Warning);
                return;
            }
            if (const std::optional<std::string> fault = axisValueFault(*value)) {
                ui_.message(this,
                            QStringLiteral("%1 %2 %3 is %4.")
                                .arg(QString::fromLatin1(axisCaptions[axis]), QString::fromLatin1(rowCaptions[end]),
                                     typed.trimmed(), QString::fromStdString(*fault)),
                            QStringLiteral("Vibrascan"), common::MessageIcon::Warning);
                return;
            }
            ranges[std::size_t(axis)][std::size_t(end)] = float(*value);
        }
        if (const std::optional<std::string> fault = axisRangeFault(
                plotAxes[axis], ranges[std::size_t(axis)][0], ranges[std::size_t(axis)][1])) {
            ui_.message(this,
                        QStringLiteral("%1: %2.").arg(QString::fromLatin1(axisCaptions[axis]),
                                                      QString::fromStdString(*fault)),
                        QStringLiteral("Vibrascan"), common::MessageIcon::Warning);
            return;
        }
        const std::optional<double> count = parseNumber(inputs_[axis][Ticks]->text().toStdString());
        const std::optional<std::int16_t> rounded = count ? toInteger16(double(float(*count))) : std::nullopt;
        if (!rounded || tickCountFault(*rounded)) {
            ui_.message(this,
                        QStringLiteral("%1 N. of Thicks must be a whole number from 1 to %2.")
                            .arg(QString::fromLatin1(axisCaptions[axis]))
                            .arg(largestTickCount),
                        QStringLiteral("Vibrascan"), common::MessageIcon::Warning);
            return;
        }
        ticks[std::size_t(axis)] = *rounded;
    }
    activePlot_->SetScale(ranges[Speed][0], ranges[Speed][1], ranges[Frequency][0], ranges[Frequency][1],
                          ranges[Damping][0], ranges[Damping][1]);
    activePlot_->setVthicks(ticks[Speed]);
    activePlot_->setGthicks(ticks[Damping]);
    activePlot_->setFthicks(ticks[Frequency]);
    activePlot_->setVLabel(inputs_[Speed][Label]->text());
    activePlot_->setGLabel(inputs_[Damping][Label]->text());
    activePlot_->setFLabel(inputs_[Frequency][Label]->text());
    accept();
}

}  // namespace vibrascan
