#include "gui/wkk_panel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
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

#include "aero/steady_comparison_tables.h"
#include "aero/wkk_commands.h"
#include "gui/coefficient_tabs.h"
#include "gui/compact_fields.h"
#include "gui/list_choices.h"
#include "gui/list_texts.h"
#include "gui/tabs.h"
#include "model/aero_model_data.h"
#include "views/command_run.h"
#include "views/message_hold.h"
#include "views/typed_number.h"
#include "views/ui_services.h"

namespace gui {

namespace {

const QString cardFilter = QStringLiteral("Text Files (*.dat);;All Files (*.*)");

// The scaled components, top to bottom: check box, caption, first and second edit.
struct ParametricRow {
    int check;
    const char* caption;
    int first, second;
};
constexpr std::array<ParametricRow, 6> parametricRows = {{
    {1292, "Wing", 1298, 1299},
    {1294, "HTail", 1300, 1301},
    {1293, "VTail", 1302, 1303},
    {1295, "Aileron", 1304, 1305},
    {1296, "Elevator", 1306, 1307},
    {1297, "Rudder", 1308, 1309},
}};

QListWidget* itemList(int id)
{
    auto* list = named(new QListWidget, id);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return list;
}

// The lists of a transfer group as its messages name them.
struct TransferNames {
    QString group;            // the group's caption
    QString items;            // what the lists hold, such as "cases"
    QString whenNoneOffered;  // what fills the offered list when it is empty
};

// An offered list, the list of used items and the buttons that move items
// between them: "Add >>" appends the selected offered items, "<< Remove"
// drops the selected used ones, "Clean" empties the used list. A button with
// nothing to take says what to choose or do first.
QGridLayout* transferLists(const ListCommandUi& ui, const TransferNames& names, QListWidget* offered,
                           QListWidget* used, std::array<QPushButton*, 3> buttons)
{
    const auto& [add, remove, clean] = buttons;
    const auto offeredList = [names, offered] {
        return ChoiceList{*offered, QStringLiteral("the left-hand list of \"%1\"").arg(names.group), names.items};
    };
    const auto usedList = [names, used] {
        return ChoiceList{*used, QStringLiteral("the right-hand list of \"%1\"").arg(names.group), names.items};
    };
    QObject::connect(add, &QPushButton::clicked, used, [=] {
        if (!requireSelection(ui, offeredList(), QStringLiteral("add"), names.whenNoneOffered))
            return;
        for (int row = 0; row < offered->count(); ++row)
            if (offered->item(row)->isSelected())
                used->addItem(offered->item(row)->text());
    });
    QObject::connect(remove, &QPushButton::clicked, used, [=] {
        if (requireSelection(ui, usedList(), QStringLiteral("remove")))
            qDeleteAll(used->selectedItems());
    });
    QObject::connect(clean, &QPushButton::clicked, used, [=] {
        if (requireEntries(ui, usedList(), QStringLiteral("clean")))
            used->clear();
    });
    auto* column = new QVBoxLayout;
    column->addStretch();
    for (QPushButton* b : buttons)
        column->addWidget(b);
    column->addStretch();
    auto* grid = new QGridLayout;
    grid->setSpacing(3);
    grid->addWidget(offered, 0, 0);
    grid->addLayout(column, 0, 1);
    grid->addWidget(used, 0, 2);
    return grid;
}

}  // namespace

WkkPanel::WkkPanel(const PanelContext& context, QWidget* parent)
    : ControlPanel(tabTable[tab::Wkk].panelTemplate, tabTable[tab::Wkk].panelBorder, parent),
      context_(context),
      progressBar_(named(new QProgressBar(this), 1313)),
      coreUi_(context.model, context.ui, this, progressBar_)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(createStaticAdjustGroup(), 3);
    layout->addWidget(createUnsteadyGroup(), 2);
    layout->addWidget(createValueGroup());
    auto* row = new QHBoxLayout;
    row->addWidget(createParametricGroup());
    row->addWidget(createExportGroup(), 0, Qt::AlignTop);
    layout->addLayout(row);
    layout->addWidget(createConversionRow());
    progressBar_->setTextVisible(false);
    progressBar_->setMaximumHeight(10);
    layout->addWidget(progressBar_);
}

