// TAXTABLE: the tax tables in TAXTABLE.DAT, from which every payroll deduction and
// employer tax is calculated.
//
// TAXTABLE.DAT is a keyed file of record length 344, page size 512, with one key: the
// Tax ID at position 1, length 9, a zero-terminated string, no duplicates, not
// modifiable. A record is either a percentage of a gross up to a yearly limit (type 10,
// "Other") or a graduated withholding table for one filing status (type 12). Reals are
// 8-byte IEEE doubles (little-endian): money in dollars per year, rates in percent.
// Texts are NUL-terminated within their fields; unused bytes are zero.
//
// Tax table record (344 bytes)
// | Offset | Size | Field                                                             |
// |--------|------|-------------------------------------------------------------------|
// | 0      | 9    | Tax ID, key, up to 8 characters ("FIT S")                         |
// | 9      | 31   | Name, up to 30 characters: family name, a blank and the two-digit |
// |        |      | year ("FIT 89"); the payroll calculation finds tables by Name     |
// | 40     | 1    | which gross: 1 the federal gross (a withholding table also adds   |
// |        |      | the employee's additional federal withholding), 0 the state gross |
// | 41     | 2    | type: 10 Other, 12 Withholding                                    |
// | 43     | 301  | body by type                                                      |
//
// Body of type 10 (Other)
// | Offset | Size | Field                                                             |
// |--------|------|-------------------------------------------------------------------|
// | 43     | 8    | gross %: the rate in percent                                      |
// | 51     | 8    | limit: the yearly wage up to which the rate applies (0 = none)    |
// | 59     | 9    | subtract flags (0/1) of payroll fields 2 to 10: a set flag takes  |
// |        |      | that field off the gross before the rate is applied               |
// | 68     | 276  | unused                                                            |
//
// Body of type 12 (Withholding); unused brackets are all zero
// | Offset | Size  | Field                                                            |
// |--------|-------|------------------------------------------------------------------|
// | 43     | 1     | filing status: 0 single, 1 married, 2 head of household          |
// | 44     | 8     | deduction per allowance (yearly, taken off the yearly wage)      |
// | 52     | 7 x 8 | gross more than: lower bound of brackets 1 to 7                  |
// | 108    | 7 x 8 | withhold: fixed amount of brackets 1 to 7                        |
// | 164    | 7 x 8 | plus %: rate applied to the excess over the bracket's bound      |
// | 220    | 8     | minimum taxable income: a yearly wage not above it withholds 0   |
// | 228    | 8     | standard deduction (yearly)                                      |
// | 236    | 8     | tax credit per allowance (yearly, taken off the tax)             |
// | 244    | 100   | unused                                                           |
#pragma once
#include <array>
#include <cstdint>

#include "storage/file_spec.h"

namespace zan {

namespace tax_table_record {
constexpr int kSize = 344;
constexpr int kTaxId = 0;
constexpr int kTaxIdSize = 9;
constexpr int kName = 9;
constexpr int kNameSize = 31;
constexpr int kWhichGross = 40;
constexpr int kType = 41;
constexpr int kBody = 43;
// Type 10 (Other).
constexpr int kGrossPercent = 43;
constexpr int kLimit = 51;
constexpr int kSubtractFlags = 59;  // payroll field f (2..10) at kSubtractFlags + f - 2
constexpr int kSubtractFlagCount = 9;
constexpr int kOtherUnused = 68;
// Type 12 (Withholding).
constexpr int kFilingStatus = 43;
constexpr int kAllowanceDeduction = 44;
constexpr int kBrackets = 7;
constexpr int kBracketFloor = 52;     // bracket b (0..6) at offset + b * 8, for all three
constexpr int kBracketWithhold = 108;
constexpr int kBracketPercent = 164;
constexpr int kMinimumTaxable = 220;
constexpr int kStandardDeduction = 228;
constexpr int kAllowanceCredit = 236;
constexpr int kWithholdingUnused = 244;

static_assert(kName == kTaxId + kTaxIdSize);
static_assert(kWhichGross == kName + kNameSize);
static_assert(kBody == kType + 2);
static_assert(kLimit == kGrossPercent + 8 && kSubtractFlags == kLimit + 8);
static_assert(kOtherUnused == kSubtractFlags + kSubtractFlagCount);
static_assert(kOtherUnused + 276 == kSize);
static_assert(kAllowanceDeduction == kFilingStatus + 1);
static_assert(kBracketFloor == kAllowanceDeduction + 8);
static_assert(kBracketWithhold == kBracketFloor + kBrackets * 8);
static_assert(kBracketPercent == kBracketWithhold + kBrackets * 8);
static_assert(kMinimumTaxable == kBracketPercent + kBrackets * 8);
static_assert(kStandardDeduction == kMinimumTaxable + 8);
static_assert(kAllowanceCredit == kStandardDeduction + 8);
static_assert(kWithholdingUnused == kAllowanceCredit + 8);
static_assert(kWithholdingUnused + 100 == kSize);
}  // namespace tax_table_record

using TaxTableRecord = std::array<uint8_t, tax_table_record::kSize>;

// Type values: the numbers of the type buttons of the maintenance dialog.
constexpr uint16_t kTaxTypeOther = 10;
constexpr uint16_t kTaxTypeWithholding = 12;

constexpr uint8_t kStateGross = 0;
constexpr uint8_t kFederalGross = 1;

constexpr uint8_t kFilingSingle = 0;
constexpr uint8_t kFilingMarried = 1;
constexpr uint8_t kFilingHeadOfHousehold = 2;

constexpr uint16_t kTaxTablePageSize = 512;
constexpr int kDefaultTaxTableCount = 12;

// The specification TAXTABLE.DAT is created with (and rebuilt with by a repair).
[[nodiscard]] FileSpec TaxTableFileSpec();

// The tables a new company starts with (the 1989 federal and California tables), in
// the order they are inserted.
[[nodiscard]] std::array<TaxTableRecord, kDefaultTaxTableCount> DefaultTaxTables();

// CreateDefaultTaxTables: creates TAXTABLE.DAT in the current directory and inserts the
// default tables in order, stopping at the first that cannot be inserted; the file is
// left closed. True only when the file was made and holds all twelve. When the file
// cannot be created (an existing file is never replaced) message 4950 follows the data-
// access layer's; any other failure has been shown by the data-access layer.
[[nodiscard]] bool CreateDefaultTaxTables();

}  // namespace zan
