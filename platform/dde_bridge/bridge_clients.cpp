// The loop side of the bridge: one hidden client window per connection, speaking DDE to
// the server window, and the line protocol of dde_bridge.h.
//
// Each conversation answers one request at a time: later requests of the same
// conversation wait in its queue, so answers come back in the order asked. Everything a
// message carries is released as platform/win/dde.h says.
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <sstream>

#include "platform/dde_bridge/bridge_io.h"
#include "platform/dde_bridge/dde_bridge.h"
#include "platform/dde_bridge/local_socket.h"
#include "platform/dde_bridge/socket_folder.h"
#include "platform/win/atoms.h"
#include "platform/win/dde.h"
#include "platform/win/memory.h"
#include "platform/win/window.h"

namespace zan::bridge {

namespace {

constexpr char kListenerClass[] = "ZanDdeBridge";
constexpr char kClientClass[] = "ZanDdeBridgeClient";
// Handed to StartBridgeIo along with the listener window; listener_proc reads the connection's id
// from its lParam and then fetches the input itself with TakeInput.
constexpr UINT kInputArrived = WM_USER + 0x300;
// The longest string a global atom can hold. Application, topic and item names are checked against
// it before GlobalAddAtom is tried.
constexpr size_t kMaxAtomText = 255;

struct Pending {
  UINT message;  // WM_DDE_REQUEST, WM_DDE_ADVISE or WM_DDE_UNADVISE
  std::string item;
};

// While `waiting` is true, the front of `queue` is the request that is out; it stays there until
// answered() removes it. Ending the conversation discards whatever is still queued, with no reply
// for each entry.
struct BridgeConversation {
  HWND server = 0;
  std::string topic;
  bool waiting = false;  // a request is out
  std::deque<Pending> queue;
};

// What one connection owns. Conversation numbers start at 1, so 0 can mean "none" in
// number_of_server, and they are not reused within a connection: after 1 is terminated the next
// one opened is still 2. `acks` collects the servers that answer while `initiating` is set.
struct Client {
  uint32_t id = 0;
  HWND window = 0;
  std::map<int, BridgeConversation> conversations;
  int next_number = 1;
  bool initiating = false;
  std::vector<std::pair<HWND, std::string>> acks;
  bool quitting = false;
};

// `clients` owns each Client and `by_window` borrows the same pointer, so an entry must enter and
// leave both maps together. A non-empty `socket_path` marks the bridge as running; StartDdeBridge
// and StopDdeBridge both test it.
struct Bridge {
  HWND server = 0;
  HWND listener = 0;
  std::string socket_path;
  std::map<uint32_t, std::unique_ptr<Client>> clients;  // by connection
  std::map<HWND, Client*> by_window;
};

Bridge& bridge() {
  // Allocated once and not deleted, so no destructor runs on it at program exit.
  static auto* b = new Bridge();
  return *b;
}

void reply(const Client& c, const std::string& line) { Send(c.id, line + "\n"); }

// With max_words 2, "REQUEST 1 Net  Pay " gives the words "REQUEST" and "1" and the rest "Net  Pay
// ": blanks inside and after the item are kept, those before it are dropped. A blank line gives no
// words and an empty rest.
std::vector<std::string> words_of(const std::string& line, size_t max_words, std::string* rest) {
  // The first max_words blank-separated words; *rest is what follows them (the item).
  std::vector<std::string> words;
  size_t i = 0;
  while (words.size() < max_words) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) break;
    size_t end = line.find(' ', i);
    if (end == std::string::npos) end = line.size();
    words.push_back(line.substr(i, end - i));
    i = end;
  }
  while (i < line.size() && line[i] == ' ') ++i;
  *rest = line.substr(std::min(i, line.size()));
  return words;
}

// Accepts digits alone, so a sign or a blank fails. The limit of six digits keeps the value at
// 999999 or less, which cannot overflow an int; "007" gives 7. On failure *n is left untouched.
bool number_of(const std::string& text, int* n) {
  if (text.empty() || text.size() > 6) return false;
  int v = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return false;
    v = v * 10 + (ch - '0');
  }
  *n = v;
  return true;
}

