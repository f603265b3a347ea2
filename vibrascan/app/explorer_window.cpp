/*
 * Shows the workspace as a tree with a root named after the workspace and three branches: General
 * Information, Modal Evolutions and Plots. The evolutions come from the program state's collection
 * and the plots from the plot window. Nodes are found by a text key kept under keyRole, and plot
 * nodes also carry their plot object under plotRole, so they can be matched after a rename. While
 * building_ is set, nodeEdited ignores item changes; otherwise an edited evolution value is stored
 * in that evolution's parameters and an edited plot node renames its plot. Toolbar, menu and drop
 * actions either change the state directly or emit a signal for the owning window to handle.
 */
#include "vibrascan/app/explorer_window.h"

#include <QAction>
#include <QDateTime>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QLayout>
#include <QLocale>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>

#include "vibrascan/app/data/number_text.h"
#include "vibrascan/app/data/program_state.h"
#include "vibrascan/app/plot_window.h"
#include "vibrascan/controls/evm_plot.h"
#include "views/ui_services.h"

namespace vibrascan {

namespace {

// keyRole holds the text key that node() searches for; plotRole holds the EvmPlot as a QObject
// pointer for plotOf.
constexpr int keyRole = Qt::UserRole;
constexpr int plotRole = Qt::UserRole + 1;

// A null item, or an item added without a key, gives an empty string.
QString keyOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, keyRole).toString() : QString();
}

// Uses the default locale, so the month abbreviation follows the user's language.
QString nowText()
{
    return QLocale().toString(QDateTime::currentDateTime(), QStringLiteral("dd-MMM-yyyy hh:mm:ss"));
}

// Tolerates null because node() gives null for a caption or key that is not in the tree.
void setBold(QTreeWidgetItem* item, bool bold)
{
    if (!item)
        return;
    QFont font = item->font(0);
    font.setBold(bold);
    item->setFont(0, font);
}

}  // namespace

ExplorerWindow::ExplorerWindow(ProgramState& state, PlotWindow& plots, gui::UiServices& ui,
                               QWidget* parent)
    : QWidget(parent), state_(state), plots_(plots), ui_(ui), tree_(new QTreeWidget),
      toolbar_(new QToolBar)
{
    setObjectName(QStringLiteral("wndEvolExplorer"));
    setWindowTitle(QStringLiteral("Modal Evolutions Explorer"));
    tree_->setObjectName(QStringLiteral("tvwEvolExplorer"));
    tree_->setHeaderHidden(true);
    // Ctrl+click marks evolutions; a plain click clears the marks.
    tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Editing starts from the edit key or from a click on an already selected item, and only on
    // items that carry ItemIsEditable: description and evolution values, and plot names.
    tree_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    toolbar_->setObjectName(QStringLiteral("tbrEvolExp"));
    toolbar_->setOrientation(Qt::Vertical);
    toolbar_->setIconSize(QSize(16, 16));
    // Compact buttons: the explorer's default place is a quarter of the height.
    toolbar_->setStyleSheet(QStringLiteral("QToolButton { padding: 0px; margin: 0px; } "
                                           "QToolBar::separator { height: 3px; }"));
    toolbar_->layout()->setSpacing(0);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(tree_, 1);
    layout->addWidget(toolbar_);

    buildToolbar();
    buildTree();

    // The signal passes both the previous and the newly active plot, so the bold mark moves from
    // one node to the other.
    connect(&plots_, &PlotWindow::plotActivated, this, &ExplorerWindow::markActivePlot);
    connect(tree_, &QTreeWidget::itemChanged, this, &ExplorerWindow::nodeEdited);
    // Drag events arrive at the view's viewport, not at the tree itself, so the viewport accepts
    // drops and eventFilter handles them.
    tree_->setAcceptDrops(true);
    tree_->viewport()->setAcceptDrops(true);
    tree_->viewport()->installEventFilter(this);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& where) {
        // Gives no value when the menu is dismissed; index 0 sets the reference, and index 1 is
        // left to the owner through multipleModesRequested.
        const std::optional<int> choice = ui_.popupMenuChoice(
            this, tree_->viewport()->mapToGlobal(where),
            {QStringLiteral("Set as reference"), QStringLiteral("Select multiple modes")});
        if (choice == 0)
            SetAsRef();
        else if (choice == 1)
            emit multipleModesRequested();
    });
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // Only plot nodes carry plotRole; for any other node plotOf gives null and the
        // double-click does nothing.
        if (EvmPlot* plot = plotOf(item))
            plots_.ActivatePlot(plot);
    });
    auto folderPicture = [this](QTreeWidgetItem* item, QStyle::StandardPixmap picture) {
        // Only the direct children of the root (General, Evols and Plots) swap their folder icon;
        // deeper nodes keep their own.
        if (item->parent() == tree_->topLevelItem(0))
            item->setIcon(0, style()->standardIcon(picture));
    };
    connect(tree_, &QTreeWidget::itemExpanded, this,
            [folderPicture](QTreeWidgetItem* item) { folderPicture(item, QStyle::SP_DirOpenIcon); });
    connect(tree_, &QTreeWidget::itemCollapsed, this,
            [folderPicture](QTreeWidgetItem* item) { folderPicture(item, QStyle::SP_DirClosedIcon); });
}

