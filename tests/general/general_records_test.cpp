// GENERAL.DAT: the new file's specification and initial records in their physical order,
// every field at its stored offset, read / read for change / write back, standard terms
// and the two general-ledger-printed operations.
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "company/general_records.h"
#include "tests/data_access/data_access_fixture.h"
#include "tests/locking/copies.h"

namespace zan::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// Tests compare saved bytes through Stored, which opens its own handle, so what they check does
// not rest on the module's shared open file or on its own read functions.
class GeneralTest : public DataAccessTest {
 protected:
  // The record as stored, read through a second, read-only handle.
  GeneralRecord Stored(uint16_t module) {
    FileHandle handle = kNoFileHandle;
    GeneralRecord r{};
    EXPECT_TRUE(DbOpen(&handle, "GENERAL.DAT", OpenMode::kReadOnly));
    // The buffer doubles as the search key: the module number goes in at offset 0, where the
    // file's key lies, and the record found then replaces it. The checks are EXPECT because a
    // function that returns a value cannot use ASSERT; after a failed get the caller receives a
    // nearly empty record.
    PutLe16(r.data(), module);
    EXPECT_TRUE(DbGet(handle, GetOp::kEqual, kNoLock, 0, r));
    DbClose(&handle);
    return r;
  }
};

// Put and At do no bounds check: the offset plus the number of bytes must stay inside the record.
void Put(GeneralRecord& r, int offset, const Bytes& bytes) {
  std::memcpy(r.data() + offset, bytes.data(), bytes.size());
}

Bytes At(const GeneralRecord& r, int offset, int size) {
  return Bytes(r.begin() + offset, r.begin() + offset + size);
}

// The initial records written out from the file's documented layout by hand: everything
// zero but the listed bytes.
std::vector<GeneralRecord> ExpectedInitialRecords() {
  // The literal numbers are deliberate: built from the named offsets, the expected record would
  // move along with a wrong constant and the comparison would still pass.
  GeneralRecord ledger{};
  Put(ledger, 0, {0x04, 0x00});
  Put(ledger, 2, {'0', '2', '.', '0', '0', 0});
  Put(ledger, 8, {15, 0});
  Put(ledger, 130, {12, 0});
  Put(ledger, 379, {'3', '9', '9', 0});
  Put(ledger, 422, {1, 0});
  // Thirteen month lengths for each year: the last is January of the following year, hence the
  // second 31 at the end. February has 28 days in both 1986 and 1987.
  const int days[13] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 31};
  for (int year = 0; year < 2; ++year) {
    for (int i = 0; i < 13; ++i) {
      // The first year fills periods 1 to 13 and the second 15 to 27. Period 14 is skipped and
      // stays zero, which NewLedgerRecordReadsAsDocumented expects to read as no date.
      const int p = (year == 0 ? 1 : 15) + i;
      // Entry 12 rolls over into the next year. For year 1 and i 12, the period is 15 + 12 = 27,
      // the year 1986 + 1 + 1 = 1988 and the month 1, so period 27 is January 1988.
      const int y = 1986 + year + (i == 12 ? 1 : 0);
      const uint8_t month = static_cast<uint8_t>(i == 12 ? 1 : i + 1);
      const uint8_t lo = static_cast<uint8_t>(y & 0xFF), hi = static_cast<uint8_t>(y >> 8);
      // A period takes eight bytes, the start date and then the end date, each as day, month and a
      // low-byte-first year (1987 is C3 07). Period 1 lands at 132 and 136, period 27 at 340 and
      // 344. Numbering has to start at 1: a period 0 would cover bytes 124 to 131 and overwrite
      // the period count at 130.
      Put(ledger, 124 + 8 * p, {1, month, lo, hi});
      Put(ledger, 128 + 8 * p, {static_cast<uint8_t>(days[i]), month, lo, hi});
    }
  }
  GeneralRecord payroll{};
  Put(payroll, 0, {0x03, 0x00});
  Put(payroll, 20, {'G', 'r', 'o', 's', 's', 0});
  GeneralRecord w2{}, ar{}, ap{};
  Put(w2, 0, {0x05, 0x00});
  Put(ar, 0, {0x01, 0x00});
  Put(ap, 0, {0x02, 0x00});
  // This is insertion order, not module order: 4, 3, 5, 1, 2. The failed-read test also relies on
  // the ledger being at index 0.
  return {ledger, payroll, w2, ar, ap};
}

