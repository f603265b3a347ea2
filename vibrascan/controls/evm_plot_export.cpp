// The metafile export of a V-g-f plot: a white background, then every part of
// the plot drawn by its own routine, in stacking order. The curves are most
// of the work: a transport aircraft's plot takes seconds.

#include <filesystem>

#include <QPainter>

#include "vibrascan/controls/emf_rich_text_box.h"
#include "vibrascan/controls/enhanced_metafile.h"
#include "vibrascan/controls/evm_plot.h"
#include "vibrascan/controls/gdi_drawing.h"
#include "vibrascan/controls/plot_pane.h"
#include "vibrascan/controls/transparent_label.h"
#include "vibrascan/controls/x_axis.h"
#include "vibrascan/controls/y_axis.h"

namespace vibrascan {

Status EvmPlot::ExportPic(const QString& fname, common::CoreUi& ui) const
{
    const std::filesystem::path path(fname.toStdU16String());
    EnhancedMetafile picture(size(), screenDpi(*this), QStringLiteral("Vibrascan"),
                             QStringLiteral("Created by Vantor"));
    ui.progressBegin(static_cast<unsigned>(2 * series_.size()));
    QPainter painter;
    if (!painter.begin(&picture))
        return makeError(errnum::FileAccess, "the picture for \"" + path.string() +
                                                 "\" could not be started");
    painter.fillRect(QRect(QPoint(0, 0), size()), Qt::white);
    velAxis_->Draw(&painter);
    velAxisLabel_->Draw(&painter);
    freqAxis_->Draw(&painter);
    freqAxislabel_->Draw(&painter);
    gAxis_->Draw(&painter);
    gAxisLabel_->Draw(&painter);
    for (const emfRichTextBox* text : ertbTexts_)
        text->drawEMF(painter);
    vfPlot_->Draw(&painter, &ui);
    vgPlot_->Draw(&painter, &ui);
    painter.end();
    if (ui.cancelRequested())
        return std::nullopt;
    return picture.save(path);
}

}  // namespace vibrascan
