#include "gui/unsteady_curve_routine.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "aero/unsteady_dcp_export.h"
#include "gui/curve_panel.h"
#include "gui/private_messages.h"
#include "gui/tabs.h"
#include "views/builders/unsteady_curves.h"
#include "views/plot_curve.h"
#include "views/ui_services.h"

namespace gui {

namespace {

// Below the lower frame, in pixels: the template's places, widened for the
// captions of today's fonts.
struct CurveRadio {
    int id;
    const char* text;
    QRect geometry;
    aero::UnsteadyCurveChoice choice;
};

constexpr CurveRadio curveRadios[] = {
    {1326, "Magnitude / Phase", QRect(16, 758, 136, 20), aero::UnsteadyCurveChoice::StripMagnitudePhase},
    {1327, "Real / Imaginary", QRect(16, 780, 136, 20), aero::UnsteadyCurveChoice::StripRealImaginary},
    {1384, "Magnitude / Phase", QRect(166, 758, 136, 20), aero::UnsteadyCurveChoice::SpanMagnitudePhase},
    {1385, "Real / Imaginary", QRect(166, 780, 136, 20), aero::UnsteadyCurveChoice::SpanRealImaginary},
};

// The group boxes only frame the radios, which all belong to the panel so
// that they form one group.
void addGroupFrame(CurvePanel& panel, const char* caption, const QRect& geometry)
{
    auto* box = new QGroupBox(QString::fromUtf8(caption), &panel);
    box->setGeometry(geometry);
    box->lower();
}

void drawFrames(views::PlotCurve& plot, const std::vector<aero::CurveFrame>& frames)
{
    for (const aero::CurveFrame& frame : frames) {
        plot.frameX = aero::curveFrameLeft;
        plot.frameY = frame.top;
        plot.frameW = aero::curveFrameWidth;
        plot.frameH = aero::curveFrameHeight;
        plot.divisionsX = 4;
        plot.divisionsY = 3;
        plot.xMin = frame.xMin;
        plot.xMax = frame.xMax;
        plot.yMin = frame.yMin;
        plot.yMax = frame.yMax;
        plot.drawAxes();
        for (const aero::CurveSeries& series : frame.series) {
            plot.dataX = series.x;
            plot.dataY = series.y;
            plot.pointCount = int(series.x.size());
            plot.red = series.red;
            plot.green = series.green;
            plot.blue = series.blue;
            plot.penWidth = 2;
            plot.legendX = series.legendX;
            plot.legendY = aero::curveLegendTop;
            plot.legendWidth = aero::curveLegendWidth;
            plot.legendText = QString::fromStdString(series.legend);
            plot.drawCurve();
        }
    }
}

void exportDcp(CurvePanel& panel, const PanelContext& context)
{
    if (const auto refusal = aero::unsteadyDcpExportRefusal(context.model)) {
        context.ui.message(&panel, QString::fromStdString(*refusal), QStringLiteral("Export DCP"),
                           common::MessageIcon::Warning);
        return;
    }
    const QString path = context.ui.saveFile(&panel, QStringLiteral("Text Files (*.dat);;All Files (*.*)"),
                                             QStringLiteral("dat"));
    if (path.isEmpty())
        return;
    std::string error;
    if (!aero::writeUnsteadyDcpExport(context.model, path.toStdString(), error))
        context.ui.message(&panel, QStringLiteral("Cannot write %1:\n%2").arg(path, QString::fromStdString(error)),
                           QStringLiteral("Export DCP"), common::MessageIcon::Error);
}

}  // namespace

void setUpUnsteadyCurvePanel(CurvePanel& panel, const PanelContext& context)
{
    if (panel.findChild<QWidget*>(controlName(1327)))
        return;
    addGroupFrame(panel, "Strip", QRect(10, 740, 146, 64));
    addGroupFrame(panel, "Span", QRect(160, 740, 146, 64));
    for (const CurveRadio& r : curveRadios) {
        auto* radio = new QRadioButton(QString::fromUtf8(r.text), &panel);
        radio->setObjectName(controlName(r.id));
        radio->setGeometry(r.geometry);
        radio->setChecked(r.id == 1327);
        if (r.choice != aero::UnsteadyCurveChoice::SpanMagnitudePhase)
            QObject::connect(radio, &QRadioButton::clicked, &panel,
                             [&panel] { postPrivateMessage(&panel, PrivateMessage::RedrawCurves); });
    }
    auto* exportButton = new QPushButton(QStringLiteral("Export DCP"), &panel);
    exportButton->setObjectName(controlName(1103));
    exportButton->setGeometry(QRect(314, 766, 84, 24));
    QObject::connect(exportButton, &QPushButton::clicked, &panel, [&panel, &context] { exportDcp(panel, context); });

    panel.setCurveRoutine([&panel, &context](views::PlotCurve& plot) {
        for (const CurveRadio& r : curveRadios) {
            const auto* radio = panel.findChild<QRadioButton*>(controlName(r.id));
            if (radio && radio->isChecked())
                drawFrames(plot, aero::unsteadyCurveFrames(context.model, r.choice));
        }
    });
}

CurvePanel* unsteadyCurvePanelBeside(const QWidget& panel)
{
    return panel.window()->findChild<CurvePanel*>(QStringLiteral("dialog128"));
}

void showUnsteadyCurves(const QWidget& panel, int tab, const PanelContext& context, bool curves)
{
    CurvePanel* curvePanel = unsteadyCurvePanelBeside(panel);
    if (!curvePanel)
        return;
    if (curves)
        setUpUnsteadyCurvePanel(*curvePanel, context);
    const QString viewName = QStringLiteral("view%1").arg(tabTable[std::size_t(tab)].viewTemplate);
    if (auto* view = panel.window()->findChild<QWidget*>(viewName))
        view->setVisible(!curves);
    curvePanel->setVisible(curves);
    redrawUnsteadyCurves(panel);
}

void redrawUnsteadyCurves(const QWidget& panel)
{
    CurvePanel* curvePanel = unsteadyCurvePanelBeside(panel);
    if (curvePanel && curvePanel->isVisible())
        postPrivateMessage(curvePanel, PrivateMessage::RedrawCurves);
}

}  // namespace gui
