// zantrel-dde's side of the bridge's line protocol (platform/dde_bridge/dde_bridge.h).
#pragma once
#include <string>
#include <vector>

#include "platform/dde_bridge/local_socket.h"

namespace zan::dde_tool {

// Exit statuses.
constexpr int kExitValue = 0;
constexpr int kExitError = 1;     // an error text of the item, or a negative acknowledgement
constexpr int kExitUsage = 2;
constexpr int kExitNoProgram = 3;  // no program, refused, terminated

struct Reply {
  enum class Kind { kData, kNack, kTerminated, kFailed } kind = Kind::kFailed;
  std::string bytes;  // the data as sent (its CR LF included)
  std::string note;   // for kFailed: what went wrong
};

class BridgeConnection {
 public:
  ~BridgeConnection();
  // Finds the program (the socket given, else the only one in the default folder),
  // connects and reads the greeting. False with *error.
  [[nodiscard]] bool Open(const std::string& socket_path, std::string* error);
  // INITIATE ZAN TOPIC: the conversation's number, or 0 with *error.
  [[nodiscard]] int Initiate(const std::string& topic, std::string* error);
  [[nodiscard]] Reply Request(int conversation, const std::string& item);
  void Quit();

 private:
  int fd_ = -1;
  bridge::LineReader* reader_ = nullptr;
};

// A reply's value: the data without its line end.
[[nodiscard]] std::string ValueOf(const Reply& reply);

}  // namespace zan::dde_tool