QWidget* WkkPanel::createStaticAdjustGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Static Adjust"));
    auto* column = new QVBoxLayout(group);
    column->setSpacing(3);

    using aero::CorrectionFit;
    const struct {
        int id;
        const char* caption;
        CorrectionFit fit;
    } fits[] = {
        {1256, "Jadic - WKK", CorrectionFit::WkkJadic},
        {1255, "Giesing", CorrectionFit::WkkGiesing},
        {1254, "DownWash - Jadic", CorrectionFit::DownwashJadic},
        {1257, "Jadic - WJJ", CorrectionFit::WjjJadic},
        {1268, "DownWash - Giesing", CorrectionFit::DownwashGiesing},
    };
    auto* force = button(1325, QStringLiteral("Force"));
    auto* parametric = button(1253, QStringLiteral("DownWash - Force"));
    auto* grid = new QGridLayout;
    grid->setSpacing(3);
    grid->addWidget(force, 0, 0);
    grid->addWidget(parametric, 0, 1);
    int place = 2;
    for (const auto& f : fits) {
        auto* widget = button(f.id, QString::fromUtf8(f.caption));
        grid->addWidget(widget, place / 3, place % 3);
        ++place;
        connect(widget, &QPushButton::clicked, this, [this, fit = f.fit, widget] { writeFit(fit, widget->text()); });
    }
    grid->addWidget(button(1269, QStringLiteral("TEST")), place / 3, place % 3);
    ++place;
    grid->addWidget(button(1270, QStringLiteral("ZTRAN")), place / 3, place % 3);
    column->addLayout(grid);
    connect(force, &QPushButton::clicked, this, &WkkPanel::writeForce);
    connect(parametric, &QPushButton::clicked, this, &WkkPanel::writeParametricFamily);

    fitCases_ = itemList(1258);
    for (const char* name : aero::fitCaseNames)
        fitCases_->addItem(QString::fromUtf8(name));
    usedFitCases_ = itemList(1262);
    auto* trim = new QGroupBox(QStringLiteral("Trim - Jadic / Giesing"));
    trim->setLayout(transferLists({context_.ui, this, QStringLiteral("WKK")},
                                  {trim->title(), QStringLiteral("cases"), QString()}, fitCases_, usedFitCases_,
                                  {button(1259, QStringLiteral("Add >>")), button(1260, QStringLiteral("<< Remove")),
                                   button(1261, QStringLiteral("Clean"))}));
    column->addWidget(trim, 1);
    return group;
}

QWidget* WkkPanel::createUnsteadyGroup()
{
    auto* group = new QGroupBox(QStringLiteral("AIC unsteady matrix adjust"));
    auto* column = new QVBoxLayout(group);
    column->setSpacing(3);
    ajjItems_ = itemList(1263);
    usedAjjItems_ = itemList(1264);
    const TransferNames names = {group->title(), QStringLiteral("items"),
                                 QStringLiteral("press \"Compute\" on the Non Stationary tab, or pick a folder of WKK "
                                                "files to convert, first")};
    column->addLayout(transferLists({context_.ui, this, QStringLiteral("WKK")}, names, ajjItems_, usedAjjItems_,
                                    {button(1265, QStringLiteral("Add >>")), button(1266, QStringLiteral("<<Remove")),
                                     button(1267, QStringLiteral("Clean"))}),
                      1);

    auto* aic = button(1275, QStringLiteral("AIC"));
    giesing_ = named(new QRadioButton(QStringLiteral("Giesing")), 1375);
    direct_ = named(new QRadioButton(QStringLiteral("Direct")), 1376);
    downWash_ = named(new QRadioButton(QStringLiteral("DownWash")), 1377);
    auto* method = new QGroupBox(QStringLiteral("Method"));
    auto* radios = new QHBoxLayout(method);
    radios->setContentsMargins(4, 0, 4, 0);
    auto* exclusive = new QButtonGroup(method);
    for (QRadioButton* radio : {giesing_, direct_, downWash_}) {
        exclusive->addButton(radio);
        radios->addWidget(radio);
    }
    auto* row = new QHBoxLayout;
    row->addWidget(aic);
    row->addWidget(method, 1);
    column->addLayout(row);
    connect(aic, &QPushButton::clicked, this, &WkkPanel::correctAjj);
    return group;
}

QWidget* WkkPanel::createValueGroup()
{
    const struct {
        int id;
        const char* label;
    } values[] = {
        {1271, "Maximum value in main diagonal"},
        {1272, "Minimum value in main diagonal"},
        {1273, "Maximum value in matrix"},
        {1274, "Minimum value in matrix"},
    };
    auto* grid = new QGridLayout;
    int row = 0;
    for (const auto& v : values) {
        extremes_[std::size_t(row)] = compactEdit(v.id, true, 80);
        grid->addWidget(new QLabel(QString::fromUtf8(v.label)), row, 0);
        grid->addWidget(extremes_[std::size_t(row)], row, 1);
        ++row;
    }
    grid->setColumnStretch(0, 1);
    return compactGroup(QStringLiteral("Value"), grid);
}

