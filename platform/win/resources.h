// Resources compiled into the program: strings (further kinds join as they land).
#pragma once
#include "platform/win/win_types.h"

// Fills `buffer` (cleared first) with at most size-1 characters of string `id` and a
// terminating zero; answers the length copied, 0 when the id has no text.
int LoadString(HINSTANCE instance, UINT id, char* buffer, int size);

// The text of string `id`, or nullptr when there is none.
const char* FindStringResource(UINT id);
