// Journal entries (JOURNAL.DAT) and sales-invoice comments (SUPPJRNL.DAT): their stored
// layouts, keys, numbering and the small operations every journal uses.
//
// An entry is a header and, for every kind but the general journal, up to 100
// distribution lines whose size depends on the kind. All integers little-endian, amounts
// 8-byte doubles (foundation/amounts.h), dates 4 bytes (foundation/dates.h), texts
// NUL-terminated in fields one byte longer than their longest text.
//
// | Kind | Journal            | Title | Party | Line size | First line at |
// |------|--------------------|-------|-------|-----------|---------------|
// | 0    | general            | 311   | G     | no lines  | -             |
// | 1    | cash receipts      | 313   | R     | 36        | 122           |
// | 2    | cash disbursements | 310   | P     | 36        | 122           |
// | 3    | sales              | 314   | R     | 36        | 136           |
// | 4    | purchase           | 312   | P     | 19        | 127           |
// | 5    | payroll            | 315   | Y     | 29        | 137           |
//
// Entry header (all kinds)
// | Offset | Size | Field                                                              |
// |--------|------|--------------------------------------------------------------------|
// | 0      | 2    | sequence number 1..9999                                            |
// | 2      | 2    | period 0..28                                                       |
// | 4      | 1    | kind 0..5                                                          |
// | 5      | 1    | always 0                                                           |
// | 6      | 1    | party letter G, R, P or Y                                          |
// | 7      | 9    | party number (empty for the general journal)                       |
// | 16     | 4    | date                                                               |
// | 20     | 11   | the header's general-ledger account                                |
// | 31     | 31   | description (general journal) or party name                        |
// | 62     | 8    | amount: debit positive, credit negative                            |
// | 70     | 9    | reference: invoice or check number                                 |
// | 79     | 1    | posted flag, 1 once posted                                         |
// | 80     | 1    | prepayment flag (kinds 1, 2): the whole check is a prepayment      |
// | 81     | 20   | zero                                                               |
// | 101    | 2    | number of distribution lines 0..100 (0 for the general journal)    |
//
// Kind-specific header part
// | Kinds | Offset | Size | Field                                                      |
// |-------|--------|------|------------------------------------------------------------|
// | 1, 2  | 103    | 11   | discount account                                           |
// | 1, 2  | 114    | 8    | total applied to invoices                                  |
// | 3     | 103    | 9    | customer's purchase order number                           |
// | 3     | 112    | 4    | date due                                                   |
// | 3     | 116    | 4    | discount date                                              |
// | 3     | 120    | 8    | discount amount                                            |
// | 3     | 128    | 8    | amount paid so far (in the sign of the invoice amount)     |
// | 4     | 103    | 4    | date due                                                   |
// | 4     | 107    | 4    | discount date                                              |
// | 4     | 111    | 8    | discount amount                                            |
// | 4     | 119    | 8    | amount paid so far                                         |
// | 5     | 103    | 2    | weeks worked                                               |
// | 5     | 105    | 8    | salary                                                     |
// | 5     | 113    | 8    | regular hours                                              |
// | 5     | 121    | 8    | overtime hours                                             |
// | 5     | 129    | 8    | special hours                                              |
//
// Distribution line i (from 1) starts at first-line offset + (i - 1) x line size.
// | Kinds   | Offset | Size | Field                                                    |
// |---------|--------|------|----------------------------------------------------------|
// | 1, 2, 3 | 0      | 11   | account number                                           |
// | 1, 2    | 11     | 9    | invoice paid by the line; empty for a direct distribution|
// | 3       | 11     | 9    | line item number                                         |
// | 1, 2, 3 | 20     | 8    | amount                                                   |
// | 1, 2    | 28     | 8    | discount taken, signed opposite to the line amount       |
// | 3       | 28     | 8    | quantity                                                 |
// | 4       | 0      | 11   | account number                                           |
// | 4       | 11     | 8    | amount                                                   |
// | 5       | 0      | 11   | account number                                           |
// | 5       | 11     | 2    | payroll field number                                     |
// | 5       | 13     | 8    | amount                                                   |
// | 5       | 21     | 8    | second value of the payroll field (units such as hours)  |
//
// JOURNAL.DAT: record length 230, variable-length records, page 512. Key 0: bytes 1-6
// unsigned (sequence, period, kind, 0 read as one little-endian number, so entries lie
// by kind, then period, then sequence), unique, fixed. Key 1: party 7:10 string then date
// 17:4 unsigned, duplicates, modifiable. Key 2: reference 71:9 string, duplicates,
// modifiable.
//
// SUPPJRNL.DAT (comment of a sales entry, only while the comment is not empty): record
// length 1936, page 2048, key bytes 1-6 unsigned, unique.
// | Offset | Size | Field                                                              |
// |--------|------|--------------------------------------------------------------------|
// | 0      | 6    | the sales entry's key 0                                            |
// | 6      | 1    | 0 prints before the line items, 1 after them                       |
// | 7      | 1801 | comment, up to 1800 characters, lines separated by CR LF           |
// | 1808   | 128  | zero                                                               |
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/date_settings.h"
#include "foundation/dates.h"
#include "storage/data_access.h"

