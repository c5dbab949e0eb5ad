// JOURNAL_JRNLCALLBACKPROC: the journal's answers to the dialog driver's steps. The ID is
// the transaction number (12); list 19 shows the journal's unposted entries in key order,
// on demand, so that opening a journal of thousands of entries reads only the first page.
#include <algorithm>
#include <cstring>

#include "company/periods.h"
#include "foundation/date_text.h"
#include "foundation/messages.h"
#include "journal/journal_entry.h"
#include "platform/win/dialog.h"
#include "shell/zanmain.h"
#include "storage/data_access.h"
#include "ui/dlgboxops.h"

namespace zan {

namespace {

namespace ids = journal_ids;

// Whether list 19 shows the entry: unposted, and when the account is chosen each time,
// of the chosen account.
bool listed(const JournalContext& ctx, const JournalEntry& e) {
  if (e.bytes[journal::kPosted] == 1) return false;
  return !ctx.chosen_each_time || e.text(journal::kAccount, journal::kAccountSize) == ctx.account;
}

// The key 0 of a list key (a transaction number as the list shows it).
JournalEntry key_of(const JournalContext& ctx, const char* list_key) {
  JournalEntry key;
  key.set_kind(KindOf(ctx));
  ReadTransactionNumber(list_key, kCurrentBroughtForward, key);
  return key;
}

// The entry after (or before) the list key that the list shows.
bool list_line(JournalContext& ctx, MaintenanceBlock* b, bool forward, LPARAM buffer) {
  JournalEntry e;
  e.set_kind(KindOf(ctx));
  GetOp op;
  if (b->list_key[0] == 0) {
    op = forward ? GetOp::kGreaterOrEqual : GetOp::kLess;
    e.set_sequence(forward ? 0 : 0xFFFF);
    e.set_period(forward ? 0 : 0xFFFF);
  } else {
    e = key_of(ctx, b->list_key);
    op = forward ? GetOp::kGreater : GetOp::kLess;
  }
  for (;;) {
    if (!DbGet(JournalFile(), op, kNoLock, 0, e.bytes)) return false;
    if (e.kind() != static_cast<uint8_t>(KindOf(ctx))) return false;
    if (listed(ctx, e)) break;
    op = forward ? GetOp::kNext : GetOp::kPrevious;
  }
  PutMaintenanceListLine(buffer, EntryListLine(e));
  std::memset(b->list_key, 0, sizeof b->list_key);
  const std::string number = TransactionNumberText(e);
  std::memcpy(b->list_key, number.data(), std::min(number.size(), sizeof b->list_key - 1));
  return true;
}

// The number of lines of list 19: the journal's unposted count (kept by the counters);
// with a chosen account, the entries of that account counted.
uint16_t list_count(JournalContext& ctx) {
  if (!ctx.chosen_each_time) {
    GeneralRecord ledger{};
    if (!ReadModuleDefaults(ledger, static_cast<uint16_t>(GeneralModule::kLedger))) return 0;
    ctx.ledger = ledger;
    return GetGeneralWord(ledger, ledger::UnpostedEntries(static_cast<int>(KindOf(ctx))));
  }
  uint32_t count = 0;
  JournalEntry e;
  e.set_kind(KindOf(ctx));
  GetOp op = GetOp::kGreaterOrEqual;
  while (DbGet(JournalFile(), op, kNoLock, 0, e.bytes) && e.kind() == static_cast<uint8_t>(KindOf(ctx))) {
    if (listed(ctx, e)) ++count;
    op = GetOp::kNext;
  }
  return static_cast<uint16_t>(std::min<uint32_t>(count, 0xFFFF));
}

void read_supplement(JournalContext& ctx) {
  ctx.supplement = JournalSupplement{};
  ctx.supplement.set_key(ctx.stored);
  ctx.supplement_stored = false;
  if (KindOf(ctx) != JournalKind::kSales) return;
  // A missing supplement is an empty comment.
  JournalSupplement found = ctx.supplement;
  if (DbGet(SupplementFile(), GetOp::kEqual, kNoLock, 0, found.bytes)) {
    ctx.supplement = found;
    ctx.supplement_stored = true;
  }
}

// Step 4: the entry whose transaction number is the current ID, with its lock. A posted
// entry is never taken in hand; a number not on file starts a new entry under it.
bool read_entry(JournalContext& ctx, MaintenanceBlock* b, HWND dialog) {
  Date date{};
  const uint16_t date_period = GetDlgItemDate(dialog, ids::kDate, &date)
                                   ? static_cast<uint16_t>(PeriodOfDateIn(ctx.ledger, date))
                                   : static_cast<uint16_t>(CurrentPeriod(ctx.ledger));
  JournalEntry e;
  e.set_kind(KindOf(ctx));
  ReadTransactionNumber(b->current_id, date_period, e);
  if (DbGet(JournalFile(), GetOp::kEqual, kLockBias, 0, e.bytes)) {
    if (e.bytes[journal::kPosted] == 1) {
      (void)DbUnlock(JournalFile());
      ShowMessageText(Msg(2452), TransactionNumberText(e));
      return false;  // status 0: the driver takes nothing in hand
    }
    ctx.entry = e;
    ctx.stored = e;
    // A damaged count above 100 shows (and saves) the 100 lines the entry can hold.
    if (e.line_count() > kMaxJournalLines) ctx.entry.set_line_count(kMaxJournalLines);
    read_supplement(ctx);
    return true;
  }
  if (DbLastStatus(JournalFile()) == kStatusNotFound) StartNewEntry(ctx, dialog, NewEntryId::kKeep);
  return false;
}

bool modified(JournalContext& ctx, HWND dialog) {
  if (ctx.editing_line != 0) return true;
  JournalEntry copy = ctx.entry;
  TakeHeader(ctx, dialog, copy);
  const int length = std::max(StoredLength(copy), StoredLength(ctx.stored));
  if (std::memcmp(copy.bytes.data(), ctx.stored.bytes.data(), static_cast<size_t>(length)) != 0) return true;
  if (KindOf(ctx) != JournalKind::kSales) return false;
  JournalSupplement before{};
  if (ctx.supplement_stored) {
    before.set_key(ctx.stored);
    JournalSupplement found = before;
    if (DbGet(SupplementFile(), GetOp::kEqual, kNoLock, 0, found.bytes)) before = found;
  }
  return ctx.supplement.comment() != before.comment() || ctx.supplement.placement() != before.placement();
}

// Step 6 of opening: the current period's dates in 10, its first date in 11.
void show_period(JournalContext& ctx, HWND dialog) {
  const int current = CurrentPeriod(ctx.ledger);
  std::string line = LoadText(Msg(2456));
  PutText(line, LongDateText(PeriodFirstDate(ctx.ledger, current)));
  PutText(line, LongDateText(PeriodLastDate(ctx.ledger, current)));
  SetDlgItemText(dialog, ids::kPeriodLine, line.c_str());
  SetDlgItemDate(dialog, ids::kDate, PeriodFirstDate(ctx.ledger, current));
}

}  // namespace

}  // namespace zan

