// The commands that read and write files: the FEM mesh, the distribution file
// (written, or read back to continue the work) and the lumped-mass file.

#include <filesystem>

#include <QLineEdit>

#include "ponderel/app/commands.h"
#include "ponderel/app/control_panel.h"
#include "ponderel/app/panel_controls.h"
#include "ponderel/app/panel_text.h"
#include "ponderel/app/view_camera.h"
#include "ponderel/core/distribution_file.h"
#include "ponderel/core/fem_mesh_reader.h"
#include "ponderel/core/id_defaults.h"
#include "ponderel/core/lumped_mass_file.h"
#include "views/command_run.h"
#include "views/gl_view.h"
#include "views/ui_services.h"

namespace ponderel_app {

namespace {

const QString dataFileFilter = QStringLiteral("Text Files (*.dat);;All Files (*.*)");
const QString dataFileSuffix = QStringLiteral("dat");

std::filesystem::path pathIn(const ControlPanel& panel, int editId)
{
    return std::filesystem::path(panel.edit(editId)->text().toStdString());
}

// The ids typed into the "Identification Number" edits; nothing after telling
// the user of one that holds no whole number.
std::optional<ponderel::DistributionIds> distributionIds(CommandContext& context)
{
    const std::optional<int> conm2Base = typedIntIn(context.panel, control::Conm2Base, context.ui);
    const std::optional<int> rightSideOffset =
        conm2Base ? typedIntIn(context.panel, control::RightSideOffset, context.ui) : std::nullopt;
    if (!rightSideOffset)
        return std::nullopt;
    return ponderel::DistributionIds{*conm2Base, *rightSideOffset};
}

// The distribution field names the file once it is written or read; until
// then, and when that fails or is declined, the one it named before.
void settleDistributionPath(bool done, CommandContext& context)
{
    QLineEdit* path = context.panel.edit(control::DistributionPath);
    if (done)
        context.loaded.distribution = path->text();
    else
        path->setText(context.loaded.distribution);
}

}  // namespace

void loadMesh(CommandContext& context)
{
    ponderel::MassModel& model = context.model;
    QLineEdit* path = context.panel.edit(control::FemPath);
    const gui::CommandRun run(&context.panel, QStringLiteral("FEM"), gui::CommandRun::Cancel::NotOffered,
                              context.panel.progressBar());
    if (!ponderel::readFemMesh(model, pathIn(context.panel, control::FemPath))) {
        path->setText(context.loaded.mesh);
        return;
    }
    context.loaded.mesh = path->text();
    ponderel::buildQuadVertices(model, context.display);
    ponderel::buildBarVertices(model, context.display);
    ponderel::buildGridPointVertices(model, context.currentBay(), context.display);
    context.glView.rotY = 0;
    context.glView.rotX = 0;
    if (const std::optional<ponderel::Bounds> mesh = ponderel::meshBounds(model)) {
        const auto& [low, high] = *mesh;
        frameBox(context.glView,
                 {(low[0] + high[0]) / 2, (low[1] + high[1]) / 2, (low[2] + high[2]) / 2},
                 *mesh);
    }
    // Every mesh starts from the default ids; numbers the user typed are told.
    const std::string reset =
        ponderel::idDefaultsMessage(context.panel.edit(control::Conm2Base)->text().toStdString(),
                                    context.panel.edit(control::RightSideOffset)->text().toStdString());
    context.panel.showNumber(control::Conm2Base, formatted("%d", ponderel::kDefaultConm2Base));
    context.panel.showNumber(control::RightSideOffset,
                             formatted("%d", ponderel::kDefaultRightSideOffset));
    if (!reset.empty())
        context.ui.message(&context.panel, QString::fromStdString(reset), QStringLiteral("Attention"),
                           common::MessageIcon::Information);
}

void writeDistribution(CommandContext& context)
{
    // Refused before a name is asked for: there is nothing to write.
    if (context.tellsWhyNoFileIsWritten())
        return;
    const QString path = context.ui.saveFile(&context.panel, dataFileFilter, dataFileSuffix);
    if (path.isEmpty())
        return;
    context.panel.edit(control::DistributionPath)->setText(path);
    const std::optional<ponderel::DistributionIds> ids = distributionIds(context);
    settleDistributionPath(
        ids && ponderel::writeDistributionFile(context.model, std::filesystem::path(path.toStdString()),
                                               context.componentRadio(), *ids),
        context);
}

void readPreviousResult(CommandContext& context)
{
    const std::optional<int> rightSideOffset =
        typedIntIn(context.panel, control::RightSideOffset, context.ui);
    const bool read = rightSideOffset
                      && ponderel::readPreviousResult(
                          context.model, pathIn(context.panel, control::DistributionPath),
                          *rightSideOffset);
    settleDistributionPath(read, context);
    // The bay shown takes what was read: its GRIDs, box and tolerances.
    if (read && context.currentBay())
        showBay(context);
}

void writeLumpedMass(CommandContext& context)
{
    if (context.tellsWhyNoFileIsWritten())
        return;
    const QString path = context.ui.saveFile(&context.panel, dataFileFilter, dataFileSuffix);
    if (path.isEmpty())
        return;
    ponderel::writeLumpedMassFile(context.model, std::filesystem::path(path.toStdString()));
}

}  // namespace ponderel_app
