#include "nodehub3/app/program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <string>
#include <vector>

#include "nodehub3/core/bulk_data_model.h"
#include "nodehub3/core/main_code.h"
#include "views/command_run.h"

namespace nodehub3 {

namespace {

const char* const caption = "nodehub3";
const char* const bulkDataFilter = "Nastran bulk data (*.bdf *.dat *.nas *.blk);;All files (*)";

std::filesystem::path toPath(const QString& name)
{
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

enum class ExistingOutput { Replace, AddTo, ChooseAnother };

// The choice for an output file that exists; closing the box keeps the file
// as it is.
ExistingOutput askAboutExistingOutput(UiServices& ui, const QString& output)
{
    const std::vector<std::string> choices = {"Replace", "Add to it", "Choose another file"};
    const int chosen = ui.choose(
        "\"" + output.toStdString()
            + "\" exists already. Replace it with the new spiders, add them to it (with ids "
              "that are free in it as well), or choose another file?",
        caption, choices, static_cast<int>(ExistingOutput::ChooseAnother));
    if (chosen == static_cast<int>(ExistingOutput::Replace))
        return ExistingOutput::Replace;
    if (chosen == static_cast<int>(ExistingOutput::AddTo))
        return ExistingOutput::AddTo;
    return ExistingOutput::ChooseAnother;
}

QString askForOutput(UiServices& ui, const QString& proposed)
{
    return ui.saveFileName(QObject::tr("Save RBE3 Spiders"), proposed, bulkDataFilter);
}

// Sets the model's output from `output` (empty: ask with the save dialog),
// asking what to do with a file that exists; another file is asked for until
// the user takes one, also after a file was refused for adding to it. The
// exit code when the run ends here.
std::optional<int> chooseOutput(BulkDataModel& model, UiServices& ui, QString output,
                                const QString& input)
{
    // A name refused from the command line ends the run; one picked in the
    // dialog gives the dialog back.
    bool picked = output.isEmpty();
    if (picked)
        output = askForOutput(ui, proposedOutput(input));
    for (;;) {
        if (output.isEmpty())
            return 0;
        if (!model.acceptsOutput(toPath(output))) {
            if (!picked)
                return 1;
            output = askForOutput(ui, proposedOutput(input));
            continue;
        }
        OutputUse use = OutputUse::Replace;
        if (QFileInfo::exists(output)) {
            const ExistingOutput choice = askAboutExistingOutput(ui, output);
            if (choice == ExistingOutput::ChooseAnother) {
                output = askForOutput(ui, output);
                picked = true;
                continue;
            }
            if (choice == ExistingOutput::AddTo)
                use = OutputUse::AddTo;
        }
        if (model.setOutput(toPath(output), use))
            return std::nullopt;
        if (use != OutputUse::AddTo)
            return 1;
        // The refusal is told and the file left as it was.
        output = askForOutput(ui, output);
        picked = true;
    }
}

}  // namespace

int runNodeHub(const QStringList& arguments, UiServices& ui, NodePicker& picker)
{
    if (arguments.size() > 2) {
        ui.message("Usage: nodehub3 [bulk data file [output file]]", caption,
                   common::MessageIcon::Error);
        return 2;
    }
    QString input = arguments.value(0);
    if (input.isEmpty())
        input = ui.openFileName(QObject::tr("Open Bulk Data"), bulkDataFilter);
    if (input.isEmpty())
        return 0;

    BulkDataModel model(picker, &ui);
    {
        // The program has no window of its own yet: the progress window shows
        // the read of a large deck.
        const gui::CommandRun run(nullptr, QObject::tr("Open Bulk Data"),
                                  gui::CommandRun::Cancel::NotOffered);
        if (!model.read(toPath(input)))
            return 1;
    }
    if (const std::optional<int> exitCode = chooseOutput(model, ui, arguments.value(1), input))
        return *exitCode;

    MainCode(model, ui);
    return 0;
}

QString proposedOutput(const QString& input)
{
    const QFileInfo info(input);
    return info.dir().filePath(info.completeBaseName() + "_rbe3.bdf");
}

}  // namespace nodehub3
