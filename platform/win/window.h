// Windows, window classes, messages and focus. (Being filled in by the windowing core.)
#pragma once
#include "platform/win/win_types.h"

HWND GetFocus();
