#include "gui/hinge_moment_panel.h"

#include <array>
#include <string_view>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "aero/model_readiness.h"
#include "common/numbers.h"
#include "common/text_format.h"
#include "gui/compact_fields.h"
#include "gui/compatible_group.h"
#include "gui/filled_fields.h"
#include "gui/private_messages.h"
#include "gui/tabs.h"
#include "model/aero_model_data.h"
#include "views/message_hold.h"
#include "views/typed_number.h"
#include "views/ui_services.h"

namespace gui {

namespace {

// Field ids of a surface group; 0 where the group has no such field.
struct SurfaceIds {
    const char* caption;
    int cardLeft, cardRight;
    int b1Left, b1Right, b2Left, b2Right, b3Left, b3Right, autoLeft, autoRight;
    int targetB1, targetB2, targetB3;  // B1's is never filled nor read
    int factor;
    int area, chord, percent;
};
struct TabIds {
    const char* caption;
    int cardLeft, cardRight;
    int c1Left, c1Right, c2Left, c2Right;
    int target1, target2;  // never filled nor read
    int factor;
};

constexpr std::array<SurfaceIds, 3> surfaceIds = {{
    {"Aileron", 1215, 1217, 1214, 1216, 1231, 1232, 1259, 1260, 1261, 1262, 1264, 1265, 1266, 1289, 1106, 1107, 1273},
    {"Elevator", 1223, 1225, 1222, 1224, 1242, 1245, 1267, 1268, 1274, 1277, 1269, 1270, 1271, 1272, 1110, 1111, 1291},
    {"Rudder", 1230, 0, 1238, 0, 1248, 0, 1281, 0, 1288, 0, 1284, 1285, 1286, 1292, 1114, 1115, 1290},
}};
constexpr std::array<TabIds, 3> tabIds = {{
    {"Aileron Tab", 1219, 1221, 1218, 1220, 1235, 1236, 1276, 1278, 1275},
    {"Elevator Tab", 1227, 1229, 1226, 1228, 1246, 1247, 1282, 1283, 1287},
    {"Rudder Tab", 1234, 0, 1233, 0, 1249, 0, 1279, 1280, 1295},
}};
// CORD2R fields in the order of the model's hinge card ids.
constexpr std::array<int, 10> cardFieldIds = {1215, 1217, 1219, 1221, 1223, 1225, 1227, 1229, 1230, 1234};
// Factor fields of aileron, aileron tab, elevator, elevator tab, rudder, rudder tab.
constexpr std::array<int, 6> factorIds = {1289, 1275, 1272, 1287, 1292, 1295};

QLineEdit* edit(int id, bool readOnly = true)
{
    return compactEdit(id, readOnly, 54);
}

QString idText(int id)
{
    return QString::fromStdString(common::cformat("%8i", id));
}

// The name messages give a field: its group and its row or column.
QString fieldName(int id)
{
    for (std::size_t k = 0; k < cardFieldIds.size(); ++k)
        if (cardFieldIds[k] == id)
            return QString::fromUtf8(aero::hingeCardFieldNames[k]);
    for (const SurfaceIds& s : surfaceIds) {
        const std::pair<int, const char*> labels[] = {{s.targetB2, "Adjust B2"}, {s.targetB3, "Adjust B3"},
                                                      {s.factor, "WKK"},         {s.area, "Area"},
                                                      {s.chord, "Chord"},        {s.percent, "Automatism [%]"}};
        for (const auto& [labelled, label] : labels)
            if (labelled == id)
                return QStringLiteral("%1 %2").arg(QString::fromUtf8(s.caption), QString::fromUtf8(label));
    }
    for (const TabIds& t : tabIds)
        if (t.factor == id)
            return QStringLiteral("%1 WKK").arg(QString::fromUtf8(t.caption));
    return QString();
}

void addRow(QGridLayout* grid, int line, const char* label, std::initializer_list<int> ids)
{
    grid->addWidget(new QLabel(QString::fromUtf8(label)), line, 0);
    int column = 1;
    for (int id : ids) {
        if (id)
            grid->addWidget(edit(id), line, column);
        ++column;
    }
}

}  // namespace

HingeMomentPanel::HingeMomentPanel(const PanelContext& context, QWidget* parent)
    : ControlPanel(tabTable[tab::HingeMoment].panelTemplate, tabTable[tab::HingeMoment].panelBorder, parent),
      context_(context),
      progressBar_(new QProgressBar(this)),
      coreUi_(context.model, context.ui, this, progressBar_)
{
    useCompactFont(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    layout->addWidget(createTopGroup());
    auto* middle = new QHBoxLayout;
    middle->addWidget(createSurfaceGroups());
    compatible_ = new CompatibleGroup(hingeMomentCompatibleIds, context_.model, this);
    middle->addWidget(compatible_, 0, Qt::AlignTop);
    layout->addLayout(middle);
    layout->addStretch();
    progressBar_->setTextVisible(false);
    progressBar_->setMaximumHeight(10);
    layout->addWidget(progressBar_);
    for (const SurfaceIds& s : surfaceIds) {
        field(s.percent)->setText(QStringLiteral("0.0"));
        for (int id : {s.area, s.chord})
            connect(field(id), &QLineEdit::textChanged, this, &HingeMomentPanel::keepFieldsInModel);
    }
    for (int id : cardFieldIds)
        connect(field(id), &QLineEdit::textChanged, this, &HingeMomentPanel::keepFieldsInModel);
}

QWidget* HingeMomentPanel::createTopGroup()
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    auto* choice = new QVBoxLayout;
    surface_ = named(new QComboBox, 1239);
    surface_->addItems({QStringLiteral("AILERON"), QStringLiteral("AILERON TAB"), QStringLiteral("ELEVATOR"),
                        QStringLiteral("ELEVATOR TAB"), QStringLiteral("RUDDER"), QStringLiteral("RUDDER TAB")});
    choice->addWidget(surface_);
    auto* sides = new QHBoxLayout;
    left_ = named(new QRadioButton(QStringLiteral("Left")), 1240);
    right_ = named(new QRadioButton(QStringLiteral("Right")), 1241);
    sides->addWidget(left_);
    sides->addWidget(right_);
    choice->addLayout(sides);
    auto* apply = named(new QPushButton(QStringLiteral("APPLY")), 1213);
    choice->addWidget(apply);
    row->addLayout(choice);
    cards_ = named(new QListWidget, 1052);
    cards_->setFixedSize(80, 80);
    row->addWidget(cards_);
    auto* commands = new QVBoxLayout;
    auto* adjustButton = named(new QPushButton(QStringLiteral("ADJUST")), 1243);
    auto* wkk = named(new QPushButton(QStringLiteral("APPLY WKK")), 1244);
    auto* computeButton = named(new QPushButton(QStringLiteral("COMPUTE")), 1237);
    for (QPushButton* b : {adjustButton, wkk, computeButton})
        commands->addWidget(b);
    row->addLayout(commands);

    connect(apply, &QPushButton::clicked, this, &HingeMomentPanel::applyCard);
    connect(adjustButton, &QPushButton::clicked, this, &HingeMomentPanel::adjust);
    connect(wkk, &QPushButton::clicked, this, &HingeMomentPanel::applyWkk);
    connect(computeButton, &QPushButton::clicked, this, &HingeMomentPanel::compute);
    return holder;
}

QWidget* HingeMomentPanel::createSurfaceGroups()
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    for (std::size_t k = 0; k < surfaceIds.size(); ++k) {
        const SurfaceIds& s = surfaceIds[k];
        auto* grid = new QGridLayout;
        int line = 0;
        for (const char* head : {"LEFT", "RIGHT", "Adjust", "WKK"}) {
            if (s.cardRight || std::string_view(head) != "RIGHT")
                grid->addWidget(new QLabel(QString::fromUtf8(head)), 0, ++line);
            else
                ++line;
        }
        addRow(grid, 1, "CORD2R", {s.cardLeft, s.cardRight});
        addRow(grid, 2, "B1", {s.b1Left, s.b1Right, s.targetB1});
        addRow(grid, 3, "B2", {s.b2Left, s.b2Right, s.targetB2, s.factor});
        addRow(grid, 4, "B3", {s.b3Left, s.b3Right, s.targetB3});
        addRow(grid, 5, "Automatism", {s.autoLeft, s.autoRight});
        grid->addWidget(new QLabel(QStringLiteral("Area")), 6, 0);
        grid->addWidget(edit(s.area, false), 6, 1);
        grid->addWidget(new QLabel(QStringLiteral("Chord")), 6, 2, Qt::AlignRight);
        grid->addWidget(edit(s.chord, false), 6, 3);
        grid->addWidget(edit(s.percent, false), 5, 3);
        grid->addWidget(new QLabel(QStringLiteral("[%]")), 5, 4);
        grid->setColumnMinimumWidth(2, 54);
        column->addWidget(compactGroup(QString::fromUtf8(s.caption), grid));

        const TabIds& t = tabIds[k];
        auto* tabGrid = new QGridLayout;
        addRow(tabGrid, 0, "CORD2R", {t.cardLeft, t.cardRight});
        addRow(tabGrid, 1, "C1", {t.c1Left, t.c1Right, t.target1});
        addRow(tabGrid, 2, "C2", {t.c2Left, t.c2Right, t.target2, t.factor});
        tabGrid->setColumnMinimumWidth(2, 54);
        column->addWidget(compactGroup(QString::fromUtf8(t.caption), tabGrid));
    }
    return holder;
}

