#include "nodehub3/app/lock_wait_window.h"

#include <QObject>

#include <thread>

#include "views/command_run.h"

namespace nodehub3 {

bool LockWaitWindow::waitUntil(const std::string& awaited, const std::function<bool()>& free)
{
    gui::CommandRun run(nullptr, QObject::tr("Waiting for %1").arg(QString::fromStdString(awaited)),
                        gui::CommandRun::Cancel::Offered);
    while (!free()) {
        if (run.cancelRequested())
            return false;
        run.progress(0, 0);
        std::this_thread::sleep_for(lockPollInterval);
    }
    return true;
}

}  // namespace nodehub3
