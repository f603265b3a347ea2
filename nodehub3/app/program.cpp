#include "nodehub3/app/program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "nodehub3/core/bulk_data_model.h"
#include "nodehub3/core/main_code.h"

namespace nodehub3 {

namespace {

const char* const caption = "nodehub3";
const char* const bulkDataFilter = "Nastran bulk data (*.bdf *.dat *.nas *.blk);;All files (*)";

std::filesystem::path toPath(const QString& name)
{
    return std::filesystem::path(QFile::encodeName(name).toStdString());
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
    if (!model.read(toPath(input)))
        return 1;
    QString output = arguments.value(1);
    if (output.isEmpty())
        output = ui.saveFileName(QObject::tr("Save RBE3 Spiders"), proposedOutput(input),
                                 bulkDataFilter);
    if (output.isEmpty())
        return 0;
    if (!model.setOutput(toPath(output)))
        return 1;

    MainCode(model, ui);
    return 0;
}

QString proposedOutput(const QString& input)
{
    const QFileInfo info(input);
    return info.dir().filePath(info.completeBaseName() + "_rbe3.bdf");
}

}  // namespace nodehub3
