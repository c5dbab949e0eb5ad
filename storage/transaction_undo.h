// Undoing the log of a transaction in the files it names, through each file's key 0
// index and record data part directly.
//
// A note stands for every record that has its key 0 value: the file held none of them
// at Begin Transaction (kind 0 inserted), one, its image (kinds 1 deleted, 2 updated),
// or the records of a key group (kind 3). The undo makes each value hold exactly that
// again, in three passes over the log:
//   1. every record whose key 0 has a noted value is deleted;
//   2. the images are inserted (kinds 1, 2, 3);
//   3. every noted value is read back and compared with its note.
// Deleting all changed records before any image goes back means no image can collide
// with a record of the transaction under another unique key. Each pass may run again
// from the start, so an undo interrupted by a crash is simply run again. Anything the
// undo cannot do or find as it must (a note that does not decode, an image the file
// refuses, a value that reads back wrong) fails it: it is reported, never taken as done.
#pragma once
#include <cstdint>

#include "storage/transaction_log.h"

namespace zan::txn {

// Answers the status: 0 when every log record is undone and every file committed.
[[nodiscard]] uint16_t UndoLog(TransactionControl& t);

}  // namespace zan::txn
