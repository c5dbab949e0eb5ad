#include "shell/session_signals.h"

#include <pthread.h>
#include <signal.h>

#include <thread>

#include "platform/display/display.h"

namespace zan {

void StartSessionSignalWatcher() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  sigaddset(&set, SIGINT);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::thread([set] {
    for (;;) {
      int received = 0;
      if (sigwait(&set, &received) != 0) continue;
      InputEvent e;
      e.kind = InputEvent::Kind::Terminate;
      PostInputEvent(e);
    }
  }).detach();
}

}  // namespace zan