QWidget* WkkPanel::createParametricGroup()
{
    auto* grid = new QGridLayout;
    for (std::size_t k = 0; k < parametricRows.size(); ++k) {
        const ParametricRow& p = parametricRows[k];
        scaled_[k] = named(new QCheckBox(QString::fromUtf8(p.caption)), p.check);
        grid->addWidget(scaled_[k], int(k), 0);
        int column = 1;
        for (int id : {p.first, p.second}) {
            QLineEdit* edit = compactEdit(id, false, 56);
            edit->setText(QStringLiteral("1.00"));
            scales_[k][std::size_t(column - 1)] = edit;
            grid->addWidget(edit, int(k), column++);
        }
    }
    return compactGroup(QStringLiteral("Parametric"), grid);
}

QWidget* WkkPanel::createExportGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Export"));
    auto* column = new QVBoxLayout(group);
    column->setSpacing(3);
    const struct {
        int id;
        const char* caption;
        aero::ComparisonTable table;
    } exports[] = {
        {1103, "dCP/dAngle", aero::ComparisonTable::Dcp},
        {1104, "dCL/dAngle", aero::ComparisonTable::Cl},
        {1105, "dXCA/dAngle", aero::ComparisonTable::Xca},
    };
    for (const auto& e : exports) {
        auto* widget = button(e.id, QString::fromUtf8(e.caption));
        column->addWidget(widget);
        connect(widget, &QPushButton::clicked, this, [this, table = e.table] { exportTable(table); });
    }
    return group;
}

QWidget* WkkPanel::createConversionRow()
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    conversionFolder_ = named(new QLineEdit(QStringLiteral("Convert WKK to WDONWJJ")), 1115);
    conversionFolder_->setReadOnly(true);
    auto* choose = button(1396, QStringLiteral("..."));
    convert_ = button(1397, QStringLiteral("OK"), false);
    choose->setMaximumWidth(36);
    convert_->setMaximumWidth(48);
    row->addWidget(conversionFolder_, 1);
    row->addWidget(choose);
    row->addWidget(convert_);
    connect(choose, &QPushButton::clicked, this, &WkkPanel::chooseConversionFolder);
    connect(convert_, &QPushButton::clicked, this, &WkkPanel::convertFolder);
    return holder;
}

// --- Commands -------------------------------------------------------------------------------

void WkkPanel::writeFit(aero::CorrectionFit fit, const QString& caption)
{
    using aero::CorrectionFit;
    coreUi_.bind();
    if (!aero::fileCommandCanStart(context_.model, true))
        return;
    const QString path = chosenSavePath();
    if (path.isEmpty())
        return;
    // The Giesing WKK holds only a diagonal: no n^3 step, no large file.
    const CommandRun run(this, caption,
                         fit == CorrectionFit::WkkGiesing ? CommandRun::Cancel::NotOffered : CommandRun::Cancel::Offered,
                         progressBar_);
    aero::MatrixExtremes extremes;
    const bool showsExtremes = fit == CorrectionFit::DownwashJadic;
    if (aero::fitAndWriteCorrection(context_.model, fit, aero::fitCaseFlags(toStdStrings(itemTexts(usedFitCases_))),
                                    toPath(path), showsExtremes ? &extremes : nullptr) &&
        showsExtremes)
        showExtremes(extremes);
}

// The report is computed anew for the factors written.
void WkkPanel::writeForce()
{
    coreUi_.bind();
    // Its report holds coefficients of the pressures.
    if (!aero::fileCommandCanStart(context_.model, true))
        return;
    // The report reads the typed targets and Mach: refuse them before anything changes.
    if (!coefficientReport(context_.panels, context_.ui, this))
        return;
    const QString path = chosenSavePath();
    if (path.isEmpty())
        return;
    const CommandRun run(this, QStringLiteral("Force"), CommandRun::Cancel::NotOffered, progressBar_);
    aero::writeForceFile(context_.model, toPath(path),
                         [this](bool unselectCompatible) { return refreshedCoefficients(unselectCompatible); });
    emit viewsChanged();
}

