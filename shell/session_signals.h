// SIGTERM and SIGHUP end the session as the windowing system's shut-down would: the main
// window is asked (the quit question) and, when it agrees, the program ends.
#pragma once

namespace zan {

// Blocks the two signals in every thread and starts the thread that turns them into a
// session-end request; call before any other thread starts.
void StartSessionSignalWatcher();

}  // namespace zan
