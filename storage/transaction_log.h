// The transaction control file "DONOTUSE.TRN" and the control block of the open
// transaction (one per program copy).
//
// The control file is a physical file of the page file layer, highest part 5, variable-
// length records allowed, created in the company directory and opened exclusive:
//
// | Part | Kind                     | Content                                            |
// |------|--------------------------|----------------------------------------------------|
// | 0    | index                    | free-space index                                   |
// | 1    | data, record length 72   | one record per enlisted file: path (70 bytes,      |
// |      |                          | zero-terminated), file number (2 bytes)            |
// | 2    | index over 1, length 70  | the path, compared as a zero-terminated string     |
// | 3    | index over 1, length 2   | the file number, unsigned                          |
// | 4    | data, variable length    | the log: one record per changed record             |
// | 5    | index over 4, length 33  | the log record's first 33 bytes                    |
//
// Log record:
//
// | Offset | Size   | Meaning                                                          |
// |--------|--------|------------------------------------------------------------------|
// | 0      | 2      | file number of the enlisted file                                 |
// | 2      | 31     | the record's key 0 as that file's key 0 extract builds it        |
// | 33     | 1      | kind: 0 inserted, 1 deleted, 2 updated, 3 key group              |
// | 34     | 2      | length of the image                                              |
// | 36     | length | inserted record (kind 0), before-image (kinds 1, 2) or the key   |
// |        |        | group (kind 3); <= 5000                                          |
//
// No part of the log index allows duplicates, so the log holds at most one record per
// (file, key 0); a second change of the same key is combined with the first.
//
// A file whose key 0 allows duplicates has several records under one key 0 value, which
// one note per value cannot tell apart by kind. Its notes are key groups instead: made
// at the first change of a key 0 value, they hold every record that had the value then
// (each as a 2-byte length and the record), and later changes of the value leave them
// as they are. Undo puts the group back as a whole.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "storage/page_file.h"

namespace zan {
struct PositionBlock;
}