TEST_F(GeneralTest, NewFileHoldsTheInitialRecordsInInsertionOrder) {
  ASSERT_TRUE(CreateGeneralFile());
  EXPECT_TRUE(boxes_.empty());

  FileHandle handle = kNoFileHandle;
  ASSERT_TRUE(DbOpen(&handle, "GENERAL.DAT", OpenMode::kReadOnly));
  FileSpec spec{};
  ASSERT_TRUE(DbStat(handle, &spec));
  EXPECT_EQ(GetLe16(spec.data() + 0), 925);
  EXPECT_EQ(GetLe16(spec.data() + 2), 1024);
  EXPECT_EQ(GetLe16(spec.data() + 4), 1);
  EXPECT_EQ(GetLe32(spec.data() + 6), 5u);
  EXPECT_EQ(GetLe16(spec.data() + 10), 0);
  // Key positions count from 1, so position 1 with length 2 is the module number in the first two
  // bytes of the record.
  EXPECT_EQ(GetLe16(spec.data() + 16), 1);       // position
  EXPECT_EQ(GetLe16(spec.data() + 18), 2);       // length
  EXPECT_EQ(GetLe16(spec.data() + 20), 0x100);   // extended type present; no dup, no mod
  EXPECT_EQ(spec[26], 14);                       // extended type

  // DbStep walks the records without the key, so this list shows the physical order; the keyed
  // walk further down shows the module order.
  std::vector<GeneralRecord> stored;
  GeneralRecord buffer{};
  while (DbStep(handle, buffer)) stored.push_back(buffer);
  DbClose(&handle);
  const std::vector<GeneralRecord> expected = ExpectedInitialRecords();
  // This has to be fatal: the loop below indexes both lists by the expected size and would read
  // past the end of a shorter stored list.
  ASSERT_EQ(stored.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(stored[i], expected[i]) << "record " << i << ", module " << GetLe16(expected[i].data());
  }

  // The key orders them by module number.
  ASSERT_TRUE(DbOpen(&handle, "GENERAL.DAT", OpenMode::kShared));
  std::vector<uint16_t> by_key;
  // The walk ends at the first get that fails, whether at the end of the file or on an error. An
  // error partway therefore shows up as a list that is too short in the comparison below.
  for (bool ok = DbGet(handle, GetOp::kFirst, kNoLock, 0, buffer); ok;
       ok = DbGet(handle, GetOp::kNext, kNoLock, 0, buffer)) {
    by_key.push_back(GetLe16(buffer.data()));
  }
  DbClose(&handle);
  EXPECT_EQ(by_key, (std::vector<uint16_t>{1, 2, 3, 4, 5}));
}

TEST_F(GeneralTest, NewLedgerRecordReadsAsDocumented) {
  ASSERT_TRUE(CreateGeneralFile());
  GeneralRecord r{};
  ASSERT_TRUE(ReadModuleDefaults(r, 4));
  // ReadModuleDefaults opened the file itself, so it must also have closed it. When a change is
  // already under way it leaves the file open, as UnlockedReadDuringAChangeKeepsTheHeldRecord
  // checks.
  EXPECT_FALSE(GeneralFileOpen());
  EXPECT_EQ(GetGeneralWord(r, ledger::kCurrentPeriod), 15);
  EXPECT_EQ(GetGeneralWord(r, ledger::kPeriodCount), 12);
  EXPECT_EQ(GetGeneralDate(r, ledger::PeriodStart(15)), MakeDate(1, 1, 1987));
  EXPECT_EQ(GetGeneralDate(r, ledger::PeriodEnd(15)), MakeDate(1, 31, 1987));
  EXPECT_EQ(GetGeneralDate(r, ledger::PeriodStart(16)), MakeDate(2, 1, 1987));
  EXPECT_EQ(GetGeneralDate(r, ledger::PeriodEnd(16)), MakeDate(2, 28, 1987));
  EXPECT_EQ(GetGeneralDate(r, ledger::PeriodStart(27)), MakeDate(1, 1, 1988));
  EXPECT_EQ(GetGeneralDate(r, ledger::PeriodEnd(27)), MakeDate(1, 31, 1988));
  EXPECT_TRUE(IsNoDate(GetGeneralDate(r, ledger::PeriodStart(14))));
  EXPECT_EQ(GetGeneralText(r, ledger::kRetainedEarnings, general::kAccountSize), "399");
  EXPECT_EQ(GetGeneralText(r, ledger::kVersion, ledger::kVersionSize), "02.00");
  EXPECT_EQ(GetGeneralWord(r, ledger::kPayrollYear), 0);
}

