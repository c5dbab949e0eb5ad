/*
 * Keeps global memory blocks in a static array that is searched linearly by key. A block is
 * created, then locked and unlocked by key as needed, and at last deleted; the table stores
 * handles, not addresses, so each lock asks GlobalLock anew. Working blocks skip the table, and
 * their caller holds the handle. program_error does not return, so the code after such a check can
 * rely on it having passed.
 */
#include "foundation/memory_table.h"

#include "foundation/fatal.h"
#include "foundation/messages.h"
#include "platform/win/memory.h"

namespace zan {

namespace {

struct Entry {
  WORD key;
  HGLOBAL block;
};

struct Table {
  Entry entries[kMemoryTableEntries];
  // Entries 0 to used - 1 are live; those after them are stale or unset.
  int used = 0;
  int high_water = 0;
};

Table& table() {
  static Table t;
  return t;
}

int find(WORD key) {
  const Table& t = table();
  for (int i = 0; i < t.used; ++i) {
    if (t.entries[i].key == key) return i;
  }
  return -1;
}

[[noreturn]] void program_error(MessageNumber message) {
  ShowMessage(message);
  FatalExit();
}

}  // namespace

bool CreateMemoryBlock(WORD key, DWORD size) {
  Table& t = table();
  if (find(key) >= 0) program_error(Msg(20401));
  if (t.used >= kMemoryTableEntries) program_error(Msg(20301));
  HGLOBAL block = GlobalAlloc(GHND, size);
  if (block == 0) {
    ShowMessage(Msg(20301));
    return false;
  }
  t.entries[t.used++] = Entry{key, block};
  if (t.used > t.high_water) t.high_water = t.used;
  return true;
}

bool DeleteMemoryBlock(WORD key) {
  Table& t = table();
  int i = find(key);
  if (i < 0) program_error(Msg(20400));
  // GlobalFree answers zero on success, so the entry goes only once the block is gone.
  if (GlobalFree(t.entries[i].block) != 0) return false;
  for (int j = i + 1; j < t.used; ++j) t.entries[j - 1] = t.entries[j];
  --t.used;
  return true;
}

void* LockMemoryBlock(WORD key) {
  int i = find(key);
  if (i < 0) return nullptr;
  return GlobalLock(table().entries[i].block);
}

void UnlockMemoryBlock(WORD key) {
  int i = find(key);
  if (i >= 0) GlobalUnlock(table().entries[i].block);
}

bool AllocateWorkingBlock(DWORD size, HGLOBAL* handle, void** address) {
  *handle = GlobalAlloc(GHND, size);
  *address = nullptr;
  if (*handle == 0) {
    ShowMessage(Msg(20301));
    return false;
  }
  *address = GlobalLock(*handle);
  return true;
}

void FreeWorkingBlock(HGLOBAL* handle) {
  if (*handle == 0) return;
  // Undoes the lock from AllocateWorkingBlock; nonzero means that another lock is still held.
  if (GlobalUnlock(*handle)) program_error(Msg(20402));
  GlobalFree(*handle);
  *handle = 0;
}

int MemoryTableEntriesInUse() { return table().used; }
int MemoryTableHighWater() { return table().high_water; }

}  // namespace zan