namespace zan {

enum class JournalKind : uint8_t {
  kGeneral = 0,
  kCashReceipts = 1,
  kCashDisbursements = 2,
  kSales = 3,
  kPurchase = 4,
  kPayroll = 5,
};
constexpr int kJournalKindCount = 6;

constexpr char kJournalFileName[] = "JOURNAL.DAT";
constexpr char kSupplementFileName[] = "SUPPJRNL.DAT";

constexpr int kJournalMinimumLength = 230;   // also the file's record length
constexpr int kJournalEntryMaxLength = 3736;  // holds any entry
constexpr int kJournalPageSize = 512;
constexpr int kMaxJournalLines = 100;
constexpr uint16_t kMaxSequence = 9999;
constexpr uint16_t kLastPeriod = 28;
constexpr uint16_t kFirstPeriodOfYear = 14;  // period 14 is period 1 of the current year

namespace journal {
constexpr int kSequence = 0;
constexpr int kPeriod = 2;
constexpr int kKind = 4;
constexpr int kKeyZero = 5;
constexpr int kPartyLetter = 6;
constexpr int kPartyNumber = 7;    // 9
constexpr int kDate = 16;
constexpr int kAccount = 20;       // 11
constexpr int kDescription = 31;   // 31
constexpr int kAmount = 62;
constexpr int kReference = 70;     // 9
constexpr int kPosted = 79;
constexpr int kPrepayment = 80;
constexpr int kReserved = 81;      // 20
constexpr int kLineCount = 101;
constexpr int kHeaderEnd = 103;
constexpr int kKeyLength = 6;
constexpr int kPartyNumberSize = 9;
constexpr int kAccountSize = 11;
constexpr int kDescriptionSize = 31;
constexpr int kReferenceSize = 9;
// Kinds 1 and 2.
constexpr int kCashDiscountAccount = 103;  // 11
constexpr int kCashAppliedTotal = 114;
constexpr int kCashFirstLine = 122;
// Kind 3.
constexpr int kSalesOrderNumber = 103;  // 9
constexpr int kSalesDateDue = 112;
constexpr int kSalesDiscountDate = 116;
constexpr int kSalesDiscountAmount = 120;
constexpr int kSalesAmountPaid = 128;
constexpr int kSalesFirstLine = 136;
// Kind 4.
constexpr int kPurchaseDateDue = 103;
constexpr int kPurchaseDiscountDate = 107;
constexpr int kPurchaseDiscountAmount = 111;
constexpr int kPurchaseAmountPaid = 119;
constexpr int kPurchaseFirstLine = 127;
// Kind 5.
constexpr int kPayrollWeeks = 103;
constexpr int kPayrollSalary = 105;
constexpr int kPayrollRegularHours = 113;
constexpr int kPayrollOvertimeHours = 121;
constexpr int kPayrollSpecialHours = 129;
constexpr int kPayrollFirstLine = 137;
}  // namespace journal

// Offsets within a distribution line.
namespace journal_line {
constexpr int kAccount = 0;
constexpr int kCashInvoice = 11;   // 9, kinds 1 and 2
constexpr int kSalesItem = 11;     // 9, kind 3
constexpr int kAmount = 20;        // kinds 1, 2, 3
constexpr int kCashDiscount = 28;  // kinds 1, 2
constexpr int kSalesQuantity = 28;
constexpr int kCashLineSize = 36;
constexpr int kPurchaseAmount = 11;
constexpr int kPurchaseLineSize = 19;
constexpr int kPayrollField = 11;
constexpr int kPayrollAmount = 13;
constexpr int kPayrollUnits = 21;
constexpr int kPayrollLineSize = 29;
}  // namespace journal_line

namespace supplement {
constexpr int kKey = 0;
constexpr int kPlacement = 6;
constexpr int kComment = 7;
constexpr int kCommentSize = 1801;
constexpr int kReserved = 1808;
constexpr int kRecordLength = 1936;
constexpr int kPageSize = 2048;
constexpr int kMaxCommentLength = 1800;
}  // namespace supplement

static_assert(journal::kSequence + 2 == journal::kPeriod);
static_assert(journal::kPeriod + 2 == journal::kKind);
static_assert(journal::kKind + 2 == journal::kPartyLetter);
static_assert(journal::kPartyLetter + 1 == journal::kPartyNumber);
static_assert(journal::kPartyNumber + journal::kPartyNumberSize == journal::kDate);
static_assert(journal::kDate + kDateSize == journal::kAccount);
static_assert(journal::kAccount + journal::kAccountSize == journal::kDescription);
static_assert(journal::kDescription + journal::kDescriptionSize == journal::kAmount);
static_assert(journal::kAmount + 8 == journal::kReference);
static_assert(journal::kReference + journal::kReferenceSize == journal::kPosted);
static_assert(journal::kPrepayment + 1 == journal::kReserved);
static_assert(journal::kReserved + 20 == journal::kLineCount);
static_assert(journal::kLineCount + 2 == journal::kHeaderEnd);
static_assert(journal::kCashDiscountAccount + journal::kAccountSize == journal::kCashAppliedTotal);
static_assert(journal::kCashAppliedTotal + 8 == journal::kCashFirstLine);
static_assert(journal::kSalesOrderNumber + 9 == journal::kSalesDateDue);
static_assert(journal::kSalesDiscountDate + kDateSize == journal::kSalesDiscountAmount);
static_assert(journal::kSalesAmountPaid + 8 == journal::kSalesFirstLine);
static_assert(journal::kPurchaseDiscountDate + kDateSize == journal::kPurchaseDiscountAmount);
static_assert(journal::kPurchaseAmountPaid + 8 == journal::kPurchaseFirstLine);
static_assert(journal::kPayrollWeeks + 2 == journal::kPayrollSalary);
static_assert(journal::kPayrollSpecialHours + 8 == journal::kPayrollFirstLine);
static_assert(journal_line::kCashDiscount + 8 == journal_line::kCashLineSize);
static_assert(journal_line::kPurchaseAmount + 8 == journal_line::kPurchaseLineSize);
static_assert(journal_line::kPayrollUnits + 8 == journal_line::kPayrollLineSize);
static_assert(journal::kSalesFirstLine + kMaxJournalLines * journal_line::kCashLineSize ==
              kJournalEntryMaxLength);
static_assert(supplement::kComment + supplement::kCommentSize == supplement::kReserved);
static_assert(supplement::kReserved + 128 == supplement::kRecordLength);

// One entry as stored, in a buffer that holds any entry.
struct JournalEntry {
  std::array<uint8_t, kJournalEntryMaxLength> bytes{};

