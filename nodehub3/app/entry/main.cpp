// nodehub3: RBE3 spiders at the centroids of node selections, written beside a
// Nastran bulk-data deck.

#include <QApplication>

#include <clocale>

#include "common/thread_wait_policy.h"
#include "nodehub3/app/dialog_node_picker.h"
#include "nodehub3/app/program.h"
#include "nodehub3/app/ui_services.h"

int main(int argc, char** argv)
{
    common::settleThreadWaitPolicy();
    QApplication application(argc, argv);
    // Qt switched the C library to the user's locale; bulk data needs the C one.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName("nodehub3");

    nodehub3::QtUiServices services;
    nodehub3::DialogNodePicker picker(services);
    const int exitCode = nodehub3::runNodeHub(QApplication::arguments().mid(1), services, picker);
    // The dialogs have ended, and their filters' threads with them; so do the
    // program's OpenMP threads, so that its exit waits on none of them.
    common::endOpenMpThreads();
    return exitCode;
}
