#include "panel/run_log.h"

#include <string>

namespace aero {

void logRunStep(common::RunLog& log, std::string_view text, std::time_t now)
{
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[16];
    const std::size_t length = std::strftime(stamp, sizeof stamp, " %H:%M:%S", &local);
    std::string line(stamp, length);
    line.append(text);
    log.append(line);
}

void logRunStep(common::RunLog& log, std::string_view text)
{
    logRunStep(log, text, std::time(nullptr));
}

}  // namespace aero
