#pragma once
// A wait for another nodehub3 that writes the output, shown in the progress
// window: after a moment it says what it waits for and offers "Cancel".

#include "nodehub3/core/output_lock.h"

namespace nodehub3 {

class LockWaitWindow : public LockWait {
public:
    bool waitUntil(const std::string& awaited, const std::function<bool()>& free) override;
};

}  // namespace nodehub3
