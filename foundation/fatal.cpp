#include "foundation/fatal.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/messages.h"
#include "platform/dos/dos.h"
#include "platform/win/profile.h"

namespace zan {

namespace {
std::vector<std::function<void()>>& cleanups() {
  static std::vector<std::function<void()>> list;
  return list;
}
// Where the user's data is: the data path, and the host folder it stands for.
std::string data_location() {
  char data_path[80] = {};
  GetProfileString("ZAN", "DATAPATH", "\\ZAN", data_path, sizeof data_path);
  std::string host;
  if (dos::Failed(dos::ToHostPath(data_path, &host))) return data_path;
  return std::string(data_path) + " (" + host + ")";
}

}  // namespace

void AddFatalCleanup(std::function<void()> cleanup) { cleanups().push_back(std::move(cleanup)); }

void FatalExit() {
  ShowMessageText(Msg(20300), data_location());
  auto list = std::move(cleanups());
  for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)();
  std::exit(1);
}

}  // namespace zan
