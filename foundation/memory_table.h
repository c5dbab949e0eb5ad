// The memory handle table: private data blocks of windows and dialogs, found by a
// 16-bit key (in practice the window's handle), plus anonymous working blocks.
//
// Invariants: at most kMemoryTableEntries entries, keys unique, kept in order of
// creation (deleting an entry moves the later ones up). Every block is movable,
// zero-initialised global memory; callers lock it to use it and unlock it afterwards.
// Misuse (a duplicate key, a delete without a create, a full table, a working block
// still locked when freed) is a program error: its message, then the support message,
// then exit code 1.
#pragma once
#include <cstdint>

#include "platform/win/win_types.h"

namespace zan {

constexpr int kMemoryTableEntries = 20;

// create block: a new zero-filled block under `key`; false after message 20301 when the
// memory cannot be had.
[[nodiscard]] bool CreateMemoryBlock(WORD key, DWORD size);
// delete block: frees the key's block and removes its entry; false (the entry stays)
// when the block cannot be freed.
bool DeleteMemoryBlock(WORD key);
// lock block: the block's address, nullptr for a key not in the table (nothing shown).
void* LockMemoryBlock(WORD key);
void UnlockMemoryBlock(WORD key);

// allocate working block: handle and locked address of a new zero-filled block; false
// after message 20301 when memory is short.
[[nodiscard]] bool AllocateWorkingBlock(DWORD size, HGLOBAL* handle, void** address);
// free working block: unlocks and frees; the handle variable becomes 0.
void FreeWorkingBlock(HGLOBAL* handle);

// The number of entries in use, and the most ever in use in this run.
int MemoryTableEntriesInUse();
int MemoryTableHighWater();

}  // namespace zan
