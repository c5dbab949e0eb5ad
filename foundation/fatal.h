// The end of the program after an unrecoverable failure: the failure's own message has
// been shown; this shows the support message 20300 and ends with exit code 1.
#pragma once
#include <functional>

namespace zan {

// Runs before the program exits on the fatal path (the data-access layer registers
// "close every file" here). Later registrations run first.
void AddFatalCleanup(std::function<void()> cleanup);

[[noreturn]] void FatalExit();

}  // namespace zan
