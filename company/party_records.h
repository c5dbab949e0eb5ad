// CUSTOMER and VENDOR: the receivables and payables master files.
//
// CUSTOMER.DAT (records of 852 bytes) and VENDOR.DAT (841 bytes), page size 1024, two
// keys: 0 the 9-byte number at offset 0 (zero-terminated string, unique, not
// modifiable), 1 the 31-byte name at offset 9 (zero-terminated string, duplicates,
// modifiable).
//
// The record (customer and vendor differ only where marked). Texts are zero-terminated,
// zero-padded, stored without trailing blanks; amounts 8-byte doubles; dates the 4-byte
// dates of foundation/dates.h; words little-endian. Every byte not listed is zero.
// | Offset    | Size   | Customer                          | Vendor                      |
// |-----------|--------|-----------------------------------|-----------------------------|
// | 0         | 9      | customer number (key 0)           | vendor number               |
// | 9         | 31     | name (key 1)                      | name                        |
// | 40/71/102 | 31     | address lines 1 to 3              | the same                    |
// | 133       | 21     | contact                           | contact                     |
// | 154       | 21     | phone number                      | phone number                |
// | 175       | 21     | resale number                     | social security number      |
// | 196       | 1      | use standard terms: 1 yes         | the same                    |
// | 197       | 2      | net due in days, word             | the same                    |
// | 199       | 2      | discount in days, word            | the same                    |
// | 201       | 8      | discount percent                  | the same                    |
// | 209       | 8      | credit limit                      | the same                    |
// | 217       | 11     | usual sales account               | usual purchase account      |
// | 228       | 8      | balance (customer owes: positive) | balance (owed to the vendor)|
// | 236       | 4      | date added                        | date added                  |
// | 240       | 28 x 8 | sales of period slots 0..27       | purchases of slots 0..27    |
// | 464       | 8 / 1  | sales tax rate, percent           | 1099 type (0..4)            |
// | 472 / 465 | 4      | last invoice date                 | the same                    |
// | 476 / 469 | 8      | last invoice amount               | the same                    |
// | 484 / 477 | 4      | last payment date                 | the same                    |
// | 488 / 481 | 8      | last payment amount               | the same                    |
// | 496 / -   | 4      | last statement date               | (none)                      |
// | 500 / 489 | 251    | comment, up to 250 characters     | the same                    |
// | 751 / 740 | rest   | zero                              | zero                        |
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "storage/file_spec.h"

namespace zan {

constexpr uint16_t kCustomerRecordSize = 852;
constexpr uint16_t kVendorRecordSize = 841;
constexpr uint16_t kPartyPageSize = 1024;
constexpr uint16_t kPartyNumberSize = 9;  // up to 8 characters and the NUL
constexpr uint16_t kPartyNameOffset = 9;
constexpr uint16_t kPartyNameSize = 31;

// Offsets shared by both records.
namespace party {
constexpr int kNumber = 0;
constexpr int kName = 9;
constexpr int kAddress1 = 40;
constexpr int kAddressSize = 31;
constexpr int kAddressLines = 3;
constexpr int kContact = 133;
constexpr int kPhone = 154;
constexpr int kResale = 175;  // vendors: social security number
constexpr int kShortTextSize = 21;
constexpr int kUseStandard = 196;
constexpr int kNetDays = 197;
constexpr int kDiscountDays = 199;
constexpr int kDiscountPercent = 201;
constexpr int kCreditLimit = 209;
constexpr int kAccount = 217;
constexpr int kAccountSize = 11;
constexpr int kBalance = 228;
constexpr int kDateAdded = 236;
constexpr int kPeriodAmounts = 240;
constexpr int kPeriodSlots = 28;
constexpr int kCommentSize = 251;
constexpr int kMaxCommentLength = 250;
constexpr int PeriodAmount(int slot) { return kPeriodAmounts + 8 * slot; }
static_assert(kName == kNumber + kPartyNumberSize && kAddress1 == kName + kPartyNameSize);
static_assert(kContact == kAddress1 + kAddressLines * kAddressSize);
static_assert(kPhone == kContact + kShortTextSize && kResale == kPhone + kShortTextSize);
static_assert(kUseStandard == kResale + kShortTextSize);
static_assert(kDiscountPercent == kDiscountDays + 2 && kCreditLimit == kDiscountPercent + 8);
static_assert(kAccount == kCreditLimit + 8 && kBalance == kAccount + kAccountSize);
static_assert(kPeriodAmounts == kDateAdded + 4);
}  // namespace party

namespace customer {
constexpr int kSalesTax = 464;
constexpr int kLastInvoiceDate = 472;
constexpr int kLastInvoiceAmount = 476;
constexpr int kLastPaymentDate = 484;
constexpr int kLastPaymentAmount = 488;
constexpr int kLastStatementDate = 496;
constexpr int kComment = 500;
constexpr int kEnd = 751;
static_assert(party::PeriodAmount(party::kPeriodSlots) == kSalesTax);
static_assert(kLastInvoiceDate == kSalesTax + 8 && kLastPaymentAmount == kLastPaymentDate + 4);
static_assert(kLastStatementDate == kLastPaymentAmount + 8 && kComment == kLastStatementDate + 4);
static_assert(kEnd == kComment + party::kCommentSize && kEnd <= kCustomerRecordSize);
}  // namespace customer

namespace vendor {
constexpr int k1099Type = 464;
constexpr int kLastInvoiceDate = 465;
constexpr int kLastInvoiceAmount = 469;
constexpr int kLastPaymentDate = 477;
constexpr int kLastPaymentAmount = 481;
constexpr int kComment = 489;
constexpr int kEnd = 740;
static_assert(party::PeriodAmount(party::kPeriodSlots) == k1099Type);
static_assert(kLastInvoiceDate == k1099Type + 1 && kLastInvoiceAmount == kLastInvoiceDate + 4);
static_assert(kLastPaymentDate == kLastInvoiceAmount + 8 && kLastPaymentAmount == kLastPaymentDate + 4);
static_assert(kComment == kLastPaymentAmount + 8);
static_assert(kEnd == kComment + party::kCommentSize && kEnd <= kVendorRecordSize);
}  // namespace vendor

// The 1099 types of a vendor as stored, and their names as exported ("None",
// "Interest", "Non-employee Compensation", "Rent", "Dividends"). The vendor dialog offers
// only the first three (the third as "Misc").
enum class Form1099Type : uint8_t {
  kNone = 0, kInterest = 1, kNonEmployeeCompensation = 2, kRent = 3, kDividends = 4,
};
[[nodiscard]] std::string_view Form1099TypeName(uint8_t type);

// A text field of a record: the characters up to the first zero within `size`.
[[nodiscard]] std::string RecordText(const uint8_t* record, int offset, int size);
// At most size - 1 characters, trailing blanks removed, the rest of the field zeroed.
void PutRecordText(uint8_t* record, int offset, int size, std::string_view text);

[[nodiscard]] FileSpec CustomerFileSpec();
[[nodiscard]] FileSpec VendorFileSpec();

// Create an empty CUSTOMER.DAT / VENDOR.DAT in the current directory, left closed;
// message 4200 / 4300 on failure. An existing file is never replaced.
[[nodiscard]] bool CreateCustomerFile();
[[nodiscard]] bool CreateVendorFile();

}  // namespace zan
