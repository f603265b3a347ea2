#include "vibrascan/controls/evm_plot.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QShowEvent>

#include "vibrascan/app/data/number_text.h"
#include "vibrascan/controls/emf_rich_text_box.h"
#include "vibrascan/controls/gdi_drawing.h"
#include "vibrascan/controls/mouse_buttons.h"
#include "vibrascan/controls/plot_pane.h"
#include "vibrascan/controls/text_box_drag.h"
#include "vibrascan/controls/transparent_label.h"
#include "vibrascan/controls/x_axis.h"
#include "vibrascan/controls/y_axis.h"

namespace vibrascan {

namespace {

// Sizes the plot and its parts are created with, in twips.
constexpr double plotWidthTwips = 10725;
constexpr double plotHeightTwips = 15525;
constexpr double speedAxisHeightTwips = 1200;
constexpr double verticalAxisWidthTwips = 1950;
constexpr double titleWidthTwips = 1500;
constexpr double titleHeightTwips = 375;

struct TextBoxDesign {
    const char* name;
    const char* shownName;  // as messages name it
    const char* text;
    double points;
    bool bold;
    double left, top, width, height;  // twips
};

constexpr std::array<TextBoxDesign, 3> textBoxDesigns = {{
    {"Header", "The plot's header", "Insert Header", 20.25, false, 1200, 120, 6015, 3495},
    {"Legend", "The plot's legend", "Insert Legend", 14.25, false, 1920, 9720, 6615, 4815},
    {"Mechanism", "The plot's subtitle", "Insert Subtitle", 18.0, true, 3960, 2640, 6375, 1095},
}};

}  // namespace

EvmPlot::EvmPlot(QWidget* parent) : QWidget(parent)
{
    const int dpi = screenDpi(*this);
    auto twips = [dpi](double value) { return twipsToPixels(value, dpi); };

    // The exported picture has a white background; so has the screen.
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
    setAutoFillBackground(true);

    // Created in stacking order: the panes over the axes, the texts on top.
    velAxis_ = new xAxis(this);
    velAxis_->setObjectName(QStringLiteral("velAxis"));
    velAxis_->resize(velAxis_->width(), twips(speedAxisHeightTwips));
    freqAxis_ = new yAxis(this);
    freqAxis_->setObjectName(QStringLiteral("freqAxis"));
    freqAxis_->resize(twips(verticalAxisWidthTwips), freqAxis_->height());
    gAxis_ = new yAxis(this);
    gAxis_->setObjectName(QStringLiteral("gAxis"));
    gAxis_->resize(twips(verticalAxisWidthTwips), gAxis_->height());
    // The damping axis hangs below the speed axis, where the curves draw
    // negative damping: it runs from 0 down to minus the damping maximum, and
    // its labels carry that sign.
    gAxis_->setMax(-0.1);
    gAxis_->setDirection(1);

    velAxisLabel_ = new trspLabel(this);
    freqAxislabel_ = new trspLabel(this);
    gAxisLabel_ = new trspLabel(this);
    velAxisLabel_->setObjectName(QStringLiteral("velAxisLabel"));
    freqAxislabel_->setObjectName(QStringLiteral("freqAxislabel"));
    gAxisLabel_->setObjectName(QStringLiteral("gAxisLabel"));
    for (trspLabel* title : {velAxisLabel_, freqAxislabel_, gAxisLabel_})
        title->resize(twips(titleWidthTwips), twips(titleHeightTwips));
    velAxisLabel_->setCaption(vLabel_);
    freqAxislabel_->setCaption(fLabel_);
    gAxisLabel_->setCaption(gLabel_);

    vfPlot_ = new ucPlot(series_, this);
    vfPlot_->setObjectName(QStringLiteral("vfPlot"));
    vgPlot_ = new ucPlot(series_, this);
    vgPlot_->setObjectName(QStringLiteral("vgPlot"));
    vgPlot_->setPlotType(1);

    for (std::size_t i = 0; i < textBoxDesigns.size(); ++i) {
        const TextBoxDesign& design = textBoxDesigns[i];
        auto* box = new emfRichTextBox(this);
        box->setObjectName(QString::fromLatin1(design.name));
        box->setTextName(QString::fromLatin1(design.shownName));
        connect(box, &emfRichTextBox::textLeftOut, this, &EvmPlot::textLeftOut);
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(design.points);
        font.setBold(design.bold);
        box->SetFont(font);
        box->setForeColor(0);
        box->setText(QString::fromLatin1(design.text));
        box->setGeometry(twips(design.left), twips(design.top), twips(design.width),
                         twips(design.height));
        ertbTexts_[i] = box;
    }
    drag_ = new TextBoxDrag(*this, ertbTexts_);

    resize(twips(plotWidthTwips), twips(plotHeightTwips));
}

EvmPlot::~EvmPlot() = default;

void EvmPlot::LayoutChildren()
{
    if (width() <= 0 || height() <= 0)
        return;
    LayoutPanesAndAxes();
    emfRichTextBox* header = Header();
    const int headerLeft = freqAxislabel_->x() + freqAxislabel_->width();
    header->setGeometry(headerLeft, header->y(), nearest(width() - headerLeft - 0.045 * width()),
                        header->height());
}

// Places are given as fractions of the plot's client area and land on whole
// pixels; each step reads what the earlier ones placed. The margin left of the
// panes follows the vertical axes' labels, so this runs again whenever they
// change. True when the panes moved.
bool EvmPlot::LayoutPanesAndAxes()
{
    const double W = width();
    const double H = height();
    if (W <= 0 || H <= 0)
        return false;
    auto x = [W](double fraction) { return nearest(fraction * W); };
    auto y = [H](double fraction) { return nearest(fraction * H); };
    const QRect panesBefore = vgPlot_->geometry();

    freqAxis_->setThickFormat(QStringLiteral("0.0#"));
    gAxis_->setThickFormat(QStringLiteral("0.00#"));
    const int left = leftMargin();
    // The panes keep their right edge where the margin grows.
    vgPlot_->setGeometry(left, y(0.13), x(0.1) + x(0.75) - left, y(0.84));
    vfPlot_->setGeometry(vgPlot_->geometry().x(), vgPlot_->geometry().y(), vgPlot_->width(),
                         nearest(vgPlot_->height() / 2.0));

    // The origin of the axes: the lower left corner of the frequency pane.
    const double x0 = vfPlot_->x();
    const double y0 = vfPlot_->height() + 0.13 * H;

    velAxis_->resize(vgPlot_->width(), velAxis_->height());
    velAxis_->MoveToOrigin(x0, y0);
    velAxisLabel_->move(nearest(velAxis_->width() + x0 + 0.01 * W),
                        nearest(y0 - velAxisLabel_->height() / 2.0));

    // Each vertical axis spans the margin on both sides of its line: its
    // labels get the whole margin and end inside the plot.
    freqAxis_->resize(2 * left, vfPlot_->height());
    freqAxis_->MoveToOrigin(x0, y0);
    freqAxislabel_->move(nearest(freqAxis_->width() / 5.0 + x0),
                         nearest(freqAxis_->y() - freqAxislabel_->height() / 2.0));

    gAxis_->resize(2 * left, nearest(vgPlot_->height() / 2.0));
    gAxis_->MoveToOrigin(x0, y0);
    gAxisLabel_->move(nearest(gAxis_->width() / 5.0 + x0),
                      nearest(gAxis_->y() + gAxis_->height() - gAxisLabel_->height() / 2.0));
    return vgPlot_->geometry() != panesBefore;
}

// A tenth of the plot's width, or what the widest label of the vertical axes
// needs with its sign, whichever is more; at most a third of the width, past
// which the labels are drawn smaller.
int EvmPlot::leftMargin() const
{
    const double reach = std::max(freqAxis_->labelReach(), gAxis_->labelReach());
    // One pixel more for the rounding of the label's place.
    const int needed = static_cast<int>(std::ceil(reach)) + 1;
    return std::max(nearest(0.1 * width()), std::min(needed, nearest(width() / 3.0)));
}

void EvmPlot::resizeEvent(QResizeEvent*)
{
    LayoutChildren();
    // The panes follow their new size at once, in step with the axes. A
    // hidden plot draws when it shows: a plot window maximised or restored
    // hides the plot, resizes it and shows it again, one drawing in all.
    if (isVisible())
        plot();
}

void EvmPlot::showEvent(QShowEvent* event)
{
    if (event->spontaneous())
        return;
    const PlotScale scale = GetScale();
    SetScale(scale.vmin, scale.vmax, scale.fmin, scale.fmax, scale.gmin, scale.gmax);
    emit Show();
}

void EvmPlot::mousePressEvent(QMouseEvent* event)
{
    emit MouseDown(buttonNumber(event->button()), shiftNumber(event->modifiers()),
                   float(event->position().x()), float(event->position().y()));
}

void EvmPlot::mouseDoubleClickEvent(QMouseEvent*)
{
    emit DblClick();
}

void EvmPlot::plot()
{
    if (drawing_) {
        drawAgain_ = true;
        return;
    }
    const QScopedValueRollback<bool> drawing(drawing_, true);
    const std::unique_ptr<common::CoreUi> made = drawingProgress_ ? drawingProgress_() : nullptr;
    common::CoreUi& progress = made ? *made : common::SilentUi::instance();
    do {
        drawAgain_ = false;
        if (!drawPanes(progress)) {
            // Curves cut short would pass for the whole plot: none stays.
            Cls();
            vgPlot_->DrawRefLines();
            vfPlot_->DrawRefLines();
            return;
        }
    } while (drawAgain_);
}

bool EvmPlot::drawPanes(common::CoreUi& progress)
{
    Cls();
    progress.progressBegin(static_cast<unsigned>(2 * series_.size()));
    vgPlot_->Draw(nullptr, &progress);
    vfPlot_->Draw(nullptr, &progress);
    return !progress.cancelRequested();
}

void EvmPlot::Cls()
{
    vfPlot_->Cls();
    vgPlot_->Cls();
}

PlotScale EvmPlot::GetScale() const
{
    return PlotScale{float(velAxis_->Min()), float(velAxis_->Max()), float(freqAxis_->Min()),
                     float(freqAxis_->Max()), float(gAxis_->Min()),   -float(gAxis_->Max())};
}

void EvmPlot::SetScale(float vmin, float vmax, float fmin, float fmax, float, float gmax)
{
    vfPlot_->SetScale(vmin, fmax, vmax, fmin);
    vgPlot_->SetScale(vmin, gmax, vmax, -gmax);
    velAxis_->setMin(vmin);
    velAxis_->setMax(vmax);
    freqAxis_->setMin(fmin);
    freqAxis_->setMax(fmax);
    gAxis_->setMin(0);
    gAxis_->setMax(-gmax);
    LayoutPanesAndAxes();
    // The speed axis does not redraw for a new range by itself; its labels
    // must match the panes.
    velAxis_->Draw();
    plot();
}

void EvmPlot::fitFreq()
{
    if (series_.empty())
        return;
    const double vmin = velAxis_->Min();
    const double vmax = velAxis_->Max();
    float fmin = 10000.0f;
    float fmax = -10000.0f;
    bool counted = false;
    for (const std::shared_ptr<Series>& series : series_) {
        if (!series || !series->AeMode)
            continue;
        for (const Point& point : series->AeMode->Points) {
            if (!(vmin < point.speed && point.speed < 0.8 * vmax))
                continue;
            counted = true;
            fmax = std::max(fmax, point.f);
            fmin = std::min(fmin, point.f);
        }
    }
    if (!counted)
        return;
    const double top = roundHalfEven(1.05 * fmax);
    if (std::abs(top - roundHalfEven(0.95 * fmin)) > 0.1) {
        const PlotScale scale = GetScale();
        SetScale(float(vmin), float(vmax), float(roundHalfEven(0.85 * fmin)), float(top), scale.gmin, scale.gmax);
    }
}

void EvmPlot::setModeColor(std::int32_t value)
{
    modeColor_ = value;
    vfPlot_->setModeColor(value);
    vgPlot_->setModeColor(value);
}

void EvmPlot::setVthicks(std::int16_t value)
{
    vthicks_ = value;
    velAxis_->setNThick(value);
}

void EvmPlot::setGthicks(std::int16_t value)
{
    gthicks_ = value;
    gAxis_->setNThick(value);
    if (LayoutPanesAndAxes())
        plot();
}

void EvmPlot::setFthicks(std::int16_t value)
{
    fthicks_ = value;
    freqAxis_->setNThick(value);
    if (LayoutPanesAndAxes())
        plot();
}

void EvmPlot::setVLabel(const QString& value)
{
    vLabel_ = value;
    velAxisLabel_->setCaption(value);
}

void EvmPlot::setGLabel(const QString& value)
{
    gLabel_ = value;
    gAxisLabel_->setCaption(value);
}

void EvmPlot::setFLabel(const QString& value)
{
    fLabel_ = value;
    freqAxislabel_->setCaption(value);
}

void EvmPlot::AddRef(float Position, const QString& Caption)
{
    velAxis_->AddRef(Position, Caption);
}

void EvmPlot::RemoveRef()
{
    velAxis_->RemoveRef();
}

void EvmPlot::AddDampLine(float val, const QString& inCaption)
{
    const auto vmin = static_cast<float>(velAxis_->Min());
    const auto vmax = static_cast<float>(velAxis_->Max());
    vgPlot_->AddLine(vmin, val, vmax, val, inCaption, 0, 3);
    plot();
}

void EvmPlot::RemoveDampLine()
{
    vgPlot_->RemoveLines();
    plot();
}

void EvmPlot::SerieMove(std::int32_t oldPos, std::int32_t newPos)
{
    const auto n = static_cast<std::int32_t>(series_.size());
    if (oldPos < 1 || oldPos > n || newPos < 1 || newPos > n)
        return;
    std::swap(series_[static_cast<std::size_t>(oldPos - 1)],
              series_[static_cast<std::size_t>(newPos - 1)]);
}

void EvmPlot::Clone(const EvmPlot& clonedObj)
{
    setCaption(clonedObj.Caption());
    setFLabel(clonedObj.fLabel());
    setFthicks(clonedObj.fthicks());
    setGLabel(clonedObj.gLabel());
    setGthicks(clonedObj.gthicks());
    setVLabel(clonedObj.vLabel());
    setVthicks(clonedObj.vthicks());
    setModeColor(clonedObj.ModeColor());
    setEditMode(clonedObj.EditMode());
    const PlotScale scale = clonedObj.GetScale();
    SetScale(scale.vmin, scale.vmax, scale.fmin, scale.fmax, scale.gmin, scale.gmax);
    const std::array<std::pair<emfRichTextBox*, const emfRichTextBox*>, 3> texts = {{
        {Header(), clonedObj.Header()},
        {Mechanism(), clonedObj.Mechanism()},
        {Legend(), clonedObj.Legend()},
    }};
    for (const auto& [target, source] : texts) {
        target->setGeometry(source->geometry());
        target->Clone(*source);
    }
    for (const std::shared_ptr<Series>& series : clonedObj.SeriesCollection())
        if (series)
            series_.push_back(series->Clone());
}

}  // namespace vibrascan