// Sends the front of the queue unless an answer is still awaited. It is called after a request is
// queued and again after one is answered, which is what keeps a conversation to one request at a
// time. `number` must exist, since operator[] would otherwise create an empty conversation.
void send_next(Client& c, int number) {
  BridgeConversation& conversation = c.conversations[number];
  if (conversation.waiting || conversation.queue.empty()) return;
  // A copy, because the queue entry may be popped below while its text and message are still
  // needed.
  const Pending next = conversation.queue.front();
  const ATOM item = GlobalAddAtom(next.item.c_str());
  // No atom could be made, so nothing was sent: the request is refused and the next one tried. The
  // recursion ends because each such step shortens the queue.
  if (item == 0) {
    conversation.queue.pop_front();
    reply(c, "NACK " + std::to_string(number));
    send_next(c, number);
    return;
  }
  if (next.message == WM_DDE_UNADVISE) {
    // Nothing comes back for an unadvise: it is answered once it has gone out.
    conversation.queue.pop_front();
    PostDdeMessage(conversation.server, WM_DDE_UNADVISE, c.window, PackDdeParams(kCfText, item));
    reply(c, "OK");
    send_next(c, number);
    return;
  }
  LPARAM lParam = PackDdeParams(kCfText, item);
  if (next.message == WM_DDE_ADVISE) {
    // An advise carries a memory block with its options and format where a request carries the
    // bare format, so the low half of lParam is replaced.
    const HGLOBAL options = MakeDdeAdviseBlock(0, kCfText);
    lParam = PackDdeParams(options, item);
  }
  // The entry is left at the front of the queue here; answered() pops it when the server's reply
  // arrives.
  conversation.waiting = true;
  if (!PostDdeMessage(conversation.server, next.message, c.window, lParam)) {
    conversation.waiting = false;
    conversation.queue.pop_front();
    reply(c, "NACK " + std::to_string(number));
  }
}

// The conversation whose server is `server`, or 0.
int number_of_server(const Client& c, HWND server) {
  for (const auto& [n, conversation] : c.conversations) {
    if (conversation.server == server) return n;
  }
  return 0;
}

// With `tell_server` the conversation is erased at once, without waiting for the server's own
// WM_DDE_TERMINATE. When that arrives, number_of_server finds nothing and it is ignored, so the
// client reads one TERMINATED line, not two.
void end_conversation(Client& c, int number, bool tell_server) {
  auto it = c.conversations.find(number);
  if (it == c.conversations.end()) return;
  if (tell_server) PostMessage(it->second.server, WM_DDE_TERMINATE, c.window, 0);
  c.conversations.erase(it);
  reply(c, "TERMINATED " + std::to_string(number));
}

// Ends the connection and destroys the Client that `c` refers to, so a caller must not touch `c`
// afterwards. The conversations end first, so that their TERMINATED lines are queued before
// CloseAfterSending.
void drop_client(Client& c) {
  // The numbers are gathered first because end_conversation erases from the map being walked.
  std::vector<int> numbers;
  for (const auto& [n, conversation] : c.conversations) numbers.push_back(n);
  for (int n : numbers) end_conversation(c, n, true);
  CloseAfterSending(c.id);
  // Copied out because erasing the entry from `clients` frees `c`. The window leaves `by_window`
  // before it is destroyed, so a DDE message that still reaches it takes the release branch of
  // client_proc and finds no freed Client.
  const HWND window = c.window;
  const uint32_t id = c.id;
  bridge().by_window.erase(window);
  bridge().clients.erase(id);
  DestroyWindow(window);
}

