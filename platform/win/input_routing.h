// Turning the display's input events into window messages (internal to the window manager).
//
// Key messages carry in lParam: bits 0-15 the repeat count (1), bits 16-23 the character
// the key types (0 none; TranslateMessage makes WM_CHAR/WM_SYSCHAR of it), bit 29 Alt held,
// bit 31 set for a release.
#pragma once
#include "platform/display/display.h"
#include "platform/win/window.h"

namespace zan::win {

// A thread message (hwnd 0) that DispatchMessage turns into RequestEndSession, so that the
// end of the session is handled by whichever message loop runs, never inside retrieval.
constexpr UINT kEndSessionRequest = 0x03DF;
// The same for EndSessionNow.
constexpr UINT kTerminateRequest = 0x03DE;

// Converts one event; false when it gives no message (no target, a disabled or modal-owner
// target, a desktop resize).
bool RouteInputEvent(const InputEvent& event, MSG* out);
char CharacterOfKeyMessage(LPARAM lParam);
LPARAM MakeKeyLParam(char character, bool alt, bool release);
POINT CursorPosition();
// True when the last Alt press was released with no other key pressed meanwhile.
bool AltTappedAlone();
void PostMessageAtFront(const MSG& msg);
void QueueInputEvent(const InputEvent& event);

constexpr DWORD kDoubleClickTime = 500;  // milliseconds
constexpr int kDoubleClickDistance = 4;  // pixels either way

}  // namespace zan::win
