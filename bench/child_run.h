// The benchmarks that build large books run each measurement in a child process, so that
// its peak memory and its files are its own: the child does the work and writes its
// figures (a plain struct) into a pipe; the parent waits, watching if asked.
#pragma once
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

namespace zan::bench {

// The peak resident set of this process, in KB.
inline long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Runs `work(fd)` in a child, which exits with what it answers (0: success) after
// writing one T to fd. `watch` runs every 2 ms while the child works. True when the child
// succeeded and its figures were read.
template <typename T>
bool RunInChild(const std::function<int(int)>& work, T* figures, const std::function<void()>& watch = {}) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    ::_exit(work(fds[1]));
  }
  ::close(fds[1]);
  int status = 0;
  while (::waitpid(child, &status, watch ? WNOHANG : 0) == 0) {
    watch();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const bool read = ::read(fds[0], figures, sizeof *figures) == sizeof *figures;
  ::close(fds[0]);
  return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace zan::bench
