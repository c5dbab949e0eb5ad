/*
 * Keeps the undo log of one transaction in a page file: one data part lists the enlisted files,
 * another holds the notes, and each has its own indexes. A LogEntry goes through Encode into the
 * log part and is flushed before the change it guards; ForEachLogEntry and Decode bring it back
 * for undo. The functions share the handles in TransactionControl, so a create or open must have
 * succeeded before records are read or written. A delete that meets an earlier note takes two
 * calls: AddLogEntry remembers what is to be done, and FinishDeleteNote does or drops it.
 */
#include "storage/transaction_log.h"

#include <algorithm>
#include <cstring>

#include "platform/dos/dos.h"
#include "platform/dos/dos_sync.h"
#include "storage/file_spec.h"
#include "storage/key_routines.h"
#include "storage/page_io.h"
#include "storage/shared_access.h"

namespace zan::txn {
namespace {

constexpr const char* kControlFileName = "DONOTUSE.TRN";

int ComparePath(const uint8_t* a, const uint8_t* b, uint16_t length) {
  return CompareKeyZString(a, b, length);
}

// The log key: file number (unsigned, stored little-endian), then 31 unsigned bytes.
int CompareLogKey(const uint8_t* a, const uint8_t* b, uint16_t) {
  // Compared as numbers because the stored bytes sort differently: 256 is 00 01 and 1 is 01 00, so
  // a byte comparison would put 256 first.
  const uint16_t x = GetLe16(a), y = GetLe16(b);
  if (x != y) return x < y ? pf::kKeySmaller : pf::kKeyGreater;
  return CompareKeyBytes(a + 2, b + 2, kLogKeyValueSize);
}

// Builds a key extractor for `length` bytes at `offset`, which need not be 0. The lambda captures
// both by value, so it may outlive this call.
pf::KeyExtract Leading(size_t offset, size_t length) {
  return [offset, length](const uint8_t* record, uint16_t size, uint8_t* key) {
    // Zeroing first gives a short record a defined key: with offset 70, length 2 and a 71-byte
    // record, one byte is copied and the other stays 0.
    std::memset(key, 0, length);
    if (size > offset) std::memcpy(key, record + offset, std::min<size_t>(length, size - offset));
  };
}

// Stores the two index handles itself but returns the data part's handle, which both callers put
// into t.parts[kFilePart].
pf::IHandle OpenParts1To3(TransactionControl& t, pf::CreateMode create) {
  pf::IHandle files = pf::OpenDataPart(t.file, kFilePart, kFileRecordLength, create);
  if (files == pf::kNilIHandle) return pf::kNilIHandle;
  pf::IHandle by_path = pf::OpenIndexPart(t.file, kPathIndexPart, files, ComparePath,
                                          Leading(0, kPathSize), kPathSize,
                                          pf::Duplicates::kUnique, create);
  pf::IHandle by_number = pf::OpenIndexPart(t.file, kNumberIndexPart, files, pf::CompareUint16,
                                            Leading(kNumberOffset, 2), 2, pf::Duplicates::kUnique,
                                            create);
  if (by_path == pf::kNilIHandle || by_number == pf::kNilIHandle) {
    pf::ClosePart(files);
    return pf::kNilIHandle;
  }
  // Stored only when both indexes are open, so a failure leaves these two entries as they were.
  t.parts[kPathIndexPart] = by_path;
  t.parts[kNumberIndexPart] = by_number;
  return files;
}

// Each data part is opened before its indexes, which need its handle. After a failure the handles
// opened so far stay in t.parts until CloseControlFile resets them.
bool OpenAllParts(TransactionControl& t, pf::CreateMode create) {
  t.parts[kFilePart] = OpenParts1To3(t, create);
  if (t.parts[kFilePart] == pf::kNilIHandle) return false;
  t.parts[kLogPart] = pf::OpenDataPart(t.file, kLogPart, 0, create);
  if (t.parts[kLogPart] == pf::kNilIHandle) return false;
  t.parts[kLogIndexPart] =
      pf::OpenIndexPart(t.file, kLogIndexPart, t.parts[kLogPart], CompareLogKey,
                        Leading(0, kLogKeySize), kLogKeySize, pf::Duplicates::kUnique, create);
  return t.parts[kLogIndexPart] != pf::kNilIHandle;
}

std::vector<uint8_t> Encode(const LogEntry& e) {
  // The image follows a 36-byte header: a 100-byte image makes a 136-byte record with 100 in the
  // length field. The image must not exceed kMaxImage, or Decode rejects the record.
  std::vector<uint8_t> r(kLogImageOffset + e.image.size(), 0);
  PutLe16(r.data(), e.file_number);
  std::memcpy(r.data() + 2, e.key.data(), kLogKeyValueSize);
  r[kLogKindOffset] = static_cast<uint8_t>(e.kind);
  PutLe16(r.data() + kLogLengthOffset, static_cast<uint16_t>(e.image.size()));
  // An empty vector may have a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (!e.image.empty()) std::memcpy(r.data() + kLogImageOffset, e.image.data(), e.image.size());
  return r;
}

bool Decode(std::span<const uint8_t> r, LogEntry* e) {
  // Checked first because the kind and length fields are read at fixed offsets inside the header.
  if (r.size() < kLogImageOffset) return false;
  const uint16_t length = GetLe16(r.data() + kLogLengthOffset);
  // With length 100 a record needs at least 136 bytes: 135 is refused, and bytes beyond 136 are
  // ignored. The kind is checked here so that the cast below yields a declared LogKind.
  if (r[kLogKindOffset] > static_cast<uint8_t>(LogKind::kGroup) || length > kMaxImage || kLogImageOffset + length > r.size())
    return false;
  e->file_number = GetLe16(r.data());
  std::memcpy(e->key.data(), r.data() + 2, kLogKeyValueSize);
  e->kind = static_cast<LogKind>(r[kLogKindOffset]);
  e->image.assign(r.begin() + kLogImageOffset, r.begin() + kLogImageOffset + length);
  return true;
}

// The log reaches the host (and, when commits must reach the disk, the disk) before the
// change it guards is made; when it cannot (no space), the change must not be made.
[[nodiscard]] pf::FileError FlushLog(TransactionControl& t) {
  // Every flush failure is reported as kDiskFull, whatever its cause.
  return pf::FlushFile(t.file) ? pf::FileError::kNone : pf::FileError::kDiskFull;
}

}  // namespace

std::unique_ptr<TransactionControl>& CurrentTransaction() {
  static std::unique_ptr<TransactionControl> control;
  return control;
}

std::string ControlFilePath() {
  std::string path = dos::CurrentDirectoryPath();
  // A root such as "C:\" already ends in a backslash; "C:\ZAN\ACME" needs one added.
  if (path.empty() || path.back() != '\\') path += '\\';
  return path + kControlFileName;
}

namespace {

// The control file is built under this name and renamed when it is complete, so that a
// crash while it is being made never leaves a control file that cannot be read.
std::string BuildingName(const std::string& path) {
  // Replaces the last three characters, so the path must end in a three-letter extension. The
  // directory stays the same, which lets the later rename work within it.
  return path.substr(0, path.size() - 3) + "TMP";
}

}  // namespace

bool CreateControlFile(TransactionControl& t) {
  const std::string building = BuildingName(t.path);
  (void)dos::Delete(building);  // left by a crash while it was being built
  // Set before anything can fail, so that CloseControlFile deletes the temporary name and not a
  // control file under the final one.
  t.building = true;
  pf::OpenFileReason reason = pf::OpenFileReason::kNone;
  t.file = pf::OpenFile(building, kControlHighestPart, pf::RecordKind::kVariableAllowed,
                        pf::Access::kReadWrite, pf::Sharing::kExclusive, pf::CreateMode::kCreate,
                        &reason);
  if (t.file == pf::kNoFile) return false;
  const bool ok = OpenAllParts(t, pf::CreateMode::kCreate);
  if (!ok) (void)CloseControlFile(t, ControlFileEnd::kDelete);
  return ok;
}

bool PublishControlFile(TransactionControl& t) {
  // The flush must precede the rename: a file found under the final name is taken as complete by
  // recovery.
  if (!pf::FlushFile(t.file)) return false;
  if (dos::Failed(dos::Rename(BuildingName(t.path), t.path))) return false;
  // From here on CloseControlFile works on the final name.
  t.building = false;
  // The rename itself lasts through a crash only once the directory is written. A failed sync goes
  // to FatalIoError rather than to a false return, as the file already has its final name.
  if (GetCommitDurability() == CommitDurability::kOnDisk) {
    dos::DosError e = dos::SyncDirectoryOf(t.path);
    if (dos::Failed(e)) pf::FatalIoError(e, pf::IoDirection::kWrite);
  }
  return true;
}

OpenControl OpenControlFile(TransactionControl& t) {
  pf::OpenFileReason reason = pf::OpenFileReason::kNone;
  t.file = pf::OpenFile(t.path, kControlHighestPart, pf::RecordKind::kVariableAllowed,
                        pf::Access::kReadWrite, pf::Sharing::kExclusive,
                        pf::CreateMode::kOpenExisting, &reason);
  // Only a denied access counts as in use; every other reason for a failed open is reported as
  // damaged.
  if (t.file == pf::kNoFile)
    return reason == pf::OpenFileReason::kAccessDenied ? OpenControl::kInUse : OpenControl::kDamaged;
  // The file remains open after this failure, so the caller still has to call CloseControlFile.
  if (!OpenAllParts(t, pf::CreateMode::kOpenExisting)) return OpenControl::kDamaged;
  return OpenControl::kOpened;
}

bool OpenFileParts(TransactionControl& t) {
  // Parts that are already open count as success, so repeated calls do no harm.
  if (t.parts[kFilePart] != pf::kNilIHandle) return true;
  t.parts[kFilePart] = OpenParts1To3(t, pf::CreateMode::kOpenExisting);
  return t.parts[kFilePart] != pf::kNilIHandle;
}

bool CloseFileParts(TransactionControl& t) {
  if (t.parts[kFilePart] == pf::kNilIHandle) return true;
  // The result is kept and the parts are closed even when the flush fails. The log part and its
  // index stay open throughout.
  const bool written = pf::FlushFile(t.file);
  pf::ClosePart(t.parts[kFilePart]);
  // The index handles are cleared along with their data part; OpenFileParts obtains new ones and
  // takes a nil kFilePart as the sign that it must.
  t.parts[kFilePart] = t.parts[kPathIndexPart] = t.parts[kNumberIndexPart] = pf::kNilIHandle;
  return written;
}

bool AddFileRecord(TransactionControl& t, std::string_view path, uint16_t number) {
  uint8_t record[kFileRecordLength] = {};
  // At most 69 bytes are copied into the zeroed record, so byte 69 remains the terminator and a
  // longer path is cut.
  std::memcpy(record, path.data(), std::min<size_t>(path.size(), kPathSize - 1));
  PutLe16(record + kNumberOffset, number);
  // Both indexes are unique, so a path or number that is already entered makes the insert fail.
  return pf::InsertRecord(t.parts[kFilePart], record) != 0;
}

bool ReadFileRecords(TransactionControl& t, std::vector<FileRecord>* out) {
  out->clear();
  // Walking the number index from its start gives the files in ascending number order, whatever
  // order they were entered in.
  pf::ResetPosition(t.parts[kNumberIndexPart]);
  uint8_t record[kFileRecordLength];
  uint16_t length = 0;
  while (pf::GetNext(t.parts[kNumberIndexPart], pf::LockFlag::kNoLock, record, &length)) {
    FileRecord f;
    // The length is bounded by the field size in case the stored path has no terminator.
    f.path.assign(reinterpret_cast<const char*>(record), strnlen(reinterpret_cast<const char*>(record), kPathSize));
    f.number = GetLe16(record + kNumberOffset);
    // The number later indexes TransactionControl::blocks, which has 33 entries with entry 0
    // unused, so only 1 to 32 may pass.
    if (f.number == 0 || f.number > kMaxEnlisted) return false;
    out->push_back(std::move(f));
  }
  // The loop ends both at the last record and on a read error; the part's error tells which it
  // was.
  return pf::ErrorOfPart(t.parts[kNumberIndexPart]) == pf::FileError::kNone;
}

bool EncodeGroup(const std::vector<std::vector<uint8_t>>& records, std::vector<uint8_t>* image) {
  image->clear();
  for (const std::vector<uint8_t>& r : records) {
    // Records of 3 and 4 bytes take 2 + 3 + 2 + 4 = 11 bytes. The limit also keeps each length
    // within its 16-bit field. On false the image holds only the records that fitted.
    if (image->size() + 2 + r.size() > kMaxImage) return false;
    const size_t at = image->size();
    image->resize(at + 2 + r.size());
    PutLe16(image->data() + at, static_cast<uint16_t>(r.size()));
    if (!r.empty()) std::memcpy(image->data() + at + 2, r.data(), r.size());
  }
  return true;
}

bool DecodeGroup(std::span<const uint8_t> image, std::vector<std::vector<uint8_t>>* records) {
  records->clear();
  size_t at = 0;
  while (at < image.size()) {
    // The offset never passes the end, so these subtractions cannot wrap. An 11-byte image with
    // records of 3 and 4 bytes moves it through 2, 5, 7 and 11. An empty image yields no records
    // and true.
    if (image.size() - at < 2) return false;
    const uint16_t length = GetLe16(image.data() + at);
    at += 2;
    if (image.size() - at < length) return false;
    records->emplace_back(image.begin() + at, image.begin() + at + length);
    at += length;
  }
  return true;
}

bool HasLogEntry(TransactionControl& t, uint16_t file_number,
                 const std::array<uint8_t, kLogKeyValueSize>& key, pf::FileError* error) {
  // Must match the first 33 bytes that Encode writes, since the log index is built from them.
  uint8_t search[kLogKeySize];
  PutLe16(search, file_number);
  std::memcpy(search + 2, key.data(), kLogKeyValueSize);
  std::vector<uint8_t> existing(kLogBufferSize, 0);
  uint16_t length = 0;
  const bool found = pf::GetByKey(t.parts[kLogIndexPart], search, pf::GetMode::kEqual,
                                  pf::LockFlag::kNoLock, existing, &length);
  *error = found ? pf::FileError::kNone : pf::ErrorOfPart(t.parts[kLogIndexPart]);
  return found;
}

// Tries a plain insert first and lets the unique log index reveal an earlier note. The earlier
// image is kept in every combination, because it describes the record as it was before the first
// change; at most the kind changes.
pf::FileError AddLogEntry(TransactionControl& t, const LogEntry& entry, bool* added) {
  *added = false;
  // Whatever an earlier delete asked for was carried out or dropped when it ended.
  t.after_delete = TransactionControl::AfterDelete::kNothing;
  const std::vector<uint8_t> record = Encode(entry);
  const pf::IHandle log = t.parts[kLogPart];
  if (pf::InsertRecord(log, record) != 0) {
    *added = true;
    // *added stays true if this flush fails, as the record is in the log part by then.
    return FlushLog(t);
  }
  const pf::FileError e = pf::ErrorOfPart(log);
  if (e != pf::FileError::kDuplicateKey) return e;
  // A second change of the same key: combine with the first note.
  std::vector<uint8_t> existing(kLogBufferSize, 0);
  uint16_t length = 0;
  // Besides fetching the earlier note, this makes it the current record, which UpdateRecord below
  // changes without being given a key.
  if (!pf::GetByKey(t.parts[kLogIndexPart], std::span<const uint8_t>(record.data(), kLogKeySize),
                    pf::GetMode::kEqual, pf::LockFlag::kNoLock, existing, &length)) {
    const pf::FileError g = pf::ErrorOfPart(t.parts[kLogIndexPart]);
    // The insert has just reported this key as a duplicate, so not finding it without an error
    // means the index is inconsistent.
    return g != pf::FileError::kNone ? g : pf::FileError::kIndexCorrupted;
  }
  // Cut to the stored length so that an update writes back a record of the same size.
  existing.resize(std::min<size_t>(length, existing.size()));
  const auto kind = static_cast<LogKind>(existing[kLogKindOffset]);
  // A key group stays as it was made, and no other note combines with one.
  if (kind == LogKind::kGroup || entry.kind == LogKind::kGroup) return pf::FileError::kNone;
  // A record deleted with image A and inserted again as B becomes "updated" with image A, so undo
  // removes B and puts A back.
  if (kind == LogKind::kDeleted && entry.kind == LogKind::kInserted) {
    // Safe before the insert: an update whose record is missing is undone by inserting
    // its image. It must reach the disk first: a log that still said "deleted" would put
    // the old record back next to the new one.
    existing[kLogKindOffset] = static_cast<uint8_t>(LogKind::kUpdated);
    if (!pf::UpdateRecord(log, existing)) return pf::ErrorOfPart(log);
    if (const pf::FileError e = FlushLog(t); e != pf::FileError::kNone) return e;
  } else if (entry.kind == LogKind::kDeleted &&
             (kind == LogKind::kInserted || kind == LogKind::kUpdated)) {
    // Until the delete is done the earlier record still undoes everything.
    t.after_delete = kind == LogKind::kInserted ? TransactionControl::AfterDelete::kRemove
                                                : TransactionControl::AfterDelete::kMarkDeleted;
    // The key is remembered because FinishDeleteNote has to find the note again after the delete.
    std::memcpy(t.after_delete_key.data(), record.data(), kLogKeySize);
  }
  // An update after an insert or another update also ends here with the note untouched.
  return pf::FileError::kNone;
}

pf::FileError FinishDeleteNote(TransactionControl& t, bool done) {
  const TransactionControl::AfterDelete what = t.after_delete;
  // Cleared before anything can fail, so that one request is never carried out twice.
  t.after_delete = TransactionControl::AfterDelete::kNothing;
  if (what == TransactionControl::AfterDelete::kNothing || !done) return pf::FileError::kNone;
  std::vector<uint8_t> existing(kLogBufferSize, 0);
  uint16_t length = 0;
  // Finds the note again and makes it the current record for the delete or update below.
  if (!pf::GetByKey(t.parts[kLogIndexPart], t.after_delete_key, pf::GetMode::kEqual,
                    pf::LockFlag::kNoLock, existing, &length)) {
    const pf::FileError g = pf::ErrorOfPart(t.parts[kLogIndexPart]);
    return g != pf::FileError::kNone ? g : pf::FileError::kIndexCorrupted;
  }
  const pf::IHandle log = t.parts[kLogPart];
  if (what == TransactionControl::AfterDelete::kRemove) {
    // Inserted and then deleted within the transaction: nothing is left to undo, so the note goes.
    if (!pf::DeleteRecord(log)) return pf::ErrorOfPart(log);
  } else {
    existing.resize(std::min<size_t>(length, existing.size()));
    // Updated and then deleted: the before-image stays valid and only the kind changes.
    existing[kLogKindOffset] = static_cast<uint8_t>(LogKind::kDeleted);
    if (!pf::UpdateRecord(log, existing)) return pf::ErrorOfPart(log);
  }
  return FlushLog(t);
}

bool RemoveLogEntry(TransactionControl& t, uint16_t file_number,
                    const std::array<uint8_t, kLogKeyValueSize>& key) {
  uint8_t search[kLogKeySize];
  PutLe16(search, file_number);
  std::memcpy(search + 2, key.data(), kLogKeyValueSize);
  std::vector<uint8_t> existing(kLogBufferSize, 0);
  uint16_t length = 0;
  // Selects the record that DeleteRecord removes. A missing note answers false, just like a read
  // error.
  if (!pf::GetByKey(t.parts[kLogIndexPart], search, pf::GetMode::kEqual, pf::LockFlag::kNoLock,
                    existing, &length))
    return false;
  if (!pf::DeleteRecord(t.parts[kLogPart])) return false;
  return FlushLog(t) == pf::FileError::kNone;
}

bool ForEachLogEntry(TransactionControl& t, const std::function<bool(const LogEntry&)>& undo) {
  const pf::IHandle index = t.parts[kLogIndexPart];
  // Starting over each time allows several passes over the same log, as UndoLog makes.
  pf::ResetPosition(index);
  std::vector<uint8_t> record(kLogBufferSize, 0);
  uint16_t length = 0;
  while (pf::GetNext(index, pf::LockFlag::kNoLock, record, &length)) {
    LogEntry e;
    // The reported length is checked against the buffer before a span is made from it.
    if (length > record.size() || !Decode(std::span<const uint8_t>(record.data(), length), &e))
      return false;
    if (!undo(e)) return false;
  }
  return pf::ErrorOfPart(index) == pf::FileError::kNone;
}

uint32_t LogEntryCount(TransactionControl& t) { return pf::RecordCount(t.parts[kLogPart]); }

bool CloseControlFile(TransactionControl& t, ControlFileEnd end) {
  // Closing comes before the delete, and a file that was never opened is accepted.
  if (t.file != pf::kNoFile) pf::CloseFile(t.file);
  t.file = pf::kNoFile;
  t.parts.fill(pf::kNilIHandle);
  if (end == ControlFileEnd::kKeep) return true;
  if (dos::Failed(dos::Delete(t.building ? BuildingName(t.path) : t.path))) return false;
  // Without the directory sync a crash could bring the deleted name back, and a finished
  // transaction would look interrupted.
  if (GetCommitDurability() == CommitDurability::kOnDisk)
    return !dos::Failed(dos::SyncDirectoryOf(t.path));
  return true;
}

}  // namespace zan::txn
