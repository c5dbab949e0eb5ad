// GENERAL.DAT: one record per module holding that module's settings and, for the general
// ledger, the company's bookkeeping state.
//
// The file: fixed-length records of 925 bytes, page size 1024, one key (key 0: position 1,
// length 2, extended type 14, no duplicates, not modifiable) — the module number, compared
// byte by byte, so the records lie in module-number order.
//
// Conventions of all five records: integers little-endian, a word is 16 bits unsigned; text
// fields are zero-terminated and zero-padded within their width; amounts are 8-byte IEEE
// doubles; dates the 4-byte dates of foundation/dates.h; flags are bytes 0 or 1. Every byte
// not listed is zero, and a rewrite keeps such bytes as they were read.
//
// Module 1, receivables defaults
// | Offset        | Size | Field                                                        |
// |---------------|------|--------------------------------------------------------------|
// | 0             | 2    | module number, 1                                             |
// | 2             | 11   | accounts receivable account                                  |
// | 13            | 11   | cash account                                                 |
// | 24            | 11   | discounts allowed account                                    |
// | 35            | 11   | sales tax payable account                                    |
// | 46 + 18(c-1)  | 2    | aging column c (1..4): number of days, word                  |
// | 48 + 18(c-1)  | 16   | aging column c: column heading                               |
// | 118           | 1    | age invoices by: 0 invoice date, 1 due date                  |
// | 119           | 9    | next invoice number, text                                    |
// | 128           | 20   | standard terms (see below)                                   |
// | 148 + 80(m-1) | 80   | dunning message m (1..4)                                     |
// | 468 + 2(m-1)  | 2    | dunning message m: used up to these days overdue, word       |
// | 476           | 1    | statements for zero-balance customers                        |
// | 477           | 1    | statements for negative-balance customers                    |
// | 478           | 1    | statements only with a balance of at least the amount at 480 |
// | 479           | 1    | statements only with an invoice at least days at 488 overdue |
// | 480           | 8    | that balance amount                                          |
// | 488           | 2    | those days overdue, word                                     |
// | 490           | 1    | statements for customers with any activity                   |
// | 491           | 1    | company name and address on invoices and statements          |
// | 492           | 1    | cash account chosen each time cash receipts is opened        |
// | 493           | 1    | receivables account chosen each time sales is opened         |
// The 492 bytes from offset 2 are what copying "A&R info" from another company takes.
//
// Standard terms (20 bytes, at 128 in module 1 and 119 in module 2)
// | 0 | 2 | net due in days, word | 2 | 2 | discount in days, word |
// | 4 | 8 | discount percent      | 12 | 8 | credit limit          |
//
// Module 2, payables defaults
// | Offset        | Size | Field                                                        |
// |---------------|------|--------------------------------------------------------------|
// | 0             | 2    | module number, 2                                             |
// | 2             | 11   | accounts payable account                                     |
// | 13            | 11   | cash account                                                 |
// | 24            | 11   | discounts taken account                                      |
// | 35 + 18(c-1)  | 2    | aging column c (1..4): number of days, word                  |
// | 37 + 18(c-1)  | 16   | aging column c: column heading                               |
// | 109           | 1    | age invoices by: 0 invoice date, 1 due date                  |
// | 110           | 9    | next check number, text                                      |
// | 119           | 20   | standard terms                                               |
// | 139           | 1    | cash account chosen each time cash disbursements is opened   |
// | 140           | 1    | payables account chosen each time purchases is opened        |
// Bytes 107 and 108 are unused. The 139 bytes from offset 2 are what "A&P info" copies.
//
// Module 3, payroll field definitions (ten pay-check fields; field 1 is "Gross")
// | Offset          | Size | Field                                                      |
// |-----------------|------|------------------------------------------------------------|
// | 0               | 2    | module number, 3                                           |
// | k, k = 2..10    | 1    | add field k to the federal gross                           |
// | k + 9, k = 2..10| 1    | add field k to the state gross                             |
// | 41k - 21, k=1..10 | 41 | definition of field k (below)                              |
// | 430             | 11   | payroll cash account                                       |
// | 441             | 9    | next pay check number, text                                |
// | 450             | 1    | cash account chosen each time the payroll journal is opened|
// Field definition (41 bytes): description 12 at 0; memo flag 1 at 12; account 11 at 13;
// calculated flag 1 at 24; tax table name 16 at 25. The ten definitions are the 410 bytes
// from 20; the 449 bytes from 2 are what "Pa&yroll info" copies.
//
// Module 4, general-ledger record
// | Offset          | Size | Field                                                      |
// |-----------------|------|------------------------------------------------------------|
// | 0               | 2    | module number, 4                                           |
// | 2               | 6    | data version, 5 characters ("02.00")                       |
// | 8               | 2    | current period, 15..27                                     |
// | 10 + 8j, j=0..14| 8    | running balance of journal kind j, double                  |
// | 130             | 2    | number of periods in the fiscal year, 1..13                |
// | 124 + 8p, p=1..27 | 8  | period p: first date (4), last date (4); 14 has no dates   |
// | 348 + 2j        | 2    | number of unposted entries of journal kind j               |
// | 378             | 1    | historical general ledger printed since the last posting   |
// | 379             | 11   | retained earnings account                                  |
// | 390 + 2j        | 2    | period mask of journal kind j: bit (p - 14) for period p   |
// | 420             | 2    | posted-periods mask: bit (p - 14) posted, ledger not printed|
// | 422             | 2    | 1 when created and after the fiscal-year closing           |
// | 424             | 2    | payroll (calendar) year; 0 is read as 1987                 |
// | 426             | 1    | W-2 forms still to be printed                              |
// | 427             | 2    | 1099 mask: bit 1 1099-INT, bit 2 1099-MISC still to print  |
// | 429 + j         | 1    | journal kind j has unposted entries in the current period  |
// Periods 0..28, the current year 15..27; only periods 1..27 have stored dates (period 1 at
// 132, right after the count of periods). Offsets 444..924 are unused.
//
// Module 5, W-2 box definitions: nine 26-byte slots, slot s at 26s - 24
// | Offset in slot | Size | Field                                                       |
// |----------------|------|-------------------------------------------------------------|
// | 0              | 2    | payroll field number, 0 (unused) or 1..10                   |
// | k, k = 2..10   | 1    | subtract payroll field k                                    |
// | 11             | 1    | for field 1: 1 the federal gross, 0 the state gross         |
// | 12             | 8    | limit, double (0 none)                                      |
// | 20             | 6    | unused                                                      |
// Then: 236 (26) unused; 262 (13) state name; 275 (13) locality; 288 (13) name of box 16.
// Slots 1..8 are boxes 6, 7, 13, 14, 17, 18, 20, 21; slot 9 is box 16.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/dates.h"
#include "storage/file_spec.h"

