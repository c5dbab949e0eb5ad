// CUSTOMER and VENDOR: the receivables and payables master files.
//
// CUSTOMER.DAT (records of 852 bytes) and VENDOR.DAT (841 bytes), page size 1024, two
// keys: 0 the 9-byte number at offset 0 (zero-terminated string, unique, not
// modifiable), 1 the 31-byte name at offset 9 (zero-terminated string, duplicates,
// modifiable).
#pragma once
#include <cstdint>

#include "storage/file_spec.h"

namespace zan {

constexpr uint16_t kCustomerRecordSize = 852;
constexpr uint16_t kVendorRecordSize = 841;
constexpr uint16_t kPartyPageSize = 1024;
constexpr uint16_t kPartyNumberSize = 9;  // up to 8 characters and the NUL
constexpr uint16_t kPartyNameOffset = 9;
constexpr uint16_t kPartyNameSize = 31;

[[nodiscard]] FileSpec CustomerFileSpec();
[[nodiscard]] FileSpec VendorFileSpec();

// Create an empty CUSTOMER.DAT / VENDOR.DAT in the current directory, left closed;
// message 4200 / 4300 on failure. An existing file is never replaced.
[[nodiscard]] bool CreateCustomerFile();
[[nodiscard]] bool CreateVendorFile();

}  // namespace zan