// Every visit shows the model's cards, sizes and factors, and opens the fit
// fields of the surfaces that have boxes. After a new box model the rows and
// targets computed for the old one go.
void HingeMomentPanel::tabActivated()
{
    aero::AeroModelData& model = context_.model;
    if (!model.hingeFields.shown)
        clearRows();
    cards_->clear();
    for (const aero::Cord2rCard& card : model.cord2rCards)
        cards_->addItem(idText(card.cid));
    cards_->setCurrentRow(0);

    const auto& refs = model.referenceValues;
    const std::array<std::pair<int, int>, 6> sizes = {{{1107, aero::refvalue::AileronChord},
                                                       {1106, aero::refvalue::AileronArea},
                                                       {1111, aero::refvalue::ElevatorChord},
                                                       {1110, aero::refvalue::ElevatorArea},
                                                       {1115, aero::refvalue::RudderChord},
                                                       {1114, aero::refvalue::RudderArea}}};
    for (const auto& [id, slot] : sizes)
        fillField(*field(id), "%8.3f", refs[std::size_t(slot)]);
    for (std::size_t k = 0; k < cardFieldIds.size(); ++k)
        field(cardFieldIds[k])->setText(idText(model.hingeCord2rIds[k]));

    struct Opened {
        aero::ComponentCode code;
        int target, factor, column;
    };
    using namespace aero::component;
    const std::array<Opened, 6> opened = {{{Aileron, 1265, 1289, 2},
                                           {AileronTab, 1266, 1275, 9},
                                           {Elevator, 1270, 1272, 4},
                                           {ElevatorTab, 1271, 1287, 11},
                                           {Rudder, 1285, 1292, 6},
                                           {RudderTab, 1286, 1295, 13}}};
    for (const Opened& o : opened) {
        // The last box of the surface gives the factor shown.
        std::optional<std::size_t> last;
        for (std::size_t b = 0; b < model.boxes.size(); ++b)
            if (model.boxes[b].componentCode == o.code)
                last = b;
        field(o.target)->setReadOnly(!last);
        field(o.factor)->setReadOnly(!last);
        if (last) {
            fillField(*field(o.factor), "%8.4f", model.correctionFactors[alglib::ae_int_t(*last)][o.column]);
        } else {
            field(o.target)->clear();
            field(o.factor)->clear();
        }
    }
    // Fields whose text did not change have not told the model.
    keepFieldsInModel();
    model.hingeFields.shown = true;
}

