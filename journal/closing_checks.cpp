// The closing checks, in the order the user meets them (see closing_checks.h).
#include "journal/closing_checks.h"

#include <span>

#include "company/periods.h"
#include "foundation/messages.h"
#include "journal/journal_records.h"
#include "platform/win/message_box.h"
#include "report/opt.h"
#include "storage/data_access.h"

namespace zan {

namespace {

constexpr int kReferenceKey = 2;

bool answered_yes(MessageNumber question, std::string_view action) {
  return ShowMessageText(question, action) == IDYES;
}

// 20305 names the journal and then the action: both "$$$" are filled, in that order.
void show_journal_not_printed(int kind, std::string_view action) {
  std::string text = LoadText(Msg(20305));
  PutText(text, JournalTitle(static_cast<uint8_t>(kind)));
  PutText(text, action);
  ShowMessage(text, MB_OK | MB_ICONINFORMATION);
}

bool journals_done(const GeneralRecord& ledger, std::string_view action) {
  const uint16_t bit = ledger::PeriodBit(CurrentPeriod(ledger));
  const bool force_journals = Options()[options_record::kForceJournals] != 0;
  for (int kind = 0; kind < ledger::kJournalKinds; ++kind) {
    if (ledger[ledger::CurrentPeriodUnposted(kind)] != 0) {
      ShowMessageText(Msg(20304), action);
      return false;
    }
    if (force_journals && (GetGeneralWord(ledger, ledger::PeriodMask(kind)) & bit) != 0) {
      show_journal_not_printed(kind, action);
      return false;
    }
  }
  return true;
}

bool ledger_printed(const GeneralRecord& ledger, std::string_view action) {
  const uint16_t bit = ledger::PeriodBit(CurrentPeriod(ledger));
  if (Options()[options_record::kForceLedger] != 0 &&
      (GetGeneralWord(ledger, ledger::kPostedPeriods) & bit) != 0) {
    ShowMessageText(Msg(20306), action);
    return false;
  }
  return true;
}

// The message of an entry whose check or invoice still has to be printed; none for kinds
// without a printed document.
MessageNumber unprinted_message(uint8_t kind) {
  switch (static_cast<JournalKind>(kind)) {
    case JournalKind::kCashDisbursements: return Msg(2716);
    case JournalKind::kSales: return Msg(2714);
    case JournalKind::kPayroll: return Msg(2715);
    default: return MessageNumber{0};
  }
}

// Entries without a reference sort first by the reference key; the scan ends at the
// first entry that has one.
bool documents_printed(const GeneralRecord& ledger, std::string_view action) {
  FileHandle journal = kNoFileHandle;
  if (!DbOpen(&journal, kJournalFileName, OpenMode::kShared)) return false;
  const uint32_t last_date = DateKey(PeriodLastDate(ledger, CurrentPeriod(ledger)));
  JournalEntry entry;
  const std::span<uint8_t> buffer(entry.bytes);
  bool printed = true;
  for (bool found = DbGet(journal, GetOp::kFirst, kNoLock, kReferenceKey, buffer); found;
       found = DbGet(journal, GetOp::kNext, kNoLock, kReferenceKey, buffer)) {
    if (!entry.text(journal::kReference, journal::kReferenceSize).empty()) break;
    if (DateKey(entry.date()) > last_date) continue;
    const MessageNumber message = unprinted_message(entry.kind());
    if (message.value == 0) continue;
    ShowMessageText(message, action);
    printed = false;
    break;
  }
  DbClose(&journal);
  return printed;
}

}  // namespace

std::string ClosePeriodActionText() { return LoadText(Msg(2603)); }

bool ClosingChecks(const GeneralRecord& ledger, std::string_view action) {
  return answered_yes(Msg(20302), action) && answered_yes(Msg(20303), action) &&
         journals_done(ledger, action) && ledger_printed(ledger, action) &&
         documents_printed(ledger, action);
}

}  // namespace zan
