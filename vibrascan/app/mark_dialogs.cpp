#include "vibrascan/app/mark_dialogs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "vibrascan/app/data/number_text.h"
#include "vibrascan/app/data/plot_texts.h"
#include "vibrascan/app/plot_window.h"
#include "vibrascan/controls/evm_plot.h"
#include "views/typed_number.h"
#include "views/ui_services.h"

namespace vibrascan {

namespace {

const QString programTitle = QStringLiteral("Vibrascan");

QLineEdit* input(const QString& text, const char* name)
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QGroupBox* frameIn(QDialog& dialog, const QString& caption, const char* name)
{
    auto* frame = new QGroupBox(caption);
    frame->setObjectName(QString::fromLatin1(name));
    (new QVBoxLayout(&dialog))->addWidget(frame);
    return frame;
}

QPushButton* addButton(const char* name)
{
    auto* button = new QPushButton(QStringLiteral("Add"));
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

}  // namespace

RefSpeedDialog::RefSpeedDialog(PlotWindow& plots, gui::UiServices& ui, QWidget* parent)
    : QDialog(parent, Qt::Window), plots_(plots), ui_(ui), posInp_(input(QStringLiteral("352.1"), "posInp")),
      capInp_(input(QStringLiteral("Vd"), "capInp"))
{
    setObjectName(QStringLiteral("dlgRefSpeed"));
    setWindowTitle(QStringLiteral("Add Reference Speed"));
    auto* layout = new QGridLayout(frameIn(*this, QStringLiteral("Reference Speed"), "Frame1"));
    layout->addWidget(new QLabel(QStringLiteral("Value:")), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Label:")), 0, 1);
    layout->addWidget(posInp_, 1, 0);
    layout->addWidget(capInp_, 1, 1);
    QPushButton* add = addButton("AddRefBtn");
    layout->addWidget(add, 1, 2);
    connect(add, &QPushButton::clicked, this, &RefSpeedDialog::addReference);
    // Enter in either input adds, and the dialog stays open.
    for (QLineEdit* edit : {posInp_, capInp_})
        connect(edit, &QLineEdit::returnPressed, this, &RefSpeedDialog::addReference);
}

void RefSpeedDialog::addReference()
{
    EvmPlot* plot = plots_.ActivePlot();
    const std::optional<double> speed = gui::typedRealOf(*posInp_, QStringLiteral("Value"), ui_, this);
    if (!plot || !speed)
        return;
    plot->AddRef(float(*speed), capInp_->text());
    const PlotScale scale = plot->GetScale();
    if (const std::optional<std::string> off = referenceSpeedsOffAxis(
            {ReferenceSpeed{float(*speed), capInp_->text().toStdString()}}, scale.vmin, scale.vmax))
        ui_.message(this, QString::fromStdString(*off), programTitle, common::MessageIcon::Warning);
}

DampLineDialog::DampLineDialog(PlotWindow& plots, gui::UiServices& ui, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowCloseButtonHint), plots_(plots), ui_(ui),
      sdampInp_(input(QStringLiteral("0.01"), "sdampInp")), captionInp_(input(QStringLiteral("g = 1.00 %"), "captionInp"))
{
    setObjectName(QStringLiteral("dlgDampLine"));
    setWindowTitle(QStringLiteral("Add Damping Line"));
    auto* layout = new QGridLayout(frameIn(*this, QStringLiteral("Structural Damping Line"), "frmDampLine"));
    layout->addWidget(new QLabel(QStringLiteral("Value:")), 0, 0);
    layout->addWidget(sdampInp_, 1, 0);
    layout->addWidget(new QLabel(QStringLiteral("Label:")), 2, 0);
    layout->addWidget(captionInp_, 3, 0);
    QPushButton* add = addButton("sdampBtn");
    layout->addWidget(add, 1, 1, 2, 1);
    connect(add, &QPushButton::clicked, this, &DampLineDialog::addLine);
    connect(sdampInp_, &QLineEdit::textEdited, this, &DampLineDialog::writeCaption);
}

// The caption follows the value as it is typed, in per cent.
void DampLineDialog::writeCaption()
{
    const std::optional<double> damping = parseNumber(sdampInp_->text().toStdString());
    if (!damping) {
        ui_.message(this, QStringLiteral("Please enter a numeric value."), programTitle, common::MessageIcon::None);
        captionInp_->clear();
        return;
    }
    captionInp_->setText(QStringLiteral("g = %1 %").arg(QString::fromStdString(formatNumber(*damping * 100.0, "0.00"))));
}

void DampLineDialog::addLine()
{
    EvmPlot* plot = plots_.ActivePlot();
    const std::optional<double> damping = gui::typedRealOf(*sdampInp_, QStringLiteral("Value"), ui_, this);
    if (!plot || !damping)
        return;
    plot->AddDampLine(float(*damping), captionInp_->text());
}

}  // namespace vibrascan
