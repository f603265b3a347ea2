#include "gui/pressure_adjust_panel.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "aero/adjust_views.h"
#include "aero/case_columns.h"
#include "aero/pressure_adjust.h"
#include "aero/selection_centroid.h"
#include "aero/steady_comparison_tables.h"
#include "aero/strip_adjustment.h"
#include "aero/strip_coefficients.h"
#include "common/numbers.h"
#include "common/text_format.h"
#include "gui/compatible_group.h"
#include "gui/curve_panel.h"
#include "gui/private_messages.h"
#include "gui/steady_curves.h"
#include "gui/strip_list_view.h"
#include "gui/tab_lists.h"
#include "gui/tabs.h"
#include "gui/ui_services.h"
#include "gui/view_control_group.h"
#include "model/aero_model_data.h"
#include "model/components.h"
#include "model/strips.h"
#include "views/builders/box_arrays.h"
#include "views/builders/span_curve_lines.h"
#include "views/builders/tunnel_dcp_points.h"
#include "views/builders/view_draw_table.h"
#include "views/gl_view.h"
#include "views/message_hold.h"
#include "views/typed_number.h"

namespace gui {

namespace {

constexpr int steadyCurveTemplate = 127;
const QString one = QStringLiteral("1.000");

template <class Widget>
Widget* named(Widget* widget, int id)
{
    widget->setObjectName(controlName(id));
    return widget;
}

QLineEdit* edit(int id, const QString& text = QString(), bool readOnly = false)
{
    auto* widget = named(new QLineEdit(text), id);
    widget->setReadOnly(readOnly);
    widget->setMinimumWidth(0);
    return widget;
}

QPushButton* button(int id, const QString& text)
{
    auto* widget = named(new QPushButton(text), id);
    widget->setMinimumWidth(0);
    return widget;
}

// A limit of the WKK range as its field shows it: two decimals, or as many
// as it needs to read back as itself.
QString rangeText(double limit)
{
    const std::string fixed = common::cformat("%.2f", limit);
    if (common::leadingReal(fixed) == limit)
        return QString::fromStdString(fixed);
    char text[32];
    return QString::fromLatin1(text, int(std::to_chars(text, text + sizeof text, limit).ptr - text));
}

QString countText(std::size_t count)
{
    return QString::fromStdString(common::cformat("%8i", int(count)));
}

QGroupBox* group(const QString& caption, QLayout* layout)
{
    auto* box = new QGroupBox(caption);
    box->setLayout(layout);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    return box;
}

}  // namespace

PressureAdjustPanel::PressureAdjustPanel(const PanelContext& context, QWidget* parent)
    : ControlPanel(tabTable[tab::PressureAdjust].panelTemplate,
                   tabTable[tab::PressureAdjust].panelBorder, parent),
      context_(context),
      progressBar_(named(new QProgressBar(this), 1118)),
      coreUi_(context.model, context.ui, this, progressBar_)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    layout->addWidget(createStripGroup(), 1);
    layout->addWidget(createViewControlGroup(ViewControlSet::PressureAdjust, context_, this));
    auto* middle = new QHBoxLayout;
    middle->setSpacing(3);
    middle->addWidget(createFactorGroups());
    middle->addWidget(createDisplayGroups());
    compatible_ = new CompatibleGroup(adjustTabCompatibleIds, context_.model, this);
    middle->addWidget(compatible_, 0, Qt::AlignTop);
    layout->addLayout(middle);
    progressBar_->setTextVisible(false);
    progressBar_->setMaximumHeight(14);
    layout->addWidget(progressBar_);

    // The overlays start off and "Edge" on; the display toggles themselves stay
    // as the main window made them (all off) until the tab is first shown.
    edge_->setChecked(true);
    showModel_->setChecked(true);
}

