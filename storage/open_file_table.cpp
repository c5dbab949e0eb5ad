/*
 * Keeps the open files in a fixed circular table, where lookup and entry share one probe.
 */
#include "storage/open_file_table.h"

namespace zan {

int OpenFileTable::probe(uint16_t file) const {
  // Files 2 and 33 both start at slot 3.
  const int start = file % kSlots + 1;
  int n = start;
  int first_free = 0;
  do {
    const uint16_t held = slots_[n - 1].file;
    if (held == file) return n;
    if (held == 0 && first_free == 0) first_free = n;
    n = n == kSlots ? 1 : n + 1;
  } while (n != start);
  return first_free;
}

int OpenFileTable::Find(uint16_t file) const {
  // Zero marks a free slot, so probing for it would report a free slot as a match.
  if (file == 0) return 0;
  const int n = probe(file);
  return n != 0 && slots_[n - 1].file == file ? n : 0;
}

int OpenFileTable::Enter(const OpenFileSlot& slot) {
  if (slot.file == 0) return 0;
  const int n = probe(slot.file);
  if (n == 0) return 0;
  // A file already in the table has its slot overwritten rather than taking a second one.
  slots_[n - 1] = slot;
  return n;
}

void OpenFileTable::Remove(uint16_t file) {
  const int n = Find(file);
  if (n != 0) slots_[n - 1] = OpenFileSlot{};
}

int OpenFileTable::used() const {
  int count = 0;
  for (const OpenFileSlot& s : slots_) count += s.file != 0;
  return count;
}

OpenFileTable& OpenFiles() {
  static OpenFileTable table;
  return table;
}

}  // namespace zan
