// The main window's commands on files: the command line, evolutions added with
// grid rows, the mixed export, the flutter table and the workspace.

#include <filesystem>

#include <QFileInfo>

#include "vibrascan/app/data/command_line.h"
#include "vibrascan/app/data/flutter_table.h"
#include "vibrascan/app/data/mixed_export.h"
#include "vibrascan/app/data/number_text.h"
#include "vibrascan/app/data/workspace_file.h"
#include "vibrascan/app/data/workspace_series.h"
#include "vibrascan/app/explorer_window.h"
#include "vibrascan/app/main_window.h"
#include "vibrascan/app/plot_window.h"
#include "vibrascan/app/series_grid.h"
#include "vibrascan/app/data_window.h"
#include "vibrascan/app/workspace_io.h"
#include "vibrascan/controls/evm_plot.h"
#include "views/command_run.h"
#include "views/ui_services.h"

namespace vibrascan {

namespace {

const QString programTitle = QStringLiteral("Vibrascan");
enum Column { Evolution = 1, Tag = 2, Mode = 3 };

// The file's name without folder, every ".vsw" taken out (letter case kept).
QString workspaceTitle(const QString& path)
{
    return QFileInfo(path).fileName().remove(QStringLiteral(".vsw"));
}

}  // namespace

void MainWindow::reportError(const AppError& error)
{
    ui_.message(this, QString::fromStdString(errorMessageText(error, ErrorPlace::Module, "wndMain")),
                QStringLiteral("Error"), common::MessageIcon::Error);
}

std::vector<std::filesystem::path> MainWindow::chooseEvolutionFiles()
{
    // The open dialog adds the entry for every file itself.
    const QStringList chosen =
        ui_.openFiles(this, QStringLiteral("Modal Evolution Files (*.evm);;New Modal Evolution Files (*.ev2)"));
    std::vector<std::filesystem::path> files;
    for (const QString& file : chosen)
        files.emplace_back(file.toStdString());
    return files;
}

// Each evolution that loads gets a grid row, in the colours of the table in
// turn over the whole run.
void MainWindow::addEvolutions()
{
    const std::vector<std::filesystem::path> files = chooseEvolutionFiles();
    if (files.empty())
        return;
    const OpenedEvolutions opened = openEvolutions(files);
    SeriesGrid& grid = data_->flxSerieViewer();
    for (const std::shared_ptr<EVM>& evolution : opened.loaded) {
        const int row = grid.Rows();
        grid.setRows(row + 1);
        grid.setTextMatrix(row, 0, QString::number(row));
        grid.setTextMatrix(row, Evolution, QString::fromStdString(evolution->Name));
        grid.setTextMatrix(row, Tag, QString::number(row));
        grid.setTextMatrix(row, Mode, QStringLiteral("7"));
        grid.setCellColour(row, takeNewColour(state_));
        grid.showRow(row);
    }
}

void MainWindow::exportMix()
{
    const SeriesGrid& grid = data_->flxSerieViewer();
    std::vector<MixRow> rows;
    for (int row = 1; row < grid.Rows(); ++row)
        rows.push_back({grid.TextMatrix(row, Evolution).toStdString(), grid.TextMatrix(row, Tag).toStdString(),
                        grid.TextMatrix(row, Mode).toStdString()});
    // A mode the evolution lacks is the user's to mend in the grid, not an error.
    if (const std::optional<std::string> fault = chosenModeFault(state_.EvolCollection.items(), rows)) {
        ui_.message(this, QString::fromStdString(*fault), programTitle, common::MessageIcon::Warning);
        return;
    }
    const Result<MixedEvolution> mixed = buildMixedEvolution(state_.EvolCollection.items(), rows);
    if (!mixed.ok()) {
        reportError(mixed.error());
        return;
    }
    if (mixed.value().pointCountsDiffer)
        ui_.message(this, QStringLiteral("The chosen modes do not have the same number of points."), programTitle,
                    common::MessageIcon::Warning);
    const QString file = ui_.saveFile(
        this, QStringLiteral("Mixed Modal Evolution (*.mix);;New Mixed Modal Evolution (*.mx2);;All Files (*.*)"),
        QStringLiteral("mix"));
    if (file.isEmpty())
        return;
    setStatusText(QStringLiteral("Exporting Mixed Modal Evolutions. Please Wait ..."));
    const Status written = mixed.value().evolution->PrintEVM(file.toStdString());
    setStatusText(QStringLiteral("Ready"));
    if (written)
        reportError(*written);
}

// The table is built whole before the workbook is named and written.
void MainWindow::calculateFlutterSpeeds()
{
    auto number = [this](const QString& prompt, const QString& initial) -> std::optional<std::optional<double>> {
        const std::optional<QString> answer = ui_.textInput(this, programTitle, prompt, initial);
        if (!answer || answer->isEmpty())
            return std::nullopt;
        return parseNumber(answer->toStdString());
    };
    const auto damping = number(QStringLiteral("Enter reference damping (g) for flutter calculation:"), QStringLiteral("0"));
    if (!damping)
        return;
    if (!*damping) {
        reportError(makeError(errnum::TypeMismatch, "the reference damping is not a number"));
        return;
    }
    const auto limit = number(QStringLiteral("Enter speed limit for maximum damping calculation"), QStringLiteral("700"));
    if (!limit)
        return;
    if (!*limit) {
        reportError(makeError(errnum::TypeMismatch, "the speed limit is not a number"));
        return;
    }
    std::vector<FlutterTableSeries> series;
    if (EvmPlot* plot = plots_->ActivePlot())
        for (const std::shared_ptr<Series>& s : plot->SeriesCollection())
            series.push_back({s->AeMode, s->LegendText.toStdString()});
    // Once for each file without Mach numbers, its answer for all its curves.
    const MachQuestion askMach = [this](const std::string& evolutionName) -> std::optional<std::string> {
        const std::optional<QString> answer = ui_.textInput(
            this, programTitle,
            QStringLiteral("Vibrascan does not know the Mach No. of %1.\nPlease enter manually or use EV2 files.")
                .arg(QString::fromStdString(evolutionName)),
            QString());
        if (!answer)
            return std::nullopt;
        return answer->toStdString();
    };
    const Result<std::optional<FlutterTable>> table = buildFlutterTable(series, **damping, **limit, askMach);
    if (!table.ok()) {
        reportError(table.error());
        return;
    }
    if (!table.value())
        return;
    const QString file = ui_.saveFile(this, QStringLiteral("Excel Workbook (*.xlsx)"), QStringLiteral("xlsx"));
    if (file.isEmpty())
        return;
    if (const Status written = writeFlutterWorkbook(*table.value(), file.toStdString())) {
        reportError(*written);
        return;
    }
    // A desktop without a program for workbooks must not pass for a shown table.
    if (!openDocument_(file))
        ui_.message(this,
                    QStringLiteral("The flutter table was written to\n%1\nbut no program of the desktop opened it.")
                        .arg(file),
                    programTitle, common::MessageIcon::Warning);
}

bool MainWindow::saveWorkspace()
{
    const QString file = ui_.saveFile(this, QStringLiteral("Vibrascan Workspace (*.vsw)"), QStringLiteral("vsw"));
    return !file.isEmpty() && writeWorkspaceTo(file);
}

// The file records the time it is written; one that is not written leaves
// the tree with the name and time it had.
bool MainWindow::writeWorkspaceTo(const QString& file)
{
    const QString modifiedKey = QStringLiteral("Date_Modified");
    const QString modified = explorer_->valueOf(modifiedKey);
    explorer_->stampModified();
    if (const Status written = writeWorkspace(gatherWorkspace(state_.EvolCollection, *plots_, *explorer_),
                                              file.toStdString())) {
        explorer_->setValueOf(modifiedKey, modified);
        reportError(*written);
        return false;
    }
    explorer_->setRootText(workspaceTitle(file));
    workspaceFile_ = file;
    rememberWorkspace();
    return true;
}

void MainWindow::rememberWorkspace()
{
    keptContent_ = sessionContent(state_.EvolCollection, *plots_, *explorer_);
}

bool MainWindow::workspaceChanged() const
{
    return sessionContent(state_.EvolCollection, *plots_, *explorer_) != keptContent_;
}

bool MainWindow::mayEndSession()
{
    if (!workspaceChanged())
        return true;
    switch (ui_.question(this, QStringLiteral("The workspace has changed since it was opened or saved. Save it?"),
                         programTitle, common::Buttons::SaveDiscardCancel, common::MessageIcon::Question)) {
    case common::Answer::Save:
        return workspaceFile_.isEmpty() ? saveWorkspace() : writeWorkspaceTo(workspaceFile_);
    case common::Answer::Discard:
        return true;
    default:
        return false;
    }
}

// Its evolutions are loaded before its plots are built; each series finds its
// evolution through the workspace's own list of files.
// Each argument is one whole path, looked for in its own folder. What the
// command line names and does not open is told, in one message.
void MainWindow::openFromCommandLine(const std::vector<std::string>& arguments)
{
    const CommandLinePlan plan = commandLinePlan(arguments);
    if (plan.request == CommandLineRequest::Workspace) {
        for (const std::string& argument : plan.opened)
            openWorkspace(QString::fromStdString(std::filesystem::absolute(argument).string()));
    } else if (plan.request == CommandLineRequest::Evolutions) {
        std::vector<std::filesystem::path> files;
        for (const std::string& argument : plan.opened)
            files.push_back(std::filesystem::absolute(argument));
        openEvolutions(files);
    }
    if (const std::optional<std::string> left = leftArgumentsMessage(plan))
        ui_.message(this, QString::fromStdString(*left), programTitle, common::MessageIcon::Warning);
}

void MainWindow::openWorkspace(const QString& path)
{
    const bool untouched = !workspaceChanged();
    const Result<Workspace> read = readWorkspace(path.toStdString());
    if (!read.ok()) {
        reportError(read.error());
        return;
    }
    const Workspace& workspace = read.value();
    // Refused before anything of the session changes: no evolution of it
    // loaded, the explorer's texts as they were.
    if (const std::optional<QString> problem = workspaceCaptionProblem(workspace, *plots_)) {
        ui_.message(this,
                    QStringLiteral("The workspace \"%1\" was not opened: %2 Give each plot a caption of its own.")
                        .arg(path, *problem),
                    programTitle, common::MessageIcon::Error);
        return;
    }
    const gui::CommandRun run(this, QStringLiteral("Open Workspace"), gui::CommandRun::Cancel::NotOffered);
    explorer_->setRootText(workspaceTitle(path));
    explorer_->setValueOf(QStringLiteral("AnaDesc"), QString::fromStdString(workspace.description));
    explorer_->setValueOf(QStringLiteral("Date_Created"), QString::fromStdString(workspace.created));
    explorer_->setValueOf(QStringLiteral("Date_Modified"), QString::fromStdString(workspace.modified));
    std::vector<std::filesystem::path> files;
    for (const std::string& name : workspace.files)
        files.push_back(listedFile(path.toStdString(), name));
    openEvolutions(files);
    std::vector<std::shared_ptr<EVM>> listed;
    for (const std::filesystem::path& file : files)
        listed.push_back(loadedEvolutionOf(file, state_.EvolCollection));
    const WorkspaceModes modes = workspaceModes(workspace, files, listed);
    const QStringList unread = applyWorkspacePlots(workspace, modes, *plots_, *explorer_);
    plots_->ActivatePlot(plots_->evpVgf().front());
    if (untouched) {
        workspaceFile_ = path;
        rememberWorkspace();
    }
    if (!modes.leftOut.empty())
        ui_.message(this, QString::fromStdString(leftOutMessage(modes.leftOut)), programTitle,
                    common::MessageIcon::Warning);
    if (!unread.isEmpty())
        ui_.message(this, QStringLiteral("Text boxes of the workspace that could not be read:\n") +
                              unread.join(QLatin1Char('\n')),
                    programTitle, common::MessageIcon::Warning);
}

}  // namespace vibrascan
