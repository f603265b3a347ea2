#pragma once
// The V-g-f plot: a damping pane and a frequency pane over one speed axis, the
// damping and frequency axes, the three axis titles, and three rich-text boxes
// (header, legend, flutter mechanism) that the right mouse button drags. Both
// panes draw every series of SeriesCollection. The plot lays its parts out
// again at every resize, and its panes and axes whenever the labels of the
// vertical axes change: the margin left of the panes holds the widest label,
// sign included. A shown plot draws its curves anew at every resize, a
// hidden one when it shows. It draws its parts into an enhanced metafile on
// request.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include <QString>
#include <QWidget>

#include "common/core_ui.h"
#include "vibrascan/app/data/app_error.h"
#include "vibrascan/controls/plot_records.h"

namespace vibrascan {

class emfRichTextBox;
class TextBoxDrag;
class trspLabel;
class ucPlot;
class xAxis;
class yAxis;

// The ranges of the three axes.
struct PlotScale {
    float vmin = 0.0f;
    float vmax = 0.0f;
    float fmin = 0.0f;
    float fmax = 0.0f;
    float gmin = 0.0f;
    float gmax = 0.0f;
};

class EvmPlot : public QWidget {
    Q_OBJECT
public:
    explicit EvmPlot(QWidget* parent = nullptr);
    ~EvmPlot() override;

    // The curves of both panes, in drawing order.
    SeriesList& SeriesCollection() { return series_; }
    const SeriesList& SeriesCollection() const { return series_; }
    void setSeriesCollection(SeriesList series) { series_ = std::move(series); }

    // Kept for the host; the plot does not read it.
    bool EditMode() const { return editMode_; }
    void setEditMode(bool value) { editMode_ = value; }

    emfRichTextBox* Header() const { return ertbTexts_[0]; }
    emfRichTextBox* Legend() const { return ertbTexts_[1]; }
    emfRichTextBox* Mechanism() const { return ertbTexts_[2]; }

    // Fits the frequency range to the points of the series whose speed lies
    // strictly between the speed axis' minimum and 0.8 times its maximum.
    // Without such a point the scale stays as it is.
    void fitFreq();

    // Clears both panes and draws the damping pane, then the frequency pane,
    // each curve a step of the drawing's progress (setDrawingProgress). Once
    // the user asks to stop, the panes are left without curves, with their
    // reference lines only: a plot cut short would pass for the whole one. A
    // drawing asked for while one runs (a resize handled among its progress
    // reports) follows when it ends.
    void plot();
    void Cls();

    // Makes the progress of each drawing of the panes: the host's progress
    // window with "Cancel" for a drawing that lasts. Without it, or when it
    // gives none, a drawing runs to its end unseen.
    using DrawingProgress = std::function<std::unique_ptr<common::CoreUi>()>;
    void setDrawingProgress(DrawingProgress progress) { drawingProgress_ = std::move(progress); }

    // GetScale gives the damping minimum as 0: the damping pane is symmetric.
    PlotScale GetScale() const;
    // The frequency pane shows fmin to fmax upwards, the damping pane -gmax to
    // gmax (gmin is not used), the speed axis vmin to vmax; then the plot is
    // redrawn. The damping axis, below the speed axis, is labelled from 0 down
    // to -gmax, as the curves there are.
    void SetScale(float vmin, float vmax, float fmin, float fmax, float gmin, float gmax);

    // Passed on to both panes.
    std::int32_t ModeColor() const { return modeColor_; }
    void setModeColor(std::int32_t value);

    // The plot's name for its host; never drawn.
    QString Caption() const { return caption_; }
    void setCaption(const QString& value) { caption_ = value; }

    // Tick intervals of the speed, damping and frequency axes.
    std::int16_t vthicks() const { return vthicks_; }
    void setVthicks(std::int16_t value);
    std::int16_t gthicks() const { return gthicks_; }
    void setGthicks(std::int16_t value);
    std::int16_t fthicks() const { return fthicks_; }
    void setFthicks(std::int16_t value);

