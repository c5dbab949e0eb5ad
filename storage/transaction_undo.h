// Undoing the log of a transaction in the files it names, through each file's key 0
// index and record data part directly.
//
// | Logged kind | Undo                                              | Already undone when      |
// |-------------|---------------------------------------------------|--------------------------|
// | 0 inserted  | find by key 0 (first of equals), delete it         | no record has the key    |
// | 1 deleted   | insert the logged image                            | a record equals the image |
// | 2 updated   | find by key 0, delete it, insert the logged image  | a record equals the image |
//
// Every step checks whether it was done already, so that an undo interrupted by a crash
// simply runs again from the start.
#pragma once
#include <cstdint>

#include "storage/transaction_log.h"

namespace zan::txn {

// Answers the status: 0 when every log record is undone and every file committed.
[[nodiscard]] uint16_t UndoLog(TransactionControl& t);

}  // namespace zan::txn