struct FieldCase {
  const char* name;
  int offset;   // the named offset
  int stored;   // where the layout puts it
};

// Every named offset against its number in the stored layout.
TEST(GeneralLayout, NamedOffsetsAreTheStoredOffsets) {
  // Indexed offsets are mostly checked at their first and last index, which pins the spacing as
  // well: AgingDays runs from 46 to 100 in three steps of 18, payroll::Field from 20 to 389 in
  // nine steps of 41. Names under payroll::field and w2::slot are relative to the start of their
  // group, so the memo byte of payroll field 1 is at 20 + 12 = 32.
  const std::vector<FieldCase> cases = {
      {"ar account", receivables::kReceivablesAccount, 2},
      {"ar cash", receivables::kCashAccount, 13},
      {"ar discounts", receivables::kDiscountsAccount, 24},
      {"ar sales tax", receivables::kSalesTaxAccount, 35},
      {"ar aging days 1", receivables::AgingDays(1), 46},
      {"ar aging days 4", receivables::AgingDays(4), 100},
      {"ar heading 1", receivables::AgingHeading(1), 48},
      {"ar heading 4", receivables::AgingHeading(4), 102},
      {"ar age by", receivables::kAgeBy, 118},
      {"ar next invoice", receivables::kNextInvoice, 119},
      {"ar terms", receivables::kTerms, 128},
      {"ar dunning 1", receivables::DunningMessage(1), 148},
      {"ar dunning 4", receivables::DunningMessage(4), 388},
      {"ar dunning days 1", receivables::DunningDays(1), 468},
      {"ar dunning days 4", receivables::DunningDays(4), 474},
      {"ar zero balance", receivables::kZeroBalanceStatements, 476},
      {"ar negative", receivables::kNegativeBalanceStatements, 477},
      {"ar min balance only", receivables::kMinimumBalanceOnly, 478},
      {"ar overdue only", receivables::kOverdueInvoiceOnly, 479},
      {"ar min balance", receivables::kMinimumBalance, 480},
      {"ar overdue days", receivables::kOverdueDays, 488},
      {"ar activity", receivables::kAnyActivityStatements, 490},
      {"ar company address", receivables::kPrintCompanyAddress, 491},
      {"ar multiple cash", receivables::kMultipleCash, 492},
      {"ar multiple ar", receivables::kMultipleReceivables, 493},
      {"ap account", payables::kPayablesAccount, 2},
      {"ap cash", payables::kCashAccount, 13},
      {"ap discounts", payables::kDiscountsAccount, 24},
      {"ap aging days 1", payables::AgingDays(1), 35},
      {"ap heading 4", payables::AgingHeading(4), 91},
      {"ap age by", payables::kAgeBy, 109},
      {"ap next check", payables::kNextCheck, 110},
      {"ap terms", payables::kTerms, 119},
      {"ap multiple cash", payables::kMultipleCash, 139},
      {"ap multiple ap", payables::kMultiplePayables, 140},
      {"pr federal 2", payroll::FederalGross(2), 2},
      {"pr federal 10", payroll::FederalGross(10), 10},
      {"pr state 2", payroll::StateGross(2), 11},
      {"pr state 10", payroll::StateGross(10), 19},
      {"pr field 1", payroll::Field(1), 20},
      {"pr field 10", payroll::Field(10), 389},
      {"pr field memo", payroll::field::kMemo, 12},
      {"pr field account", payroll::field::kAccount, 13},
      {"pr field calc", payroll::field::kCalculated, 24},
      {"pr field table", payroll::field::kTaxTable, 25},
      {"pr cash", payroll::kCashAccount, 430},
      {"pr next check", payroll::kNextCheck, 441},
      {"pr multiple", payroll::kMultipleCash, 450},
      {"gl version", ledger::kVersion, 2},
      {"gl current", ledger::kCurrentPeriod, 8},
      {"gl balance 0", ledger::RunningBalance(0), 10},
      {"gl balance 14", ledger::RunningBalance(14), 122},
      {"gl periods", ledger::kPeriodCount, 130},
      {"gl period 1", ledger::PeriodStart(1), 132},
      {"gl period 1 end", ledger::PeriodEnd(1), 136},
      {"gl period 27", ledger::PeriodStart(27), 340},
      {"gl unposted 0", ledger::UnpostedEntries(0), 348},
      {"gl unposted 14", ledger::UnpostedEntries(14), 376},
      {"gl historical", ledger::kHistoricalPrinted, 378},
      {"gl retained", ledger::kRetainedEarnings, 379},
      {"gl mask 0", ledger::PeriodMask(0), 390},
      {"gl mask 14", ledger::PeriodMask(14), 418},
      {"gl posted", ledger::kPostedPeriods, 420},
      {"gl created", ledger::kCreatedOrClosed, 422},
      {"gl payroll year", ledger::kPayrollYear, 424},
      {"gl w2", ledger::kW2Pending, 426},
      {"gl 1099", ledger::k1099Mask, 427},
      {"gl current unposted 0", ledger::CurrentPeriodUnposted(0), 429},
      {"gl current unposted 14", ledger::CurrentPeriodUnposted(14), 443},
      {"w2 slot 1", w2::Slot(1), 2},
      {"w2 slot 9", w2::Slot(9), 210},
      {"w2 gross", w2::slot::kFederalGross, 11},
      {"w2 limit", w2::slot::kLimit, 12},
      {"w2 state", w2::kStateName, 262},
      {"w2 locality", w2::kLocality, 275},
      {"w2 box 16", w2::kBox16Name, 288},
  };
  // The name is printed with a mismatch and the loop goes on, so one run reports all the offsets
  // that are wrong.
  for (const FieldCase& c : cases) EXPECT_EQ(c.offset, c.stored) << c.name;
}

