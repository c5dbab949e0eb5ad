// Transactions (ops 19, 20, 21) and Unlock (op 27) for one program copy.
//
// Begin enlists every file open exclusive (not shared and not read-only): it gets the
// in-transaction flag, a file number (1, 2, ...) and a before-image buffer. While it is
// enlisted, every change is noted before it is made, at most one note per (file, key 0
// value), combined as later changes come:
//   insert then delete -> no note; delete then insert -> update with the first image;
//   update then delete -> delete with the first image; anything else keeps the first.
// Abort undoes the notes in (file number, key 0) order through key 0: an insert is
// found and deleted, a delete inserted again, an update found, deleted and its image
// inserted. End and Abort then release the enlisted files.
//
// The notes are kept in memory by this program copy; the transaction control file that
// carries them across a crash of the program is the lock and transaction layer's.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/dos/dos.h"
#include "storage/recmgr_internal.h"

namespace zan::recmgr_detail {

namespace {

constexpr size_t kLogKeyLength = 31;
constexpr size_t kVariableImageSize = 5000;

struct Note {
  Change change = Change::kInserted;
  std::vector<uint8_t> image;
};

using NoteKey = std::pair<uint16_t, std::vector<uint8_t>>;  // file number, key 0 value

struct Transaction {
  std::vector<PositionBlock*> files;  // index = file number - 1
  std::map<NoteKey, Note> notes;
};

std::unique_ptr<Transaction>& current() {
  static std::unique_ptr<Transaction> transaction;
  return transaction;
}

std::vector<uint8_t> key0_of(const PositionBlock& block, std::span<const uint8_t> record) {
  std::vector<uint8_t> key(std::max<size_t>(block.key_length[0], 1), 0);
  if (block.highest_key >= 0) {
    block.extract[0](record.data(), static_cast<uint16_t>(record.size()), key.data());
  }
  key.resize(std::min(key.size(), kLogKeyLength));
  return key;
}

void release_files(Transaction& t) {
  for (PositionBlock* block : t.files) {
    block->in_transaction = 0;
    block->transaction_file_number = 0;
    block->before_image.clear();
    block->before_image.shrink_to_fit();
    block->before_image_length = 0;
  }
}

// Undoes one note through key 0 of its file.
void undo(PositionBlock& block, const std::vector<uint8_t>& key0, const Note& note) {
  auto find = [&]() {
    std::vector<uint8_t> search(kKeyBufferSize, 0);
    std::memcpy(search.data(), key0.data(), std::min<size_t>(key0.size(), block.key_length[0]));
    std::vector<uint8_t> buffer(kVariableImageSize + 0x10000, 0);
    uint16_t length = 0;
    return pf::GetByKey(block.key_index[0],
                        std::span<const uint8_t>(search.data(), block.key_length[0]),
                        pf::GetMode::kEqual, pf::LockFlag::kNoLock, buffer, &length);
  };
  switch (note.change) {
    case Change::kInserted:
      if (find()) (void)pf::DeleteRecord(block.record_data);
      break;
    case Change::kDeleted:
      (void)pf::InsertRecord(block.record_data, note.image);
      break;
    case Change::kUpdated:
      if (find() && pf::DeleteRecord(block.record_data)) {
        (void)pf::InsertRecord(block.record_data, note.image);
      }
      break;
  }
}

}  // namespace

uint16_t BeginTransaction() {
  if (current() || dos::FileExists(kTransactionFileName)) return kStatusTransactionFileExists;
  auto t = std::make_unique<Transaction>();
  OpenFileTable& table = OpenFiles();
  for (int n = 1; n <= OpenFileTable::kSlots; ++n) {
    const OpenFileSlot& slot = table.slot(n);
    if (slot.file == 0 || slot.block == nullptr) continue;
    if (slot.sharing != SlotSharing::kNotShared || slot.access == pf::Access::kReadOnly) continue;
    PositionBlock& block = *slot.block;
    const bool variable = GetLe16(block.spec.data() + file_spec::kFileFlags) == 1;
    const size_t size =
        variable ? kVariableImageSize : GetLe16(block.spec.data() + file_spec::kRecordLength);
    block.before_image.assign(size, 0);
    block.before_image_length = 0;
    block.in_transaction = 1;
    t->files.push_back(&block);
    block.transaction_file_number = static_cast<uint16_t>(t->files.size());
  }
  current() = std::move(t);
  return kStatusSuccess;
}

uint16_t EndTransaction() {
  if (!current()) return kStatusNoTransaction;
  release_files(*current());
  current().reset();
  return kStatusSuccess;
}

uint16_t AbortTransaction() {
  if (!current()) return kStatusNoTransaction;
  Transaction& t = *current();
  for (const auto& [key, note] : t.notes) {
    PositionBlock* block = t.files[key.first - 1];
    if (block != nullptr && block->file != pf::kNoFile) undo(*block, key.second, note);
  }
  for (PositionBlock* block : t.files) {
    if (block != nullptr && block->file != pf::kNoFile) {
      pf::ResetPosition(block->record_data);
      block->current_image.clear();
      pf::FlushFile(block->file);
    }
  }
  return EndTransaction();
}

uint16_t UnlockRecords(PositionBlock& block) {
  pf::ReleaseAllRecords(block.record_data);
  return kStatusSuccess;
}

void KeepBeforeImage(PositionBlock& block, std::span<const uint8_t> record) {
  if (block.before_image.empty() || record.empty()) return;
  const size_t n = std::min(record.size(), block.before_image.size());
  std::memcpy(block.before_image.data(), record.data(), n);
  block.before_image_length = static_cast<uint16_t>(n - 1);
}

void LogChange(PositionBlock& block, Change change, std::span<const uint8_t> record) {
  if (!current() || block.transaction_file_number == 0) return;
  std::span<const uint8_t> image = record;
  if (change != Change::kInserted && !block.before_image.empty()) {
    image = std::span<const uint8_t>(block.before_image.data(),
                                     size_t{block.before_image_length} + 1);
  }
  NoteKey key{block.transaction_file_number, key0_of(block, image)};
  auto& notes = current()->notes;
  auto found = notes.find(key);
  if (found == notes.end()) {
    notes.emplace(std::move(key), Note{change, std::vector<uint8_t>(image.begin(), image.end())});
    return;
  }
  Note& note = found->second;
  if (note.change == Change::kInserted && change == Change::kDeleted) {
    notes.erase(found);
  } else if (note.change == Change::kDeleted && change == Change::kInserted) {
    note.change = Change::kUpdated;
  } else if (note.change == Change::kUpdated && change == Change::kDeleted) {
    note.change = Change::kDeleted;
  }
}

void ForgetBlock(PositionBlock& block) {
  if (!current()) return;
  for (PositionBlock*& b : current()->files) {
    if (b == &block) b = nullptr;
  }
}

}  // namespace zan::recmgr_detail