namespace zan::txn {

constexpr uint16_t kControlHighestPart = 5;
constexpr uint16_t kFilePart = 1;
constexpr uint16_t kPathIndexPart = 2;
constexpr uint16_t kNumberIndexPart = 3;
constexpr uint16_t kLogPart = 4;
constexpr uint16_t kLogIndexPart = 5;

constexpr uint16_t kFileRecordLength = 72;
constexpr uint16_t kPathSize = 70;
constexpr uint16_t kNumberOffset = 70;

constexpr size_t kLogKeyValueSize = 31;
constexpr size_t kLogKeySize = 33;
constexpr size_t kLogKindOffset = 33;
constexpr size_t kLogLengthOffset = 34;
constexpr size_t kLogImageOffset = 36;
constexpr size_t kMaxImage = 5000;
constexpr size_t kLogBufferSize = kLogImageOffset + kMaxImage;  // 5036
static_assert(kLogBufferSize == 5036);
constexpr size_t kMaxEnlisted = 32;

enum class LogKind : uint8_t { kInserted = 0, kDeleted = 1, kUpdated = 2, kGroup = 3 };

// The image of a key group note; false when the records do not fit kMaxImage.
[[nodiscard]] bool EncodeGroup(const std::vector<std::vector<uint8_t>>& records,
                               std::vector<uint8_t>* image);
// The records of a key group image; false when it is malformed.
[[nodiscard]] bool DecodeGroup(std::span<const uint8_t> image,
                               std::vector<std::vector<uint8_t>>* records);

struct LogEntry {
  uint16_t file_number = 0;
  std::array<uint8_t, kLogKeyValueSize> key{};  // key 0, zero-padded
  LogKind kind = LogKind::kInserted;
  std::vector<uint8_t> image;
};

// The transaction control block.
struct TransactionControl {
  TransactionControl() { parts.fill(pf::kNilIHandle); }
  std::string path;  // "C:\ZAN\ACME\DONOTUSE.TRN"
  pf::FHandle file = pf::kNoFile;
  std::array<pf::IHandle, kControlHighestPart + 1> parts{};
  // Position blocks by transaction file number (entry 0 unused).
  std::array<PositionBlock*, kMaxEnlisted + 1> blocks{};
  uint16_t enlisted = 0;
  bool last_insert_fresh = false;  // the last insert logged made a new log record
  bool building = false;           // still under its temporary name DONOTUSE.TMP
  // A delete that combines with an earlier insert or update changes the log only once
  // it is done (a crash before would leave a log that no longer undoes the earlier
  // change): what is to be done then, and to which log record.
  enum class AfterDelete : uint8_t { kNothing, kRemove, kMarkDeleted };
  AfterDelete after_delete = AfterDelete::kNothing;
  std::array<uint8_t, kLogKeySize> after_delete_key{};
};

// The control block of the open transaction, null when none is open.
std::unique_ptr<TransactionControl>& CurrentTransaction();

// The control file's path for the current directory.
std::string ControlFilePath();

// Creates the control file and its parts 1..5 under the temporary name DONOTUSE.TMP;
// false on any failure (the file is then closed and deleted). PublishControlFile flushes
// it and gives it its name: from then on a crash leaves a transaction to recover.
[[nodiscard]] bool CreateControlFile(TransactionControl& t);
[[nodiscard]] bool PublishControlFile(TransactionControl& t);
enum class OpenControl : uint8_t { kOpened, kInUse, kDamaged };
// Opens an existing control file exclusive with its parts 1..5.
[[nodiscard]] OpenControl OpenControlFile(TransactionControl& t);
// Opens or closes part 1 with its two indexes (closed while the transaction runs). Close
// writes them back first: false when that failed (the file list is not on the disk).
[[nodiscard]] bool OpenFileParts(TransactionControl& t);
[[nodiscard]] bool CloseFileParts(TransactionControl& t);
// Enters an enlisted file in part 1.
[[nodiscard]] bool AddFileRecord(TransactionControl& t, std::string_view path, uint16_t number);
// The enlisted files in file number order; false when part 1 cannot be read.
struct FileRecord {
  std::string path;
  uint16_t number = 0;
};
[[nodiscard]] bool ReadFileRecords(TransactionControl& t, std::vector<FileRecord>* out);

// Notes a change before it is made, combined with an earlier note of the same key; the
// note is on its way to the disk before this returns. Answers the file-layer error that
// kept it from the log (kNone on success).
// *added says whether a new log record was made (not combined with an earlier one).
[[nodiscard]] pf::FileError AddLogEntry(TransactionControl& t, const LogEntry& entry, bool* added);
// Whether the log holds a note for (file, key); false also when it cannot be read (*error
// says so).
[[nodiscard]] bool HasLogEntry(TransactionControl& t, uint16_t file_number,
                               const std::array<uint8_t, kLogKeyValueSize>& key,
                               pf::FileError* error);
// The delete logged last is done (`done`) or failed: carries out what its combination
// asked for, or drops it (the earlier note still describes the record).
[[nodiscard]] pf::FileError FinishDeleteNote(TransactionControl& t, bool done);
// Takes back the log record of (file, key): for an insert that was logged and then failed.
[[nodiscard]] bool RemoveLogEntry(TransactionControl& t, uint16_t file_number,
                                  const std::array<uint8_t, kLogKeyValueSize>& key);
// Calls `undo` for every log record in index order (file number, then key 0); stops and
// answers false when a record cannot be read or `undo` answers false.
[[nodiscard]] bool ForEachLogEntry(TransactionControl& t,
                                   const std::function<bool(const LogEntry&)>& undo);
// Number of log records (for tests and the tool).
uint32_t LogEntryCount(TransactionControl& t);

// Closes the control file; with `remove` also deletes it (and, when commits must reach
// the disk, syncs the directory). False when the delete failed.
enum class ControlFileEnd : uint8_t { kKeep, kDelete };
[[nodiscard]] bool CloseControlFile(TransactionControl& t, ControlFileEnd end);

}  // namespace zan::txn
