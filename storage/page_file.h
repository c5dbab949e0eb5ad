// The page file layer: physical keyed files made of numbered parts.
//
// A physical file (layout in storage/page_format.h) holds a fixed number of parts: data
// parts keep records in a chain, index parts keep B-trees of (key, record position)
// entries, and part 0 is always the free-space index. An index part opened with a data
// part and an extract routine is attached to it: every record inserted into or deleted
// from the data part is entered into or removed from each attached index, and an update
// that would change a key or the record length is refused.
//
// Errors are file-layer error numbers kept per part. Every operation first clears the
// error of the part it works on; the first error set during an operation stays (a later
// one in the same operation does not overwrite it). Errors that show a wrong use of the
// layer also show their message (21400 + error) at once; failed reads and writes of the
// file itself are fatal (message 21451, then the support message and exit).
//
// Every operation takes and releases the header and part locks it needs through
// storage/page_lock.h; every page or block write of an operation goes through one write
// routine of the file (storage/page_io.h) so that a whole operation can be made atomic.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace zan::pf {

// ---- handles ------------------------------------------------------------------------

// One open physical file; 0 is none.
struct FHandle {
  uint16_t value = 0;
  friend bool operator==(FHandle, FHandle) = default;
};
constexpr FHandle kNoFile{0};

// A part of an open file.
struct IHandle {
  FHandle file;
  uint16_t part = 0xFFFF;
  friend bool operator==(IHandle, IHandle) = default;
};
constexpr IHandle kNilIHandle{FHandle{0}, 0xFFFF};

// ---- error numbers ----------------------------------------------------------------------

enum class FileError : uint8_t {
  kNone = 0,
  kBadCreateParameters = 1,
  kNoSlot = 2,
  kNotFHandle = 3,
  kNotIHandle = 4,
  kNotDataPart = 5,
  kNotIndexPart = 6,
  kIndexCorrupted = 7,
  kIllegalRecordSize = 8,
  kKeyTooLarge = 9,
  kDuplicateKey = 10,
  kMustBeExclusive = 11,
  kStepNeedsReadOnly = 12,
  kWriteOnReadOnly = 13,
  kLockFailed = 14,
  kNotLocked = 15,
  kIoError = 16,
  kLockTableOverflow = 17,
  kNoCurrentRecord = 18,
  kNullPointer = 19,
  kNoMemory = 20,
  kDiskFull = 21,
  kRecordSizeChanged = 22,
  kKeyChanged = 23,  // 23 + the index's position in the data part's chain (0 = head)
  kKeyChangedLast = 28,
  kUnknown = 29,
};
constexpr uint8_t ErrorNumber(FileError e) { return static_cast<uint8_t>(e); }
constexpr FileError KeyChangedError(int chain_position) {
  return static_cast<FileError>(23 + chain_position);
}

// Reasons an open file fails.
enum class OpenFileReason : uint8_t {
  kNone = 0,
  kCannotOpen = 1,              // also file not found and too many open files
  kBadHeader = 2,               // header size or format constants wrong
  kUserRefusedSingleUser = 3,
  kVariableFlagDiffers = 4,
  kNoMemory = 6,
  kAccessDenied = 7,            // the file is in use
};

// ---- routines ----------------------------------------------------------------------------

// Key compare: answers 0 when `a` is smaller, 1 when equal, 2 when greater. Both keys
// are `length` bytes.
using KeyCompare = std::function<int(const uint8_t* a, const uint8_t* b, uint16_t length)>;
constexpr int kKeySmaller = 0;
constexpr int kKeyEqual = 1;
constexpr int kKeyGreater = 2;
// Key extract: builds the key (key length bytes) of a record of `length` bytes.
using KeyExtract = std::function<void(const uint8_t* record, uint16_t length, uint8_t* key)>;

// Unsigned byte compare over the whole length, and the 16-bit unsigned compare of the
// free-space index.
int CompareBytes(const uint8_t* a, const uint8_t* b, uint16_t length);
int CompareUint16(const uint8_t* a, const uint8_t* b, uint16_t length);

// ---- arguments -------------------------------------------------------------------------

enum class RecordKind : uint8_t { kFixedOnly, kVariableAllowed };
enum class Access : uint8_t { kReadWrite, kReadOnly };
enum class Sharing : uint8_t { kExclusive, kShared };
enum class CreateMode : uint8_t { kOpenExisting, kCreate };
enum class Duplicates : uint8_t { kUnique, kAllowed };
enum class LockFlag : uint8_t { kNoLock, kLock };
enum class GetMode : uint8_t { kEqual = 0, kGreaterOrEqual = 2, kGreater = 5 };

constexpr uint32_t kNoPosition = 0x7FFFFFFF;
constexpr uint16_t kMaxKeyLength = 128;
constexpr uint16_t kMaxVariableRecord = 65515;  // block of N + 11 must stay below 0xFFF7

// ---- files ---------------------------------------------------------------------------