QWidget* PressureAdjustPanel::createStripGroup()
{
    stripList_ = named(new QTreeWidget, 1102);
    stripList_->setRootIsDecorated(false);
    stripList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    stripList_->setHeaderLabels(steadyStripHeaders());
    // Wide enough for the "%8.3f" cells in this font.
    const int widths[] = {72, 58, 62, 62, 62, 62};
    for (int column = 0; column < 6; ++column) {
        stripList_->setColumnWidth(column, widths[column]);
        stripList_->headerItem()->setTextAlignment(column, Qt::AlignCenter);
    }
    stripList_->viewport()->installEventFilter(this);

    modelBoxCount_ = edit(1036, QString(), true);
    componentBoxCount_ = edit(1040, QString(), true);
    stripCount_ = edit(1041, QString(), true);
    strip_ = named(new QComboBox, 1113);
    component_ = named(new QComboBox, 1006);
    trim_ = named(new QComboBox, 1242);
    component_->addItems(componentNames());
    QStringList trims = trimNames();
    trims[aero::casecol::AileronSym] = QStringLiteral("AILERON LEFT");
    trims[aero::casecol::AileronAsy] = QStringLiteral("AILERON RIGHT");
    trim_->addItems(trims);
    component_->setEnabled(false);
    trim_->setEnabled(false);

    auto* grid = new QGridLayout;
    grid->addWidget(stripList_, 0, 0, 1, 6);
    for (QLineEdit* count : {modelBoxCount_, componentBoxCount_, stripCount_})
        count->setMaximumWidth(56);
    grid->addWidget(new QLabel(QStringLiteral("Total Panel: Model")), 1, 0);
    grid->addWidget(modelBoxCount_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Component")), 1, 2);
    grid->addWidget(componentBoxCount_, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Total Strip")), 1, 4);
    grid->addWidget(stripCount_, 1, 5);
    grid->addWidget(component_, 2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("TRIM")), 2, 2);
    grid->addWidget(trim_, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Strip No")), 2, 4);
    grid->addWidget(strip_, 2, 5);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(3, 1);

    connect(component_, &QComboBox::activated, this, &PressureAdjustPanel::selectComponent);
    connect(trim_, &QComboBox::activated, this, &PressureAdjustPanel::selectCase);
    connect(strip_, &QComboBox::activated, this, &PressureAdjustPanel::selectStrip);
    return group(QStringLiteral("Component Panel"), grid);
}

QWidget* PressureAdjustPanel::createFactorGroups()
{
    rowValue_ = edit(1115);
    rowScale_ = edit(1165);
    // The clicked row's id, or one typed for a box of any strip; room for
    // seven-digit ids and the frame.
    clickedBox_ = edit(1030);
    clickedBox_->setMinimumWidth(clickedBox_->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 8);
    connect(clickedBox_, &QLineEdit::textEdited, this, [this] {
        caeroTyped_ = true;
        stripList_->clearSelection();
    });
    auto* rowValue = button(1114, QStringLiteral("Value"));
    auto* rowScale = button(1166, QStringLiteral("Scale"));
    auto* panelGrid = new QGridLayout;
    panelGrid->addWidget(rowValue, 0, 0);
    panelGrid->addWidget(rowValue_, 0, 1);
    panelGrid->addWidget(rowScale, 1, 0);
    panelGrid->addWidget(rowScale_, 1, 1);
    panelGrid->addWidget(new QLabel(QStringLiteral("CAERO")), 2, 0);
    panelGrid->addWidget(clickedBox_, 2, 1);

    wkkMinimum_ = edit(1106, QStringLiteral("0.40"));
    wkkMaximum_ = edit(1107, QStringLiteral("3.00"));
    auto* wkkApply = button(1108, QStringLiteral("Apply"));
    auto* wkkGrid = new QGridLayout;
    wkkGrid->addWidget(new QLabel(QStringLiteral("Minimum")), 0, 0);
    wkkGrid->addWidget(wkkMinimum_, 0, 1);
    wkkGrid->addWidget(new QLabel(QStringLiteral("Maximum")), 1, 0);
    wkkGrid->addWidget(wkkMaximum_, 1, 1);
    wkkGrid->addWidget(wkkApply, 2, 0, 1, 2);

    // The fit buttons of the selected strip and of every strip.
    using aero::StripFitKind;
    const struct {
        int stripId, spanId;
        const char* caption;
        StripFitKind kind;
    } fits[] = {
        {1109, 1117, "DCP", StripFitKind::Dcp},
        {1111, 1119, "CL", StripFitKind::Cl},
        {1112, 1120, "Xcp", StripFitKind::Xcp},
        {1121, 1122, "CL / Xcp", StripFitKind::ClThenXcp},
    };
    auto* stripFits = new QGridLayout;
    auto* spanFits = new QGridLayout;
    for (int k = 0; k < 4; ++k) {
        const auto& fit = fits[k];
        auto* strip = button(fit.stripId, QString::fromUtf8(fit.caption));
        auto* span = button(fit.spanId, QString::fromUtf8(fit.caption));
        stripFits->addWidget(strip, k / 2, k % 2);
        spanFits->addWidget(span, k / 2, k % 2);
        const StripFitKind kind = fit.kind;
        const QString caption = QString::fromUtf8(fit.caption);
        connect(strip, &QPushButton::clicked, this, [this, kind, caption] {
            runFactorCommand([kind](aero::AeroModelData& m) { return aero::fitSelectedStrip(m, kind); },
                             LongCommand{QStringLiteral("Strip - ") + caption, CommandRun::Cancel::NotOffered, kind,
                                         aero::StripFitScope::SelectedStrip});
        });
        connect(span, &QPushButton::clicked, this, [this, kind, caption] {
            runFactorCommand([kind](aero::AeroModelData& m) { return aero::fitEveryStrip(m, kind); },
                             LongCommand{QStringLiteral("Span - ") + caption, CommandRun::Cancel::Offered, kind,
                                         aero::StripFitScope::EveryStrip});
        });
    }

    connect(rowValue, &QPushButton::clicked, this,
            [this] { setOrScaleRows(rowValue_, QStringLiteral("Panel Value"), true, false); });
    connect(rowScale, &QPushButton::clicked, this,
            [this] { setOrScaleRows(rowScale_, QStringLiteral("Panel Scale"), true, true); });
    connect(wkkApply, &QPushButton::clicked, this, [this] {
        const auto shown = std::uint32_t(std::max(strip_->currentIndex(), 0));
        runFactorCommand([shown](aero::AeroModelData& m) { return aero::applyWkkRange(m, shown); });
    });

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(group(QStringLiteral("Panel"), panelGrid));
    column->addWidget(group(QStringLiteral("WKK range"), wkkGrid));
    column->addWidget(group(QStringLiteral("Strip"), stripFits));
    column->addWidget(group(QStringLiteral("Span"), spanFits));
    column->addStretch();
    auto* holder = new QWidget;
    holder->setLayout(column);
    column->setContentsMargins(0, 0, 0, 0);
    return holder;
}

QWidget* PressureAdjustPanel::createDisplayGroups()
{
    stripValue_ = edit(1134);
    stripScale_ = edit(1132);
    auto* stripValue = button(1133, QStringLiteral("Value"));
    auto* stripScale = button(1130, QStringLiteral("Scale"));
    auto* stripGrid = new QGridLayout;
    stripGrid->addWidget(stripValue, 0, 0);
    stripGrid->addWidget(stripValue_, 0, 1);
    stripGrid->addWidget(stripScale, 1, 0);
    stripGrid->addWidget(stripScale_, 1, 1);

    componentValue_ = edit(1139);
    componentScale_ = edit(1137);
    auto* componentValue = button(1138, QStringLiteral("Value"));
    auto* componentScale = button(1135, QStringLiteral("Scale"));
    auto* componentGrid = new QGridLayout;
    componentGrid->addWidget(componentValue, 0, 0);
    componentGrid->addWidget(componentValue_, 0, 1);
    componentGrid->addWidget(componentScale, 1, 0);
    componentGrid->addWidget(componentScale_, 1, 1);

    clSpanScale_ = edit(1127, QStringLiteral("5.0"));
    dcpScale_ = edit(1110, QStringLiteral("5.0"));
    auto* scaleApply = button(1128, QStringLiteral("Apply"));
    auto* scaleGrid = new QGridLayout;
    scaleGrid->addWidget(new QLabel(QStringLiteral("CLspan")), 0, 0);
    scaleGrid->addWidget(clSpanScale_, 0, 1);
    scaleGrid->addWidget(new QLabel(QStringLiteral("dCP")), 1, 0);
    scaleGrid->addWidget(dcpScale_, 1, 1);
    scaleGrid->addWidget(scaleApply, 2, 0, 1, 2);

    dcpInput_ = named(new QCheckBox(QStringLiteral("DCP Input")), 1116);
    dcpSpline_ = named(new QCheckBox(QStringLiteral("DCP Spline")), 1126);
    spanCl_ = named(new QCheckBox(QStringLiteral("Span CL")), 1123);
    spanXcp_ = named(new QCheckBox(QStringLiteral("Span XCP")), 1124);
    auto* overlays = new QVBoxLayout;
    for (QCheckBox* box : {dcpInput_, dcpSpline_, spanCl_, spanXcp_}) {
        box->setEnabled(false);
        overlays->addWidget(box);
    }
    edge_ = named(new QCheckBox(QStringLiteral("Edge")), 1125);
    auto* edgeLayout = new QVBoxLayout;
    edgeLayout->addWidget(edge_);
    for (QCheckBox* box : {dcpInput_, dcpSpline_, spanCl_, spanXcp_, edge_})
        connect(box, &QCheckBox::clicked, this, [this, box] { switchOverlay(box); });

    showModel_ = named(new QRadioButton(QStringLiteral("Model")), 1289);
    showCurve_ = named(new QRadioButton(QStringLiteral("Curve")), 1290);
    auto* plotChoice = new QButtonGroup(this);
    plotChoice->addButton(showModel_);
    plotChoice->addButton(showCurve_);
    auto* plotLayout = new QHBoxLayout;
    plotLayout->addWidget(showModel_);
    plotLayout->addWidget(showCurve_);
    connect(showModel_, &QRadioButton::clicked, this, [this] { showCurves(false); });
    connect(showCurve_, &QRadioButton::clicked, this, [this] { showCurves(true); });

    connect(stripValue, &QPushButton::clicked, this,
            [this] { setOrScaleRows(stripValue_, QStringLiteral("Strip Value"), false, false); });
    connect(stripScale, &QPushButton::clicked, this, [this] {
        if (const auto value = typedRealOf(*stripScale_, QStringLiteral("Strip Scale"), context_.ui, this))
            runFactorCommand([typed = aero::TypedValue{*value, "Strip Scale"}](aero::AeroModelData& m) {
                return aero::scaleStripReference(m, typed);
            });
    });
    connect(componentValue, &QPushButton::clicked, this, [this] {
        setOrScaleComponent(componentValue_, QStringLiteral("Component Value"), false);
    });
    connect(componentScale, &QPushButton::clicked, this, [this] {
        setOrScaleComponent(componentScale_, QStringLiteral("Component Scale"), true);
    });
    connect(scaleApply, &QPushButton::clicked, this, &PressureAdjustPanel::applyDisplayScales);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(group(QStringLiteral("Strip"), stripGrid));
    column->addWidget(group(QStringLiteral("Component"), componentGrid));
    column->addWidget(group(QStringLiteral("Scale"), scaleGrid));
    column->addWidget(group(QStringLiteral("Show/Hide"), overlays));
    column->addWidget(group(QStringLiteral("Plot"), edgeLayout));
    column->addWidget(group(QStringLiteral("Plot"), plotLayout));
    column->addStretch();
    auto* holder = new QWidget;
    holder->setLayout(column);
    column->setContentsMargins(0, 0, 0, 0);
    return holder;
}

// --- Activation and selections ---------------------------------------------------

// Every visit starts from the wing, case ALFA, the first strip, the overlays
// off and the box edges on.
void PressureAdjustPanel::tabActivated()
{
    aero::AeroModelData& model = context_.model;
    aero::DisplayToggles& toggles = context_.toggles;
    coreUi_.bind();
    curvePanel();  // the first visit gives the curve panel its curves and exports
    edge_->setChecked(true);
    for (QCheckBox* box : {dcpInput_, dcpSpline_, spanCl_, spanXcp_})
        box->setChecked(false);
    toggles.showBoxEdges = true;
    toggles.showDcpSpline = toggles.showSpanXcp = toggles.showSpanCl = toggles.showDcp = false;
    showModel_->setChecked(true);

    model.selectedCase = aero::casecol::Alfa;
    model.selectedComponent = aero::component::Wing;
    model.selectedStrip = 0;
    trim_->setCurrentIndex(int(model.selectedCase));
    component_->setCurrentIndex(int(model.selectedComponent));
    modelBoxCount_->setText(countText(model.boxes.size()));
    showComponentBoxCount();
    aero::countStrips(model);
    stripCount_->setText(countText(model.stripCount));
    aero::refreshAdjustViews(model);
    showStripList();
    refillStripCombo();
    for (QLineEdit* value :
         {rowValue_, rowScale_, stripValue_, stripScale_, componentValue_, componentScale_})
        value->setText(one);
    emit viewsChanged();
}

void PressureAdjustPanel::selectComponent(int component)
{
    if (component < 0)
        return;
    aero::AeroModelData& model = context_.model;
    coreUi_.bind();
    model.selectedComponent = aero::ComponentCode(component);
    model.selectedCase = aero::caseColumnOfComponent(model.selectedComponent);
    trim_->setCurrentIndex(int(model.selectedCase));
    aero::buildBoxQuads(model);
    showComponentBoxCount();
    aero::countStrips(model);
    stripCount_->setText(countText(model.stripCount));
    refillStripCombo();
    model.selectedStrip = 0;
    aero::refreshAdjustViews(model);
    showStripList();
    redrawCurves();
    emit viewsChanged();
}

// The list shows the first strip of the new case, and the strip combo says so.
void PressureAdjustPanel::selectCase(int column)
{
    if (column < 0)
        return;
    aero::AeroModelData& model = context_.model;
    coreUi_.bind();
    model.selectedCase = std::uint32_t(column);
    model.selectedStrip = 0;
    strip_->setCurrentIndex(strip_->count() > 0 ? 0 : -1);
    aero::refreshAdjustViews(model);
    showStripList();
    emit viewsChanged();
}

void PressureAdjustPanel::selectStrip(int strip)
{
    if (strip < 0)
        return;
    aero::AeroModelData& model = context_.model;
    coreUi_.bind();
    model.selectedStrip = std::uint32_t(strip);
    aero::refreshAdjustViews(model);
    showStripList();
    aero::highlightSelectedBoxes(model);
    // A strip without boxes has no centroid: the view keeps its pivot.
    if (aero::computeSelectionCentroid(model, aero::CentroidOf::Selection)) {
        context_.glView.pivotX = float(model.selectionCentroid[0]);
        context_.glView.pivotY = float(model.selectionCentroid[1]);
        context_.glView.pivotZ = float(model.selectionCentroid[2]);
    }
    emit viewsChanged();
}

bool PressureAdjustPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == stripList_->viewport() && event->type() == QEvent::MouseButtonRelease)
        listClicked();
    return ControlPanel::eventFilter(watched, event);
}