  uint16_t sequence() const { return GetLe16(bytes.data() + journal::kSequence); }
  void set_sequence(uint16_t v) { PutLe16(bytes.data() + journal::kSequence, v); }
  uint16_t period() const { return GetLe16(bytes.data() + journal::kPeriod); }
  void set_period(uint16_t v) { PutLe16(bytes.data() + journal::kPeriod, v); }
  uint8_t kind() const { return bytes[journal::kKind]; }
  void set_kind(JournalKind k) { bytes[journal::kKind] = static_cast<uint8_t>(k); }
  uint16_t line_count() const { return GetLe16(bytes.data() + journal::kLineCount); }
  void set_line_count(uint16_t v) { PutLe16(bytes.data() + journal::kLineCount, v); }
  Date date() const { return LoadDate(bytes.data() + journal::kDate); }
  void set_date(Date d) { StoreDate(d, bytes.data() + journal::kDate); }

  // A NUL-terminated text field (size includes the NUL); the stored text is cut to fit.
  std::string text(int offset, int size) const;
  void set_text(int offset, int size, std::string_view value);
  double amount_at(int offset) const;
  void set_amount_at(int offset, double value);
};

enum class CommentPlacement : uint8_t { kBeforeItems = 0, kAfterItems = 1 };

// One SUPPJRNL.DAT record: the comment of the sales entry whose key 0 it carries.
struct JournalSupplement {
  std::array<uint8_t, supplement::kRecordLength> bytes{};

