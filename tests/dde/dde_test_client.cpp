/*
 * Plays the client side of DDE conversations by posting or sending messages to a server window and
 * turning what comes back into plain values. The window procedure files each reply in a State kept
 * per client window, and the Client calls read it from there once the queue has been pumped.
 * Whether an ack opens a conversation or answers a post depends on a flag that Initiate holds up
 * while its send runs. Exchanges are thus made one at a time, each ending before the next begins.
 */
#include "tests/dde/dde_test_client.h"

#include <map>

#include "platform/win/atoms.h"
#include "platform/win/dde.h"
#include "platform/win/memory.h"

namespace dde_test {

namespace {

constexpr char kClass[] = "ZanDdeTestClient";

struct State {
  bool in_initiate = false;
  std::vector<Opened> opened;
  Answer answer;
  bool answered = false;
  std::map<HWND, int> terminates;
};
std::map<HWND, State>& states() {
  static std::map<HWND, State> s;
  return s;
}

LRESULT client_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto it = states().find(hwnd);
  // Messages for a window with no State go to the default procedure. That covers those sent while
  // CreateWindow runs, as the constructor files the State afterwards.
  if (it == states().end()) return DefWindowProc(hwnd, msg, wParam, lParam);
  State& s = it->second;
  const DdeParams p = UnpackDdeParams(lParam);
  switch (msg) {
    case WM_DDE_ACK:
      if (s.in_initiate) {
        // During an initiate both halves of the ack are atoms, and their text must be read before
        // the deletes below can free the names.
        s.opened.push_back(Opened{static_cast<HWND>(wParam), DdeAtomText(p.low), DdeAtomText(p.high)});
        if (p.low != 0) GlobalDeleteAtom(p.low);
        if (p.high != 0) GlobalDeleteAtom(p.high);
      } else {
        // Outside an initiate the low half is the status word, so it is stored as a number and not
        // looked up as an atom.
        s.answer = Answer{Answer::Kind::kAck, {}, p.low, 0};
        s.answered = true;
        if (p.high != 0) GlobalDeleteAtom(p.high);
      }
      return 0;
    case WM_DDE_DATA: {
      DdeData data;
      // The kind is set before the block is read, so a block that can't be read still answers as
      // kData, with empty text.
      s.answer = Answer{Answer::Kind::kData, {}, 0, 0};
      if (ReadDdeDataBlock(p.low, &data)) {
        s.answer.text = data.value;
        s.answer.flags = data.flags;
      }
      // The release flag in the block hands its freeing to the receiver; without it the block
      // stays the sender's.
      if (data.flags & kDdeRelease) GlobalFree(p.low);
      if (p.high != 0) GlobalDeleteAtom(p.high);
      s.answered = true;
      return 0;
    }
    case WM_DDE_TERMINATE:
      ++s.terminates[static_cast<HWND>(wParam)];
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

State& state_of(HWND window) { return states()[window]; }

Answer wait_answer(HWND window) {
  State& s = state_of(window);
  // Stops at the first answer and leaves later messages queued. An empty queue ends the wait too,
  // giving an Answer of kind kNone.
  for (MSG m; !s.answered && PeekMessage(&m, 0, 0, 0, PM_REMOVE);) DispatchMessage(&m);
  Answer a = s.answered ? s.answer : Answer{};
  s.answered = false;
  return a;
}

}  // namespace

void Pump() {
  for (MSG m; PeekMessage(&m, 0, 0, 0, PM_REMOVE);) DispatchMessage(&m);
}

Client::Client() {
  WNDCLASS existing;
  // The window class outlives each Client, so a second Client in the process finds it registered
  // and reuses it.
  if (!GetClassInfo(GetProgramInstance(), kClass, &existing)) {
    WNDCLASS wc;
    wc.lpfnWndProc = client_proc;
    wc.hInstance = GetProgramInstance();
    wc.lpszClassName = kClass;
    RegisterClass(&wc);
  }
  window_ = CreateWindow(kClass, "testclient 42", WS_POPUP, 0, 0, 1, 1, 0, 0, GetProgramInstance(), nullptr);
  states()[window_] = State{};
}

Client::~Client() {
  // With the State gone first, messages sent during DestroyWindow fall to the default procedure.
  states().erase(window_);
  DestroyWindow(window_);
}

std::vector<Opened> Client::Initiate(HWND to, const std::string& application, const std::string& topic) {
  State& s = state_of(window_);
  s.opened.clear();
  const ATOM app = application.empty() ? 0 : GlobalAddAtom(application.c_str());
  const ATOM top = topic.empty() ? 0 : GlobalAddAtom(topic.c_str());
  s.in_initiate = true;
  // SendMessage returns after the receiver has handled the message, so acks sent from inside it
  // arrive while in_initiate is true, and our own atoms can be deleted afterwards.
  SendMessage(to, WM_DDE_INITIATE, window_, PackDdeParams(app, top));
  state_of(window_).in_initiate = false;
  if (app != 0) GlobalDeleteAtom(app);
  if (top != 0) GlobalDeleteAtom(top);
  return state_of(window_).opened;
}

Answer Client::Request(HWND server, const std::string& item, WORD format) {
  const ATOM atom = GlobalAddAtom(item.c_str());
  if (!PostDdeMessage(server, WM_DDE_REQUEST, window_, PackDdeParams(format, atom))) return {};
  return wait_answer(window_);
}

Answer Client::Advise(HWND server, const std::string& item, WORD format) {
  const ATOM atom = GlobalAddAtom(item.c_str());
  const HGLOBAL options = MakeDdeAdviseBlock(0, format);
  if (!PostDdeMessage(server, WM_DDE_ADVISE, window_, PackDdeParams(options, atom))) return {};
  return wait_answer(window_);
}

Answer Client::Poke(HWND server, const std::string& item, const std::string& value) {
  const ATOM atom = GlobalAddAtom(item.c_str());
  const HGLOBAL data = MakeDdeDataBlock(kDdeRelease, kCfText, value);
  if (!PostDdeMessage(server, WM_DDE_POKE, window_, PackDdeParams(data, atom))) return {};
  return wait_answer(window_);
}

Answer Client::Execute(HWND server, const std::string& command) {
  const HGLOBAL block = MakeDdeDataBlock(0, 0, command);
  if (!PostDdeMessage(server, WM_DDE_EXECUTE, window_, PackDdeParams(0, block))) return {};
  return wait_answer(window_);
}

void Client::Unadvise(HWND server, const std::string& item) {
  const ATOM atom = GlobalAddAtom(item.c_str());
  PostDdeMessage(server, WM_DDE_UNADVISE, window_, PackDdeParams(kCfText, atom));
  Pump();
}

bool Client::Terminate(HWND server) {
  State& s = state_of(window_);
  // The count before is kept because this server may have terminated earlier: going from 1 to 2 is
  // a success, staying at 1 is not.
  const int before = s.terminates[server];
  if (!PostMessage(server, WM_DDE_TERMINATE, window_, 0)) return false;
  Pump();
  return state_of(window_).terminates[server] > before;
}

int Client::terminates_received() const {
  int n = 0;
  for (const auto& [server, count] : states()[window_].terminates) n += count;
  return n;
}

}  // namespace dde_test