// The clicked row's box: its id into "CAERO", its factor into the row value.
void PressureAdjustPanel::listClicked()
{
    const QTreeWidgetItem* item = stripList_->currentItem();
    if (!item) {
        context_.ui.message(nullptr, QStringLiteral("You must select a CAERO!"),
                            QStringLiteral("Attention!"), common::MessageIcon::Warning);
        return;
    }
    const aero::AeroModelData& model = context_.model;
    clickedBox_->setText(item->text(0));
    caeroTyped_ = false;
    const auto id = common::strictInt(item->text(0).trimmed().toStdString());
    const std::size_t b = id ? aero::findBoxIndex(model, std::uint32_t(*id)) : model.boxes.size();
    const auto c = alglib::ae_int_t(model.selectedCase);
    if (b >= model.boxes.size() || b >= std::size_t(model.correctionFactors.rows()) ||
        c >= model.correctionFactors.cols())
        return;
    rowValue_->setText(QString::fromStdString(
        common::cformat("%8.3f", model.correctionFactors[alglib::ae_int_t(b)][c])));
    rowScale_->setText(one);
}

// --- Display -------------------------------------------------------------------------

void PressureAdjustPanel::switchOverlay(QCheckBox* box)
{
    aero::AeroModelData& model = context_.model;
    aero::DisplayToggles& toggles = context_.toggles;
    const bool on = box->isChecked();
    coreUi_.bind();
    if (box == dcpInput_) {
        toggles.showDcp = on;
        if (on)
            aero::buildTunnelDcpPoints(model);
    } else if (box == spanCl_) {
        toggles.showSpanCl = on;
        if (on) {
            aero::buildReferenceSpanClLines(model);
            aero::computeSpanClCurve(model);
            aero::buildComputedSpanClLines(model);
        }
    } else if (box == spanXcp_) {
        toggles.showSpanXcp = on;
        if (on) {
            aero::buildReferenceSpanXcpLines(model);
            aero::computeSpanXcpCurve(model);
            aero::buildComputedSpanXcpLines(model);
        }
    } else if (box == dcpSpline_) {
        toggles.showDcpSpline = on;
    } else if (box == edge_) {
        toggles.showBoxEdges = on;
    }
    emit viewsChanged();
}