// The targets too: COMPUTE fills empty ones from the rows of the new model.
void HingeMomentPanel::clearRows()
{
    for (const SurfaceIds& s : surfaceIds)
        for (int id : {s.b1Left, s.b1Right, s.b2Left, s.b2Right, s.b3Left, s.b3Right, s.autoLeft, s.autoRight,
                       s.targetB2, s.targetB3})
            if (id)
                field(id)->clear();
    for (const TabIds& t : tabIds)
        for (int id : {t.c1Left, t.c1Right, t.c2Left, t.c2Right})
            if (id)
                field(id)->clear();
}

void HingeMomentPanel::applyCard()
{
    coreUi_.bind();
    if (!aero::requireBoxes(context_.model, aero::hingeMomentCaption))
        return;
    const QListWidgetItem* item = cards_->currentItem();
    const char* missing = !item ? "The model has no CORD2R card to choose"
                          : !left_->isChecked() && !right_->isChecked() ? "Choose \"Left\" or \"Right\""
                                                                         : nullptr;
    if (missing) {
        context_.ui.message(this, QString::fromUtf8(missing) + QStringLiteral(": APPLY changes nothing."),
                            QString::fromUtf8(aero::hingeMomentCaption), common::MessageIcon::Warning);
        return;
    }
    const int s = surface_->currentIndex();
    const std::array<int, 6> leftIds = {1215, 1219, 1223, 1227, 1230, 1234};
    const std::array<int, 6> rightIds = {1217, 1221, 1225, 1229, 1230, 1234};
    if (left_->isChecked())
        field(leftIds[std::size_t(s)])->setText(item->text());
    if (right_->isChecked())
        field(rightIds[std::size_t(s)])->setText(item->text());
}

