// The bridge's socket thread and what it shares with the message loop: per connection an
// inbox of lines (written by the thread, read by the loop) and an outbox of answers
// (written by the loop, sent by the thread), under one mutex.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <deque>
#include <string>

#include "platform/win/win_types.h"

namespace zan::bridge {

struct Input {
  enum class Kind : uint8_t { kLine, kTooLong, kClosed } kind = Kind::kLine;
  std::string text;
};

struct PeerInfo {
  pid_t pid = 0;
  std::string program;
};

// Starts the thread over the listening socket; each new input of connection `id` posts
// `message` (wParam 0, lParam id) to `notify` from the thread.
[[nodiscard]] bool StartBridgeIo(int listen_fd, HWND notify, UINT message);
// Flushes what is queued (for at most `flush_ms`), closes every connection and the
// listening socket, and joins the thread.
void StopBridgeIo(int flush_ms);

// Loop side. Unknown ids are ignored.
[[nodiscard]] std::deque<Input> TakeInput(uint32_t id);
[[nodiscard]] PeerInfo PeerOfConnection(uint32_t id);
void Send(uint32_t id, const std::string& bytes);
// Closes the connection once its outbox is sent.
void CloseAfterSending(uint32_t id);

}  // namespace zan::bridge