  // Takes the entry's key 0 (sequence, period, kind, 0).
  void set_key(const JournalEntry& entry);
  CommentPlacement placement() const {
    return bytes[supplement::kPlacement] == 1 ? CommentPlacement::kAfterItems
                                              : CommentPlacement::kBeforeItems;
  }
  void set_placement(CommentPlacement p) { bytes[supplement::kPlacement] = static_cast<uint8_t>(p); }
  // The comment; a longer one is cut to 1800 characters.
  std::string comment() const;
  void set_comment(std::string_view text);
};

// The party letter of a kind ('G' for a kind outside 0..5).
[[nodiscard]] char PartyLetter(uint8_t kind);
// Line size and first-line offset of a kind; 0 for the general journal and unknown kinds.
[[nodiscard]] int JournalLineSize(uint8_t kind);
[[nodiscard]] int JournalFirstLine(uint8_t kind);
// The offset of line `index` (from 1) of an entry of `kind`; 0 for a kind without lines.
[[nodiscard]] int JournalLineOffset(uint8_t kind, int index);
// The offset of the amount within a distribution line of `kind` (20, 11 for purchases,
// 13 for payroll).
[[nodiscard]] int JournalLineAmountOffset(uint8_t kind);
// A sales or purchase entry with the prepayment flag: the open invoice posting made from
// a prepayment, which journals and ledgers never list (the prepayment itself is listed).
[[nodiscard]] bool IsPrepaymentOpenInvoice(const JournalEntry& entry);

// The bytes an entry is stored with: by kind and line count, never fewer than 230, the
// full 3736 for 100 lines (or a damaged count above 100).
[[nodiscard]] int StoredLength(const JournalEntry& entry);

// The file specifications of JOURNAL.DAT and SUPPJRNL.DAT.
[[nodiscard]] FileSpec JournalFileSpec();
[[nodiscard]] FileSpec SupplementFileSpec();
// Create JOURNAL.DAT / SUPPJRNL.DAT in the current directory; a failure shows 2400 / 2408
// after the data-access layer's own message.
[[nodiscard]] bool CreateJournalFile();
[[nodiscard]] bool CreateSupplementFile();

// Insert with the stored length; while key 0 is taken (status 5) the sequence number
// goes up by one (1 after 9999) and the insert is tried again, at most 9999 times in
// all. On success the entry holds the sequence number it was stored under; on failure
// its own number is restored.
[[nodiscard]] bool InsertJournalEntry(FileHandle file, JournalEntry& entry);
// Update the entry read last with the stored length.
[[nodiscard]] bool WriteBackJournalEntry(FileHandle file, const JournalEntry& entry);
// The sequence number after the last entry of `kind` and `period`; 1 when there is none
// or the last is 9999.
[[nodiscard]] uint16_t NextSequenceNumber(FileHandle file, JournalKind kind, uint16_t period);

// The journal's title (messages 310-315), "<unused journal>" for a kind outside 0..5.
[[nodiscard]] std::string JournalTitle(uint8_t kind);

// "PP-SSSS": the period within the current year (period - 14, 0 below 14) and the
// sequence, e.g. period 17 sequence 25 gives "03-0025".
[[nodiscard]] std::string TransactionNumberText(const JournalEntry& entry);
// Parse a typed transaction number into the entry's sequence and period. Two runs of
// digits: period within the year (stored + 14) and sequence; one run: the sequence, the
// period being `date_period` (the period of the entry's date); no digits: sequence 0 and
// `date_period`. A run beyond 65535 is read as 65535, left for the caller's range check.
void ReadTransactionNumber(std::string_view text, uint16_t date_period, JournalEntry& entry);

// The line of the journal dialog's entry list: the transaction number padded to 9, the
// short date text padded to 11, the reference padded to 8, the signed amount in 15
// columns, two blanks and the description or party name.
[[nodiscard]] std::string EntryListLine(const JournalEntry& entry,
                                        const DateSettings& settings = CurrentDateSettings());

// Cash receipts and disbursements: minus the sum of the line amounts without an invoice
// number (the part of the check that pays no invoice); 0 for other kinds.
[[nodiscard]] double NonInvoiceTotal(const JournalEntry& entry);

}  // namespace zan