bool ExplorerWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != tree_->viewport())
        return QWidget::eventFilter(watched, event);
    // Drag enter and move are always consumed, but only drags carrying URLs are accepted, so other
    // drags show as not allowed.
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDropEvent*>(event);
        if (drag->mimeData()->hasUrls())
            drag->acceptProposedAction();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        // Only local files are passed on, and the signal is emitted even when the list is empty.
        QStringList files;
        for (const QUrl& url : drop->mimeData()->urls())
            if (url.isLocalFile())
                files << url.toLocalFile();
        drop->acceptProposedAction();
        emit filesDropped(files);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ExplorerWindow::buildToolbar()
{
    // Each action gets the key as object name, so it can be found later by that name.
    auto button = [this](const char* key, const QString& tip, QStyle::StandardPixmap picture) {
        QAction* action = toolbar_->addAction(style()->standardIcon(picture), tip);
        action->setObjectName(QString::fromLatin1(key));
        return action;
    };
    button("New", QStringLiteral("New Workspace"), QStyle::SP_FileIcon);
    connect(button("Open", QStringLiteral("Open Workspace"), QStyle::SP_DialogOpenButton),
            &QAction::triggered, this, &ExplorerWindow::openWorkspaceRequested);
    connect(button("Save", QString(), QStyle::SP_DialogSaveButton), &QAction::triggered, this,
            &ExplorerWindow::saveWorkspaceRequested);
    toolbar_->addSeparator();
    connect(button("Add", QStringLiteral("Add Modal Evolution"), QStyle::SP_FileDialogNewFolder),
            &QAction::triggered, this, &ExplorerWindow::addEvolutionsRequested);
    connect(button("Remove", QStringLiteral("Remove Modal Evolution"), QStyle::SP_TrashIcon),
            &QAction::triggered, this, &ExplorerWindow::removeEvolution);
    toolbar_->addSeparator();
    connect(button("Select", QStringLiteral("Select Modal Evolution"), QStyle::SP_ArrowRight),
            &QAction::triggered, this, &ExplorerWindow::selectIntoPlot);
    toolbar_->addSeparator();
    connect(button("AddPlot", QStringLiteral("Insert New Plot"), QStyle::SP_FileDialogDetailedView),
            &QAction::triggered, this, [this] { addPlotNode(plots_.AddPlot(QString())); });
    connect(button("CopyPlot", QStringLiteral("Copy Active Plot"), QStyle::SP_FileDialogContentsView),
            &QAction::triggered, this, [this] { addPlotNode(plots_.CopyPlot(QString())); });
    connect(button("RemovePlot", QStringLiteral("Remove Active Plot"), QStyle::SP_DialogCloseButton),
            &QAction::triggered, this, &ExplorerWindow::removePlot);
}

