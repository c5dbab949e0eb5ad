/*
 * Turns the differences found by the exception report into payroll journal entries and books them
 * together. BookCorrections opens the journal, begins a JournalUnit and works on the ledger record
 * that unit holds. For each correction CorrectionEntry builds a two-line entry through put_line,
 * and the loop then numbers it, inserts it and counts it. Between a successful Begin and the
 * Commit, each early return rolls the unit back first.
 */
#include "payroll/prreports_corrections.h"

#include <cstring>

#include "company/party_maintenance.h"
#include "company/periods.h"
#include "foundation/amounts.h"
#include "foundation/messages.h"
#include "journal/journal_entry_unit.h"

namespace zan::prreports {

namespace {

namespace jl = journal_line;

void put_line(JournalEntry& e, int index, const std::string& account, int field, double amount) {
  // The offset depends on the entry's kind, so set_kind must come before this call.
  uint8_t* line = e.bytes.data() + JournalLineOffset(e.kind(), index);
  std::memset(line, 0, jl::kPayrollLineSize);
  // At most kAccountSize - 1 characters are copied; the cleared line supplies the terminating
  // zero.
  std::memcpy(line + jl::kAccount, account.data(), std::min<size_t>(account.size(), journal::kAccountSize - 1));
  PutLe16(line + jl::kPayrollField, static_cast<uint16_t>(field));
  StoreAmount(amount, line + jl::kPayrollAmount);
}

bool open_journal() {
  WORD& slot = DataFileHandle(DataFile::kJournal);
  return slot != kNoFileHandle || DbOpen(&slot, DataFileName(DataFile::kJournal), OpenMode::kShared);
}

}  // namespace

JournalEntry CorrectionEntry(const PayrollDefinitions& definitions, const GeneralRecord& ledger,
                             const Correction& c, int check_field, int adjust_field) {
  const int period = CurrentPeriod(ledger);
  JournalEntry e;
  e.set_kind(JournalKind::kPayroll);
  e.set_period(static_cast<uint16_t>(period));
  e.bytes[journal::kPartyLetter] = 'Y';
  e.set_text(journal::kPartyNumber, journal::kPartyNumberSize, c.employee_id);
  e.set_text(journal::kDescription, journal::kDescriptionSize, c.employee_name);
  e.set_date(PeriodLastDate(ledger, period));
  e.set_text(journal::kReference, journal::kReferenceSize, "ExcptAdj");
  e.set_text(journal::kAccount, journal::kAccountSize, definitions.cash_account());
  // The cash amount is zero because the two lines cancel out: an over_under of -5.10 puts -5.10 on
  // the checked field and 5.10 on the adjust-to field.
  e.set_amount_at(journal::kAmount, 0);
  e.set_line_count(2);
  put_line(e, 1, definitions.account(check_field), check_field, c.over_under);
  put_line(e, 2, definitions.account(adjust_field), adjust_field, -c.over_under);
  return e;
}

// A result of 0 covers refusal, nothing to correct and failure alike.
int BookCorrections(const PayrollDefinitions& definitions, const std::vector<Correction>& corrections,
                    int check_field, int adjust_field) {
  if (!open_journal()) return 0;
  JournalUnit unit;
  if (!unit.Begin()) return 0;
  GeneralRecord& ledger = unit.Ledger();
  if (GetGeneralWord(ledger, ledger::UnpostedEntries(static_cast<int>(JournalKind::kPayroll))) != 0) {
    unit.Rollback();
    ShowMessage(Msg(3909));
    return 0;
  }
  if (corrections.empty()) {
    unit.Rollback();
    ShowMessage(Msg(3910));
    return 0;
  }
  for (const Correction& c : corrections) {
    JournalEntry e = CorrectionEntry(definitions, ledger, c, check_field, adjust_field);
    // The number is asked for inside the loop, after the previous entry was inserted, so that each
    // search can take the earlier ones into account.
    e.set_sequence(NextSequenceNumber(JournalFile(), JournalKind::kPayroll, e.period()));
    if (!unit.InsertEntry(e)) {
      unit.Rollback();
      ShowMessage(Msg(3912));
      return 0;
    }
    unit.Count(JournalKind::kPayroll, 0, 0, e.period(), CounterMode::kNew);
  }
  if (!unit.Commit()) {
    ShowMessage(Msg(3912));
    return 0;
  }
  const int booked = static_cast<int>(corrections.size());
  ShowMessageNumber(Msg(3911), booked);
  return booked;
}

}  // namespace zan::prreports
