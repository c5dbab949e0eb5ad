// The open-file table of the record manager: one slot per physical file opened through
// RECMGR, process-wide.
//
// 31 slots, numbered 1..31. A file's slot is found by starting at (FHandle mod 31) + 1
// and probing upward, wrapping from 31 to 1; a new file takes the first free slot met.
// A lookup does not stop at a free slot but goes on until the FHandle is met or the
// start slot comes round again: a slot freed by a Close may lie between a file's home
// slot and the slot it was entered in, and stopping there would lose that file. A slot holds the FHandle (0 = free), whether the
// file was opened not shared (read-only or exclusive), whether it is read-only, and the
// position block that opened it, through which a transaction reaches its files.
#pragma once
#include <array>
#include <cstdint>

#include "storage/page_file.h"

namespace zan {

struct PositionBlock;

enum class SlotSharing : uint8_t { kShared, kNotShared };

struct OpenFileSlot {
  uint16_t file = 0;  // FHandle; 0 = free
  SlotSharing sharing = SlotSharing::kShared;
  pf::Access access = pf::Access::kReadWrite;
  uint16_t caller_identity = 0;      // the two bytes the caller passed to Open
  PositionBlock* block = nullptr;    // not owned: the caller's position block
};

class OpenFileTable {
 public:
  static constexpr int kSlots = 31;

  // The slot number (1..31) holding `file`, 0 when it has none.
  [[nodiscard]] int Find(uint16_t file) const;
  // Enters `slot.file`; answers the slot number, 0 when the table is full.
  [[nodiscard]] int Enter(const OpenFileSlot& slot);
  // Frees the slot of `file`, if any.
  void Remove(uint16_t file);

  const OpenFileSlot& slot(int number) const { return slots_[number - 1]; }
  OpenFileSlot& slot(int number) { return slots_[number - 1]; }
  int used() const;

 private:
  // The slot of `file`, else the first free slot of its probe; 0 when neither exists.
  int probe(uint16_t file) const;

  std::array<OpenFileSlot, kSlots> slots_{};
};

// The table of this program copy.
OpenFileTable& OpenFiles();

}  // namespace zan
