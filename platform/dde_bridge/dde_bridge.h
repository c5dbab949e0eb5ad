// The local DDE bridge: lets programs of this user that are not windows of ours read
// DDE data over a Unix socket, one line protocol per connection.
//
// The bridge's socket thread (one thread more than the displays') accepts connections,
// checks the peer's uid, reads bounded lines and writes answers; it never calls the
// system's code. Lines reach the message loop through PostMessageFromThread. There, each
// connection has a hidden client window (caption: the peer's program and pid) that
// speaks real DDE to the server window with atoms and blocks as platform/win/dde.h says.
//
// Protocol (lines end with "\n"; at most 1,024 bytes before it):
//   server greeting       ZANTREL-DDE 1
//   INITIATE APP|* [TOPIC] -> CONV n TOPIC ... then OK k (k conversations), or ERR
//   REQUEST n ITEM        -> DATA n BYTES, then exactly BYTES bytes; or NACK n
//   ADVISE n ITEM         -> the same (the value once; no link is kept)
//   UNADVISE n ITEM       -> OK
//   TERMINATE n           -> TERMINATED n
//   QUIT                  -> the connection is closed after every conversation ended
// The bridge sends TERMINATED n of its own when the server ends a conversation (its
// window closed, the program ending). A bad line gets ERR naming the fault; only after a
// line too long is the connection closed. A dropped connection ends its conversations.
#pragma once
#include <string>

#include "platform/win/win_types.h"

namespace zan::bridge {

constexpr size_t kMaxLineLength = 1024;
constexpr int kMaxConnections = 8;
constexpr int kMaxConversations = 32;  // per connection
constexpr char kGreeting[] = "ZANTREL-DDE 1";

// Starts the bridge on `socket_path` (empty: the default one) for the server window
// `server`. False with *warning when there is no bridge (folder or socket refused).
[[nodiscard]] bool StartDdeBridge(HWND server, const std::string& socket_path, const std::string& config_folder,
                                  std::string* warning);
// Ends every conversation (TERMINATED to the clients), closes the connections, stops the
// thread and removes the socket. Safe to call when the bridge never started.
void StopDdeBridge();
// What the command line asked for, kept until start-up reaches the DDE server: a bridge
// starts only in a program whose main() configured one.
void ConfigureDdeBridge(const std::string& socket_path, const std::string& config_folder);
// Starts the configured bridge (nothing when none was configured). False with *warning
// when one was configured and could not start.
[[nodiscard]] bool StartConfiguredDdeBridge(HWND server, std::string* warning);

// The socket in use ("" when the bridge is not running).
[[nodiscard]] std::string DdeBridgeSocketPath();

}  // namespace zan::bridge