void on_initiate(Client& c, const std::vector<std::string>& words) {
  if (words.size() < 2 || words.size() > 3) {
    reply(c, "ERR INITIATE needs APP|* and at most one TOPIC");
    return;
  }
  if (static_cast<int>(c.conversations.size()) >= kMaxConversations) {
    reply(c, "ERR too many conversations (at most " + std::to_string(kMaxConversations) + ")");
    return;
  }
  const std::string& application = words[1];
  const std::string topic = words.size() == 3 ? words[2] : "";
  if (application.size() > kMaxAtomText || topic.size() > kMaxAtomText) {
    reply(c, "ERR name too long");
    return;
  }
  // A zero atom is the DDE wildcard: "*" stands for any application, and "*" or a missing topic
  // for any topic.
  const ATOM app = application == "*" ? 0 : GlobalAddAtom(application.c_str());
  const ATOM top = topic.empty() || topic == "*" ? 0 : GlobalAddAtom(topic.c_str());
  c.acks.clear();
  c.initiating = true;
  // SendMessage returns after the server window has handled the message, so the acknowledgements
  // sent during it are already in `c.acks`, and the two atoms can be deleted straight after.
  SendMessage(bridge().server, WM_DDE_INITIATE, c.window, PackDdeParams(app, top));
  c.initiating = false;
  if (app != 0) GlobalDeleteAtom(app);
  if (top != 0) GlobalDeleteAtom(top);
  if (c.acks.empty()) {
    reply(c, "ERR no conversation: the program answers no DDE (shared access is off) or knows no such topic");
    return;
  }
  int opened = 0;
  for (const auto& [server, name] : c.acks) {
    // One wildcard INITIATE can be acknowledged by several servers, so the limit is tested again
    // for each. A server beyond it is told to terminate, since it already counts the conversation
    // as open.
    if (static_cast<int>(c.conversations.size()) >= kMaxConversations) {
      PostMessage(server, WM_DDE_TERMINATE, c.window, 0);
      continue;
    }
    // For a new client acknowledged by two servers the replies are "CONV 1 ...", "CONV 2 ..." and
    // then "OK 2", so the client knows when the list is complete.
    const int n = c.next_number++;
    c.conversations[n] = BridgeConversation{server, name, false, {}};
    reply(c, "CONV " + std::to_string(n) + " " + name);
    ++opened;
  }
  reply(c, "OK " + std::to_string(opened));
}

void on_line(Client& c, const std::string& line) {
  // Atom text is passed as a C string, so a NUL inside a name would silently cut it short.
  if (line.find('\0') != std::string::npos) {
    reply(c, "ERR the line holds a NUL byte");
    return;
  }
  std::string rest;
  const std::vector<std::string> head = words_of(line, 2, &rest);
  if (head.empty()) {
    reply(c, "ERR empty line");
    return;
  }
  const std::string& verb = head[0];
  if (verb == "INITIATE") {
    std::string more;
    // INITIATE is split again with room for three words. Anything left in `more` is a fourth word,
    // which is refused.
    const std::vector<std::string> words = words_of(line, 3, &more);
    if (!more.empty()) reply(c, "ERR INITIATE takes APP|* and at most one TOPIC");
    else on_initiate(c, words);
    return;
  }
  if (verb == "QUIT") {
    drop_client(c);
    return;
  }
  const bool with_item = verb == "REQUEST" || verb == "ADVISE" || verb == "UNADVISE";
  if (!with_item && verb != "TERMINATE") {
    reply(c, "ERR unknown verb '" + verb.substr(0, 40) + "'");
    return;
  }
  int n = 0;
  if (head.size() < 2 || !number_of(head[1], &n) || c.conversations.count(n) == 0) {
    reply(c, "ERR no such conversation" + (head.size() < 2 ? std::string() : " '" + head[1].substr(0, 20) + "'"));
    return;
  }
  if (verb == "TERMINATE") {
    if (!rest.empty()) {
      reply(c, "ERR TERMINATE takes only the conversation");
      return;
    }
    end_conversation(c, n, true);
    return;
  }
  if (rest.empty() || rest.size() > kMaxAtomText) {
    reply(c, rest.empty() ? "ERR " + verb + " needs an ITEM" : "ERR the item is longer than 255 bytes");
    return;
  }
  const UINT message = verb == "ADVISE" ? WM_DDE_ADVISE : verb == "UNADVISE" ? WM_DDE_UNADVISE : WM_DDE_REQUEST;
  // Queued even when nothing is out: send_next then sends it immediately, or leaves it waiting
  // behind the current one.
  c.conversations[n].queue.push_back(Pending{message, rest});
  send_next(c, n);
}