void WkkPanel::writeParametricFamily()
{
    coreUi_.bind();
    if (!aero::fileCommandCanStart(context_.model, true))
        return;
    // Every report of the family reads the same typed targets: refuse them before anything changes.
    if (!coefficientReport(context_.panels, context_.ui, this))
        return;
    aero::ParametricScales scales;
    for (std::size_t k = 0; k < scales.size(); ++k) {
        scales[k] = {scaled_[k]->isChecked(), scales_[k][0]->text().toStdString(),
                     scales_[k][1]->text().toStdString()};
        // A checked component is scaled by what was typed, never by a guess.
        for (const QLineEdit* scale : scales_[k])
            if (scales[k].checked &&
                !typedRealOf(*scale, QString::fromUtf8(parametricRows[k].caption), context_.ui, this))
                return;
    }
    const QString path = chosenSavePath();
    if (path.isEmpty())
        return;
    const CommandRun run(this, QStringLiteral("DownWash - Force"), CommandRun::Cancel::Offered, progressBar_);
    const CoefficientTabFields shownBefore(context_.panels, context_.model);
    aero::MatrixExtremes extremes;
    const bool written = aero::writeParametricFamily(
        context_.model, toPath(path), scales,
        [this](bool unselectCompatible) { return refreshedCoefficients(unselectCompatible); }, extremes);
    if (written)
        showExtremes(extremes);
    else
        shownBefore.giveBack();  // as the model is
    emit viewsChanged();
}

// Reads the Non Stationary tab's frequencies, modes, AJJ folder, files and
// format. Cases lent to a conversion come back first.
void WkkPanel::correctAjj()
{
    coreUi_.bind();
    // What the command tells comes up once the tab shows its end.
    const MessageHold held = holdMessages();
    const aero::AjjMethod method = giesing_->isChecked()    ? aero::AjjMethod::Giesing
                                   : direct_->isChecked()   ? aero::AjjMethod::Direct
                                   : downWash_->isChecked() ? aero::AjjMethod::DownWash
                                                            : aero::AjjMethod::None;
    if (!aero::ajjCorrectionCanStart(context_.model, method))
        return;
    if (convert_->isEnabled())
        giveCasesBack();
    const auto control = [this](int id) { return context_.panels.control(tab::NonStationary, id); };
    const auto count = [&](int id) {
        const auto* list = qobject_cast<const QListWidget*>(control(id));
        return list ? list->count() : 0;
    };
    const auto checked = [&](int id) {
        const auto* radio = qobject_cast<const QRadioButton*>(control(id));
        return radio && radio->isChecked();
    };
    aero::AjjCorrectionRequest request;
    request.method = method;
    request.format = checked(1380)   ? aero::AjjFormat::Ascii
                     : checked(1381) ? aero::AjjFormat::Binary
                                     : aero::AjjFormat::Unchosen;
    if (const auto* folder = qobject_cast<const QLineEdit*>(control(1023)))
        request.folder = toPath(folder->text());
    if (const auto* files = qobject_cast<const QListWidget*>(control(1350)))
        request.files = toStdStrings(itemTexts(files));
    request.frequencyCount = count(1331);
    request.modeCount = count(1330);
    request.modeFlags = aero::ajjModeFlags(toStdStrings(itemTexts(usedAjjItems_)));
    const CommandRun run(this, QStringLiteral("AIC"), CommandRun::Cancel::Offered, progressBar_);
    aero::MatrixExtremes correction;
    if (aero::correctAjjFiles(context_.model, request, &correction))
        showExtremes(correction);
}

void WkkPanel::exportTable(aero::ComparisonTable table)
{
    coreUi_.bind();
    if (!aero::fileCommandCanStart(context_.model, false) || !aero::comparisonTableHasRows(context_.model, table))
        return;
    const QString path = chosenSavePath();
    if (path.isEmpty())
        return;
    const CommandRun run(this, QStringLiteral("Export"), CommandRun::Cancel::NotOffered, progressBar_);
    aero::writeComparisonTable(context_.model, table, toPath(path));
}

// The folder's files, sorted by name, are offered for the conversion in the
// lists of the unsteady cases, which are kept to come back after it.
void WkkPanel::chooseConversionFolder()
{
    coreUi_.bind();
    if (!aero::fileCommandCanStart(context_.model, false))
        return;
    const QString folder = context_.ui.folder(this, QStringLiteral("Convert WKK to WDONWJJ"));
    if (folder.isEmpty())
        return;
    if (!listsHoldConversion())
        keptCases_ = {itemTexts(ajjItems_), itemTexts(usedAjjItems_)};
    conversionFolder_->setText(folder);
    conversionFiles_ = QDir(folder).entryList(QDir::Files, QDir::Name);
    ajjItems_->clear();
    ajjItems_->addItems(conversionFiles_);
    usedAjjItems_->clear();
    convert_->setEnabled(true);
}