void PressureAdjustPanel::applyDisplayScales()
{
    const auto dcp = typedSingle(dcpScale_, QStringLiteral("dCP"));
    if (!dcp)
        return;
    const auto clSpan = typedSingle(clSpanScale_, QStringLiteral("CLspan"));
    if (!clSpan)
        return;
    coreUi_.bind();
    if (!aero::setDisplayScales(context_.model, *dcp, *clSpan))
        return;
    redrawCurves();
    emit viewsChanged();
}

void PressureAdjustPanel::showCurves(bool curves)
{
    QWidget* view = modelView();
    CurvePanel* panel = curvePanel();
    if (!view || !panel)
        return;
    view->setVisible(!curves);
    panel->setVisible(curves);
    if (curves)
        redrawCurves();
    else
        emit viewsChanged();
}

// --- Factor commands -------------------------------------------------------------------

template <class Command>
void PressureAdjustPanel::runFactorCommand(Command command, const std::optional<LongCommand>& longCommand)
{
    if (!readWkkRange())
        return;
    coreUi_.bind();
    // What the command tells comes up over the list that shows its end.
    const MessageHold held = holdMessages();
    // A refused fit leaves the bar as it was: the run starts once the checks pass.
    std::optional<CommandRun> run;
    if (longCommand) {
        if (!aero::stripFitReady(context_.model, longCommand->kind, longCommand->scope))
            return;
        run.emplace(this, longCommand->caption, longCommand->cancel, progressBar_);
    }
    if (!command(context_.model))
        return;
    // The rows chosen stay chosen: the next "Panel" command acts on them too.
    const std::vector<std::int32_t> chosen = rowIds(true);
    showStripList();
    chooseRows(chosen);
    postPrivateMessage(this, PrivateMessage::TrimFlags);
    redrawCurves();
    emit viewsChanged();
}

