// A small fixture for window-manager tests: a message log, recording window classes, a
// pump that runs the queue until it is idle, and clean-up of every window a test leaves.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"

namespace wincore_test {

struct Logged {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// The log of the messages that the recording classes receive (one per test).
std::vector<Logged>& Log();
// The log as "name:MESSAGE(wParam-name)" lines, for the messages in `wanted`.
std::vector<std::string> LogLines(const std::vector<UINT>& wanted);
// Gives a window a name used by LogLines.
void Name(HWND hwnd, const std::string& name);
std::string NameOf(HWND hwnd);

// "Recorder": logs everything, passes on to DefWindowProc. "RecorderDlg" the same for
// dialog windows (DefDlgProc). "TestButton", "TestEdit", "TestStatic", "TestRadio":
// minimal controls answering WM_GETDLGCODE like the standard ones, so that the dialog
// manager can be tested without the controls layer.
void RegisterTestClasses();

// Runs the queue until nothing is left (no posted message, no input, no paint).
void Pump();
void Key(WORD vk, char character = 0, bool shift = false, bool alt = false);
void Click(HWND hwnd, int x = 2, int y = 2, DWORD time = 0);

class WincoreTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

HWND MakeTopLevel(const char* name, DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                  HWND owner = 0);
HWND MakeChild(HWND parent, const char* name, int id, DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP,
               const char* class_name = "Recorder");

}  // namespace wincore_test