// Finishes the request at the front of the queue and starts the next. `bytes` follows the line
// with no newline after it; for a five-byte value the client reads "DATA 1 5", a newline and
// exactly five bytes, so the value may itself contain newlines.
void answered(Client& c, int number, const std::string& line, const std::string& bytes) {
  BridgeConversation& conversation = c.conversations[number];
  conversation.waiting = false;
  if (!conversation.queue.empty()) conversation.queue.pop_front();
  Send(c.id, line + "\n" + bytes);
  send_next(c, number);
}

LRESULT client_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto it = bridge().by_window.find(hwnd);
  if (msg < WM_DDE_INITIATE || msg > WM_DDE_EXECUTE) return DefWindowProc(hwnd, msg, wParam, lParam);
  // The client is already dropped, but what the message carries still has to be released.
  if (it == bridge().by_window.end()) {
    ReleaseDdeMessage(msg, lParam);
    return 0;
  }
  Client& c = *it->second;
  const DdeParams p = UnpackDdeParams(lParam);
  const HWND server = static_cast<HWND>(wParam);
  switch (msg) {
    case WM_DDE_ACK:
      // During an initiate both halves of an acknowledgement are atoms, application low and topic
      // high, and the topic text must be read before its atom is deleted. In other
      // acknowledgements the low half holds status bits and must not be deleted as an atom.
      if (c.initiating) {
        c.acks.emplace_back(server, DdeAtomText(p.high));
        if (p.low != 0) GlobalDeleteAtom(p.low);
        if (p.high != 0) GlobalDeleteAtom(p.high);
        return 0;
      }
      if (p.high != 0) GlobalDeleteAtom(p.high);
      if (const int n = number_of_server(c, server); n != 0 && c.conversations[n].waiting) {
        answered(c, n, "NACK " + std::to_string(n), "");
      }
      return 0;
    case WM_DDE_DATA: {
      DdeData data;
      const bool read = ReadDdeDataBlock(p.low, &data);
      // Done before looking for the conversation, so the block and the atom are dealt with even if
      // it has ended meanwhile. Without the release flag a readable block stays the server's to
      // free.
      if (!read || (data.flags & kDdeRelease)) GlobalFree(p.low);
      if (p.high != 0) GlobalDeleteAtom(p.high);
      if (const int n = number_of_server(c, server); n != 0 && c.conversations[n].waiting) {
        if (read) answered(c, n, "DATA " + std::to_string(n) + " " + std::to_string(data.value.size()), data.value);
        else answered(c, n, "NACK " + std::to_string(n), "");
      }
      return 0;
    }
    case WM_DDE_TERMINATE:
      // The server ended it (its window closed, the program ending), or answers ours.
      if (const int n = number_of_server(c, server); n != 0) end_conversation(c, n, false);
      return 0;
    default:
      ReleaseDdeMessage(msg, lParam);
      return 0;
  }
}

// Finds the connection's client or makes it on its first input. Null means the window could not be
// created, and then neither map has been changed.
Client* client_of(uint32_t id) {
  auto it = bridge().clients.find(id);
  if (it != bridge().clients.end()) return it->second.get();
  const PeerInfo peer = PeerOfConnection(id);
  const std::string caption = peer.program + " " + std::to_string(peer.pid);
  const HWND window = CreateWindow(kClientClass, caption.c_str(), WS_POPUP, 0, 0, 1, 1, 0, 0, GetProgramInstance(), nullptr);
  if (window == 0) return nullptr;
  auto c = std::make_unique<Client>();
  c->id = id;
  c->window = window;
  Client* raw = c.get();
  bridge().clients[id] = std::move(c);
  bridge().by_window[window] = raw;
  return raw;
}

LRESULT listener_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != kInputArrived) return DefWindowProc(hwnd, msg, wParam, lParam);
  const auto id = static_cast<uint32_t>(lParam);
  // One message can bring several inputs. The client is looked up anew for each, as the previous
  // one may have dropped it.
  for (Input& input : TakeInput(id)) {
    Client* c = client_of(id);
    if (c == nullptr) {
      Send(id, "ERR the program cannot make a window for this connection\n");
      CloseAfterSending(id);
      return 0;
    }
    switch (input.kind) {
      case Input::Kind::kLine: on_line(*c, input.text); break;
      case Input::Kind::kTooLong:
        reply(*c, "ERR line longer than " + std::to_string(kMaxLineLength) + " bytes; closing");
        drop_client(*c);
        return 0;
      case Input::Kind::kClosed: drop_client(*c); return 0;
    }
    // Stops before the next input: client_of would otherwise make a fresh client for a connection
    // that has just quit.
    if (bridge().clients.count(id) == 0) return 0;  // QUIT
  }
  return 0;
}

