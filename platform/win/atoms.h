// Global atoms: texts shared by number within the process, compared without regard to
// case, reference counted. 0 means "no atom".
#pragma once
#include <cstddef>

#include "platform/win/win_types.h"

ATOM GlobalAddAtom(const char* text);
ATOM GlobalFindAtom(const char* text);
ATOM GlobalDeleteAtom(ATOM atom);  // 0 on success
UINT GlobalGetAtomName(ATOM atom, char* buffer, int size);

// For tests: the number of string atoms alive (leaks show as a count above a baseline).
[[nodiscard]] std::size_t GlobalAtomCount();
