// The data-access layer: how every module reaches its keyed files.
//
// A file handle (16-bit, 0 = closed) is the handle of a movable, zero-initialised memory
// block holding one position block. The block is locked while the file is open, because
// the record manager's open-file table refers to the position block by address; the
// identity recorded by Open is the handle itself, so "close all files" can find every
// handle from the open-file table.
//
// Every operation answers true when the record manager's status is 0. The layer shows the
// message a failure calls for itself (20000 + status, the file's name in place of "$$$"),
// lets the user retry where a retry can help, and ends the program on a status it cannot
// recover from; a caller that gets false never shows the failure again.
//
// | Status                        | Handling                                             |
// |-------------------------------|------------------------------------------------------|
// | 0, 4, 5, 9, 20, 30, 37, 39, 80 | no message; the caller decides                       |
// | 2, 12, 16, 17, 19, 52, 54     | the message; no retry                                |
// | 18, 41, 81, 84, 85            | the message (Retry, Cancel); Retry repeats the call   |
// | 14, 15, 25, 32, 38            | the message, then 20103 (Retry, Cancel)               |
// | 87                            | message 20087                                        |
// | any other                     | 20102 with the status and the file, the support       |
// |                               | message, every file closed, exit code 1              |
//
// The bias of a get is the lock bias of the record manager: 0, 50, 200 or a sum added to
// the op code (kLockBias locks the record read).
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "storage/file_spec.h"
#include "storage/recmgr_ops.h"

namespace zan {

using FileHandle = uint16_t;  // 0 = closed
constexpr FileHandle kNoFileHandle = 0;

// The section of WIN.INI that holds the program's settings ("DATAPATH", "Share").
constexpr char kProfileSection[] = "ZAN";

// The last status answered for a handle that is 0 or whose memory cannot be reached.
constexpr uint16_t kNoBlockStatus = 999;

enum class OpenMode : uint8_t { kShared, kExclusive, kReadOnly };

enum class GetOp : uint16_t {
  kEqual = kOpGetEqual,
  kNext = kOpGetNext,
  kPrevious = kOpGetPrevious,
  kGreater = kOpGetGreater,
  kGreaterOrEqual = kOpGetGreaterOrEqual,
  kLess = kOpGetLess,
  kLessOrEqual = kOpGetLessOrEqual,
  kFirst = kOpGetFirst,
  kLast = kOpGetLast,
};

constexpr uint16_t kNoLock = 0;

// Open: allocates the position block (failure: 20301), copies the name (at most 69
// characters) and opens it. On failure the block is released and *handle becomes 0.
[[nodiscard]] bool DbOpen(FileHandle* handle, std::string_view name, OpenMode mode);
// Close: the block is released and *handle becomes 0, also when Close fails.
bool DbClose(FileHandle* handle);
// Create: a temporary block with the name and the 96-byte specification; left closed.
[[nodiscard]] bool DbCreate(std::string_view name, const FileSpec& spec);

[[nodiscard]] bool DbInsert(FileHandle handle, std::span<const uint8_t> record);
[[nodiscard]] bool DbUpdate(FileHandle handle, std::span<const uint8_t> record);
[[nodiscard]] bool DbDelete(FileHandle handle);
// Keyed gets: the key fields are at their record positions in `buffer`, which receives
// the whole record found.
[[nodiscard]] bool DbGet(FileHandle handle, GetOp op, uint16_t bias, int key_number,
                         std::span<uint8_t> buffer);
[[nodiscard]] bool DbUnlock(FileHandle handle);
[[nodiscard]] bool DbStat(FileHandle handle, FileSpec* spec);
// The number of records (offset 6 of the specification); 0 when Stat fails.
[[nodiscard]] uint32_t DbRecordCount(FileHandle handle);
// Step: forward through the physical chain (Step Next); when that fails with anything
// but 9 (end), Step Last instead and from then on backward (Step Previous). The direction
// is cleared by Open. Only files opened read-only may step.
[[nodiscard]] bool DbStep(FileHandle handle, std::span<uint8_t> buffer);

// Transactions. Begin runs the recovery of an interrupted transaction when the record
// manager answers 37, and begins again when the recovery rolled it back.
[[nodiscard]] bool DbBeginTransaction();
[[nodiscard]] bool DbEndTransaction();
[[nodiscard]] bool DbAbortTransaction();
// True while a transaction of this program copy is open (between Begin and End/Abort).
[[nodiscard]] bool DbTransactionActive();

// Aborts an open transaction, then closes every file still in the open-file table.
// Handle variables held elsewhere are not cleared: close those through DbClose first.
void DbCloseAllFiles();

// The status kept in the handle's position block; kNoBlockStatus for 0 or a lost block.
[[nodiscard]] uint16_t DbLastStatus(FileHandle handle);
// The status of the most recent Open of any file.
[[nodiscard]] uint16_t DbLastOpenStatus();
// True only when the shared-access test has been done and shared access is on.
[[nodiscard]] bool DbSharedAccessActive();

// Initialise (start-up, before any file is opened): closes what is still open, clears
// the transaction state and the last open status, and reads "Share" from the profile
// ("NO" in any case: single user; default "Yes"). Registers the closing of every file as
// a cleanup of the fatal path.
void DbInitialise();

// The recovery of an interrupted transaction, called by DbBeginTransaction on status 37
// in the current directory; true when the interrupted transaction was rolled back. The
// lock and transaction layer installs the full recovery here; an empty function
// restores the layer's own.
using TransactionRecovery = std::function<bool()>;
TransactionRecovery SetTransactionRecovery(TransactionRecovery recovery);

}  // namespace zan