bool register_classes() {
  struct Class {
    const char* name;
    WNDPROC proc;
  };
  for (const Class& k : {Class{kListenerClass, listener_proc}, Class{kClientClass, client_proc}}) {
    const char* name = k.name;
    const WNDPROC proc = k.proc;
    WNDCLASS existing;
    // StopDdeBridge leaves the classes registered, and registering a name twice fails, so a second
    // start must skip those already there.
    if (GetClassInfo(GetProgramInstance(), name, &existing)) continue;
    WNDCLASS wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetProgramInstance();
    wc.lpszClassName = name;
    if (RegisterClass(&wc) == 0) return false;
  }
  return true;
}

}  // namespace

// Returns true at once if the bridge is already running, whatever path is passed. On failure
// `*warning` says why and `socket_path` stays empty, so a later call may try again.
bool StartDdeBridge(HWND server, const std::string& socket_path, const std::string& config_folder,
                    std::string* warning) {
  Bridge& b = bridge();
  if (!b.socket_path.empty()) return true;
  const std::string path = socket_path.empty() ? DefaultSocketPath(config_folder, getpid()) : socket_path;
  const size_t slash = path.rfind('/');
  // "/run/zan/sock" gives "/run/zan", "/sock" gives "/" and a bare "sock" gives ".".
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  std::string error;
  if (path.empty() || !PrepareSocketFolder(folder, &error)) {
    *warning = "no DDE bridge: " + (path.empty() ? std::string("no folder for its socket") : error);
    return false;
  }
  const int fd = ListenLocal(path, &error);
  if (fd < 0) {
    *warning = "no DDE bridge: " + error;
    return false;
  }
  if (!register_classes()) {
    close(fd);
    unlink(path.c_str());
    *warning = "no DDE bridge: its windows cannot be made";
    return false;
  }
  b.server = server;
  // The listener must exist before the I/O starts, since its handle is where arriving input is
  // announced.
  b.listener = CreateWindow(kListenerClass, "", WS_POPUP, 0, 0, 1, 1, 0, 0, GetProgramInstance(), nullptr);
  if (b.listener == 0 || !StartBridgeIo(fd, b.listener, kInputArrived)) {
    close(fd);
    unlink(path.c_str());
    *warning = "no DDE bridge: its thread cannot start";
    return false;
  }
  b.socket_path = path;
  return true;
}

void StopDdeBridge() {
  Bridge& b = bridge();
  if (b.socket_path.empty()) return;
  std::vector<uint32_t> ids;
  for (const auto& [id, c] : b.clients) ids.push_back(id);
  // Clients are dropped while the I/O still runs, so their last lines can go out before
  // StopBridgeIo, which is given 1000 ms.
  for (uint32_t id : ids) drop_client(*b.clients[id]);
  constexpr int kFlushMs = 1000;
  StopBridgeIo(kFlushMs);
  unlink(b.socket_path.c_str());
  if (b.listener != 0) DestroyWindow(b.listener);
  b.listener = 0;
  b.socket_path.clear();
}

std::string DdeBridgeSocketPath() { return bridge().socket_path; }

namespace {
struct Configured {
  bool wanted = false;
  std::string socket_path;
  std::string config_folder;
};
Configured& configured() {
  static Configured c;
  return c;
}
}  // namespace

// Stores the settings without starting anything; StartConfiguredDdeBridge uses them once there is
// a server window.
void ConfigureDdeBridge(const std::string& socket_path, const std::string& config_folder) {
  configured() = Configured{true, socket_path, config_folder};
}

bool StartConfiguredDdeBridge(HWND server, std::string* warning) {
  const Configured& c = configured();
  // Not being configured counts as success, and `*warning` is left as it was.
  if (!c.wanted) return true;
  return StartDdeBridge(server, c.socket_path, c.config_folder, warning);
}

}  // namespace zan::bridge
