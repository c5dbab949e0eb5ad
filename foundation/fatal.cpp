#include "foundation/fatal.h"

#include <cstdlib>
#include <vector>

#include "foundation/messages.h"

namespace zan {

namespace {
std::vector<std::function<void()>>& cleanups() {
  static std::vector<std::function<void()>> list;
  return list;
}
}  // namespace

void AddFatalCleanup(std::function<void()> cleanup) { cleanups().push_back(std::move(cleanup)); }

void FatalExit() {
  ShowMessage(Msg(20300));
  auto list = std::move(cleanups());
  for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)();
  std::exit(1);
}

}  // namespace zan
