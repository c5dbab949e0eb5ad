// The socket thread: poll over the listening socket, a wake-up pipe and every
// connection. It accepts only peers of this user, keeps at most kMaxConnections, cuts the
// input into lines of at most kMaxLineLength bytes and hands them to the loop; it sends
// what the loop queued. A client that stops reading while its outbox passes
// kMaxOutbox is dropped rather than held in memory without end.
#include "platform/dde_bridge/bridge_io.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/dde_bridge/dde_bridge.h"
#include "platform/dde_bridge/local_socket.h"
#include "platform/win/window.h"

namespace zan::bridge {

namespace {

constexpr size_t kMaxOutbox = 4 << 20;

struct Connection {
  int fd = -1;
  PeerInfo peer;
  std::deque<Input> inbox;
  std::string outbox;
  bool close_after_sending = false;
  // Thread only.
  std::string partial;
  bool reading = true;
};

struct Io {
  std::mutex mutex;
  std::map<uint32_t, std::unique_ptr<Connection>> connections;
  uint32_t next_id = 1;
  int listen_fd = -1;
  int wake[2] = {-1, -1};
  HWND notify = 0;
  UINT message = 0;
  std::atomic<bool> stopping{false};
  std::thread thread;
};

Io& io() {
  static auto* state = new Io();
  return *state;
}

void wake_thread() {
  const char byte = 1;
  (void)!write(io().wake[1], &byte, 1);
}

void notify(uint32_t id) { PostMessageFromThread(io().notify, io().message, 0, static_cast<LPARAM>(id)); }

// Sends a refusal and closes at once (the peer never gets a connection of its own).
void refuse(int fd, const std::string& text) {
  const std::string line = "ERR " + text + "\n";
  (void)!send(fd, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  close(fd);
}

void accept_one() {
  const int fd = accept4(io().listen_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (fd < 0) return;
  PeerCredentials peer;
  if (!PeerOf(fd, &peer) || peer.uid != geteuid()) {
    refuse(fd, "refused: this program answers its own user only");
    return;
  }
  std::lock_guard<std::mutex> lock(io().mutex);
  // A connection on its way out (closed by its peer, or closing) no longer counts.
  size_t live = 0;
  for (const auto& [id, c] : io().connections) live += c->reading && !c->close_after_sending ? 1 : 0;
  if (live >= static_cast<size_t>(kMaxConnections)) {
    refuse(fd, "too many connections (at most " + std::to_string(kMaxConnections) + ")");
    return;
  }
  auto c = std::make_unique<Connection>();
  c->fd = fd;
  c->peer = PeerInfo{peer.pid, ProgramNameOf(peer.pid)};
  c->outbox = std::string(kGreeting) + "\n";
  io().connections[io().next_id++] = std::move(c);
}

// Reads what is there; answers whether the loop must be told.
bool read_from(Connection& c) {
  char chunk[4096];
  const ssize_t n = recv(c.fd, chunk, sizeof chunk, MSG_DONTWAIT);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return false;
  if (n <= 0) {
    c.reading = false;
    c.inbox.push_back(Input{Input::Kind::kClosed, {}});
    return true;
  }
  c.partial.append(chunk, static_cast<size_t>(n));
  bool told = false;
  for (size_t end = c.partial.find('\n'); end != std::string::npos; end = c.partial.find('\n')) {
    std::string line = c.partial.substr(0, end);
    c.partial.erase(0, end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kMaxLineLength) {
      c.reading = false;
      c.inbox.push_back(Input{Input::Kind::kTooLong, {}});
      return true;
    }
    c.inbox.push_back(Input{Input::Kind::kLine, std::move(line)});
    told = true;
  }
  if (c.partial.size() > kMaxLineLength) {
    c.reading = false;
    c.inbox.push_back(Input{Input::Kind::kTooLong, {}});
    return true;
  }
  return told;
}

void write_to(Connection& c) {
  const ssize_t n = send(c.fd, c.outbox.data(), c.outbox.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  if (n > 0) c.outbox.erase(0, static_cast<size_t>(n));
  if (n < 0 && errno != EAGAIN && errno != EINTR) {
    c.outbox.clear();
    if (c.reading) {
      c.reading = false;
      c.inbox.push_back(Input{Input::Kind::kClosed, {}});
    }
  }
}

void run() {
  Io& s = io();
  while (!s.stopping) {
    std::vector<pollfd> fds{{s.listen_fd, POLLIN, 0}, {s.wake[0], POLLIN, 0}};
    std::vector<uint32_t> ids;
    {
      std::lock_guard<std::mutex> lock(s.mutex);
      for (auto it = s.connections.begin(); it != s.connections.end();) {
        Connection& c = *it->second;
        if (c.close_after_sending && c.outbox.empty()) {
          close(c.fd);
          it = s.connections.erase(it);
          continue;
        }
        short events = c.reading ? POLLIN : 0;
        if (!c.outbox.empty()) events |= POLLOUT;
        fds.push_back({c.fd, events, 0});
        ids.push_back(it->first);
        ++it;
      }
    }
    if (poll(fds.data(), fds.size(), -1) < 0) continue;
    if (fds[1].revents & POLLIN) {
      char drain[64];
      while (read(s.wake[0], drain, sizeof drain) > 0) {
      }
    }
    std::vector<uint32_t> to_notify;
    {
      std::lock_guard<std::mutex> lock(s.mutex);
      for (size_t i = 0; i < ids.size(); ++i) {
        auto it = s.connections.find(ids[i]);
        if (it == s.connections.end()) continue;
        Connection& c = *it->second;
        const short got = fds[i + 2].revents;
        if ((got & POLLOUT) && !c.outbox.empty()) write_to(c);
        if (c.outbox.size() > kMaxOutbox) {
          c.outbox.clear();
          c.reading = false;
          c.inbox.push_back(Input{Input::Kind::kClosed, {}});
          to_notify.push_back(ids[i]);
          continue;
        }
        if ((got & (POLLIN | POLLHUP | POLLERR)) && c.reading && read_from(c)) to_notify.push_back(ids[i]);
      }
    }
    for (uint32_t id : to_notify) notify(id);
    // After the reads, so that connections that just ended no longer count.
    if (fds[0].revents & POLLIN) accept_one();
  }
}

Connection* find(uint32_t id) {
  auto it = io().connections.find(id);
  return it == io().connections.end() ? nullptr : it->second.get();
}

}  // namespace

bool StartBridgeIo(int listen_fd, HWND notify_window, UINT message) {
  Io& s = io();
  if (pipe2(s.wake, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  s.listen_fd = listen_fd;
  s.notify = notify_window;
  s.message = message;
  s.stopping = false;
  s.thread = std::thread(run);
  return true;
}

void StopBridgeIo(int flush_ms) {
  Io& s = io();
  if (!s.thread.joinable()) return;
  // Let the thread send what is queued, then stop it.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(flush_ms);
  for (;;) {
    bool pending = false;
    {
      std::lock_guard<std::mutex> lock(s.mutex);
      for (const auto& [id, c] : s.connections) pending = pending || !c->outbox.empty();
    }
    if (!pending || std::chrono::steady_clock::now() >= until) break;
    wake_thread();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  s.stopping = true;
  wake_thread();
  s.thread.join();
  std::lock_guard<std::mutex> lock(s.mutex);
  for (auto& [id, c] : s.connections) close(c->fd);
  s.connections.clear();
  close(s.listen_fd);
  close(s.wake[0]);
  close(s.wake[1]);
  s.listen_fd = s.wake[0] = s.wake[1] = -1;
}

std::deque<Input> TakeInput(uint32_t id) {
  std::lock_guard<std::mutex> lock(io().mutex);
  Connection* c = find(id);
  if (c == nullptr) return {};
  std::deque<Input> taken;
  taken.swap(c->inbox);
  return taken;
}

PeerInfo PeerOfConnection(uint32_t id) {
  std::lock_guard<std::mutex> lock(io().mutex);
  Connection* c = find(id);
  return c == nullptr ? PeerInfo{} : c->peer;
}

void Send(uint32_t id, const std::string& bytes) {
  {
    std::lock_guard<std::mutex> lock(io().mutex);
    Connection* c = find(id);
    if (c == nullptr || c->close_after_sending) return;
    // With nothing queued before it, the answer goes out at once (the socket does not
    // block; the descriptor is only closed under this mutex); the thread sends the rest.
    size_t sent = 0;
    if (c->outbox.empty()) {
      const ssize_t n = send(c->fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) sent = static_cast<size_t>(n);
    }
    if (sent == bytes.size()) return;
    c->outbox.append(bytes, sent, std::string::npos);
  }
  wake_thread();
}

void CloseAfterSending(uint32_t id) {
  {
    std::lock_guard<std::mutex> lock(io().mutex);
    if (Connection* c = find(id)) {
      c->close_after_sending = true;
      c->reading = false;
    }
  }
  wake_thread();
}

}  // namespace zan::bridge
