// SIGTERM, SIGHUP and SIGINT (a service manager, a closed terminal, Ctrl+C) end the session
// without asking: whichever message loop runs hands the request to every top-level
// window (the main window rolls back an open transaction and closes every file) and the
// program ends with exit code 0. The quit question belongs to the windowing system's own
// session end, never to a signal: on the browser display there may be no tab to show it.
#pragma once

namespace zan {

// Blocks the three signals in every thread and starts the thread that turns them into a
// request to end the session; call before any other thread starts.
void StartSessionSignalWatcher();

}  // namespace zan
