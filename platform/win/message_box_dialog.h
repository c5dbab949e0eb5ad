// The windowing layer's own message box: a modal dialog with the icon, text and buttons
// of the style, centred over its owner. MessageBox (platform/win/message_box.h) calls it
// when no presenter is installed.
#pragma once
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/win/win_types.h"

// Answers the button pressed (IDOK ... IDNO), or 0 when the box could not be shown.
// `owner` may be a child window (the focus); the box is owned by its top-level window.
int ShowMessageBoxDialog(HWND owner, const std::string& text, const std::string& caption, UINT style);

// The message box showing now (the innermost when boxes nest), 0 when none: for the robot
// and tests, which read its text from the static control kMessageBoxTextId and press its
// buttons, whose ids are the answers (IDOK ... IDNO) and whose texts are "OK", "Cancel",
// "&Abort", "&Retry", "&Ignore", "&Yes", "&No".
HWND GetShownMessageBox();
inline constexpr int kMessageBoxTextId = 0xFFFF;

// The icon control the box shows: class "ZanMessageBoxIcon", its style holding one of
// MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION or MB_ICONASTERISK. Registered on
// first use; answers false when the class cannot be registered.
bool RegisterMessageBoxIconClass();
inline constexpr const char* kMessageBoxIconClass = "ZanMessageBoxIcon";
// Draws the 32 x 32 icon of `icon` (an MB_ICON* value) with its top-left corner at the
// DC's origin, over a background of colour `face`.
void DrawMessageBoxIcon(HDC hdc, UINT icon, COLORREF face);