// The helpers store little-endian words, IEEE doubles, 4-byte dates and zero-padded texts.
TEST(GeneralLayout, FieldHelpersStoreTheDocumentedBytes) {
  GeneralRecord r{};
  // A nonzero filler makes the zero padding visible as bytes really written, and shows whether a
  // helper writes beyond its field.
  r.fill(0xEE);
  // The two bytes differ, so a swapped byte order would be caught. AgingDays(2) is 46 + 18 = 64.
  PutGeneralWord(r, receivables::AgingDays(2), 0x1E01);
  EXPECT_EQ(At(r, 64, 2), (Bytes{0x01, 0x1E}));
  // The terms start at 128 and the percentage lies 4 bytes in, at 132. As a double, 2.5 is
  // 0x4004000000000000, so only the last two of the eight stored bytes are nonzero.
  PutGeneralAmount(r, receivables::kTerms + general::terms::kDiscountPercent, 2.5);
  EXPECT_EQ(At(r, 132, 8), (Bytes{0, 0, 0, 0, 0, 0, 0x04, 0x40}));
  PutGeneralDate(r, ledger::PeriodEnd(15), MakeDate(1, 31, 1987));
  EXPECT_EQ(At(r, 248, 4), (Bytes{0x1F, 0x01, 0xC3, 0x07}));
  // The account field is 11 bytes wide: four digits and seven zeros fill offsets 13 to 23, which
  // makes 24 the first byte of the next field.
  PutGeneralText(r, receivables::kCashAccount, general::kAccountSize, "1100");
  EXPECT_EQ(At(r, 13, 11), (Bytes{'1', '1', '0', '0', 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(r[24], 0xEE);  // the next field is untouched
  // Too long: cut to width - 1, the terminator kept.
  PutGeneralText(r, payables::kNextCheck, general::kNumberTextSize, "1234567890");
  EXPECT_EQ(At(r, 110, 9), (Bytes{'1', '2', '3', '4', '5', '6', '7', '8', 0}));
  EXPECT_EQ(GetGeneralText(r, payables::kNextCheck, general::kNumberTextSize), "12345678");
  // A field without a terminator reads to its width only.
  r.fill('X');
  EXPECT_EQ(GetGeneralText(r, w2::kStateName, w2::kNameSize), std::string(13, 'X'));
}

TEST_F(GeneralTest, ReadForChangeAndWriteBackStoreOnlyWhenChanged) {
  ASSERT_TRUE(CreateGeneralFile());
  GeneralRecord r{};
  // A read for change leaves the file open with the record held until WriteModuleDefaultsBack is
  // called. The two calls must be paired, even when nothing changed or the read failed.
  ASSERT_TRUE(ReadModuleDefaultsForChange(r, 1));
  EXPECT_TRUE(GeneralFileOpen());
  PutGeneralText(r, receivables::kReceivablesAccount, general::kAccountSize, "1200");
  PutGeneralWord(r, receivables::kTerms + general::terms::kNetDays, 30);
  PutGeneralWord(r, receivables::kTerms + general::terms::kDiscountDays, 10);
  PutGeneralAmount(r, receivables::kTerms + general::terms::kDiscountPercent, 2.5);
  PutGeneralAmount(r, receivables::kTerms + general::terms::kCreditLimit, 1000.0);
  r[700] = 0x5A;  // an unlisted byte: kept as the caller holds it
  EXPECT_TRUE(WriteModuleDefaultsBack(r, RecordChanged::kChanged));
  EXPECT_FALSE(GeneralFileOpen());

  GeneralRecord stored = Stored(1);
  EXPECT_EQ(stored, r);
  EXPECT_EQ(At(stored, 2, 5), (Bytes{'1', '2', '0', '0', 0}));
  // The 20 bytes of terms in order: net days 30, discount days 10, then 2.5 and 1000.0 as doubles.
  // 1000.0 is 0x408F400000000000, stored low byte first.
  EXPECT_EQ(At(stored, 128, 20), (Bytes{30, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0x04, 0x40,
                                        0, 0, 0, 0, 0, 0x40, 0x8F, 0x40}));

  // Unchanged: nothing is written, the lock is released with the close.
  ASSERT_TRUE(ReadModuleDefaultsForChange(r, 1));
  // Only the caller's buffer is altered. The stored byte must still be '1' afterwards, which shows
  // that the kUnchanged argument decides, not a comparison of the contents.
  r[2] = '9';
  EXPECT_TRUE(WriteModuleDefaultsBack(r, RecordChanged::kUnchanged));
  EXPECT_FALSE(GeneralFileOpen());
  EXPECT_EQ(Stored(1)[2], '1');

  // Standard terms of both receivables and payables; the record is read, not the buffer.
  StandardTerms terms;
  ASSERT_TRUE(ReadStandardTerms(&terms, 1));
  EXPECT_EQ(terms.net_days, 30);
  EXPECT_EQ(terms.discount_days, 10);
  EXPECT_EQ(terms.discount_percent, 2.5);
  EXPECT_EQ(terms.credit_limit, 1000.0);
  ASSERT_TRUE(ReadStandardTerms(&terms, 2));
  // The payables record was created with nothing but its module number, so its terms read as zeros
  // and the call still succeeds.
  EXPECT_EQ(terms.net_days, 0);
  EXPECT_EQ(terms.credit_limit, 0.0);
  EXPECT_TRUE(boxes_.empty());
}

// An unlocked read while a record is held for change must not move the held position:
// the write back still updates the record read for change.
TEST_F(GeneralTest, UnlockedReadDuringAChangeKeepsTheHeldRecord) {
  ASSERT_TRUE(CreateGeneralFile());
  GeneralRecord w2{}, payroll{};
  ASSERT_TRUE(ReadModuleDefaultsForChange(w2, 5));
  ASSERT_TRUE(ReadModuleDefaults(payroll, 3));
  // The unlocked read found the file already open and must not close it: closing would drop the
  // hold on module 5 before the write back.
  EXPECT_TRUE(GeneralFileOpen());
  EXPECT_EQ(GetGeneralText(payroll, payroll::Field(1), payroll::field::kDescriptionSize), "Gross");
  PutGeneralText(w2, w2::kStateName, w2::kNameSize, "Oregon");
  EXPECT_TRUE(WriteModuleDefaultsBack(w2, RecordChanged::kChanged));
  EXPECT_EQ(Stored(5), w2);
  // Had the read moved the held position to module 3, the write back could have put the W-2
  // contents over the payroll record, so both records are checked.
  EXPECT_EQ(Stored(3), payroll);
  EXPECT_TRUE(boxes_.empty());
}

// Another program copy (a child process) holds the ledger record for change: this copy is
// told the record is in use and, after Cancel, gets 5502; its unlocked read does not wait.
TEST_F(GeneralTest, RecordHeldForChangeIsLockedAgainstAnotherCopy) {
  ASSERT_TRUE(CreateGeneralFile());
  // The two signals fix the order: the child gives locked once it holds the record, and keeps
  // holding it until this process gives done.
  Signal locked, done;
  Copy other([&] {
    GeneralRecord held{};
    // The child reports through its return value, which Join hands back below: 10 means the read
    // for change failed, 11 that the write back failed, 0 that both worked.
    if (!ReadModuleDefaultsForChange(held, 4)) return 10;
    locked.Give();
    done.Wait();
    return WriteModuleDefaultsBack(held, RecordChanged::kUnchanged) ? 0 : 11;
  });
  ASSERT_TRUE(locked.Wait());

  GeneralRecord r{};
  EXPECT_TRUE(ReadModuleDefaults(r, 4));
  EXPECT_TRUE(boxes_.empty());
  answers_ = {IDCANCEL};
  EXPECT_FALSE(ReadModuleDefaultsForChange(r, 4));
  // The refused read still needs its paired write back, which answers false because no record is
  // held here, and shows no further message: the count stays at two.
  EXPECT_FALSE(WriteModuleDefaultsBack(r, RecordChanged::kChanged));
  EXPECT_EQ(boxes_.size(), 2u);
  // The count check above is not fatal, since leaving the test there would skip done.Give(), which
  // the child is waiting for. The resize keeps the two index accesses below valid when messages
  // are missing.
  if (boxes_.size() < 2) boxes_.resize(2);
  EXPECT_NE(boxes_[0].text.find("currently in use"), std::string::npos) << boxes_[0].text;
  EXPECT_EQ(boxes_[1].text, "Error reading General file for Module 4.");
  done.Give();
  // Joining first makes sure the child has finished with the record before this process tries to
  // hold it again.
  EXPECT_EQ(other.Join(), 0);

  // Released when the other copy wrote back: now it can be held here.
  EXPECT_TRUE(ReadModuleDefaultsForChange(r, 4));
  EXPECT_TRUE(WriteModuleDefaultsBack(r, RecordChanged::kUnchanged));
}

TEST_F(GeneralTest, FailedReadsShow5502WithTheModule) {
  ASSERT_TRUE(CreateGeneralFile());
  GeneralRecord r{};
  // Modules 1 to 5 have records, so 6 is the first number above them without one; 0, used below,
  // lies just under them.
  EXPECT_FALSE(ReadModuleDefaults(r, 6));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Error reading General file for Module 6."}));
  EXPECT_FALSE(GeneralFileOpen());

  // For change: the file stays open until the paired write back closes it.
  boxes_.clear();
  EXPECT_FALSE(ReadModuleDefaultsForChange(r, 0));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Error reading General file for Module 0."}));
  EXPECT_TRUE(GeneralFileOpen());
  EXPECT_FALSE(WriteModuleDefaultsBack(r, RecordChanged::kChanged));
  EXPECT_EQ(boxes_.size(), 1u);  // no record was held: nothing updated, nothing more shown
  EXPECT_FALSE(GeneralFileOpen());
  // After a failed read for change, a write back asked to save must not touch a record that was
  // not read, so the ledger still has its initial contents.
  EXPECT_EQ(Stored(4), ExpectedInitialRecords()[0]);

  // Standard terms exist for modules 1 and 2 only; any other answers false silently.
  boxes_.clear();
  StandardTerms terms;
  EXPECT_FALSE(ReadStandardTerms(&terms, 3));
  EXPECT_FALSE(ReadStandardTerms(&terms, 4));
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(GeneralTest, MissingFileFailsTheReadWith5502) {
  GeneralRecord r{};
  EXPECT_FALSE(ReadModuleDefaults(r, 4));
  // Only the last message is compared, so the test allows other messages, such as one about
  // opening the file, to come before it.
  ASSERT_FALSE(boxes_.empty());
  EXPECT_EQ(boxes_.back().text, "Error reading General file for Module 4.");
  EXPECT_FALSE(GeneralFileOpen());
  // Nothing to update without a file: the write back fails without touching anything.
  EXPECT_FALSE(ReadModuleDefaultsForChange(r, 4));
  EXPECT_FALSE(WriteModuleDefaultsBack(r, RecordChanged::kChanged));
  // With kUnchanged there is nothing to save, so the call succeeds even without a file; only the
  // request to store a change fails.
  EXPECT_TRUE(WriteModuleDefaultsBack(r, RecordChanged::kUnchanged));
}

// The masks are the posted-periods word of the ledger record before and after printing. Bit n
// stands for period 14 + n, so with current period 17 the ledger clears bit 3 and the historical
// ledger bits 1 to 3: 0xFFFF becomes 0xFFF7 or 0xFFF1.
struct PrintedCase {
  const char* name;
  uint16_t current;
  uint16_t mask_before;
  bool historical;
  uint16_t mask_after;
};

TEST_F(GeneralTest, LedgerPrintedClearsThePostedPeriodBits) {
  const std::vector<PrintedCase> cases = {
      {"period 17 ledger", 17, 0xFFFF, false, 0xFFF7},           // bit 3 only
      {"period 17 historical", 17, 0xFFFF, true, 0xFFF1},        // bits 1..3
      {"period 15 ledger", 15, 0x0006, false, 0x0004},
      {"period 27 historical", 27, 0xFFFF, true, 0xC001},        // bits 1..13
  };
  for (const PrintedCase& c : cases) {
    // Each case starts from a new file, because the historical-printed flag set by one case would
    // otherwise still be there for a later one that expects 0.
    std::filesystem::remove(folder_ / "drive" / "GENERAL.DAT");
    ASSERT_TRUE(CreateGeneralFile()) << c.name;
    GeneralRecord r = Stored(4);
    GeneralRecord w{};
    ASSERT_TRUE(ReadModuleDefaultsForChange(w, 4));
    PutGeneralWord(w, ledger::kCurrentPeriod, c.current);
    PutGeneralWord(w, ledger::kPostedPeriods, c.mask_before);
    ASSERT_TRUE(WriteModuleDefaultsBack(w, RecordChanged::kChanged));

    if (c.historical) {
      ASSERT_TRUE(HistoricalGeneralLedgerPrinted()) << c.name;
    } else {
      ASSERT_TRUE(GeneralLedgerPrinted(LedgerPrinted::kPrinted)) << c.name;
    }
    EXPECT_FALSE(GeneralFileOpen());
    r = Stored(4);
    EXPECT_EQ(GetGeneralWord(r, ledger::kPostedPeriods), c.mask_after) << c.name;
    // Only the historical print sets this flag; after an ordinary ledger print it must still be 0.
    EXPECT_EQ(r[ledger::kHistoricalPrinted], c.historical ? 1 : 0) << c.name;
  }

  // Told that the ledger was not printed: bits current - 14 up to the number of periods.
  GeneralRecord w{};
  // This goes on with the file of the last case, so both the current period and the mask are set
  // again. Starting from 0, the result shows exactly which bits get set: 17 - 14 = 3 up to the
  // period count of 12.
  ASSERT_TRUE(ReadModuleDefaultsForChange(w, 4));
  PutGeneralWord(w, ledger::kCurrentPeriod, 17);
  PutGeneralWord(w, ledger::kPostedPeriods, 0);
  ASSERT_TRUE(WriteModuleDefaultsBack(w, RecordChanged::kChanged));
  ASSERT_TRUE(GeneralLedgerPrinted(LedgerPrinted::kNotPrinted));
  EXPECT_EQ(GetGeneralWord(Stored(4), ledger::kPostedPeriods), 0x1FF8);  // bits 3..12
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(GeneralTest, CreateFailureShows5500) {
  // The fault hits the first disk-changing call, so creating the file fails before there is any
  // record to insert.
  dos::SetFaultPlan({dos::FaultKind::kFailOnce, 1, ENOSPC});
  answers_ = {IDOK, IDCANCEL};
  EXPECT_FALSE(CreateGeneralFile());
  ASSERT_FALSE(boxes_.empty());
  EXPECT_EQ(boxes_.back().text, "Unable to create General.Dat");
  // The mask 0xF0 picks the icon bits out of the message box style, so the buttons and other style
  // bits do not affect the check.
  EXPECT_EQ(boxes_.back().style & 0xF0u, 0x10u);  // stop icon
}

TEST_F(GeneralTest, FailedInsertShows5501AndInsertsNoMore) {
  // Fail, once each, every disk write between creating the file and the end, answering
  // Cancel to every retry: a failed insert shows 5501 with its status and stops.
  dos::SetFaultPlan({});
  // A probe file made from the same specification measures how many disk-changing calls creation
  // alone takes. The full run below gives the total, and the calls in between belong to the
  // inserts and the close: with 10 and 25, the loop would fail calls 11 to 25 one by one.
  ASSERT_TRUE(DbCreate("PROBE.DAT", GeneralFileSpec()));
  const uint64_t create_calls = dos::MutatingCallCount();
  dos::SetFaultPlan({});
  ASSERT_TRUE(CreateGeneralFile());
  const uint64_t total_calls = dos::MutatingCallCount();
  int insert_failures = 0, all_five = 0;
  for (uint64_t k = create_calls + 1; k <= total_calls; ++k) {
    std::filesystem::remove(folder_ / "drive" / "GENERAL.DAT");
    boxes_.clear();
    // One failure may raise more than one prompt, so several Cancel answers are kept ready for
    // each round.
    answers_.assign(8, IDCANCEL);
    dos::SetFaultPlan({dos::FaultKind::kFailOnce, k, ENOSPC});
    const bool created = CreateGeneralFile();
    // The plan is removed before the file is opened again, so that the checks below run without
    // injected faults.
    dos::ClearFaultPlan();
    EXPECT_FALSE(GeneralFileOpen());
    // Not every failed call ends as a failed insert: rounds where creation still succeeded, or
    // where the last message is a different one, are passed over and not counted.
    if (created || boxes_.empty() || boxes_.back().text != "Error 18 in Inserting General file") {
      continue;
    }
    ++insert_failures;
    FileHandle handle = kNoFileHandle;
    ASSERT_TRUE(DbOpen(&handle, "GENERAL.DAT", OpenMode::kReadOnly));
    // Only a failed commit after the last record was written leaves all five.
    const uint32_t count = DbRecordCount(handle);
    // The records inserted before the failure stay in the file, so any count up to five is
    // accepted.
    EXPECT_LE(count, 5u);
    if (count == 5) ++all_five;
    DbClose(&handle);
  }
  // Without this the test would pass even if no round had reached a failing insert, since the loop
  // skips the rounds that do not match.
  EXPECT_GT(insert_failures, 0);
  EXPECT_LE(all_five, 1);
}

}  // namespace
}  // namespace zan::testing
