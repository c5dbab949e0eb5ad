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
// Type and name are found without regard to case; numbered raw resources do not exist.
// FindResource answers 0 when there is none. LoadResource answers a handle from a range
// that global memory never uses (kFirstResourceHandle and up), counting loads; each
// load is undone by one FreeResource, which answers FALSE when it freed a load and TRUE
// for a handle that is not loaded (the classic sense: 0 is success). LockResource
// answers the bytes (nullptr when not loaded): read-only, valid for the whole process.
// SizeofResource answers the exact byte count; the bytes are followed by a NUL that is
// not counted. FORM texts have lines ended by CR LF; ASSET bytes are the file's own.
inline const char* const RT_FORM = "FORM";
inline const char* const RT_ASSET = "ASSET";
constexpr HGLOBAL kFirstResourceHandle = 0xF000;
HRSRC FindResource(HINSTANCE instance, const char* name, const char* type);
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
void* LockResource(HGLOBAL resource);
BOOL FreeResource(HGLOBAL resource);
DWORD SizeofResource(HINSTANCE instance, HRSRC resource);

// The bytes of a raw resource in one call (for the web display's assets): nullptr when
// there is none; *size gets the byte count.
const char* ResourceBytes(const char* type, const char* name, std::size_t* size);