void WkkPanel::convertFolder()
{
    coreUi_.bind();
    // What the command tells comes up once the tab shows its end.
    const MessageHold held = holdMessages();
    if (!aero::fileCommandCanStart(context_.model, true))
        return;
    if (usedAjjItems_->count() == 0) {
        context_.ui.message(this,
                            QStringLiteral("Nothing to convert: move the WKK files to the right-hand list of "
                                           "\"AIC unsteady matrix adjust\" (\"Add >>\") first."),
                            QStringLiteral("Convert WKK to WDONWJJ"), common::MessageIcon::Warning);
        return;
    }
    if (!coefficientReport(context_.panels, context_.ui, this))
        return;
    const CommandRun run(this, QStringLiteral("Convert WKK to WDONWJJ"), CommandRun::Cancel::Offered, progressBar_);
    const CoefficientTabFields shownBefore(context_.panels, context_.model);
    if (aero::convertWkkFolder(context_.model, toPath(conversionFolder_->text()),
                               toStdStrings(itemTexts(usedAjjItems_)), [this](bool unselectCompatible) {
                                   return refreshedCoefficients(unselectCompatible);
                               }) == aero::Conversion::Stopped) {
        // As the model is; the files stay listed for another go.
        shownBefore.giveBack();
        return;
    }
    giveCasesBack();
    emit viewsChanged();
}

// --- Helpers ------------------------------------------------------------------------------

// The lists still show the conversion's files (no Compute of the Non
// Stationary tab has put its cases in since).
bool WkkPanel::listsHoldConversion() const
{
    return convert_->isEnabled() && itemTexts(ajjItems_) == conversionFiles_;
}

// The unsteady cases and modes come back in place of the conversion's files;
// a new conversion starts by picking the folder again.
void WkkPanel::giveCasesBack()
{
    if (listsHoldConversion()) {
        ajjItems_->clear();
        ajjItems_->addItems(keptCases_.offered);
        usedAjjItems_->clear();
        usedAjjItems_->addItems(keptCases_.used);
    }
    keptCases_ = {};
    conversionFiles_.clear();
    convert_->setEnabled(false);
}

QString WkkPanel::chosenSavePath()
{
    return context_.ui.saveFile(this, cardFilter, QStringLiteral("dat"));
}

// The other tabs bind the model to their own progress bars while they run:
// the command's binding is put back.
aero::AdjustedCoefficients WkkPanel::refreshedCoefficients(bool unselectCompatible)
{
    common::CoreUi* const commandUi = context_.model.ui;
    refreshCoefficientTabs(context_.panels, unselectCompatible);
    context_.model.ui = commandUi;
    return coefficientReport(context_.panels, context_.ui, this).value_or(aero::AdjustedCoefficients{});
}

void WkkPanel::showExtremes(const aero::MatrixExtremes& extremes)
{
    const double values[] = {extremes.maxDiagonal, extremes.minDiagonal, extremes.maxEntry, extremes.minEntry};
    for (std::size_t k = 0; k < extremes_.size(); ++k)
        extremes_[k]->setText(fieldText("%8.5f", values[k]));
    extremesBuild_ = context_.model.boxModelBuild;
}

void WkkPanel::showEvent(QShowEvent* event)
{
    ControlPanel::showEvent(event);
    forgetDataOfOldBoxes();
}

// A model read or divided since drops the extremes of the matrices of its old
// boxes, and the unsteady cases and modes computed for them: the lists offer
// what the model holds computed (nothing until the next "Compute"). A
// folder's files listed for a conversion stay; the cases coming back after it
// are the model's.
void WkkPanel::forgetDataOfOldBoxes()
{
    const aero::AeroModelData& model = context_.model;
    if (extremesBuild_ != model.boxModelBuild)
        for (QLineEdit* field : extremes_)
            field->clear();
    QStringList cases;
    for (const std::string& item : model.unsteadyCaseList)
        cases << QString::fromStdString(item);
    if (listsHoldConversion()) {
        if (keptCases_.offered != cases)
            keptCases_ = {cases, {}};
    } else if (itemTexts(ajjItems_) != cases) {
        ajjItems_->clear();
        ajjItems_->addItems(cases);
        usedAjjItems_->clear();
    }
}

}  // namespace gui
