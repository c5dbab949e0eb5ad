// The pieces of RECMGR, one file per group of ops. Only the record manager's own files
// include this header.
#pragma once
#include <cstdint>
#include <span>

#include "storage/recmgr.h"

namespace zan::recmgr_detail {

// Parts of a keyed file.
constexpr uint16_t kHighestPart = 8;
constexpr uint16_t kSpecDataPart = 1;
constexpr uint16_t kSpecIndexPart = 2;
constexpr uint16_t kRecordDataPart = 3;
constexpr uint16_t kFirstKeyPart = 4;
constexpr uint16_t kSpecKeyLength = 2;

// The status for the last error of `part`.
[[nodiscard]] uint16_t StatusOfPart(pf::IHandle part);

// recmgr_open.cpp
[[nodiscard]] uint16_t OpenKeyedFile(PositionBlock& block, std::span<const uint8_t> data, int mode);
[[nodiscard]] uint16_t CloseKeyedFile(PositionBlock& block);
[[nodiscard]] uint16_t CreateKeyedFile(PositionBlock& block);
[[nodiscard]] uint16_t StatKeyedFile(PositionBlock& block, std::span<uint8_t> data);

// recmgr_records.cpp
[[nodiscard]] uint16_t InsertRecord(PositionBlock& block, std::span<const uint8_t> data);
[[nodiscard]] uint16_t UpdateRecord(PositionBlock& block, std::span<const uint8_t> data);
[[nodiscard]] uint16_t DeleteRecord(PositionBlock& block);

// recmgr_gets.cpp
[[nodiscard]] uint16_t KeyedGet(PositionBlock& block, uint16_t op, LockRequest lock,
                                std::span<uint8_t> data, int key);
[[nodiscard]] uint16_t StepRecord(PositionBlock& block, uint16_t op, std::span<uint8_t> data);

// recmgr_transaction.cpp
[[nodiscard]] uint16_t BeginTransaction();
[[nodiscard]] uint16_t EndTransaction();
[[nodiscard]] uint16_t AbortTransaction();
[[nodiscard]] uint16_t UnlockRecords(PositionBlock& block);
// Keeps the record just read as the before-image while the file is enlisted.
void KeepBeforeImage(PositionBlock& block, std::span<const uint8_t> record);
enum class Change : uint8_t { kInserted = 0, kDeleted = 1, kUpdated = 2 };
// Logs a change of an enlisted file before it is made; `record` is the new record of an
// insert (an update or delete notes the current record as the file holds it). A status
// other than 0 (the log could not be written) means the change must not be made. A
// change that is bound to fail (no current record, an insert under a key 0 value that
// is taken) is not noted: the log stays as if it had not been tried.
[[nodiscard]] uint16_t LogChange(PositionBlock& block, Change change,
                                 std::span<const uint8_t> record);
// The insert just logged failed: takes its log record back when the log made it new (an
// insert refused as a duplicate must not delete the existing record on undo).
void ForgetInsertNote(PositionBlock& block, std::span<const uint8_t> record);
// The delete just logged is done (`done`: a log record it combined with is removed or
// marked) or failed (the combination is dropped).
[[nodiscard]] uint16_t DeleteDone(PositionBlock& block, bool done);
// Called by Close: forgets the block in the transaction.
void ForgetBlock(PositionBlock& block);

}  // namespace zan::recmgr_detail
