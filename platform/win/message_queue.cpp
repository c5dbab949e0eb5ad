// The message queue of this process (one program copy = one thread of windows).
//
// Retrieval order, as the modules rely on: posted messages in the order they were posted,
// then WM_QUIT, then input (converted from the display's events one at a time, so that
// each key is routed with the focus its predecessors left), then WM_PAINT for a window
// with an invalid area. Sent messages never enter the queue: SendMessage calls the window
// procedure at once. When nothing matches, GetMessage and WaitMessage call the idle hook
// (the robot, the browser display), again while the hook keeps giving input or posting
// messages; otherwise they sleep until a display posts input. Nothing here polls or
// sleeps for a time.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/display/display.h"
#include "platform/win/input_routing.h"
#include "platform/win/window_record.h"

namespace zan::win {
namespace {

struct RawInput {
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<InputEvent> events;
  std::deque<MSG> from_threads;  // PostMessageFromThread, not yet moved to the queue
  uint64_t generation = 0;  // counts every event ever queued
};

RawInput& raw_input() {
  static auto* r = new RawInput();
  return *r;
}

struct Queue {
  std::deque<MSG> posted;
  std::deque<MSG> input;  // converted, not yet retrieved
  bool quit_pending = false;
  int quit_code = 0;
  DWORD last_message_time = 0;
  IdleHook idle_hook;
};

Queue& queue() {
  static auto* q = new Queue();
  return *q;
}

bool matches(const MSG& m, HWND hwnd, UINT first, UINT last) {
  if (hwnd && m.hwnd != hwnd) return false;
  if (first == 0 && last == 0) return true;
  return m.message >= first && m.message <= last;
}

bool range_has(UINT message, UINT first, UINT last) {
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

// Converts raw events until at least one message is waiting (or none are left).
void convert_input() {
  Queue& q = queue();
  while (q.input.empty()) {
    InputEvent event;
    {
      RawInput& r = raw_input();
      std::lock_guard<std::mutex> lock(r.mutex);
      if (r.events.empty()) return;
      event = r.events.front();
      r.events.pop_front();
    }
    MSG m;
    if (RouteInputEvent(event, &m)) q.input.push_back(m);
  }
}

bool take_from(std::deque<MSG>& list, MSG* out, HWND hwnd, UINT first, UINT last, bool remove) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (!matches(*it, hwnd, first, last)) continue;
    *out = *it;
    if (remove) list.erase(it);
    return true;
  }
  return false;
}

// Messages of other threads join the posted ones in the order they came.
void move_thread_messages() {
  RawInput& r = raw_input();
  std::lock_guard<std::mutex> lock(r.mutex);
  while (!r.from_threads.empty()) {
    MSG m = r.from_threads.front();
    r.from_threads.pop_front();
    m.time = GetTickCount();
    if (IsWindow(m.hwnd)) queue().posted.push_back(m);
  }
}

bool take(MSG* out, HWND hwnd, UINT first, UINT last, bool remove) {
  Queue& q = queue();
  move_thread_messages();
  if (take_from(q.posted, out, hwnd, first, last, remove)) return true;
  if (q.quit_pending && hwnd == 0 && range_has(WM_QUIT, first, last)) {
    *out = MSG{};
    out->message = WM_QUIT;
    out->wParam = static_cast<WPARAM>(q.quit_code);
    out->time = GetTickCount();
    if (remove) q.quit_pending = false;
    return true;
  }
  convert_input();
  if (take_from(q.input, out, hwnd, first, last, remove)) return true;
  if (range_has(WM_PAINT, first, last)) {
    FlushNonClientPaints(hwnd);
    if (HWND paint = FindWindowToPaint(hwnd)) {
      *out = MSG{};
      out->hwnd = paint;
      out->message = WM_PAINT;
      out->time = GetTickCount();
      out->pt = CursorPosition();
      return true;  // WM_PAINT stays until the window is validated
    }
  }
  return false;
}

uint64_t input_generation() {
  RawInput& r = raw_input();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.generation;
}

// Called when nothing matches: the idle hook, if any; then, unless the hook gave input
// or posted something (the caller looks again and, finding nothing, calls the hook
// again), sleep until input arrives. So an idle program never spins, and a hook whose
// input was swallowed (a click on a disabled window) still gets its next turn.
void idle_then_wait(HWND hwnd, UINT first, UINT last) {
  Queue& q = queue();
  if (q.idle_hook) {
    const uint64_t before = input_generation();
    const size_t posted_before = q.posted.size();
    IdleHook hook = q.idle_hook;  // the hook may replace or remove itself
    hook();
    MSG probe;
    if (input_generation() != before || q.posted.size() != posted_before || q.quit_pending ||
        take(&probe, hwnd, first, last, false)) {
      return;
    }
  }
  RawInput& r = raw_input();
  std::unique_lock<std::mutex> lock(r.mutex);
  r.arrived.wait(lock, [&r] { return !r.events.empty() || !r.from_threads.empty(); });
}

}  // namespace

