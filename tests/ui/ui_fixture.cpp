/*
 * Gives each test a dialog built from a list of items, together with records of what the dialog
 * and its controls did. The dialog procedure appends every WM_COMMAND to log_, and message boxes
 * go to a presenter that stores their text and answers at once, so no test waits for a user. Open
 * must come after SetUp, which registers the control classes. The input helpers pump the messages
 * before they return, so a test can check the result on its next line.
 */
#include "tests/ui/ui_fixture.h"

#include <algorithm>

#include "tests/support/message_pump.h"
#include "tests/support/robot_steps.h"
#include "ui/controls.h"

namespace ui_test {
namespace {

// The log's address arrives as the lParam of WM_INITDIALOG and is kept in GWL_USERDATA. Commands
// that come before that find a null pointer and are not recorded.
BOOL recording_proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    SetWindowLongPtr(dialog, GWL_USERDATA, lParam);
    return TRUE;
  }
  if (msg == WM_COMMAND) {
    auto* log = reinterpret_cast<Commands*>(GetWindowLongPtr(dialog, GWL_USERDATA));
    if (log != nullptr) log->emplace_back(static_cast<int>(wParam), HIWORD(static_cast<DWORD>(lParam)));
    return TRUE;
  }
  return FALSE;
}

}  // namespace

void DialogFixture::SetUp() {
  ASSERT_TRUE(zan::RegisterFrameworkClasses(GetProgramInstance()));
  previous_ = SetMessageBoxPresenter([this](HWND, const std::string& text, const std::string&, UINT) {
    shown_.push_back(text);
    // Queued answers are used up in order; once they run out, each box gets answer_.
    if (!answers_.empty()) {
      const int answer = answers_.front();
      answers_.erase(answers_.begin());
      return answer;
    }
    return answer_;
  });
}

void DialogFixture::TearDown() {
  // The dialog goes first, since its procedure writes to log_ in this object. The old presenter is
  // put back last, so that boxes shown while closing are still caught.
  if (dialog_ != 0 && IsWindow(dialog_)) DestroyWindow(dialog_);
  Pump();
  SetMessageBoxPresenter(previous_);
}

void DialogFixture::Open(const std::vector<Item>& items, int cx, int cy) {
  DialogTemplate t;
  t.caption = "Framework test";
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE;
  t.cx = cx;
  t.cy = cy;
  for (const Item& i : items) {
    t.items.push_back(DialogItemTemplate{i.class_name, i.text, i.id, i.x, i.y, i.cx, i.cy, i.style});
  }
  dialog_ = CreateDialogIndirectParam(GetProgramInstance(), &t, 0, recording_proc,
                                      reinterpret_cast<LPARAM>(&log_));
  ASSERT_NE(dialog_, 0);
  SetActiveWindow(dialog_);
  Pump();
  // Commands caused by creating and activating the dialog are dropped, so the log begins with the
  // test's own actions.
  log_.clear();
}

void DialogFixture::Pump() { PumpMessages(dialog_); }

void DialogFixture::Key(WORD vk, char character, bool shift) {
  PressKey(vk, character, shift);
  Pump();
}

void DialogFixture::Type(const std::string& text) {
  for (char c : text) {
    TypeCharacter(c);
    // Pumps after each character, so a control has dealt with one before the next arrives.
    Pump();
  }
}

void DialogFixture::Click(HWND hwnd, int x, int y, DWORD time) {
  ClickAt(hwnd, x, y, time);
  Pump();
}

std::string DialogFixture::Text(int id) const {
  // Text beyond 255 characters is cut to fit the buffer.
  char buffer[256] = {};
  GetWindowText(Control(id), buffer, sizeof buffer);
  return buffer;
}

// Picks the logged commands with the given codes and keeps their order, so a test can compare them
// without the other traffic.
Commands DialogFixture::Logged(const std::vector<WORD>& codes) const {
  Commands out;
  for (const auto& c : log_) {
    if (std::find(codes.begin(), codes.end(), c.second) != codes.end()) out.push_back(c);
  }
  return out;
}

}  // namespace ui_test