// Opens (or, with kCreate and no such file, creates) a physical file with the given
// highest part number. Answers kNoFile with *reason set on failure.
FHandle OpenFile(std::string_view dos_name, uint16_t highest_part, RecordKind records,
                 Access access, Sharing sharing, CreateMode create, OpenFileReason* reason);
// Flush, release every lock still held, free the part state, close the DOS file.
void CloseFile(FHandle file);
// Write back part fields and the header's allocation fields, drop every cached page of
// the file, commit the DOS file. False when a write-back or the commit failed for want
// of space (the work since the last flush is then not known to be on the disk; a file
// with pre-images keeps them, so that its next open puts that work back).
bool FlushFile(FHandle file);
bool IsOpen(FHandle file);

// ---- parts -------------------------------------------------------------------------------

// Record length 0 means variable-length records (file must allow them).
IHandle OpenDataPart(FHandle file, uint16_t part, uint16_t record_length, CreateMode create);
// `data` kNilIHandle and `extract` empty make a stand-alone index, whose entries are
// inserted and deleted with IndexInsert / IndexDelete.
IHandle OpenIndexPart(FHandle file, uint16_t part, IHandle data, KeyCompare compare,
                      KeyExtract extract, uint16_t key_length, Duplicates duplicates,
                      CreateMode create);
// A data part closes its attached indexes first.
void ClosePart(IHandle part);

// ---- records -------------------------------------------------------------------------------

// Answers the new record's position, 0 on failure.
uint32_t InsertRecord(IHandle data, std::span<const uint8_t> record);
// Deletes the current record. Answers false on failure (error of part says why).
[[nodiscard]] bool DeleteRecord(IHandle data);
// Deletes the current record and inserts `record` in one operation (an update that
// changes a key or the length): on any failure the old record stays as it was. Answers
// the new record's position, 0 on failure.
uint32_t ReplaceRecord(IHandle data, std::span<const uint8_t> record);
[[nodiscard]] bool UpdateRecord(IHandle data, std::span<const uint8_t> record);
uint32_t RecordCount(IHandle data);
// Position of the current record of a data part, or of the current entry of an index;
// kNoPosition when none.
uint32_t CurrentPosition(IHandle part);

// Keyed reads. The record is copied into `buffer` (as much as fits); *length receives
// the stored record's full length. Answers false when nothing is found (error 0) or on
// an error. The record found becomes the data part's current record.
[[nodiscard]] bool GetByKey(IHandle index, std::span<const uint8_t> key, GetMode mode,
                            LockFlag lock, std::span<uint8_t> buffer, uint16_t* length);
[[nodiscard]] bool GetNext(IHandle index, LockFlag lock, std::span<uint8_t> buffer,
                           uint16_t* length);
[[nodiscard]] bool GetPrevious(IHandle index, LockFlag lock, std::span<uint8_t> buffer,
                               uint16_t* length);
// Reads that change no position (neither the data part's current record nor an index's
// current entry). ReadCurrentRecord answers false when there is no current record
// (error 0) or on an error; ReadKeyGroup gives every record whose key equals `key`, in
// index order (none is no error).
[[nodiscard]] bool ReadCurrentRecord(IHandle data, std::vector<uint8_t>* record);
[[nodiscard]] bool ReadKeyGroup(IHandle index, std::span<const uint8_t> key,
                                std::vector<std::vector<uint8_t>>* records);
// Index: no current entry. Data part: resets every attached index and releases the
// record locks taken through them.
void ResetPosition(IHandle part);

// Physical chain order; allowed only on a file opened read-only (else error 12). The
// current record is not changed.
[[nodiscard]] bool StepFirst(IHandle data, std::span<uint8_t> buffer, uint16_t* length);
[[nodiscard]] bool StepLast(IHandle data, std::span<uint8_t> buffer, uint16_t* length);
[[nodiscard]] bool StepNext(IHandle data, std::span<uint8_t> buffer, uint16_t* length);
[[nodiscard]] bool StepPrevious(IHandle data, std::span<uint8_t> buffer, uint16_t* length);

// Stand-alone index entries (also used for the free-space index).
[[nodiscard]] bool IndexInsert(IHandle index, std::span<const uint8_t> key, uint32_t position);
[[nodiscard]] bool IndexDelete(IHandle index, std::span<const uint8_t> key, uint32_t position);

// ---- record locks (the lock table of the file, storage/page_lock.h) ------------------------

[[nodiscard]] bool LockRecord(IHandle index, uint32_t position);
void ReleaseRecord(IHandle index, uint32_t position);
// Releases every record lock taken through `part` (an index), or through any index of
// `part` (a data part).
void ReleaseAllRecords(IHandle part);
bool IsRecordLocked(IHandle data, uint32_t position);

// ---- errors ----------------------------------------------------------------------------------

// The part's last error; kNotFHandle when the file is not open, kNotIHandle when the part
// is not a valid part of it.
FileError ErrorOfPart(IHandle part);

}  // namespace zan::pf