void DiscardPostedMessages(HWND hwnd) {
  Queue& q = queue();
  auto drop = [hwnd](std::deque<MSG>& list) {
    for (auto it = list.begin(); it != list.end();) it = (it->hwnd == hwnd) ? list.erase(it) : it + 1;
  };
  drop(q.posted);
  drop(q.input);
}

void PostMessageAtFront(const MSG& msg) { queue().posted.push_front(msg); }

void QueueInputEvent(const InputEvent& event) {
  RawInput& r = raw_input();
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    r.events.push_back(event);
    ++r.generation;
  }
  r.arrived.notify_all();
}

}  // namespace zan::win

using namespace zan::win;

void PostInputEvent(const InputEvent& event) { QueueInputEvent(event); }

void PostMessageFromThread(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  RawInput& r = raw_input();
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    MSG m;
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    r.from_threads.push_back(m);
    ++r.generation;
  }
  r.arrived.notify_all();
}

bool WaitForInputEvent(int timeout_ms) {
  RawInput& r = raw_input();
  std::unique_lock<std::mutex> lock(r.mutex);
  return r.arrived.wait_for(lock, std::chrono::milliseconds(timeout_ms > 0 ? timeout_ms : 0),
                            [&r] { return !r.events.empty() || !r.from_threads.empty(); });
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindowRecord(hwnd);
  if (!w || !w->proc || hwnd == kDesktopWindow) return 0;
  return w->proc(hwnd, msg, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd && !IsWindow(hwnd)) return FALSE;
  MSG m;
  m.hwnd = hwnd;
  m.message = msg;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = GetTickCount();
  m.pt = CursorPosition();
  queue().posted.push_back(m);
  return TRUE;
}

void PostQuitMessage(int exit_code) {
  queue().quit_pending = true;
  queue().quit_code = exit_code;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) {
  MSG local;
  if (!msg) msg = &local;
  while (!take(msg, hwnd, first, last, true)) idle_then_wait(hwnd, first, last);
  queue().last_message_time = msg->time;
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  MSG local;
  if (!msg) msg = &local;
  if (!take(msg, hwnd, first, last, (remove & PM_REMOVE) != 0)) return FALSE;
  queue().last_message_time = msg->time;
  return TRUE;
}

BOOL WaitMessage() {
  MSG probe;
  if (!take(&probe, 0, 0, 0, false)) idle_then_wait(0, 0, 0);
  return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  char character = CharacterOfKeyMessage(msg->lParam);
  if (character == 0) return FALSE;
  MSG c = *msg;
  c.message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  c.wParam = static_cast<WPARAM>(static_cast<unsigned char>(character));
  PostMessageAtFront(c);
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  if (msg->hwnd == 0) {
    if (msg->message == kEndSessionRequest) RequestEndSession();
    if (msg->message == kTerminateRequest) EndSessionNow();
    return 0;
  }
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

DWORD GetMessageTime() { return queue().last_message_time; }

DWORD GetTickCount() {
  using namespace std::chrono;
  static const auto start = steady_clock::now();
  return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now() - start).count()) + 1;
}

BOOL InSendMessage() { return FALSE; }  // every message of this process comes from its own thread

void SetIdleHook(IdleHook hook) { queue().idle_hook = std::move(hook); }
