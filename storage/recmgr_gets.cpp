// The keyed gets (ops 5..13) and the step ops.
#include <cstring>

#include "storage/recmgr_internal.h"

namespace zan::recmgr_detail {

namespace {

enum class Got : uint8_t { kRecord, kNothing, kError };

pf::LockFlag lock_flag(LockRequest lock) {
  return lock == LockRequest::kLock ? pf::LockFlag::kLock : pf::LockFlag::kNoLock;
}

// One keyed read through the index of key k into the caller's buffer.
class KeyReader {
 public:
  KeyReader(PositionBlock& block, int key, std::span<uint8_t> data)
      : block_(block), key_(key), index_(block.key_index[key]), data_(data) {}

  Got by_key(pf::GetMode mode, pf::LockFlag lock) {
    const std::span<const uint8_t> search(block_.key_buffer.data(), block_.key_length[key_]);
    return result(pf::GetByKey(index_, search, mode, lock, data_, &length_));
  }
  Got next(pf::LockFlag lock) { return result(pf::GetNext(index_, lock, data_, &length_)); }
  Got previous(pf::LockFlag lock) { return result(pf::GetPrevious(index_, lock, data_, &length_)); }
  void reset() { pf::ResetPosition(index_); }

  // Compares the key of the record just read with `key` (0 smaller, 1 equal, 2 greater).
  int compare_read_key(const uint8_t* key) const {
    uint8_t read[kKeyBufferSize];
    block_.extract[key_](data_.data(), read_length(), read);
    return block_.compare[key_](read, key, block_.key_length[key_]);
  }
  void copy_read_key(uint8_t* out) const { block_.extract[key_](data_.data(), read_length(), out); }

  // The status of a read that did not succeed.
  uint16_t failure(Got got, uint16_t nothing_status) const {
    return got == Got::kNothing ? nothing_status : StatusOfPart(index_);
  }

  // A record was read: it is the current record now.
  uint16_t found() {
    block_.data_length = length_;
    const std::span<const uint8_t> record = data_.first(read_length());
    if (length_ <= data_.size()) {
      block_.current_image.assign(record.begin(), record.end());
    } else {
      block_.current_image.clear();  // the caller's buffer is too short to hold it
    }
    if (block_.in_transaction) KeepBeforeImage(block_, record);
    return kStatusSuccess;
  }

 private:
  uint16_t read_length() const {
    return static_cast<uint16_t>(length_ < data_.size() ? length_ : data_.size());
  }
  Got result(bool ok) {
    if (ok) return Got::kRecord;
    return pf::ErrorOfPart(index_) == pf::FileError::kNone ? Got::kNothing : Got::kError;
  }