void ExplorerWindow::buildTree()
{
    // Set while the fixed nodes are created, so the itemChanged signals that text and flags raise
    // do not reach nodeEdited.
    building_ = true;
    QTreeWidgetItem* root = addNode(nullptr, QStringLiteral("Root"), QStringLiteral("Untitled (Untitled.vsw)"));
    root->setIcon(0, style()->standardIcon(QStyle::SP_DriveFDIcon));
    QTreeWidgetItem* general = addNode(root, QStringLiteral("Gener"), QStringLiteral("General Information"));
    // Each value sits as the single keyless child of a keyed holder node, which is the shape
    // valueOf and setValueOf read; the description starts as three spaces and is the only general
    // value that can be edited.
    addNode(addNode(general, QStringLiteral("AnaDesc"), QStringLiteral("Analysis Description")), QString(),
            QStringLiteral("   "))
        ->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    addNode(addNode(general, QStringLiteral("Date_Created"), QStringLiteral("Date Created")), QString(), nowText());
    addNode(addNode(general, QStringLiteral("Date_Modified"), QStringLiteral("Date Modified")), QString(),
            QString());
    addNode(root, QStringLiteral("Evols"), QStringLiteral("Modal Evolutions"));
    addNode(root, QStringLiteral("Plots"), QStringLiteral("Plots"));
    for (int i = 0; i < root->childCount(); ++i)
        root->child(i)->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
    building_ = false;
    // These two fill functions set building_ themselves, so they run after it has been cleared
    // here.
    FillEvolsNode();
    FillPlotsNode();
    root->setExpanded(true);
    // The null previous plot means only the current active plot is made bold.
    markActivePlot(nullptr, plots_.ActivePlot());
}