void PressureAdjustPanel::setOrScaleRows(QLineEdit* edit, const QString& field,
                                         bool onlySelectedRows, bool scale)
{
    const auto value = typedRealOf(*edit, field, context_.ui, this);
    if (!value)
        return;
    const std::optional<std::vector<std::int32_t>> ids = onlySelectedRows ? panelBoxIds() : rowIds(false);
    if (!ids)
        return;
    const std::string name = field.toStdString();
    runFactorCommand([&ids, typed = aero::TypedValue{*value, name}, scale](aero::AeroModelData& m) {
        return scale ? aero::scaleListedFactors(m, *ids, typed) : aero::setListedFactors(m, *ids, typed);
    });
}

void PressureAdjustPanel::setOrScaleComponent(QLineEdit* edit, const QString& field, bool scale)
{
    const auto value = typedRealOf(*edit, field, context_.ui, this);
    if (!value)
        return;
    const std::string name = field.toStdString();
    runFactorCommand([typed = aero::TypedValue{*value, name}, scale](aero::AeroModelData& m) {
        return scale ? aero::scaleComponentFactors(m, typed) : aero::setComponentFactors(m, typed);
    });
}

// --- Helpers ------------------------------------------------------------------------------

// The range every factor command clamps to: this tab's "WKK range" edits. A
// refused range gives way in the edits to the range that stays in force.
bool PressureAdjustPanel::readWkkRange()
{
    const auto minimum = typedRealOf(*wkkMinimum_, QStringLiteral("Minimum"), context_.ui, this);
    const auto maximum = minimum ? typedRealOf(*wkkMaximum_, QStringLiteral("Maximum"), context_.ui, this)
                                 : std::nullopt;
    coreUi_.bind();
    if (maximum && aero::setWkkRange(context_.model, *minimum, *maximum))
        return true;
    wkkMinimum_->setText(rangeText(context_.model.wkkRangeMin));
    wkkMaximum_->setText(rangeText(context_.model.wkkRangeMax));
    return false;
}

