// The progress box (module PROGRESS, dialog 25000, modeless): shown during printing and
// long runs, with an optional Cancel button. While it is open its owner is disabled; the
// run calls AdvanceProgressBox after each step, which lets waiting messages through.
//
// Print kind: caption "Print Job: " and the application title, item 5 "Printing " and the
// document name, item 6 the page counter ("  Page" and the page number in 3 characters).
// Progress kind: the caption is the text given, item 5 empty, item 6 the scale 20800 and a
// bar beneath it that grows with the count, when a total count is given.
#pragma once
#include <string_view>

#include "platform/win/window.h"

namespace zan {

enum class ProgressKind { kPrint, kProgress };
enum class CancelAllowed { kNo, kYes };

constexpr UINT kProgressShowCount = WM_USER + 100;  // 1124: lParam the count to show

// Opens the box; 0 when it cannot be created (the owner is enabled again then).
[[nodiscard]] HWND OpenProgressBox(HWND owner, std::string_view text, long total_count,
                                   CancelAllowed cancel, ProgressKind kind);
// Lets pending messages through the box, counts one step (one page in the print kind) and
// shows it; false once the user has pressed Cancel.
[[nodiscard]] bool AdvanceProgressBox(HWND box);
// Lets pending messages through the box without counting; false once the user has
// pressed Cancel (or the box is gone).
[[nodiscard]] bool PumpProgressBox(HWND box);
// The count so far (the page number in the print kind).
[[nodiscard]] long ProgressBoxCount(HWND box);
// Enables the owner again, destroys the box and drops its data.
void CloseProgressBox(HWND box);

}  // namespace zan

BOOL PROGRESS_PROCPROGRESSBOX(HWND, UINT, WPARAM, LPARAM);