bool JOURNAL_JRNLCALLBACKPROC(zan::MaintenanceStep step, zan::MaintenanceBlock* b, HWND dialog, WPARAM wParam,
                              LPARAM lParam) {
  using namespace zan;
  JournalContext* ctx = JournalContextOf(b);
  if (ctx == nullptr) return false;
  switch (step) {
    case MaintenanceStep::kStart:
      LimitJournalFields(*ctx, dialog);
      show_period(*ctx, dialog);
      StartNewEntry(*ctx, dialog);
      return true;
    case MaintenanceStep::kCount:
      b->record_count = list_count(*ctx);
      return true;
    case MaintenanceStep::kNextLine: return list_line(*ctx, b, true, lParam);
    case MaintenanceStep::kPreviousLine: return list_line(*ctx, b, false, lParam);
    case MaintenanceStep::kRead: return read_entry(*ctx, b, dialog);
    case MaintenanceStep::kListLine:
      PutMaintenanceListLine(lParam, EntryListLine(ctx->stored));
      return true;
    case MaintenanceStep::kSaveChanged:
    case MaintenanceStep::kSaveNew: {
      const bool saved = SaveEntryInHand(*ctx, dialog);
      if (saved) AfterEntryStored(*ctx, b, dialog);
      return saved;
    }
    case MaintenanceStep::kErase: {
      const bool erased = EraseEntryInHand(*ctx);
      StartNewEntry(*ctx, dialog);
      return erased;
    }
    case MaintenanceStep::kRelease: return DbUnlock(JournalFile());
    case MaintenanceStep::kShow: ShowEntry(*ctx, dialog); return true;
    case MaintenanceStep::kTake: TakeHeader(*ctx, dialog, ctx->entry); return true;
    case MaintenanceStep::kValidate: return ValidateEntry(*ctx, b, dialog, ValidationPurpose::kSave);
    case MaintenanceStep::kModified: return modified(*ctx, dialog);
    case MaintenanceStep::kHelp: ShowHelp(dialog); return true;
    case MaintenanceStep::kCommand: return JournalCommand(*ctx, b, dialog, wParam, lParam);
    case MaintenanceStep::kEnd:
      (void)DbUnlock(JournalFile());
      return true;
  }
  return false;
}