// Values typed for the model are kept in single precision.
std::optional<double> PressureAdjustPanel::typedSingle(QLineEdit* edit, const QString& field)
{
    const auto value = typedRealOf(*edit, field, context_.ui, this);
    if (!value)
        return std::nullopt;
    return common::toSingle(*value);
}

// Box ids of the list's rows, top to bottom.
std::vector<std::int32_t> PressureAdjustPanel::rowIds(bool onlySelected) const
{
    std::vector<std::int32_t> ids;
    for (int row = 0; row < stripList_->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = stripList_->topLevelItem(row);
        if (onlySelected && !item->isSelected())
            continue;
        if (const auto id = common::strictInt(item->text(0).trimmed().toStdString()))
            ids.push_back(std::int32_t(*id));
    }
    return ids;
}

// The boxes of the "Panel" commands: the selected rows, or without one the
// box whose id was typed in "CAERO" (typing clears the selection; the id a
// click shows there does not count).
std::optional<std::vector<std::int32_t>> PressureAdjustPanel::panelBoxIds()
{
    std::vector<std::int32_t> ids = rowIds(true);
    const aero::AeroModelData& model = context_.model;
    if (!ids.empty() || !caeroTyped_ || clickedBox_->text().trimmed().isEmpty() || model.boxes.empty())
        return ids;
    const auto id = typedIntOf(*clickedBox_, QStringLiteral("CAERO"), context_.ui, this);
    if (!id)
        return std::nullopt;
    if (*id < 0 || *id > INT32_MAX || aero::findBoxIndex(model, std::uint32_t(*id)) >= model.boxes.size()) {
        context_.ui.message(this, QStringLiteral("No box has the id %1.").arg(*id),
                            QStringLiteral("Pressure Adjust"), common::MessageIcon::Warning);
        return std::nullopt;
    }
    return std::vector<std::int32_t>{std::int32_t(*id)};
}

