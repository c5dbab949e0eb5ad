// The handle table of windows. Handles are 16-bit; 0 is none and 1 the desktop. New
// handles are taken round-robin so that a destroyed window's handle is not handed out
// again soon (a stale handle then fails IsWindow instead of reaching another window).
#include <array>
#include <memory>

#include "platform/win/dialog_state.h"
#include "platform/win/window_record.h"

namespace zan::win {

Window::Window() = default;
Window::~Window() = default;

namespace {

constexpr int kFirstHandle = 0x10;

struct WindowTable {
  std::array<std::unique_ptr<Window>, 0x10000> slots;
  int next = kFirstHandle;
  WindowTable() {
    auto desktop = std::make_unique<Window>();
    desktop->hwnd = kDesktopWindow;
    desktop->style = WS_VISIBLE | WS_CLIPCHILDREN;
    slots[kDesktopWindow] = std::move(desktop);
  }
};

struct TableWithEnumerator : WindowTable {
  TableWithEnumerator() { InstallTopLevelEnumerator(); }
};

WindowTable& table() {
  static auto* instance = new TableWithEnumerator();  // lives as long as the process
  return *instance;
}

}  // namespace

Window* FindWindowRecord(HWND hwnd) {
  if (hwnd == 0) return nullptr;
  return table().slots[hwnd].get();
}

Window& DesktopRecord() { return *table().slots[kDesktopWindow]; }

Window* AllocateWindowRecord() {
  WindowTable& t = table();
  for (int tries = 0; tries < 0x10000; ++tries) {
    int h = t.next;
    t.next = t.next >= 0xFFFF ? kFirstHandle : t.next + 1;
    if (h < kFirstHandle || t.slots[h]) continue;
    t.slots[h] = std::make_unique<Window>();
    t.slots[h]->hwnd = static_cast<HWND>(h);
    return t.slots[h].get();
  }
  return nullptr;
}

void FreeWindowRecord(HWND hwnd) {
  if (hwnd >= kFirstHandle) table().slots[hwnd].reset();
}

}  // namespace zan::win
