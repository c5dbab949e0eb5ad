// Message-filter hooks and instance thunks.
//
// The modal loops call the WH_MSGFILTER chain before handling each message: the dialog
// loop with MSGF_DIALOGBOX (0), the message-box loop with MSGF_MESSAGEBOX and the menu
// loop with MSGF_MENU, so that a filter for dialogs does not fire in message boxes.
// A filter answering non-zero has handled the message, which is then not dispatched.
#pragma once
#include "platform/win/window.h"

using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, MSG* msg);

// Installs `proc` at the head of the chain; answers the previous head (for DefHookProc).
HOOKPROC SetWindowsHook(int hook_id, HOOKPROC proc);
BOOL UnhookWindowsHook(int hook_id, HOOKPROC proc);
// Passes the call on to the next filter of the chain; `next` is what SetWindowsHook answered.
LRESULT DefHookProc(int code, WPARAM wParam, MSG* msg, HOOKPROC* next);
// Runs the chain for one message (the modal loops call this); answers non-zero when a
// filter handled it.
BOOL CallMsgFilter(MSG* msg, int code);

// Callbacks need no thunks in this process; the calls keep their names.
template <typename F>
F MakeProcInstance(F proc, HINSTANCE) { return proc; }
template <typename F>
void FreeProcInstance(F) {}
