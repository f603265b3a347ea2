// Entry of vavivozavev: the three objects that live for the whole run, in the
// order the program relies on (view, model, plot), then the main window and
// Qt's event loop, which draws a view only when something it shows changed.

#include <clocale>
#include <memory>

#include <QApplication>
#include <QSurfaceFormat>

#include "common/thread_wait_policy.h"
#include "gui/main_window.h"
#include "gui/ui_services.h"
#include "model/aero_model_data.h"
#include "views/gl_view.h"
#include "views/gl_view_widget.h"
#include "views/plot_curve.h"
#include "views/window_placement.h"

int main(int argc, char** argv)
{
    common::settleThreadWaitPolicy();
    QSurfaceFormat::setDefaultFormat(views::glViewSurfaceFormat());
    QApplication application(argc, argv);
    // Qt switched the C library to the user's locale; numbers in files and
    // edits are always read and written with a decimal point.
    std::setlocale(LC_NUMERIC, "C");

    auto glView = std::make_unique<views::GlView>();
    auto aeroModel = std::make_unique<aero::AeroModelData>();
    auto plotCurve = std::make_unique<views::PlotCurve>();
    gui::QtUiServices ui;

    gui::MainWindow window({*glView, *aeroModel, *plotCurve, ui});
    // On a small screen its tab bar stays in sight and its panels scroll.
    gui::showWithinScreen(window);
    return application.exec();
}