QTreeWidgetItem* ExplorerWindow::addNode(QTreeWidgetItem* parent, const QString& key, const QString& text)
{
    // New items are enabled and selectable but not editable; callers add ItemIsEditable where it
    // is needed.
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
    item->setText(0, text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (!key.isEmpty())
        item->setData(0, keyRole, key);
    return item;
}

QTreeWidgetItem* ExplorerWindow::node(const QString& key) const
{
    // Walks the whole tree depth first and returns the first match. Evolution names, plot captions
    // and the fixed keys share one key space, so a duplicate resolves to whichever node comes
    // first.
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        if (keyOf(*it) == key)
            return *it;
    return nullptr;
}

QString ExplorerWindow::valueOf(const QString& key) const
{
    QTreeWidgetItem* item = node(key);
    // The value is the text of the holder's first child; a missing key, or a holder with no
    // children, gives an empty string.
    return item && item->childCount() > 0 ? item->child(0)->text(0) : QString();
}

void ExplorerWindow::setValueOf(const QString& key, const QString& text)
{
    if (QTreeWidgetItem* item = node(key); item && item->childCount() > 0) {
        // Guarded so that a change made by the program is not taken for a user edit in nodeEdited.
        building_ = true;
        item->child(0)->setText(0, text);
        building_ = false;
    }
}

void ExplorerWindow::setRootText(const QString& text)
{
    building_ = true;
    tree_->topLevelItem(0)->setText(0, text);
    building_ = false;
}

void ExplorerWindow::stampModified()
{
    setValueOf(QStringLiteral("Date_Modified"), nowText());
}

void ExplorerWindow::FillEvolsNode()
{
    QTreeWidgetItem* evols = node(QStringLiteral("Evols"));
    building_ = true;
    // Evolutions already present as a node key are skipped, so this can run again after more
    // evolutions load.
    for (const std::shared_ptr<EVM>& evolution : state_.EvolCollection.items()) {
        const QString name = QString::fromStdString(evolution->Name);
        if (node(name))
            continue;
        QTreeWidgetItem* branch = addNode(evols, name, name);
        branch->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
        const Param& param = evolution->Param;
        auto value = [this](QTreeWidgetItem* under, const QString& text) {
            addNode(under, QString(), text)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        };
        // The holders are created in the fixed order Airplane, Mass, Mach, Method, Legend;
        // storeParameters reads child positions 0 to 2 by this order.
        value(addNode(branch, name + QStringLiteral("_airplane"), QStringLiteral("Airplane")),
              QString::fromStdString(param.Airplane));
        QTreeWidgetItem* mass = addNode(branch, name + QStringLiteral("_mass"), QStringLiteral("Mass Conf."));
        mass->setIcon(0, style()->standardIcon(QStyle::SP_DialogApplyButton));
        value(mass, QString::fromStdString(param.Mass));
        value(addNode(branch, name + QStringLiteral("_mach"), QStringLiteral("Mach No.")),
              QString::number(double(param.Mach)));
        value(addNode(branch, name + QStringLiteral("_method"), QStringLiteral("Method")),
              QString::fromStdString(evolution->Method));
        QTreeWidgetItem* legend = addNode(branch, name + QStringLiteral("_legend"), QStringLiteral("Legend"));
        // One editable value node is added for each legend entry of the evolution.
        for (const auto& entry : param.Legends)
            value(legend, QString::fromStdString(entry.item));
    }
    building_ = false;
}

void ExplorerWindow::FillPlotsNode()
{
    // Adds nodes only for plots whose caption is not yet a key in the tree.
    for (EvmPlot* plot : plots_.evpVgf())
        if (!node(plot->Caption()))
            addPlotNode(plot);
}

void ExplorerWindow::addPlotNode(EvmPlot* plot)
{
    building_ = true;
    QTreeWidgetItem* item = addNode(node(QStringLiteral("Plots")), plot->Caption(), plot->Caption());
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    // The plot object is kept with the node, so plotOf still finds it after the caption changes.
    item->setData(0, plotRole, QVariant::fromValue(static_cast<QObject*>(plot)));
    building_ = false;
}

void ExplorerWindow::enterPlot(EvmPlot* plot)
{
    QTreeWidgetItem* plotsNode = node(QStringLiteral("Plots"));
    // The node is matched by its plot object, not its caption, so a renamed plot gets its text and
    // key updated; a plot with no node gets a new one.
    for (int i = 0; i < plotsNode->childCount(); ++i) {
        QTreeWidgetItem* item = plotsNode->child(i);
        if (plotOf(item) == plot) {
            building_ = true;
            item->setText(0, plot->Caption());
            item->setData(0, keyRole, plot->Caption());
            building_ = false;
            return;
        }
    }
    addPlotNode(plot);
}

void ExplorerWindow::markActivePlot(EvmPlot* previous, EvmPlot* active)
{
    building_ = true;
    // Both nodes are found by caption key; a caption with no node is skipped by setBold.
    if (previous)
        setBold(node(previous->Caption()), false);
    if (active)
        setBold(node(active->Caption()), true);
    building_ = false;
}

std::shared_ptr<EVM> ExplorerWindow::evolutionOf(const QTreeWidgetItem* item) const
{
    // Only direct children of Evols count, so a holder or value node whose key matches an
    // evolution name gives null. The lookup also gives null once the evolution has left the
    // collection.
    if (!item || item->parent() != node(QStringLiteral("Evols")))
        return nullptr;
    return state_.EvolCollection.find(keyOf(item).toStdString());
}

EvmPlot* ExplorerWindow::plotOf(const QTreeWidgetItem* item) const
{
    // Gives null for nodes without plotRole and for objects that are not EvmPlot.
    return item ? qobject_cast<EvmPlot*>(item->data(0, plotRole).value<QObject*>()) : nullptr;
}

std::shared_ptr<EVM> ExplorerWindow::selectedEvolution() const
{
    return evolutionOf(tree_->currentItem());
}

void ExplorerWindow::SetAsRef()
{
    QTreeWidgetItem* selected = tree_->currentItem();
    const std::shared_ptr<EVM> evolution = evolutionOf(selected);
    if (!evolution)
        return;
    building_ = true;
    // Bold is cleared on every node in the tree, then set on the chosen evolution node only.
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        setBold(*it, false);
    setBold(selected, true);
    building_ = false;
    state_.RefEvol = evolution;
}

// The evolution's series leave every plot before the evolution goes.
void ExplorerWindow::removeEvolution()
{
    QTreeWidgetItem* selected = tree_->currentItem();
    const std::shared_ptr<EVM> evolution = evolutionOf(selected);
    if (!evolution)
        return;
    // Removes each series whose mode's parent evolution is this one; series without a mode stay.
    // Listeners get seriesChanged before the evolution leaves the collection.
    for (EvmPlot* plot : plots_.evpVgf())
        std::erase_if(plot->SeriesCollection(), [&evolution](const std::shared_ptr<Series>& series) {
            return series->AeMode && series->AeMode->Parent.lock() == evolution;
        });
    emit seriesChanged();
    state_.EvolCollection.remove(evolution->Name);
    // Deleting the item also takes its whole branch out of the tree.
    delete selected;
}

void ExplorerWindow::selectIntoPlot()
{
    if (!plots_.ActivePlot()) {
        ui_.message(this, QStringLiteral("Please, ativate a plot first."), QStringLiteral("Vibrascan"),
                    common::MessageIcon::None);
        return;
    }
    QTreeWidgetItem* evols = node(QStringLiteral("Evols"));
    std::vector<std::shared_ptr<AeMode>> modes;
    for (int i = 0; i < evols->childCount(); ++i) {
        QTreeWidgetItem* item = evols->child(i);
        // Takes every selected evolution node plus the current one, and from each only its first
        // mode. Evolutions with no modes are skipped, so modesChosen can carry an empty list.
        if (!item->isSelected() && item != tree_->currentItem())
            continue;
        const std::shared_ptr<EVM> evolution = evolutionOf(item);
        if (evolution && !evolution->Modes.empty())
            modes.push_back(evolution->Modes.front());
    }
    emit modesChosen(modes);
}

void ExplorerWindow::removePlot()
{
    QTreeWidgetItem* selected = tree_->currentItem();
    EvmPlot* plot = plotOf(selected);
    // Does nothing unless the current node is a plot node, and the first plot in the plot window's
    // list is never removed.
    if (!plot || plot == plots_.evpVgf().front())
        return;
    plots_.RemovePlot(plot);
    delete selected;
}

void ExplorerWindow::nodeEdited(QTreeWidgetItem* item)
{
    if (building_)
        return;
    QTreeWidgetItem* parent = item->parent();
    // An evolution value sits two levels below its evolution node (evolution, holder, value),
    // while plot nodes are direct children of Plots. Edits elsewhere, such as the analysis
    // description, are not handled here.
    if (parent && parent->parent() && evolutionOf(parent->parent()))
        storeParameters(parent->parent());
    else if (parent && parent == node(QStringLiteral("Plots")))
        renamePlot(item);
}

void ExplorerWindow::renamePlot(QTreeWidgetItem* item)
{
    EvmPlot* plot = plotOf(item);
    const QString text = item->text(0);
    bool taken = false;
    // The new name must differ from the text of every other node, not only other plots. For
    // example, "Plots" is refused because the folder has that text.
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        taken = taken || (*it != item && (*it)->text(0) == text);
    if (taken || text.isEmpty()) {
        ui_.message(this, QStringLiteral("This name already exist. Please, select another one."),
                    QStringLiteral("Vibrascan"), common::MessageIcon::Warning);
        building_ = true;
        // The rejected text is replaced by the plot's unchanged caption under building_, so the
        // revert does not come back through nodeEdited.
        item->setText(0, plot->Caption());
        building_ = false;
        return;
    }
    plot->setCaption(text);
    // The key follows the caption, so node() and markActivePlot find the plot under its new name.
    item->setData(0, keyRole, text);
    plots_.ActivatePlot(plot);
}

// The three values are taken from the tree, whichever of them was edited; a
// Mach number that does not read keeps the evolution's own.
void ExplorerWindow::storeParameters(QTreeWidgetItem* evolutionNode)
{
    const std::shared_ptr<EVM> evolution = evolutionOf(evolutionNode);
    Param& param = evolution->Param;
    // Reads the first child of the holder at a position fixed by FillEvolsNode: 0 is Airplane, 1
    // is Mass, 2 is Mach. Method and legend edits also reach this method, but only these three are
    // read.
    auto value = [evolutionNode](int position) {
        QTreeWidgetItem* holder = evolutionNode->child(position);
        return holder->childCount() > 0 ? holder->child(0)->text(0) : QString();
    };
    param.Airplane = value(0).toStdString();
    param.Mass = value(1).toStdString();
    const std::optional<double> mach = parseNumber(value(2).toStdString());
    if (mach) {
        param.Mach = float(*mach);
        return;
    }
    // Airplane and Mass have already been stored. Only the Mach text is put back to the value the
    // evolution keeps.
    ui_.message(this, QStringLiteral("The Mach No. \"%1\" is not a number.").arg(value(2)),
                QStringLiteral("Vibrascan"), common::MessageIcon::Warning);
    setValueOf(QString::fromStdString(evolution->Name) + QStringLiteral("_mach"),
               QString::number(double(param.Mach)));
}

}  // namespace vibrascan
