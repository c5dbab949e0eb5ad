// Resources compiled into the program: strings, dialogs, menus, icons, FORM programs and
// named binary assets (the web page). Names are found without regard to case; a number
// is given as MAKEINTRESOURCE(n).
#pragma once
#include <cstddef>

#include "platform/win/win_types.h"

// Fills `buffer` (cleared first) with at most size-1 characters of string `id` and a
// terminating zero; answers the length copied, 0 when the id has no text.
int LoadString(HINSTANCE instance, UINT id, char* buffer, int size);

// The text of string `id`, or nullptr when there is none.
const char* FindStringResource(UINT id);

// Raw resources by type and name: the type is a text ("FORM", "ASSET") or a number.
inline const char* const RT_FORM = "FORM";
inline const char* const RT_ASSET = "ASSET";
HRSRC FindResource(HINSTANCE instance, const char* name, const char* type);
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
void* LockResource(HGLOBAL resource);
BOOL FreeResource(HGLOBAL resource);
DWORD SizeofResource(HINSTANCE instance, HRSRC resource);