    // Titles of the speed, damping and frequency axes.
    QString vLabel() const { return vLabel_; }
    void setVLabel(const QString& value);
    QString gLabel() const { return gLabel_; }
    void setGLabel(const QString& value);
    QString fLabel() const { return fLabel_; }
    void setFLabel(const QString& value);

    // Writes the plot, as it stands on screen, as an enhanced metafile (.emf)
    // to `fname`, taken as it is (no extension is added). A file that cannot
    // be written is reported and an existing one is then left as it was.
    // Each curve of each pane is a step of `ui`'s progress; once the user
    // asks to stop, nothing is written and nothing is reported.
    Status ExportPic(const QString& fname, common::CoreUi& ui = common::SilentUi::instance()) const;

    // A captioned mark at a speed of the speed axis; the panes are not redrawn.
    void AddRef(float Position, const QString& Caption);
    void RemoveRef();
    // A black dash-dot line at damping `val` across the speed range in force,
    // which it keeps when the scale changes later. Redraws.
    void AddDampLine(float val, const QString& inCaption);
    // Removes every damping line; redraws.
    void RemoveDampLine();
    // Swaps the series at the 1-based positions oldPos and newPos; nothing
    // happens when either lies outside the collection. No redraw.
    void SerieMove(std::int32_t oldPos, std::int32_t newPos);
    // Takes the caption, titles, tick counts, mode colour, scale and texts of
    // `clonedObj` and appends clones of its series (sharing their modes). Not
    // taken: reference speeds, damping lines, position and size. No redraw.
    void Clone(const EvmPlot& clonedObj);

    ucPlot* vgPlot() const { return vgPlot_; }
    ucPlot* vfPlot() const { return vfPlot_; }
    xAxis* velAxis() const { return velAxis_; }
    yAxis* freqAxis() const { return freqAxis_; }
    yAxis* gAxis() const { return gAxis_; }
    trspLabel* velAxisLabel() const { return velAxisLabel_; }
    trspLabel* freqAxislabel() const { return freqAxislabel_; }
    trspLabel* gAxisLabel() const { return gAxisLabel_; }

signals:
    // A press or double click on the plot's own surface, not on a part of it;
    // Button and Shift as emfRichTextBox gives them, X and Y in pixels.
    void MouseDown(int Button, int Shift, float X, float Y);
    void DblClick();
    // The plot became visible and has drawn itself at its scale.
    void Show();
    // A text given to one of its text boxes was cut to what the box holds.
    void textLeftOut(const QString& message);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void LayoutChildren();
    bool LayoutPanesAndAxes();
    int leftMargin() const;
    // Whether the panes were drawn whole; otherwise the user stopped them.
    bool drawPanes(common::CoreUi& progress);

    SeriesList series_;
    bool editMode_ = false;
    QString caption_;
    std::int16_t vthicks_ = 7;
    std::int16_t gthicks_ = 5;
    std::int16_t fthicks_ = 5;
    QString vLabel_ = QStringLiteral("V(keas)");
    QString gLabel_ = QStringLiteral("g");
    QString fLabel_ = QStringLiteral("f(Hz)");
    std::int32_t modeColor_ = 0;
    DrawingProgress drawingProgress_;
    bool drawing_ = false;
    bool drawAgain_ = false;

    ucPlot* vgPlot_;
    ucPlot* vfPlot_;
    xAxis* velAxis_;
    yAxis* freqAxis_;
    yAxis* gAxis_;
    trspLabel* velAxisLabel_;
    trspLabel* freqAxislabel_;
    trspLabel* gAxisLabel_;
    std::array<emfRichTextBox*, 3> ertbTexts_;  // header, legend, mechanism
    TextBoxDrag* drag_;
};

}  // namespace vibrascan
