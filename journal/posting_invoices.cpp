// The invoice side of posting cash entries: the amount paid of every invoice a payment
// line names, and the open invoice a prepayment leaves for later payments to apply to.
//
// An invoice is the sales (kind 3) or purchase (kind 4) entry of the payment's party whose
// reference is the line's invoice number. It is looked up through key 2 (the reference),
// whose run of equal references is short, instead of walking all of the party's entries
// in key 1; of several matches the one key 1 would meet first (the earliest date) is
// taken. It is then read again by its key 0, so that the update follows a get of it.
#include <cstring>

#include "journal/posting_run.h"
#include "storage/recmgr_status.h"

namespace zan::posting {

namespace {

uint8_t invoice_kind(uint8_t payment_kind) {
  return static_cast<uint8_t>(payment_kind == static_cast<uint8_t>(JournalKind::kCashReceipts)
                                  ? JournalKind::kSales
                                  : JournalKind::kPurchase);
}

int amount_paid_offset(uint8_t kind) {
  return kind == static_cast<uint8_t>(JournalKind::kSales) ? journal::kSalesAmountPaid
                                                           : journal::kPurchaseAmountPaid;
}

bool same_party(const JournalEntry& a, const JournalEntry& b) {
  return a.bytes[journal::kPartyLetter] == b.bytes[journal::kPartyLetter] &&
         a.text(journal::kPartyNumber, journal::kPartyNumberSize) ==
             b.text(journal::kPartyNumber, journal::kPartyNumberSize);
}

// Finds the invoice `number` of the payment's party; *found false when there is none.
// On success `invoice` holds it as just read by key 0 with a lock.
bool find_invoice(PostingRun& run, const std::string& number, JournalEntry& invoice, bool* found) {
  *found = false;
  const JournalEntry& payment = run.entry;
  const uint8_t kind = invoice_kind(payment.kind());
  JournalEntry probe;
  probe.set_text(journal::kReference, journal::kReferenceSize, number);
  bool more = DbGet(run.files.journal, GetOp::kGreaterOrEqual, kNoLock, 2, probe.bytes);
  bool have = false;
  JournalEntry best;
  while (more && probe.text(journal::kReference, journal::kReferenceSize) == number) {
    if (probe.kind() == kind && same_party(probe, payment) &&
        (!have || DateKey(probe.date()) < DateKey(best.date()))) {
      best = probe;
      have = true;
    }
    probe.bytes.fill(0);
    more = DbGet(run.files.journal, GetOp::kNext, kNoLock, 2, probe.bytes);
  }
  if (!more && DbLastStatus(run.files.journal) != kStatusEndOfFile &&
      DbLastStatus(run.files.journal) != kStatusKeyNotFound)
    return false;
  if (!have) return true;
  invoice = best;
  if (!DbGet(run.files.journal, GetOp::kEqual, kLockBias, 0, invoice.bytes)) return false;
  *found = true;
  return true;
}

}  // namespace

bool MarkInvoicesPaid(PostingRun& run) {
  const JournalEntry& e = run.entry;
  const int lines = std::min<int>(e.line_count(), kMaxJournalLines);
  for (int i = 1; i <= lines; ++i) {
    const int line = JournalLineOffset(e.kind(), i);
    const std::string number = e.text(line + journal_line::kCashInvoice, journal::kReferenceSize);
    if (number.empty()) continue;  // a direct distribution; later lines may still pay invoices
    run.journal_moved = true;
    JournalEntry invoice;
    bool found = false;
    if (!find_invoice(run, number, invoice, &found)) return false;
    if (!found) continue;
    const int paid = amount_paid_offset(invoice.kind());
    invoice.set_amount_at(paid, invoice.amount_at(paid) - e.amount_at(line + journal_line::kAmount));
    if (!WriteBackJournalEntry(run.files.journal, invoice)) return false;
  }
  return true;
}

JournalEntry OpenInvoiceOf(const JournalEntry& prepayment) {
  const bool receipt = prepayment.kind() == static_cast<uint8_t>(JournalKind::kCashReceipts);
  const int first = JournalLineOffset(prepayment.kind(), 1);
  JournalEntry open;
  open.set_sequence(prepayment.sequence());
  open.set_period(prepayment.period());
  open.set_kind(receipt ? JournalKind::kSales : JournalKind::kPurchase);
  std::memcpy(open.bytes.data() + journal::kPartyLetter,
              prepayment.bytes.data() + journal::kPartyLetter, 1 + journal::kPartyNumberSize + kDateSize);
  open.set_text(journal::kAccount, journal::kAccountSize,
                prepayment.text(first + journal_line::kAccount, journal::kAccountSize));
  open.set_amount_at(journal::kAmount, prepayment.amount_at(first + journal_line::kAmount));
  std::memcpy(open.bytes.data() + journal::kDescription,
              prepayment.bytes.data() + journal::kDescription, journal::kDescriptionSize);
  std::memcpy(open.bytes.data() + journal::kReference,
              prepayment.bytes.data() + journal::kReference, journal::kReferenceSize);
  open.bytes[journal::kPosted] = 1;
  open.bytes[journal::kPrepayment] = 1;
  open.set_line_count(1);
  const int line = JournalLineOffset(open.kind(), 1);
  open.set_text(line + journal_line::kAccount, journal::kAccountSize,
                prepayment.text(journal::kAccount, journal::kAccountSize));
  const double amount = prepayment.amount_at(journal::kAmount);
  if (receipt) {
    open.set_text(journal::kSalesOrderNumber, 9, "Prepay");
    StoreDate(prepayment.date(), open.bytes.data() + journal::kSalesDateDue);
    StoreDate(prepayment.date(), open.bytes.data() + journal::kSalesDiscountDate);
    open.set_amount_at(line + journal_line::kAmount, amount);
  } else {
    StoreDate(prepayment.date(), open.bytes.data() + journal::kPurchaseDateDue);
    StoreDate(prepayment.date(), open.bytes.data() + journal::kPurchaseDiscountDate);
    open.set_amount_at(line + journal_line::kPurchaseAmount, amount);
  }
  return open;
}

namespace {

// The number the insert rule would end on: the first free sequence from `open`'s own
// upwards (1 after 9999). Found by reading, because inside the run's transaction every
// insert that fails on a taken number still costs a log entry and its removal: a sales
// journal of thousands of entries made each open invoice a walk of hundreds of them.
// Answers false on a read failure (shown by the data-access layer); when every number is
// taken the insert's own walk fails.
bool find_free_sequence(FileHandle journal, JournalEntry& open) {
  const uint8_t kind = open.kind();
  const uint16_t period = open.period();
  uint16_t sequence = open.sequence();
  JournalEntry probe;
  auto position = [&](uint16_t from) {
    probe.bytes.fill(0);
    probe.set_kind(static_cast<JournalKind>(kind));
    probe.set_period(period);
    probe.set_sequence(from);
    return DbGet(journal, GetOp::kGreaterOrEqual, kNoLock, 0, probe.bytes);
  };
  bool more = position(sequence);
  for (int tried = 0; tried < kMaxSequence; ++tried) {
    if (!more) {
      const uint16_t status = DbLastStatus(journal);
      if (status != kStatusEndOfFile && status != kStatusKeyNotFound) return false;
    }
    if (!more || probe.kind() != kind || probe.period() != period || probe.sequence() != sequence)
      break;  // `sequence` is free
    if (sequence >= kMaxSequence) {
      sequence = 1;
      more = position(sequence);
    } else {
      ++sequence;
      more = DbGet(journal, GetOp::kNext, kNoLock, 0, probe.bytes);
    }
  }
  open.set_sequence(sequence);
  return true;
}

}  // namespace

bool InsertOpenInvoice(PostingRun& run) {
  JournalEntry open = OpenInvoiceOf(run.entry);
  run.journal_moved = true;
  return find_free_sequence(run.files.journal, open) && InsertJournalEntry(run.files.journal, open);
}

}  // namespace zan::posting
