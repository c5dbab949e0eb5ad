// Local (Unix domain) stream sockets for the DDE bridge and its client: listening,
// connecting, the peer's credentials, and reading bounded lines.
#pragma once
#include <sys/types.h>

#include <string>

namespace zan::bridge {

// Binds and listens on `path` (an existing socket file there is replaced only when no
// program answers on it), then sets the file's mode to 0600. -1 with *error on failure.
[[nodiscard]] int ListenLocal(const std::string& path, std::string* error);
// Connects to `path`; -1 with *error (the errno text) on failure.
[[nodiscard]] int ConnectLocal(const std::string& path, std::string* error);

struct PeerCredentials {
  pid_t pid = 0;
  uid_t uid = static_cast<uid_t>(-1);
};
// The credentials the kernel recorded for the other end (SO_PEERCRED).
[[nodiscard]] bool PeerOf(int fd, PeerCredentials* peer);
// The peer program's name (/proc/PID/comm), "?" when it cannot be read.
[[nodiscard]] std::string ProgramNameOf(pid_t pid);

// Writes every byte (blocking); false when the other end is gone.
[[nodiscard]] bool WriteAll(int fd, const std::string& bytes);

// Reads lines and counted byte runs from a blocking socket, for the client.
class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) {}
  // The next line without its "\n" (and "\r"); false at the end or on an error.
  [[nodiscard]] bool ReadLine(std::string* line, size_t limit = 1 << 20);
  // Exactly `count` bytes.
  [[nodiscard]] bool ReadBytes(size_t count, std::string* bytes);

 private:
  bool fill();
  int fd_;
  std::string buffer_;
};

}  // namespace zan::bridge