void HingeMomentPanel::compute()
{
    coreUi_.bind();
    const auto cards = typedCards();
    const auto sizes = cards ? typedSizes() : std::nullopt;
    std::array<double, 3> percents{};
    for (std::size_t k = 0; sizes && k < surfaceIds.size(); ++k) {
        QLineEdit* percent = field(surfaceIds[k].percent);
        const auto value = typedRealOf(*percent, fieldName(surfaceIds[k].percent), context_.ui, this);
        if (!value)
            return;
        percents[k] = *value;
    }
    if (!sizes)
        return;
    const std::optional<aero::HingeMomentRows> computed = aero::computeHingeMomentRows(context_.model, *cards, *sizes);
    if (!computed)
        return;
    const aero::HingeMomentRows& rows = *computed;
    const auto show = [this](int id, double value) {
        if (id)
            field(id)->setText(fieldText("%8.4f", value));
    };
    // A target that reads 0 (or no number) takes the computed value, so that a
    // fit starts from it.
    const auto showWithTarget = [&](int id, double value, int target) {
        show(id, value);
        if (fieldValue(*field(target)).value_or(0.0) == 0.0)
            fillField(*field(target), "%8.4f", value);
    };
    const std::array<std::pair<aero::SurfaceRows, aero::SurfaceRows>, 3> surfaceRows = {
        {{rows.aileronLeft, rows.aileronRight}, {rows.elevatorLeft, rows.elevatorRight}, {rows.rudder, {}}}};
    for (std::size_t k = 0; k < surfaceIds.size(); ++k) {
        const SurfaceIds& s = surfaceIds[k];
        const auto& [leftRows, rightRows] = surfaceRows[k];
        showWithTarget(s.b2Left, leftRows.b2, s.targetB2);
        show(s.b1Left, leftRows.b1);
        showWithTarget(s.b3Left, leftRows.b3, s.targetB3);
        show(s.b2Right, rightRows.b2);
        show(s.b1Right, rightRows.b1);
        show(s.b3Right, rightRows.b3);
        show(s.autoLeft, aero::automatism(leftRows.b2, leftRows.b3, percents[k]));
        show(s.autoRight, aero::automatism(rightRows.b2, rightRows.b3, percents[k]));
    }
    const std::array<std::pair<aero::TabRows, aero::TabRows>, 3> tabRows = {
        {{rows.aileronTabLeft, rows.aileronTabRight}, {rows.elevatorTabLeft, rows.elevatorTabRight},
         {rows.rudderTab, {}}}};
    for (std::size_t k = 0; k < tabIds.size(); ++k) {
        const TabIds& t = tabIds[k];
        show(t.c2Left, tabRows[k].first.c2);
        show(t.c1Left, tabRows[k].first.c1);
        show(t.c2Right, tabRows[k].second.c2);
        show(t.c1Right, tabRows[k].second.c1);
    }
    emit viewsChanged();
}

// Surfaces and tabs without boxes (fit fields closed) are passed over, and so
// is a surface or tab without a typed target: it keeps its factors. Every field is
// read before any fit, so that a refusal changes nothing. A fit that stopped on
// a zero hinge moment has told the user and keeps its fields.
void HingeMomentPanel::adjust()
{
    coreUi_.bind();
    // What the fits tell comes up once "COMPUTE" has shown the moments reached.
    const MessageHold held = holdMessages();
    if (!aero::requireUnitPressures(context_.model, aero::hingeMomentCaption) ||
        !aero::hingeSurfacesToFit(context_.model))
        return;
    const auto cards = typedCards();
    const auto sizes = cards ? typedSizes() : std::nullopt;
    if (!sizes || !aero::hingeCardsNamed(context_.model, *cards))
        return;
    const std::array<std::array<int, 4>, 3> fitIds = {
        {{1265, 1266, 1289, 1275}, {1270, 1271, 1272, 1287}, {1285, 1286, 1292, 1295}}};
    std::array<std::optional<aero::HingeFitInput>, 3> inputs;
    for (std::size_t k = 0; k < fitIds.size(); ++k) {
        const auto& [surfaceTarget, tabTarget, surfaceFactor, tabFactor] = fitIds[k];
        if (field(surfaceFactor)->isReadOnly())
            continue;
        // A tab without boxes (fields closed) has no factor to fit or keep.
        const bool tabOpen = !field(tabFactor)->isReadOnly();
        aero::HingeFitInput input;
        if (!typedTarget(surfaceTarget, input.surfaceTarget) ||
            (tabOpen && !typedTarget(tabTarget, input.tabTarget)))
            return;
        const auto fs = number(surfaceFactor);
        const auto ft = !fs ? std::nullopt : tabOpen ? number(tabFactor) : std::optional<double>(0.0);
        if (!ft)
            return;
        input.surfaceFactor = *fs;
        input.tabFactor = *ft;
        inputs[k] = input;
    }
    if (!aero::hingeTargetsTyped(context_.model, inputs))
        return;
    for (std::size_t k = 0; k < fitIds.size(); ++k) {
        if (!inputs[k])
            continue;
        const aero::HingeFit fit =
            aero::fitHingeFactors(context_.model, aero::HingeSurface(k), *cards, *sizes, *inputs[k]);
        if (fit.result == aero::HingeMatch::ZeroHingeMoment)
            continue;
        if (inputs[k]->surfaceTarget)
            fillField(*field(fitIds[k][2]), "%8.4f", fit.surfaceFactor);
        if (inputs[k]->tabTarget)
            fillField(*field(fitIds[k][3]), "%8.4f", fit.tabFactor);
    }
    QMetaObject::invokeMethod(
        this, [this, held] { applyWkk(); }, Qt::QueuedConnection);
}

