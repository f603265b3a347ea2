#include "vibrascan/app/options_dialog.h"

#include <algorithm>
#include <initializer_list>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QShowEvent>

#include "vibrascan/app/plot_window.h"
#include "vibrascan/controls/evm_plot.h"
#include "vibrascan/controls/gdi_drawing.h"
#include "views/ui_services.h"

namespace vibrascan {

namespace {

const QString section = QStringLiteral("Options/");
const QString acInfoKey = section + QStringLiteral("AcInfoDataFile");
const QString scaleKey = section + QStringLiteral("vgfScale");
const QString ticksKey = section + QStringLiteral("vgfThicks");

// The design's caption widths fit the font it was drawn with; a wider font cut
// "Airplane Information Data:" short. Each caption takes the room its text
// needs, and the fields start `gap` right of the widest one, keeping their
// right edge.
void fitCaptionColumn(std::initializer_list<QLabel*> captions, std::initializer_list<QLineEdit*> fields,
                      int gap)
{
    int right = 0;
    for (QLabel* caption : captions) {
        const QSize needed = caption->sizeHint();
        caption->resize(std::max(caption->width(), needed.width()), std::max(caption->height(), needed.height()));
        right = std::max(right, caption->geometry().right());
    }
    const int left = right + 1 + gap;
    for (QLineEdit* field : fields)
        if (field->x() < left)
            field->setGeometry(left, field->y(), field->geometry().right() + 1 - left, field->height());
}

}  // namespace

std::unique_ptr<QSettings> optionsStore()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("vibrascan"), QStringLiteral("vibrascan"));
}

OptionsDialog::OptionsDialog(PlotWindow& plots, gui::UiServices& ui, QWidget* parent)
    : QWidget(parent, Qt::Tool), plots_(plots), ui_(ui)
{
    setObjectName(QStringLiteral("dlgOptions"));
    setWindowTitle(QStringLiteral("Options"));
    const int dpi = screenDpi(*this);
    auto place = [dpi](QWidget* widget, const char* name, int left, int top, int width, int height) {
        widget->setObjectName(QString::fromLatin1(name));
        widget->setGeometry(twipsToPixels(left, dpi), twipsToPixels(top, dpi), twipsToPixels(width, dpi),
                            twipsToPixels(height, dpi));
    };
    setFixedSize(twipsToPixels(7650, dpi), twipsToPixels(5355, dpi));

    auto* frame = new QGroupBox(QStringLiteral("Startup Options"), this);
    place(frame, "Frame1", 240, 360, 7335, 4335);
    auto* acInfoCaption = new QLabel(QStringLiteral("Airplane Information Data:"), frame);
    place(acInfoCaption, "Label2", 120, 360, 2055, 255);
    auto* browseButton = new QPushButton(QStringLiteral("..."), frame);
    place(browseButton, "btnAcInfo", 6720, 360, 375, 255);
    txtAcInfo_ = new QLineEdit(QStringLiteral("Vibrascan.inp"), frame);
    place(txtAcInfo_, "txtAcInfo", 2040, 360, 4575, 285);
    auto* scaleCaption = new QLabel(QStringLiteral("V-g-f Scale:"), frame);
    place(scaleCaption, "Label1", 120, 840, 1695, 255);
    txtVgfScale_ = new QLineEdit(frame);
    place(txtVgfScale_, "txtVgfScale", 2040, 840, 4575, 285);
    auto* ticksCaption = new QLabel(QStringLiteral("V-g-f Thicks:"), frame);
    place(ticksCaption, "Label3", 120, 1320, 1455, 375);
    txtVgfThicks_ = new QLineEdit(frame);
    place(txtVgfThicks_, "txtVgfThicks", 2040, 1320, 4575, 285);
    fitCaptionColumn({acInfoCaption, scaleCaption, ticksCaption}, {txtAcInfo_, txtVgfScale_, txtVgfThicks_},
                     twipsToPixels(90, dpi));
    // The form is told where it is typed, not first by a refusal.
    txtVgfScale_->setPlaceholderText(QString::fromUtf8(vgfScaleOrder.data(), qsizetype(vgfScaleOrder.size())));
    txtVgfScale_->setToolTip(QStringLiteral("Six numbers separated by \"|\": the speed, damping and frequency "
                                            "ranges of the first plot, e.g. 0|400|0|0.1|0|30"));
    txtVgfThicks_->setPlaceholderText(QString::fromUtf8(vgfTicksOrder.data(), qsizetype(vgfTicksOrder.size())));
    txtVgfThicks_->setToolTip(QStringLiteral("Three whole numbers separated by \"|\": the tick counts of the "
                                             "speed, damping and frequency axes, e.g. 8|4|6"));

    auto* apply = new QPushButton(QStringLiteral("Apply"), this);
    place(apply, "btnApply", 4080, 4800, 1095, 375);
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    place(ok, "btnOK", 5400, 4800, 855, 375);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    place(cancel, "btnCancel", 6480, 4800, 855, 375);
    QWidget* const tabOrder[] = {apply, ok, cancel, browseButton, txtAcInfo_, txtVgfScale_,
                                       txtVgfThicks_};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    connect(browseButton, &QPushButton::clicked, this, &OptionsDialog::browse);
    connect(apply, &QPushButton::clicked, this, &OptionsDialog::ApplyOpt);
    // A refused field stays open to be mended.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (ApplyOpt())
            hide();
    });
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
}

