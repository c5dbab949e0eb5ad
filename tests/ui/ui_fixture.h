// What the framework tests share: the classes registered, a dialog built from a small
// template, a pump that lets the dialog manager see every message, input through the
// display's event queue, and a presenter that records the message boxes shown.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/display/display.h"
#include "platform/win/dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/window.h"

namespace ui_test {

using Commands = std::vector<std::pair<int, WORD>>;  // (id, notification code)

struct Item {
  const char* class_name;
  const char* text;
  int id;
  int x, y, cx, cy;
  DWORD style;
};

// A modeless dialog of `items` (in tab order) whose procedure records every WM_COMMAND.
class DialogFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Open(const std::vector<Item>& items, int cx = 240, int cy = 160);
  HWND Control(int id) const { return GetDlgItem(dialog_, id); }
  void Pump();
  void Key(WORD vk, char character = 0, bool shift = false);
  void Type(const std::string& text);
  void Click(HWND hwnd, int x, int y, DWORD time = 0);
  std::string Text(int id) const;
  // The notifications of `codes` logged since the last Clear.
  Commands Logged(const std::vector<WORD>& codes) const;
  void Clear() { log_.clear(); }
  // The message boxes shown, as their texts.
  const std::vector<std::string>& Shown() const { return shown_; }

  HWND dialog_ = 0;
  Commands log_;
  std::vector<std::string> shown_;
  int answer_ = IDOK;          // the answer to every box ...
  std::vector<int> answers_;   // ... after these, given in turn
  MessageBoxPresenter previous_;
};

}  // namespace ui_test
