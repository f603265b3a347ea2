// vibrascan: shows the modal evolutions of flutter analyses as V-g-f plots,
// which the user arranges, marks and saves as pictures.

#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QSettings>

#include "vibrascan/app/main_window.h"
#include "vibrascan/app/options_dialog.h"
#include "views/ui_services.h"
#include "views/window_placement.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Qt switched the C library to the user's locale; numbers in files and
    // edits are always read and written with a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("vibrascan"));

    std::vector<std::string> arguments;
    for (const QString& argument : QApplication::arguments().mid(1))
        arguments.push_back(argument.toStdString());

    const std::unique_ptr<QSettings> store = vibrascan::optionsStore();
    gui::QtUiServices ui;
    vibrascan::MainWindow window(*store, ui);
    gui::showWithinScreen(window);
    window.start(arguments);
    return application.exec();
}
