// JOURNAL.DAT and SUPPJRNL.DAT: creation, the insert that walks sequence numbers, write
// back and the next sequence number.
#include <span>

#include "foundation/messages.h"
#include "journal/journal_records.h"
#include "storage/recmgr_status.h"

namespace zan {

namespace {

// Segments are numbered across the whole file, not per key, and positions count from 1, so callers
// add 1 to the zero-based field offsets.
void put_segment(FileSpec& spec, int index, uint16_t position, uint16_t length,
                 uint16_t flags, uint8_t extended_type) {
  uint8_t* s = spec.data() + file_spec::kSegments + index * kKeySegmentSpecSize;
  PutLe16(s + segment_spec::kPosition, position);
  PutLe16(s + segment_spec::kLength, length);
  PutLe16(s + segment_spec::kFlags, flags);
  s[segment_spec::kExtendedType] = extended_type;
}

}  // namespace

FileSpec JournalFileSpec() {
  FileSpec spec{};
  PutLe16(spec.data() + file_spec::kRecordLength, kJournalMinimumLength);
  PutLe16(spec.data() + file_spec::kPageSize, kJournalPageSize);
  // Three keys from four segments: the continued flag on segment 1 joins it to segment 2, making
  // key 1 the party followed by the date.
  PutLe16(spec.data() + file_spec::kKeyCount, 3);
  PutLe16(spec.data() + file_spec::kFileFlags, 1);
  constexpr uint16_t kDupMod = kSegmentDuplicates | kSegmentModifiable;
  // Key 0 carries no duplicates flag, and InsertJournalEntry relies on that refusal to learn that
  // a sequence number is taken.
  put_segment(spec, 0, 1, journal::kKeyLength, kSegmentUnsigned, 0);
  put_segment(spec, 1, journal::kPartyLetter + 1, 1 + journal::kPartyNumberSize,
              kDupMod | kSegmentContinued | kSegmentExtendedType, kExtendedTypeZString);
  put_segment(spec, 2, journal::kDate + 1, kDateSize, kDupMod | kSegmentUnsigned, 0);
  put_segment(spec, 3, journal::kReference + 1, journal::kReferenceSize,
              kDupMod | kSegmentExtendedType, kExtendedTypeZString);
  return spec;
}

FileSpec SupplementFileSpec() {
  FileSpec spec{};
  PutLe16(spec.data() + file_spec::kRecordLength, supplement::kRecordLength);
  PutLe16(spec.data() + file_spec::kPageSize, supplement::kPageSize);
  PutLe16(spec.data() + file_spec::kKeyCount, 1);
  put_segment(spec, 0, 1, journal::kKeyLength, kSegmentUnsigned, 0);
  return spec;
}

namespace {

std::span<const uint8_t> stored(const JournalEntry& entry) {
  return std::span<const uint8_t>(entry.bytes.data(), static_cast<size_t>(StoredLength(entry)));
}

}  // namespace

bool CreateJournalFile() {
  if (DbCreate(kJournalFileName, JournalFileSpec())) return true;
  ShowMessage(Msg(2400));
  return false;
}

bool CreateSupplementFile() {
  if (DbCreate(kSupplementFileName, SupplementFileSpec())) return true;
  ShowMessage(Msg(2408));
  return false;
}

// Tries the entry's own number, then the following ones, while the file reports a duplicate key.
// On success the entry holds the number actually stored, so a supplement key must be taken from it
// afterwards.
bool InsertJournalEntry(FileHandle file, JournalEntry& entry) {
  const uint16_t own = entry.sequence();
  for (int attempt = 0; attempt < kMaxSequence; ++attempt) {
    if (DbInsert(file, stored(entry))) return true;
    // Another number cures only a duplicate; any other status ends the walk.
    if (DbLastStatus(file) != kStatusDuplicateKey) break;
    const uint16_t sequence = entry.sequence();
    entry.set_sequence(sequence >= kMaxSequence ? 1 : static_cast<uint16_t>(sequence + 1));
  }
  // After a failure the caller gets its entry back with the number it came with.
  entry.set_sequence(own);
  return false;
}

// The update names no key and acts on the file's current record, so that record must be read just
// before, as JournalUnit::RewriteEntry does.
bool WriteBackJournalEntry(FileHandle file, const JournalEntry& entry) {
  return DbUpdate(file, stored(entry));
}

// Probes with a sequence above any usable one and steps back to the highest entry of this kind and
// period: if that is 41, the result is 42, and gaps below are not reused. At kMaxSequence it
// returns 1 and leaves it to InsertJournalEntry to walk past taken numbers.
uint16_t NextSequenceNumber(FileHandle file, JournalKind kind, uint16_t period) {
  JournalEntry probe;
  probe.set_sequence(0xFFFF);
  probe.set_period(period);
  probe.set_kind(kind);
  if (!DbGet(file, GetOp::kLess, kNoLock, 0, probe.bytes)) return 1;
  // The next lower key may belong to another kind or period, which means this one has no entries
  // yet.
  if (probe.kind() != static_cast<uint8_t>(kind) || probe.period() != period) return 1;
  if (probe.sequence() >= kMaxSequence) return 1;
  return static_cast<uint16_t>(probe.sequence() + 1);
}

}  // namespace zan
