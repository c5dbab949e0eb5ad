// RECMGR: the single call through which the system stores and reads keyed records.
//
// A keyed file is one physical page file of nine parts:
//   0 free-space index; 1 spec data part (one 96-byte record, the file specification);
//   2 spec index (constant key); 3 record data part (fixed length, or variable when the
//   specification's file flags are non-zero); 4..8 the indexes of keys 0..4.
//
// RECMGR(op, block, data, size, key) answers a status code (storage/recmgr_status.h),
// also stored in the block. The op may carry the lock bias (storage/recmgr_ops.h). The
// data buffer is the only buffer: keyed gets extract their search key from it at the
// key's record positions and copy the whole record found into it, so it must be at least
// as long as the file's records. For Open the key number is the open mode (254
// read-only, 252 exclusive, else shared) and the buffer holds the caller's 2-byte
// identity.
#pragma once
#include <cstdint>

#include "storage/open_file_table.h"
#include "storage/position_block.h"
#include "storage/recmgr_ops.h"
#include "storage/recmgr_status.h"

namespace zan {

[[nodiscard]] uint16_t RECMGR(uint16_t op, PositionBlock& block, void* data, uint16_t size,
                              int16_t key_number);

// The name of the transaction control file that marks a multi-file run in progress.
constexpr const char* kTransactionFileName = "DONOTUSE.TRN";

}  // namespace zan
