// The general ledger defaults (module GLDEFAULT): the retained earnings account, the
// account fiscal-year closing moves the year's income into. It is kept in the general
// ledger record (module 4) of GENERAL.DAT at offset 379, 10 characters and a NUL.
#pragma once
#include "platform/win/window.h"

namespace zan {

// Dialog 153 (help context 12) owned by `owner`: reads the general ledger record for
// change, opens CHART.DAT for the account picker, and writes the record back only after
// Ok; CHART.DAT is closed afterwards. Answers whether the account was stored.
bool EditRetainedEarnings(HWND owner);

}  // namespace zan

BOOL GLDEFAULT_EDITRETAINEDEARNINGS(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
