#pragma once
// "Modal Evolutions Explorer": the workspace as a tree (its descriptive items,
// the loaded evolutions with their analysis parameters, the plots) and the
// toolbar that opens and saves workspaces, adds and removes evolutions, puts
// the chosen evolutions into the active plot and makes and removes plots.
// Every node that stands for something carries its key; evolution and plot
// nodes are found by it.

#include <memory>
#include <vector>

#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;
class QToolBar;

namespace gui {
class UiServices;
}

namespace vibrascan {

class AeMode;
class EVM;
class EvmPlot;
class PlotWindow;
struct ProgramState;

class ExplorerWindow : public QWidget {
    Q_OBJECT
public:
    ExplorerWindow(ProgramState& state, PlotWindow& plots, gui::UiServices& ui,
                   QWidget* parent = nullptr);

    QTreeWidget& tvwEvolExplorer() { return *tree_; }
    QToolBar& tbrEvolExp() { return *toolbar_; }

    // The selected node's evolution becomes the reference, shown in bold.
    void SetAsRef();
    // A branch for every loaded evolution that has none yet.
    void FillEvolsNode();

    // The evolution of the selected node, or none.
    std::shared_ptr<EVM> selectedEvolution() const;

    // The node of that key, or none.
    QTreeWidgetItem* node(const QString& key) const;
    // The value under one of the descriptive nodes ("AnaDesc", "Date_Created",
    // "Date_Modified").
    QString valueOf(const QString& key) const;
    void setValueOf(const QString& key, const QString& text);
    void setRootText(const QString& text);
    // "Date Modified" becomes the present time.
    void stampModified();
    // A node under "Plots" for `plot`; the first plot's node is renamed instead.
    void enterPlot(EvmPlot* plot);

signals:
    void openWorkspaceRequested();
    void saveWorkspaceRequested();
    void addEvolutionsRequested();
    // The active plot's series changed: its grid and its curves follow.
    void seriesChanged();
    // The arrow chose these modes for the active plot.
    void modesChosen(const std::vector<std::shared_ptr<AeMode>>& modes);
    // "Select multiple modes" was chosen on an evolution node.
    void multipleModesRequested();
    // Files dropped on the tree, in the order the drop lists them.
    void filesDropped(const QStringList& files);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, const QString& text);
    void buildTree();
    void buildToolbar();
    void FillPlotsNode();
    void addPlotNode(EvmPlot* plot);
    void markActivePlot(EvmPlot* previous, EvmPlot* active);
    std::shared_ptr<EVM> evolutionOf(const QTreeWidgetItem* item) const;
    EvmPlot* plotOf(const QTreeWidgetItem* item) const;

    void removeEvolution();
    void selectIntoPlot();
    void removePlot();
    void nodeEdited(QTreeWidgetItem* item);
    void renamePlot(QTreeWidgetItem* item);
    void storeParameters(QTreeWidgetItem* evolutionNode);

    ProgramState& state_;
    PlotWindow& plots_;
    gui::UiServices& ui_;
    QTreeWidget* tree_;
    QToolBar* toolbar_;
    bool building_ = false;  // set while the program itself changes node texts
};

}  // namespace vibrascan
