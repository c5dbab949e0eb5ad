/*
 * Writes a small set of entries and has the real posting run process them, so reports see balances
 * that posting produced. Posting happens in two rounds: the general and cash entries first, then,
 * if asked for, the sales invoice. Each round finds its work from the unposted flags that
 * WriteEntry sets in the ledger record.
 */
#include "tests/support/posted_book.h"

#include "journal/posting.h"
#include "tests/support/posting_books.h"

namespace zan::testing {

bool PostWaitingJournals() {
  JournalSelection selection;
  // Read afresh on each call, so the flags reflect entries written since the last round.
  const GeneralRecord ledger = LedgerRecord();
  for (int j = 0; j < kJournalKindCount; ++j) {
    if (ledger[static_cast<size_t>(ledger::CurrentPeriodUnposted(j))] != 0) selection.add(static_cast<JournalKind>(j));
  }
  // With no journal waiting the result is true and no posting run is started.
  return selection.count() == 0 || RunPosting(0, selection);
}

bool WriteSampleBook(SalesPosted sales) {
  if (!SetPeriods1987()) return false;
  for (const auto& [number, description] :
       {std::pair{"1000", "Cash"}, {"1200", "Receivables"}, {"3900", "Retained earnings"}, {"4000", "Sales"},
        {"4100", "Discounts allowed"}}) {
    if (!AddAccount(number, description)) return false;
  }
  if (!AddCustomer("C1", "Smith Hardware")) return false;
  JournalEntry cash = NewEntry(JournalKind::kGeneral, kBookJan2, "", "GJ1", "1000", 5000.00);
  cash.set_text(journal::kDescription, journal::kDescriptionSize, "Owner's investment");
  JournalEntry equity = NewEntry(JournalKind::kGeneral, kBookJan2, "", "GJ1", "3900", -5000.00);
  equity.set_text(journal::kDescription, journal::kDescriptionSize, "Owner's investment");
  JournalEntry invoice = NewEntry(JournalKind::kSales, kBookJan15, "C1", "1001", "1200", 100.00);
  AddLine(invoice, "4000", -100.00, "WIDGET", 1);
  JournalEntry receipt = NewEntry(JournalKind::kCashReceipts, kBookJan20, "C1", "501", "1000", 98.00);
  receipt.set_text(journal::kCashDiscountAccount, journal::kAccountSize, "4100");
  // The receipt balances through its discount: 98.00 received plus 2.00 allowed clears 100.00 of
  // invoice 1001.
  AddLine(receipt, "1200", -100.00, "1001", 2.00);
  receipt.set_amount_at(journal::kCashAppliedTotal, -100.00);
  if (!WriteEntry(cash) || !WriteEntry(equity) || !WriteEntry(receipt)) return false;
  if (!PostWaitingJournals()) return false;
  // The invoice is written after the receipt was posted, so that posting it (or leaving it
  // waiting) is the sales journal's own.
  if (!WriteEntry(invoice)) return false;
  return sales == SalesPosted::kNo || PostWaitingJournals();
}

}  // namespace zan::testing