void PressureAdjustPanel::showStripList()
{
    stripList_->clear();
    for (const std::vector<std::string>& cells : context_.model.stripListRows) {
        auto* item = new QTreeWidgetItem(stripList_);
        for (std::size_t column = 0; column < cells.size() && column < 6; ++column) {
            item->setText(int(column), QString::fromStdString(cells[column]));
            item->setTextAlignment(int(column), Qt::AlignCenter);
        }
    }
}

void PressureAdjustPanel::chooseRows(const std::vector<std::int32_t>& ids)
{
    for (int row = 0; row < stripList_->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = stripList_->topLevelItem(row);
        const auto id = common::strictInt(item->text(0).trimmed().toStdString());
        item->setSelected(id && std::find(ids.begin(), ids.end(), std::int32_t(*id)) != ids.end());
    }
}

void PressureAdjustPanel::refillStripCombo()
{
    strip_->clear();
    for (std::uint32_t s = 1; s <= context_.model.stripCount; ++s)
        strip_->addItem(QString::fromStdString(common::cformat("%3u", s)));
    strip_->setCurrentIndex(strip_->count() > 0 ? 0 : -1);
}

void PressureAdjustPanel::showComponentBoxCount()
{
    std::size_t count = 0;
    for (const aero::AeroBox& box : context_.model.boxes)
        count += box.componentCode == context_.model.selectedComponent ? 1 : 0;
    componentBoxCount_->setText(countText(count));
}