void OptionsDialog::GetOptReg(QSettings& store)
{
    txtAcInfo_->setText(store.value(acInfoKey, QString()).toString());
    txtVgfScale_->setText(store.value(scaleKey, QString()).toString());
    txtVgfThicks_->setText(store.value(ticksKey, QString()).toString());
    // Texts the start-up refuses stay to be mended, not dropped.
    scaleText_ = txtVgfScale_->text();
    ticksText_ = txtVgfThicks_->text();
    ApplyOpt();  // reads the fields first
}

void OptionsDialog::SetOptReg(QSettings& store) const
{
    store.setValue(acInfoKey, QString::fromStdString(acInfo_.Filename));
    store.setValue(scaleKey, scaleText_);
    store.setValue(ticksKey, ticksText_);
}

void OptionsDialog::showEvent(QShowEvent* event)
{
    // Only when opened: the window system's own shows (after the main window
    // was minimized) keep what is being typed.
    if (!event->spontaneous())
        showSettings();
    QWidget::showEvent(event);
}

void OptionsDialog::showSettings()
{
    txtAcInfo_->setText(QString::fromStdString(acInfo_.Filename));
    txtVgfScale_->setText(scaleText_);
    txtVgfThicks_->setText(ticksText_);
}

bool OptionsDialog::UpDateOpt(VgfOptions& options)
{
    const std::string refused =
        options.update(txtVgfScale_->text().toStdString(), txtVgfThicks_->text().toStdString());
    if (refused.empty())
        return true;
    ui_.message(this, QString::fromStdString(refused), QStringLiteral("Vibrascan"), common::MessageIcon::Warning);
    return false;
}

bool OptionsDialog::ApplyOpt()
{
    EvmPlot* first = plots_.evpVgf().front();
    VgfOptions options = vgf_;
    const bool read = UpDateOpt(options);
    // A file named that does not read is told, not skipped: the header and
    // the reference speeds would blame the evolution for it.
    std::optional<AirplaneInfo> aircraft;
    if (!txtAcInfo_->text().isEmpty() && !(aircraft = readAcInfo()))
        return false;
    if (!read)
        return false;
    vgf_ = std::move(options);
    scaleText_ = txtVgfScale_->text();
    ticksText_ = txtVgfThicks_->text();
    if (aircraft)
        adoptAcInfo(std::move(*aircraft));
    emit plotDefaultsAboutToApply();
    if (!txtVgfScale_->text().isEmpty() && vgf_.scale()) {
        const VgfScale& s = *vgf_.scale();
        first->SetScale(s.vmin, s.vmax, s.fmin, s.fmax, s.gmin, s.gmax);
    }
    if (!txtVgfThicks_->text().isEmpty() && vgf_.ticks()) {
        first->setVthicks(vgf_.ticks()->v);
        first->setGthicks(vgf_.ticks()->g);
        first->setFthicks(vgf_.ticks()->f);
    }
    emit plotDefaultsApplied();
    return true;
}

bool OptionsDialog::LoadAcInfo()
{
    std::optional<AirplaneInfo> read = readAcInfo();
    if (!read)
        return false;
    adoptAcInfo(std::move(*read));
    return true;
}

std::optional<AirplaneInfo> OptionsDialog::readAcInfo()
{
    AirplaneInfo read;
    read.Filename = txtAcInfo_->text().toStdString();
    if (const Status failure = read.Create()) {
        ui_.message(this, QString::fromStdString(errorMessageText(*failure, ErrorPlace::Class, "AirplaneInfo")),
                    QStringLiteral("Error"), common::MessageIcon::Error);
        return std::nullopt;
    }
    return read;
}

void OptionsDialog::adoptAcInfo(AirplaneInfo info)
{
    acInfo_ = std::move(info);
    emit acInfoLoaded();
}

void OptionsDialog::browse()
{
    // The open dialog adds the entry for every file itself.
    const QString file =
        ui_.openFile(this, QStringLiteral("Aircraft information data file (*.inp)"), QStringLiteral("inp"));
    if (!file.isEmpty())
        txtAcInfo_->setText(file);
}

}  // namespace vibrascan
