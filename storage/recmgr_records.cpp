// Insert, Update and Delete of the current record.
#include <cstring>
#include <vector>

#include "storage/recmgr_internal.h"

namespace zan::recmgr_detail {

namespace {

bool variable_records(const PositionBlock& block) {
  return GetLe16(block.spec.data() + file_spec::kFileFlags) != 0;
}

// The record the caller's buffer stands for: for a fixed-length file the record length
// (a shorter buffer is completed with zeros rather than read beyond its end), for a
// variable-length file the whole buffer.
std::span<const uint8_t> record_of(const PositionBlock& block, std::span<const uint8_t> data,
                                   std::vector<uint8_t>& padded) {
  if (variable_records(block)) return data;
  const uint16_t length = GetLe16(block.spec.data() + file_spec::kRecordLength);
  if (data.size() >= length) return data.first(length);
  padded.assign(length, 0);
  if (!data.empty()) std::memcpy(padded.data(), data.data(), data.size());
  return padded;
}

// The change reached the file as a whole (its flush wrote everything back). When it did
// not, the change may or may not last (a file with pre-images loses it at its next
// open): either way it is answered as the failure it is, never as done.
bool flushed(PositionBlock& block) { return pf::FlushFile(block.file); }

// After an insert: the new record is the current one when the page file layer made it so.
void note_inserted(PositionBlock& block, uint32_t position, std::span<const uint8_t> record) {
  if (pf::CurrentPosition(block.record_data) == position) {
    block.current_image.assign(record.begin(), record.end());
  } else {
    block.current_image.clear();
  }
}

// The first key that may not change and differs between the current record and `record`;
// -1 when there is none.
int changed_fixed_key(const PositionBlock& block, std::span<const uint8_t> record) {
  const std::vector<uint8_t>& old = block.current_image;
  for (int k = 0; k <= block.highest_key; ++k) {
    if (block.modifiable[k]) continue;
    uint8_t a[kKeyBufferSize];
    uint8_t b[kKeyBufferSize];
    block.extract[k](old.data(), static_cast<uint16_t>(old.size()), a);
    block.extract[k](record.data(), static_cast<uint16_t>(record.size()), b);
    if (block.compare[k](a, b, block.key_length[k]) != pf::kKeyEqual) return k;
  }
  return -1;
}

// Update by Delete and Insert in one operation of the page file layer, for a changed
// length or a changed modifiable key: a refused or failed update loses nothing. The new
// record's note (its key 0 value may be another) is made first.
uint16_t replace_record(PositionBlock& block, std::span<const uint8_t> record) {
  if (block.in_transaction) {
    if (const uint16_t logged = LogChange(block, Change::kInserted, record)) return logged;
  }
  const uint32_t position = pf::ReplaceRecord(block.record_data, record);
  if (position == 0) {
    const uint16_t status = StatusOfPart(block.record_data);
    if (block.in_transaction) ForgetInsertNote(block, record);
    return flushed(block) ? status : uint16_t{kStatusDiskFull};
  }
  block.current_image.clear();
  note_inserted(block, position, record);
  return flushed(block) ? uint16_t{kStatusSuccess} : uint16_t{kStatusDiskFull};
}

}  // namespace

uint16_t InsertRecord(PositionBlock& block, std::span<const uint8_t> data) {
  std::vector<uint8_t> padded;
  const std::span<const uint8_t> record = record_of(block, data, padded);
  if (block.in_transaction) {
    if (const uint16_t logged = LogChange(block, Change::kInserted, record)) return logged;
  }
  const uint32_t position = pf::InsertRecord(block.record_data, record);
  if (position == 0) {
    const uint16_t status = StatusOfPart(block.record_data);
    if (block.in_transaction) ForgetInsertNote(block, record);
    return status;
  }
  note_inserted(block, position, record);
  return flushed(block) ? uint16_t{kStatusSuccess} : uint16_t{kStatusDiskFull};
}

uint16_t DeleteRecord(PositionBlock& block) {
  if (block.in_transaction) {
    if (const uint16_t logged = LogChange(block, Change::kDeleted, block.current_image)) {
      return logged;
    }
  }
  if (!pf::DeleteRecord(block.record_data)) {
    const uint16_t status = StatusOfPart(block.record_data);
    if (block.in_transaction) (void)DeleteDone(block, false);
    return status;
  }
  block.current_image.clear();
  const bool whole = flushed(block);
  const uint16_t noted = block.in_transaction ? DeleteDone(block, true) : uint16_t{kStatusSuccess};
  if (!whole) return kStatusDiskFull;
  return noted;
}

uint16_t UpdateRecord(PositionBlock& block, std::span<const uint8_t> data) {
  std::vector<uint8_t> padded;
  const std::span<const uint8_t> record = record_of(block, data, padded);
  if (block.in_transaction) {
    if (const uint16_t logged = LogChange(block, Change::kUpdated, record)) return logged;
  }
  if (pf::UpdateRecord(block.record_data, record)) {
    block.current_image.assign(record.begin(), record.end());
    pf::ReleaseAllRecords(block.record_data);
    return kStatusSuccess;
  }
  const TranslatedError t =
      TranslateFileLayerError(static_cast<int>(pf::ErrorOfPart(block.record_data)));
  if (t.status == kStatusKeyModified) {
    const int changed_key = t.changed == kChangedLength ? -1 : block.highest_key - t.changed;
    const bool replace = t.changed == kChangedLength ||
                         (changed_key >= 0 && changed_key <= block.highest_key &&
                          block.modifiable[changed_key]);
    // The page file layer names only the first changed index of its chain; a key that
    // may not change can differ too, and delete-and-insert would change it anyway.
    if (replace && (block.current_image.empty() || changed_fixed_key(block, record) < 0)) {
      return replace_record(block, record);
    }
  }
  pf::ReleaseAllRecords(block.record_data);
  return t.status;
}

}  // namespace zan::recmgr_detail
