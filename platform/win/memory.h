// Global memory: movable blocks addressed by 16-bit handles, locked while in use.
//
// Every block is zero-filled when allocated, and so is the part a re-allocation adds,
// whatever the flags say. A handle is never given out again while its block lives;
// freed handles come back only after the others in the range have been used. Handles
// are below kFirstResourceHandle (resources.h). A locked block never moves: GlobalReAlloc
// of a locked block succeeds only when the new size fits where it is. GlobalFree fails
// on a locked block. GlobalCompact discards every discardable block that is not locked.
//
// GlobalLock answers the block's address (nullptr for a discarded block or a bad
// handle) and counts locks; GlobalUnlock answers TRUE while the block is still locked.
// Discardable blocks (GMEM_DISCARDABLE) that are not locked are emptied by
// GlobalCompact and when the block budget is passed; GlobalFlags then shows
// GMEM_DISCARDED and the handle stays valid until freed or re-allocated.
#pragma once
#include <cstddef>

#include "platform/win/win_types.h"

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_NOCOMPACT = 0x0010;
constexpr UINT GMEM_NODISCARD = 0x0020;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_MODIFY = 0x0080;
constexpr UINT GMEM_DISCARDABLE = 0x0100;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GMEM_DISCARDED = 0x4000;  // GlobalFlags
constexpr UINT GMEM_LOCKCOUNT = 0x00FF;  // GlobalFlags
constexpr UINT GMEM_INVALID_HANDLE = 0x8000;  // GlobalFlags of a handle that is no block

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);  // 0 when the memory cannot be had
HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD bytes, UINT flags);
HGLOBAL GlobalFree(HGLOBAL block);  // 0 on success, the handle on failure (e.g. locked)
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
DWORD GlobalSize(HGLOBAL block);  // 0 for a discarded block
UINT GlobalFlags(HGLOBAL block);
HGLOBAL GlobalDiscard(HGLOBAL block);
DWORD GlobalCompact(DWORD bytes_wanted);  // discards what it can; answers the largest free block

// For tests: the number of bytes of movable memory the process may hold before
// discardable blocks are discarded and then allocations fail (0 = unlimited).
void SetGlobalMemoryBudget(std::size_t bytes);

// For tests: the number of global memory blocks alive, discarded ones included.
[[nodiscard]] std::size_t GlobalBlockCount();