void PressureAdjustPanel::redrawCurves()
{
    if (CurvePanel* panel = curvePanel())
        postPrivateMessage(panel, PrivateMessage::RedrawCurves);
}

// The steady curve panel of this panel's window, which the main window
// creates after the panels.
CurvePanel* PressureAdjustPanel::curvePanel()
{
    if (!curvePanel_) {
        if (auto* panel = window()->findChild<CurvePanel*>(QStringLiteral("dialog%1").arg(steadyCurveTemplate)))
            attachCurvePanel(panel);
    }
    return curvePanel_;
}

// Gives the panel this tab's curves and its "Export" group, below the plots
// and beside their legends.
void PressureAdjustPanel::attachCurvePanel(CurvePanel* panel)
{
    curvePanel_ = panel;
    panel->setCurveRoutine(
        [&model = context_.model](views::PlotCurve& plot) { drawSteadyCurves(plot, model); });
    auto* exports = new QGroupBox(QStringLiteral("Export"), panel);
    auto* row = new QHBoxLayout(exports);
    const struct {
        int id;
        const char* caption;
        aero::ComparisonTable table;
    } buttons[] = {
        {1103, "dCP/dAngle", aero::ComparisonTable::Dcp},
        {1104, "dCL/dAngle", aero::ComparisonTable::Cl},
        {1105, "dXCA/dAngle", aero::ComparisonTable::Xca},
    };
    for (const auto& b : buttons) {
        auto* widget = button(b.id, QString::fromUtf8(b.caption));
        row->addWidget(widget);
        connect(widget, &QPushButton::clicked, this, [this, table = b.table] { exportTable(table); });
    }
    exports->setGeometry(330, 750, 410, 58);
}

void PressureAdjustPanel::exportTable(aero::ComparisonTable table)
{
    coreUi_.bind();
    if (!aero::comparisonTableHasRows(context_.model, table))
        return;
    const QString path = context_.ui.saveFile(curvePanel_,
                                              QStringLiteral("Text Files (*.dat);;All Files (*.*)"),
                                              QStringLiteral("dat"));
    if (path.isEmpty())
        return;
    aero::writeComparisonTable(context_.model, table,
                               std::filesystem::path(path.toStdString()));
}

QWidget* PressureAdjustPanel::modelView() const
{
    return window()->findChild<QWidget*>(QStringLiteral("view%1").arg(tabTable[tab::PressureAdjust].viewTemplate));
}

}  // namespace gui
