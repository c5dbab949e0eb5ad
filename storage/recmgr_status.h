// Status codes of RECMGR and the translation of page file layer errors into them.
//
// | Status | Condition                                                                |
// |--------|--------------------------------------------------------------------------|
// | 0      | success                                                                  |
// | 1      | op not supported                                                         |
// | 2      | page file I/O error (file-layer error 16)                                |
// | 3      | file not open                                                            |
// | 4      | Get Equal, Greater, Greater or Equal found nothing                       |
// | 5      | duplicate key on an index without duplicates (error 10)                  |
// | 6      | key number above the highest key number                                  |
// | 9      | end or beginning reached                                                 |
// | 10     | Update changed a key that may not change (or the length, when the        |
// |        | delete-and-insert fallback failed too)                                   |
// | 12     | Open: file not found or the open failed                                  |
// | 18     | disk full (error 21)                                                     |
// | 19     | any other page file failure (errors 1..7, 11..13, 15, 18..20, 29)         |
// | 20     | Open: the user declined single-user operation                            |
// | 25     | Create failed, or the transaction control file could not be created      |
// | 30     | Open: not a keyed file or a part failed; Stat: spec unreadable; 8, 9     |
// | 36..40 | transaction failures                                                     |
// | 41     | Open while a transaction file exists; Close of an enlisted file          |
// | 47     | Open: open-file table full                                               |
// | 81     | lock table full (error 17)                                               |
// | 84     | record locked by another program copy (error 14)                         |
// | 85     | Open: file in use                                                        |
#pragma once
#include <cstdint>

namespace zan {

enum RecmgrStatus : uint16_t {
  kStatusSuccess = 0,
  kStatusOpNotSupported = 1,
  kStatusIoError = 2,
  kStatusFileNotOpen = 3,
  kStatusKeyNotFound = 4,
  kStatusDuplicateKey = 5,
  kStatusInvalidKeyNumber = 6,
  kStatusEndOfFile = 9,
  kStatusKeyModified = 10,
  kStatusFileNotFound = 12,
  kStatusDiskFull = 18,
  kStatusFileLayerFailure = 19,
  kStatusSingleUserDeclined = 20,
  kStatusCreateFailed = 25,
  kStatusNotKeyedFile = 30,
  kStatusTransactionNoMemory = 36,
  kStatusTransactionFileExists = 37,
  kStatusNoTransaction = 39,
  kStatusBeforeImageNoMemory = 40,
  kStatusTransactionActive = 41,
  kStatusOpenTableFull = 47,
  kStatusLockTableFull = 81,
  kStatusRecordLocked = 84,
  kStatusFileInUse = 85,
};

// File-layer errors 22..28: the stored length differs (22) or the key of the index at
// chain position (error - 23) differs.
constexpr int kChangedLength = -1;
constexpr int kNoChangedKey = -2;

struct TranslatedError {
  uint16_t status = kStatusSuccess;
  int changed = kNoChangedKey;  // kChangedLength, a chain position, or kNoChangedKey
};

[[nodiscard]] TranslatedError TranslateFileLayerError(int error);

}  // namespace zan