// The link of the compatible cases runs before the recomputation.
void HingeMomentPanel::applyWkk()
{
    coreUi_.bind();
    const MessageHold held = holdMessages();
    std::array<double, 6> factors{};
    for (std::size_t k = 0; k < factorIds.size(); ++k) {
        if (field(factorIds[k])->isReadOnly())
            continue;  // a surface without boxes
        const auto value = number(factorIds[k]);
        if (!value)
            return;
        factors[k] = *value;
    }
    aero::applyHingeFactors(context_.model, factors);
    postPrivateMessage(this, PrivateMessage::TrimFlags);
    QMetaObject::invokeMethod(
        this, [this, held] { compute(); }, Qt::QueuedConnection);
}

// The Non Stationary tab's hinge moments use the cards and sizes these fields
// hold, whether typed, chosen with "APPLY" or shown on activation (then at the
// model's full precision).
void HingeMomentPanel::keepFieldsInModel()
{
    aero::HingeFieldValues& kept = context_.model.hingeFields;
    for (std::size_t k = 0; k < cardFieldIds.size(); ++k) {
        const auto id = common::typedInt(field(cardFieldIds[k])->text().toStdString());
        kept.cord2rIds[k] = std::nullopt;
        if (id && *id == std::int32_t(*id))
            kept.cord2rIds[k] = std::int32_t(*id);
    }
    for (std::size_t k = 0; k < surfaceIds.size(); ++k) {
        kept.areas[k] = fieldValue(*field(surfaceIds[k].area));
        kept.chords[k] = fieldValue(*field(surfaceIds[k].chord));
    }
}

QLineEdit* HingeMomentPanel::field(int id) const
{
    return qobject_cast<QLineEdit*>(control(id));
}

std::optional<aero::HingeCardIds> HingeMomentPanel::typedCards()
{
    aero::HingeCardIds cards{};
    for (std::size_t k = 0; k < cardFieldIds.size(); ++k) {
        QLineEdit& card = *field(cardFieldIds[k]);
        const auto id = typedIntOf(card, fieldName(cardFieldIds[k]), context_.ui, this);
        if (!id)
            return std::nullopt;
        if (*id != std::int32_t(*id)) {
            refuseTypedText(card, fieldName(cardFieldIds[k]), QStringLiteral("is beyond the range of CORD2R ids"),
                            context_.ui, this);
            return std::nullopt;
        }
        cards[k] = int(*id);
    }
    return cards;
}

std::optional<aero::SurfaceSizes> HingeMomentPanel::typedSizes()
{
    aero::SurfaceSizes sizes{};
    for (std::size_t k = 0; k < surfaceIds.size(); ++k) {
        const auto area = number(surfaceIds[k].area);
        const auto chord = area ? number(surfaceIds[k].chord) : std::nullopt;
        if (!chord)
            return std::nullopt;
        sizes[k] = {*area, *chord};
    }
    return sizes;
}

std::optional<double> HingeMomentPanel::number(int id)
{
    return fieldNumber(*field(id), fieldName(id), context_.ui, this);
}

bool HingeMomentPanel::typedTarget(int id, std::optional<double>& target)
{
    const QLineEdit& edit = *field(id);
    target.reset();
    if (edit.text().trimmed().isEmpty() || filledValue(edit))
        return true;
    target = number(id);
    return target.has_value();
}

}  // namespace gui
