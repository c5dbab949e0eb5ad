// DDE: the server that lets other programs read company data while the program runs.
//
// Service "ZAN"; topics "SYSTEM" and every company of the data path (exactly the
// companies the chooser lists). Each conversation is a minimised window of the class
// "ZAN-DDE" that answers requests and one-time advises with text and keeps a log of the
// last 14 exchanges. The server never accepts data (no poke or execute). Parameters and
// the ownership of atoms and blocks are those of platform/win/dde.h.
#pragma once
#include <string_view>

#include "platform/win/window.h"

namespace zan {

// The class of the conversation windows.
constexpr char kDdeClassName[] = "ZAN-DDE";

// Start-up step 18: registers the conversation class, only while shared file access is
// active (without it the server does not answer). True when the server runs.
[[nodiscard]] bool StartDdeServer(HINSTANCE instance);
[[nodiscard]] bool DdeServerRunning();

// The main window hands every message of WM_DDE_INITIATE .. WM_DDE_EXECUTE here.
LRESULT DdeMainWindowMessage(HWND main_window, UINT msg, WPARAM wParam, LPARAM lParam);

// True when `reply` (a value without its line end) is one of the error texts an item is
// answered with (the string table's texts, "$$$" and "###" standing for any text).
[[nodiscard]] bool IsDdeErrorText(std::string_view reply);

// Shut-down: every conversation posts its terminate and its window is destroyed.
void EndDdeConversations();

}  // namespace zan

LRESULT DDE_DDEWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