namespace zan {

constexpr int kGeneralRecordSize = 925;
constexpr uint16_t kGeneralPageSize = 1024;

using GeneralRecord = std::array<uint8_t, kGeneralRecordSize>;

enum class GeneralModule : uint16_t {
  kReceivables = 1,
  kPayables = 2,
  kPayroll = 3,
  kLedger = 4,
  kW2 = 5,
};

namespace general {
constexpr int kModule = 0;  // every record: the module number, word (the key)
constexpr int kAccountSize = 11;
constexpr int kHeadingSize = 16;
constexpr int kNumberTextSize = 9;  // next invoice / check number
constexpr int kAgingColumns = 4;
constexpr int kAgingColumnStride = 18;

// Standard terms, within their 20 bytes.
namespace terms {
constexpr int kNetDays = 0;
constexpr int kDiscountDays = 2;
constexpr int kDiscountPercent = 4;
constexpr int kCreditLimit = 12;
constexpr int kSize = 20;
}  // namespace terms
}  // namespace general

// Module 1.
namespace receivables {
constexpr int kReceivablesAccount = 2;
constexpr int kCashAccount = 13;
constexpr int kDiscountsAccount = 24;
constexpr int kSalesTaxAccount = 35;
constexpr int AgingDays(int c) { return 46 + 18 * (c - 1); }
constexpr int AgingHeading(int c) { return 48 + 18 * (c - 1); }
constexpr int kAgeBy = 118;
constexpr int kNextInvoice = 119;
constexpr int kTerms = 128;
constexpr int kDunningCount = 4;
constexpr int kDunningSize = 80;
constexpr int DunningMessage(int m) { return 148 + 80 * (m - 1); }
constexpr int DunningDays(int m) { return 468 + 2 * (m - 1); }
constexpr int kZeroBalanceStatements = 476;
constexpr int kNegativeBalanceStatements = 477;
constexpr int kMinimumBalanceOnly = 478;
constexpr int kOverdueInvoiceOnly = 479;
constexpr int kMinimumBalance = 480;
constexpr int kOverdueDays = 488;
constexpr int kAnyActivityStatements = 490;
constexpr int kPrintCompanyAddress = 491;
constexpr int kMultipleCash = 492;
constexpr int kMultipleReceivables = 493;
constexpr int kEnd = 494;
constexpr int kCopyOffset = 2;
constexpr int kCopySize = 492;
static_assert(AgingHeading(4) + general::kHeadingSize == kAgeBy);
static_assert(kNextInvoice + general::kNumberTextSize == kTerms);
static_assert(kTerms + general::terms::kSize == DunningMessage(1));
static_assert(DunningMessage(kDunningCount) + kDunningSize == DunningDays(1));
static_assert(DunningDays(kDunningCount) + 2 == kZeroBalanceStatements);
static_assert(kMinimumBalance + 8 == kOverdueDays);
static_assert(kCopyOffset + kCopySize == kEnd && kEnd <= kGeneralRecordSize);
}  // namespace receivables

// Module 2.
namespace payables {
constexpr int kPayablesAccount = 2;
constexpr int kCashAccount = 13;
constexpr int kDiscountsAccount = 24;
constexpr int AgingDays(int c) { return 35 + 18 * (c - 1); }
constexpr int AgingHeading(int c) { return 37 + 18 * (c - 1); }
constexpr int kAgeBy = 109;
constexpr int kNextCheck = 110;
constexpr int kTerms = 119;
constexpr int kMultipleCash = 139;
constexpr int kMultiplePayables = 140;
constexpr int kEnd = 141;
constexpr int kCopyOffset = 2;
constexpr int kCopySize = 139;
static_assert(kDiscountsAccount + general::kAccountSize == AgingDays(1));
static_assert(AgingHeading(4) + general::kHeadingSize + 2 == kAgeBy);  // 107, 108 unused
static_assert(kNextCheck + general::kNumberTextSize == kTerms);
static_assert(kTerms + general::terms::kSize == kMultipleCash);
static_assert(kCopyOffset + kCopySize == kEnd);
}  // namespace payables

// Module 3.
namespace payroll {
constexpr int kFieldCount = 10;
constexpr int FederalGross(int k) { return k; }      // k = 2..10
constexpr int StateGross(int k) { return k + 9; }    // k = 2..10
constexpr int Field(int k) { return 41 * k - 21; }   // k = 1..10
constexpr int kFieldSize = 41;
namespace field {
constexpr int kDescription = 0;
constexpr int kDescriptionSize = 12;
constexpr int kMemo = 12;
constexpr int kAccount = 13;
constexpr int kCalculated = 24;
constexpr int kTaxTable = 25;
constexpr int kTaxTableSize = 16;
static_assert(kTaxTable + kTaxTableSize == kFieldSize);
}  // namespace field
constexpr int kCashAccount = 430;
constexpr int kNextCheck = 441;
constexpr int kMultipleCash = 450;
constexpr int kEnd = 451;
constexpr int kDefinitionsOffset = 20;
constexpr int kDefinitionsSize = 410;
constexpr int kCopyOffset = 2;
constexpr int kCopySize = 449;
static_assert(StateGross(kFieldCount) + 1 == Field(1) && Field(1) == kDefinitionsOffset);
static_assert(Field(kFieldCount) + kFieldSize == kCashAccount);
static_assert(kDefinitionsOffset + kDefinitionsSize == kCashAccount);
static_assert(kCashAccount + general::kAccountSize == kNextCheck);
static_assert(kCopyOffset + kCopySize == kEnd);
}  // namespace payroll

// Module 4.
namespace ledger {
constexpr int kVersion = 2;
constexpr int kVersionSize = 6;
constexpr int kCurrentPeriod = 8;
constexpr int kJournalKinds = 15;
constexpr int RunningBalance(int j) { return 10 + 8 * j; }
constexpr int kPeriodCount = 130;
constexpr int kLastPeriod = 27;
constexpr int PeriodStart(int p) { return 124 + 8 * p; }
constexpr int PeriodEnd(int p) { return 128 + 8 * p; }
constexpr int UnpostedEntries(int j) { return 348 + 2 * j; }
constexpr int kHistoricalPrinted = 378;
constexpr int kRetainedEarnings = 379;
constexpr int PeriodMask(int j) { return 390 + 2 * j; }
constexpr int kPostedPeriods = 420;
constexpr int kCreatedOrClosed = 422;
constexpr int kPayrollYear = 424;
constexpr int kW2Pending = 426;
constexpr int k1099Mask = 427;
constexpr int CurrentPeriodUnposted(int j) { return 429 + j; }
constexpr int kEnd = 444;
constexpr uint16_t k1099Interest = 0x2;
constexpr uint16_t k1099Miscellaneous = 0x4;
static_assert(RunningBalance(kJournalKinds - 1) + 8 == kPeriodCount);
static_assert(PeriodEnd(kLastPeriod) + 4 == UnpostedEntries(0));
static_assert(UnpostedEntries(kJournalKinds) == kHistoricalPrinted);
static_assert(kRetainedEarnings + general::kAccountSize == PeriodMask(0));
static_assert(PeriodMask(kJournalKinds) == kPostedPeriods);
static_assert(CurrentPeriodUnposted(kJournalKinds) == kEnd);
// The bit of a period in the period and posted-periods masks.
constexpr uint16_t PeriodBit(int p) {
  return p >= 14 && p <= 29 ? static_cast<uint16_t>(1u << (p - 14)) : uint16_t{0};
}
}  // namespace ledger

// Module 5.
namespace w2 {
constexpr int kSlotCount = 9;
constexpr int kSlotSize = 26;
constexpr int Slot(int s) { return 26 * s - 24; }  // s = 1..9
namespace slot {
constexpr int kPayrollField = 0;
constexpr int Subtract(int k) { return k; }  // k = 2..10
constexpr int kFederalGross = 11;
constexpr int kLimit = 12;
constexpr int kUnused = 20;
static_assert(kUnused + 6 == kSlotSize);
}  // namespace slot
constexpr int kUnusedSlot = 236;
constexpr int kNameSize = 13;
constexpr int kStateName = 262;
constexpr int kLocality = 275;
constexpr int kBox16Name = 288;
constexpr int kEnd = 301;
static_assert(Slot(kSlotCount) + kSlotSize == kUnusedSlot);
static_assert(kUnusedSlot + kSlotSize == kStateName);
static_assert(kBox16Name + kNameSize == kEnd && kEnd <= kGeneralRecordSize);
}  // namespace w2

// Field helpers over a record (offsets from the tables above).
uint16_t GetGeneralWord(const GeneralRecord& r, int offset);
void PutGeneralWord(GeneralRecord& r, int offset, uint16_t value);
double GetGeneralAmount(const GeneralRecord& r, int offset);
void PutGeneralAmount(GeneralRecord& r, int offset, double value);
Date GetGeneralDate(const GeneralRecord& r, int offset);
void PutGeneralDate(GeneralRecord& r, int offset, Date value);
// A text field: the characters up to the first zero within `width`.
std::string GetGeneralText(const GeneralRecord& r, int offset, int width);
// At most width - 1 characters, the rest of the field zero-filled.
void PutGeneralText(GeneralRecord& r, int offset, int width, std::string_view text);

// The twenty bytes of standard terms.
struct StandardTerms {
  uint16_t net_days = 0;
  uint16_t discount_days = 0;
  double discount_percent = 0;
  double credit_limit = 0;
};

// "GENERAL.DAT", the file's name in the company directory (the current directory).
[[nodiscard]] std::string GeneralFileName();

// The file's specification (also what a rebuild of the file creates it with).
[[nodiscard]] FileSpec GeneralFileSpec();

// The initial contents of a module's record in a new company.
[[nodiscard]] GeneralRecord InitialGeneralRecord(GeneralModule module);

// Creates GENERAL.DAT in the current directory with the five initial records inserted in
// the order 4, 3, 5, 1, 2. Failure to create shows 5500; a failed insert shows 5501 with
// the file's last status and leaves the remaining records out. Answers success.
[[nodiscard]] bool CreateGeneralFile();

// Unlocked read of `module` into `record`, through a handle opened and closed for it, so
// that a record held for change keeps its position. Failure shows 5502 naming the module and answers false.
[[nodiscard]] bool ReadModuleDefaults(GeneralRecord& record, uint16_t module);
// Locking read (lock bias 200): the file stays open and the record locked until
// WriteModuleDefaultsBack, which the caller calls in every case, also after a failure
// (5502 shown, false answered).
[[nodiscard]] bool ReadModuleDefaultsForChange(GeneralRecord& record, uint16_t module);
enum class RecordChanged : uint8_t { kUnchanged, kChanged };
// Updates the record when changed, then closes GENERAL.DAT in any case. Answers the
// update's result (true when nothing was to be written). After a failed read for change
// nothing is updated and a change answers false without a message (5502 was shown).
bool WriteModuleDefaultsBack(const GeneralRecord& record, RecordChanged changed);
// Whether GENERAL.DAT is held open (between a read for change and its write back).
[[nodiscard]] bool GeneralFileOpen();

// The standard terms of module 1 or 2 (unlocked read). Any other module answers false
// without a message.
[[nodiscard]] bool ReadStandardTerms(StandardTerms* terms, uint16_t module);
[[nodiscard]] StandardTerms GetStandardTerms(const GeneralRecord& r, int offset);

// After the general ledger report was printed over the whole account range: kPrinted
// clears the current period's bit of the posted-periods mask; kNotPrinted sets the bits
// from the current period up to the number of periods.
enum class LedgerPrinted : uint8_t { kPrinted, kNotPrinted };
[[nodiscard]] bool GeneralLedgerPrinted(LedgerPrinted printed);
// After the historical ledger for the whole year: sets the historical-printed flag and
// clears the bits of periods 15 up to the current one.
[[nodiscard]] bool HistoricalGeneralLedgerPrinted();

}  // namespace zan
