// LINEITEM: the line items that sales invoices are made of.
//
// LINEITEM.DAT: fixed records of 160 bytes, page size 512, one key: the 9-byte item
// number at offset 0 (zero-terminated string, unique).
#pragma once
#include <cstdint>

#include "storage/file_spec.h"

namespace zan {

constexpr uint16_t kLineItemRecordSize = 160;
constexpr uint16_t kLineItemPageSize = 512;
constexpr uint16_t kLineItemNumberSize = 9;

[[nodiscard]] FileSpec LineItemFileSpec();

// Creates an empty LINEITEM.DAT in the current directory, left closed; message 4400 on
// failure. An existing file is never replaced.
[[nodiscard]] bool CreateLineItemFile();

}  // namespace zan
