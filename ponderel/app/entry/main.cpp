// ponderel: spreads each bay's mass, centre of gravity and inertias over GRIDs
// picked on a Nastran mesh and writes CONM2 and RBE3 cards. The objects that
// live for the whole run come first, then the main window and Qt's event loop,
// which draws the view only when something it shows changed.

#include <clocale>
#include <memory>

#include <QApplication>
#include <QSurfaceFormat>

#include "common/thread_wait_policy.h"
#include "ponderel/app/main_window.h"
#include "ponderel/app/program_objects.h"
#include "views/gl_view_widget.h"
#include "views/ui_services.h"
#include "views/window_placement.h"

int main(int argc, char** argv)
{
    common::settleThreadWaitPolicy();
    QSurfaceFormat::setDefaultFormat(views::glViewSurfaceFormat());
    QApplication application(argc, argv);
    // Qt switched the C library to the user's locale; numbers in files and
    // edits are always read and written with a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("ponderel"));

    auto objects = std::make_unique<ponderel_app::ProgramObjects>();
    gui::QtUiServices ui;
    ponderel_app::MainWindow window(objects->glView, objects->massModel, ui);
    gui::showWithinScreen(window);
    return application.exec();
}