  PositionBlock& block_;
  int key_;
  pf::IHandle index_;
  std::span<uint8_t> data_;
  uint16_t length_ = 0;
};

// Get Less and Get Less or Equal: the first record, in key order, of the group with the
// greatest key below the search key (or equal to it, for Get Less or Equal). The walk
// starts at the first record not below the search key and steps back. Where no record
// is below, the walk runs off the beginning and the first record is the answer; where
// no record is at or above, the last record is.
uint16_t get_less(KeyReader& reader, uint16_t op, pf::LockFlag lock, const uint8_t* search) {
  const pf::LockFlag first_lock = op == kOpGetLessOrEqual ? lock : pf::LockFlag::kNoLock;
  Got got = reader.by_key(pf::GetMode::kGreaterOrEqual, first_lock);
  if (got == Got::kError) return reader.failure(got, kStatusEndOfFile);
  if (got == Got::kNothing) {
    reader.reset();
    got = reader.previous(lock);
    return got == Got::kRecord ? reader.found() : reader.failure(got, kStatusEndOfFile);
  }
  if (op == kOpGetLessOrEqual && reader.compare_read_key(search) == pf::kKeyEqual) {
    return reader.found();
  }
  bool ran_off = false;
  // Back to the first record below the search key...
  for (;;) {
    got = reader.previous(pf::LockFlag::kNoLock);
    if (got == Got::kError) return reader.failure(got, kStatusEndOfFile);
    if (got == Got::kNothing) {
      ran_off = true;
      break;
    }
    if (reader.compare_read_key(search) == pf::kKeySmaller) break;
  }
  // ...then over the rest of its group, and one step forward to the group's first.
  if (!ran_off) {
    uint8_t group[kKeyBufferSize];
    reader.copy_read_key(group);
    for (;;) {
      got = reader.previous(pf::LockFlag::kNoLock);
      if (got == Got::kError) return reader.failure(got, kStatusEndOfFile);
      if (got == Got::kNothing) {
        ran_off = true;
        break;
      }
      if (reader.compare_read_key(group) != pf::kKeyEqual) break;
    }
  }
  if (ran_off) reader.reset();
  got = reader.next(lock);
  return got == Got::kRecord ? reader.found() : reader.failure(got, kStatusEndOfFile);
}

}  // namespace

uint16_t KeyedGet(PositionBlock& block, uint16_t op, LockRequest lock, std::span<uint8_t> data,
                  int key) {
  if (key < 0 || key > block.highest_key) return kStatusInvalidKeyNumber;
  KeyReader reader(block, key, data);
  const pf::LockFlag flag = lock_flag(lock);
  const bool searches = op == kOpGetEqual || op == kOpGetGreater || op == kOpGetGreaterOrEqual ||
                        op == kOpGetLess || op == kOpGetLessOrEqual;
  if (searches) {
    block.key_buffer.fill(0);
    block.extract[key](data.data(), static_cast<uint16_t>(data.size()), block.key_buffer.data());
  }
  Got got = Got::kNothing;
  uint16_t nothing = kStatusEndOfFile;
  switch (op) {
    case kOpGetEqual:
      got = reader.by_key(pf::GetMode::kEqual, flag);
      nothing = kStatusKeyNotFound;
      break;
    case kOpGetGreater:
      got = reader.by_key(pf::GetMode::kGreater, flag);
      nothing = kStatusKeyNotFound;
      break;
    case kOpGetGreaterOrEqual:
      got = reader.by_key(pf::GetMode::kGreaterOrEqual, flag);
      nothing = kStatusKeyNotFound;
      break;
    case kOpGetLess:
    case kOpGetLessOrEqual: {
      uint8_t search[kKeyBufferSize];
      std::memcpy(search, block.key_buffer.data(), kKeyBufferSize);
      return get_less(reader, op, flag, search);
    }
    case kOpGetNext:
      got = reader.next(flag);
      break;
    case kOpGetPrevious:
      got = reader.previous(flag);
      break;
    case kOpGetFirst:
      reader.reset();
      got = reader.next(flag);
      break;
    case kOpGetLast:
      reader.reset();
      got = reader.previous(flag);
      break;
    default:
      return kStatusOpNotSupported;
  }
  return got == Got::kRecord ? reader.found() : reader.failure(got, nothing);
}

uint16_t StepRecord(PositionBlock& block, uint16_t op, std::span<uint8_t> data) {
  uint16_t length = 0;
  bool ok = false;
  switch (op) {
    case kOpStepFirst: ok = pf::StepFirst(block.record_data, data, &length); break;
    case kOpStepLast: ok = pf::StepLast(block.record_data, data, &length); break;
    case kOpStepNext: ok = pf::StepNext(block.record_data, data, &length); break;
    case kOpStepPrevious: ok = pf::StepPrevious(block.record_data, data, &length); break;
    default: return kStatusOpNotSupported;
  }
  if (ok) {
    block.data_length = length;
    return kStatusSuccess;
  }
  const uint16_t status = StatusOfPart(block.record_data);
  return status == kStatusSuccess ? uint16_t{kStatusEndOfFile} : status;
}

}  // namespace zan::recmgr_detail
