// The state of one posting run and the steps that post one entry. Internal to posting.
//
// Invariants while a run is good:
//  1. Every file of `files` is open exclusively and was open before Begin Transaction,
//     so every change below is logged and undone by an abort or by crash recovery.
//  2. `ledger` is the general-ledger record, read with a lock; it is written once, at
//     the end of a good run, and GENERAL.DAT is read for nothing else meanwhile.
//  3. At most one account record is held (read with a lock, changed in memory); it is
//     written back before another account is read and at the end of every entry.
//  4. Every update of a record follows a keyed get of that same record through the same
//     handle, so the transaction log takes the right before-image.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "company/chart_records.h"
#include "company/general_records.h"
#include "journal/journal_records.h"
#include "platform/win/window.h"
#include "storage/data_access.h"

namespace zan::posting {

struct PostingFiles {
  FileHandle journal = kNoFileHandle;
  FileHandle chart = kNoFileHandle;
  FileHandle general = kNoFileHandle;
  FileHandle customer = kNoFileHandle;
  FileHandle vendor = kNoFileHandle;
  FileHandle employee = kNoFileHandle;
};

struct HeldAccount {
  bool held = false;
  AccountRecord record{};
};

struct PostingRun {
  HWND parent = 0;
  HWND box = 0;
  PostingFiles files;
  GeneralRecord ledger{};
  GeneralRecord payroll_fields{};  // module 3: the memo flags of the payroll fields
  JournalEntry entry;              // the entry being posted
  HeldAccount account;
  double posting_total = 0;        // every amount posted for the current journal
  int skipped = 0;                 // unposted entries the current journal leaves
  uint16_t posted_periods = 0;     // bit p - 14 for each current-year period posted into
  uint16_t mask_1099 = 0;          // bit t for each vendor 1099 type posted into
  bool cancelled = false;          // the progress box's Cancel was pressed
  // Set by a step that read another record of JOURNAL.DAT or inserted one: the key-0 walk
  // must find its place again from the entry's key.
  bool journal_moved = false;
};

// Chart: adds `amount` into account `number`'s slot `period` (debits or credits, and the
// net change) and into the posting total; zero amounts are passed over. A missing
// account shows 3011 with its number.
[[nodiscard]] bool PostToAccount(PostingRun& run, std::string_view number, double amount);
// Writes the held account back, if one is held.
[[nodiscard]] bool ReleaseAccount(PostingRun& run);
// The entry's header and then each line (payroll memo lines passed over).
[[nodiscard]] bool PostEntryToChart(PostingRun& run);
// Cash journals: every line's non-zero discount into the entry's discount account.
[[nodiscard]] bool PostDiscounts(PostingRun& run);

// Parties. A missing customer of a sales entry shows 3012, a missing vendor of a
// purchase 3013; a cash entry whose party is missing leaves the file alone.
[[nodiscard]] bool PostToCustomer(PostingRun& run);
[[nodiscard]] bool PostToVendor(PostingRun& run);
// The employee's quarter of the check's month; a missing employee shows 3014.
[[nodiscard]] bool PostToEmployee(PostingRun& run);

// Cash journals: each line naming an invoice adds its amount into that invoice's amount
// paid (an invoice not on file is left alone).
[[nodiscard]] bool MarkInvoicesPaid(PostingRun& run);
// Cash prepayments: the posted open invoice the prepayment leaves (kind 3 or 4).
[[nodiscard]] bool InsertOpenInvoice(PostingRun& run);
// The open invoice of a prepayment entry, as inserted (before its sequence is walked).
[[nodiscard]] JournalEntry OpenInvoiceOf(const JournalEntry& prepayment);

// Why an unposted entry stays unposted in this run.
enum class SkipReason : uint8_t { kNone, kBeyondYear, kOutsidePayrollYear, kLaterPeriod };
[[nodiscard]] SkipReason SkipReasonOf(const JournalEntry& entry, const GeneralRecord& ledger);

// Posts `run.entry` by its kind's steps, in order, each only while the run is good.
[[nodiscard]] bool PostOneEntry(PostingRun& run);

}  // namespace zan::posting
