// Saving and erasing the entry in hand. Keys: a new entry gets the period of its date
// and the next sequence number (or the number typed in 12); a changed entry whose date
// stays in its period is written back; one whose date moved to another period is stored
// anew under that period and then the old one deleted, its supplement following it.
#include <string>

#include "company/periods.h"
#include "foundation/messages.h"
#include "journal/journal_entry.h"
#include "platform/win/dialog.h"
#include "storage/data_access.h"
#include "ui/dlgboxops.h"

namespace zan {

namespace {

namespace ids = journal_ids;

// The sequence typed in 12 for a new entry; 0 for "New" or a text without digits.
uint16_t typed_sequence(HWND dialog, uint16_t period) {
  const std::string text = DialogText(dialog, ids::kTransaction, 15);
  JournalEntry parsed;
  ReadTransactionNumber(text, period, parsed);
  return parsed.sequence() <= kMaxSequence ? parsed.sequence() : 0;
}

const JournalSupplement* comment_of(const JournalContext& ctx) {
  return KindOf(ctx) == JournalKind::kSales ? &ctx.supplement : nullptr;
}

double amount_of(const JournalEntry& e) { return e.amount_at(journal::kAmount); }

}  // namespace

bool InsertNewEntry(JournalContext& ctx, JournalUnit& unit, JournalEntry& entry, uint16_t sequence) {
  const uint16_t period = static_cast<uint16_t>(PeriodOfDateIn(unit.Ledger(), entry.date()));
  entry.set_period(period);
  entry.set_sequence(sequence != 0 ? sequence : NextSequenceNumber(JournalFile(), KindOf(ctx), period));
  if (!unit.InsertEntry(entry)) return false;
  if (comment_of(ctx) != nullptr && !unit.PutSupplement(entry, comment_of(ctx))) return false;
  unit.Count(KindOf(ctx), 0, amount_of(entry), period, CounterMode::kNew);
  return true;
}

bool SaveEntryWithin(JournalContext& ctx, JournalUnit& unit, HWND dialog) {
  TakeHeader(ctx, dialog, ctx.entry);
  Recompute(ctx, dialog);
  const uint16_t period = static_cast<uint16_t>(PeriodOfDateIn(unit.Ledger(), ctx.entry.date()));
  return StoreEntryInHand(ctx, unit, typed_sequence(dialog, period));
}

bool StoreEntryInHand(JournalContext& ctx, JournalUnit& unit, uint16_t sequence) {
  JournalEntry& e = ctx.entry;
  const JournalKind kind = KindOf(ctx);
  const uint16_t period = static_cast<uint16_t>(PeriodOfDateIn(unit.Ledger(), e.date()));
  if (ctx.stored.sequence() == 0) return InsertNewEntry(ctx, unit, e, sequence);
  // The stored entry may have been posted by another copy since it was read.
  JournalEntry current;
  std::copy(ctx.stored.bytes.begin(), ctx.stored.bytes.begin() + journal::kKeyLength, current.bytes.begin());
  if (!DbGet(JournalFile(), GetOp::kEqual, kNoLock, 0, current.bytes)) {
    ShowMessage(Msg(20308));
    return false;
  }
  if (current.bytes[journal::kPosted] == 1) {
    ShowMessageText(Msg(2452), TransactionNumberText(current));
    return false;
  }
  if (period == ctx.stored.period()) {
    e.set_sequence(ctx.stored.sequence());
    e.set_period(period);
    if (!unit.RewriteEntry(e)) return false;
    if (comment_of(ctx) != nullptr && !unit.PutSupplement(e, comment_of(ctx))) return false;
    unit.Count(kind, amount_of(ctx.stored), amount_of(e), period, CounterMode::kChanged);
    return true;
  }
  // Another period: the entry is stored anew first, so that a failed insert leaves the
  // old one where it was.
  if (!InsertNewEntry(ctx, unit, e)) return false;
  if (!unit.DeleteEntry(ctx.stored)) return false;
  if (kind == JournalKind::kSales && !unit.PutSupplement(ctx.stored, nullptr)) return false;
  unit.Count(kind, amount_of(ctx.stored), 0, ctx.stored.period(), CounterMode::kErased);
  return true;
}

bool SaveEntryInHand(JournalContext& ctx, HWND dialog) {
  JournalUnit unit;
  if (!unit.Begin()) return false;
  if (!SaveEntryWithin(ctx, unit, dialog) || !unit.Commit()) {
    unit.Rollback();
    return false;
  }
  ctx.ledger = unit.Ledger();
  ctx.stored = ctx.entry;
  return true;
}

bool EraseEntryInHand(JournalContext& ctx) {
  if (ctx.stored.sequence() == 0) return false;
  JournalUnit unit;
  if (!unit.Begin()) return false;
  const bool done = unit.DeleteEntry(ctx.stored) &&
                    (KindOf(ctx) != JournalKind::kSales || unit.PutSupplement(ctx.stored, nullptr));
  if (done) unit.Count(KindOf(ctx), amount_of(ctx.stored), 0, ctx.stored.period(), CounterMode::kErased);
  if (!done || !unit.Commit()) {
    unit.Rollback();
    return false;
  }
  ctx.ledger = unit.Ledger();
  return true;
}

}  // namespace zan
