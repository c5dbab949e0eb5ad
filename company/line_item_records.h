// LINEITEM: the line items that sales invoices are made of.
//
// LINEITEM.DAT: fixed records of 160 bytes, page size 512, one key: the 9-byte item
// number at offset 0 (zero-terminated string, unique).
//
// | Offset | Size | Field                                          |
// |--------|------|------------------------------------------------|
// | 0      | 9    | line item number, up to 8 characters (key 0)   |
// | 9      | 31   | description, up to 30 characters               |
// | 40     | 8    | unit price, double                             |
// | 48     | 11   | sales account, up to 10 characters             |
// | 59     | 1    | sales taxable: 1 yes                           |
// | 60     | 100  | zero                                           |
// Texts are zero-terminated, zero-padded and stored without trailing blanks.
#pragma once
#include <cstdint>

#include "storage/file_spec.h"

namespace zan {

constexpr uint16_t kLineItemRecordSize = 160;
constexpr uint16_t kLineItemPageSize = 512;
constexpr uint16_t kLineItemNumberSize = 9;

namespace line_item {
constexpr int kNumber = 0;
constexpr int kDescription = 9;
constexpr int kDescriptionSize = 31;
constexpr int kUnitPrice = 40;
constexpr int kAccount = 48;
constexpr int kAccountSize = 11;
constexpr int kTaxable = 59;
constexpr int kEnd = 60;
static_assert(kDescription == kNumber + kLineItemNumberSize);
static_assert(kUnitPrice == kDescription + kDescriptionSize && kAccount == kUnitPrice + 8);
static_assert(kTaxable == kAccount + kAccountSize && kEnd == kTaxable + 1);
static_assert(kEnd + 100 == kLineItemRecordSize);
}  // namespace line_item

[[nodiscard]] FileSpec LineItemFileSpec();

// Creates an empty LINEITEM.DAT in the current directory, left closed; message 4400 on
// failure. An existing file is never replaced.
[[nodiscard]] bool CreateLineItemFile();

}  // namespace zan
