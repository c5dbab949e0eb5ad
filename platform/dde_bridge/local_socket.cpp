/*
 * Opens Unix stream sockets by path at both ends, asks the kernel who is on the other side, and
 * moves bytes over blocking descriptors. Listening first tries to connect to whatever socket file
 * already stands at the path, so the outcome of that attempt decides whether the file is removed
 * or left alone. Functions returning a descriptor hand its ownership to the caller and close it
 * themselves on failure.
 */
#include "platform/dde_bridge/local_socket.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace zan::bridge {

namespace {

bool make_address(const std::string& path, sockaddr_un* address, std::string* error) {
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  // One byte of sun_path stays free for the terminating zero left by the memset: with Linux's 108
  // bytes, a path of 107 passes and one of 108 is refused.
  if (path.empty() || path.size() >= sizeof address->sun_path) {
    *error = "the socket path is empty or longer than " + std::to_string(sizeof address->sun_path - 1) + " bytes";
    return false;
  }
  std::memcpy(address->sun_path, path.data(), path.size());
  return true;
}

}  // namespace

int ListenLocal(const std::string& path, std::string* error) {
  sockaddr_un address;
  if (!make_address(path, &address, error)) return -1;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *error = std::strerror(errno);
    return -1;
  }
  struct stat existing;
  if (lstat(path.c_str(), &existing) == 0) {
    // A socket left by a copy that died is replaced; one that answers is another copy's.
    std::string ignored;
    // Three outcomes: 0 or more means a program answered, -1 that the connection failed, so the
    // file is unlinked, and -2 that it is no socket and must not be deleted.
    const int probe = S_ISSOCK(existing.st_mode) ? ConnectLocal(path, &ignored) : -2;
    if (probe >= 0) {
      close(probe);
      close(fd);
      *error = path + " is in use by another program";
      return -1;
    }
    if (probe == -2) {
      close(fd);
      *error = path + " exists and is not a socket";
      return -1;
    }
    unlink(path.c_str());
  }
  // The socket is made with no access for anyone else from the start.
  const mode_t previous = umask(0177);
  const int bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  // The mask belongs to the whole process, so it is restored before the result of bind is
  // examined, on failure too.
  umask(previous);
  if (bound != 0 || chmod(path.c_str(), 0600) != 0 || listen(fd, 16) != 0) {
    *error = path + ": " + std::strerror(errno);
    close(fd);
    return -1;
  }
  return fd;
}

int ConnectLocal(const std::string& path, std::string* error) {
  sockaddr_un address;
  if (!make_address(path, &address, error)) return -1;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *error = std::strerror(errno);
    return -1;
  }
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    *error = path + ": " + std::strerror(errno);
    close(fd);
    return -1;
  }
  return fd;
}

bool PeerOf(int fd, PeerCredentials* peer) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials) return false;
  peer->pid = credentials.pid;
  peer->uid = credentials.uid;
  return true;
}

std::string ProgramNameOf(pid_t pid) {
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  if (!std::getline(comm, name) || name.empty()) return "?";
  for (char& c : name) {
    // Without the cast, a byte such as 0xE9 would be negative where char is signed and be replaced
    // as if it were a control character.
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  }
  return name;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // A send may take only part: if 4 of 10 bytes go out, the next round sends 6 from offset 4.
    // MSG_NOSIGNAL turns a vanished peer into an error return instead of SIGPIPE.
    const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool LineReader::fill() {
  char chunk[4096];
  for (;;) {
    const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<size_t>(n));
    return true;
  }
}

bool LineReader::ReadLine(std::string* line, size_t limit) {
  for (;;) {
    const size_t end = buffer_.find('\n');
    if (end != std::string::npos) {
      *line = buffer_.substr(0, end);
      buffer_.erase(0, end + 1);
      if (!line->empty() && line->back() == '\r') line->pop_back();
      return true;
    }
    // The limit is tested only while no newline is buffered, which stops an endless line from
    // growing the buffer.
    if (buffer_.size() > limit || !fill()) return false;
  }
}

// Starts with what ReadLine left in buffer_, since one recv may bring a header line together with
// the bytes after it. On failure, what arrived stays buffered and *bytes is unchanged.
bool LineReader::ReadBytes(size_t count, std::string* bytes) {
  while (buffer_.size() < count) {
    if (!fill()) return false;
  }
  *bytes = buffer_.substr(0, count);
  buffer_.erase(0, count);
  return true;
}

}  // namespace zan::bridge
