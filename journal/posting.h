// Posting: carrying unposted journal entries into the ledgers (the chart of accounts, the
// customer and vendor files, the employees' quarter histories, the invoices they pay and
// the open invoices of prepayments), for one journal, for all six, or for the journals a
// report needs.
//
// One run is one record-manager transaction over the files it opens exclusively before
// the transaction begins (JOURNAL, CHART and GENERAL always; CUSTOMER, VENDOR and
// EMPLOYEE as the selected kinds need them), so every one of them is enlisted: the run
// completes for every journal selected or leaves every file as it was, also after a crash
// (the next opening of the company rolls the logged changes back).
//
// Amounts count as zero below 0.005 in absolute value, wherever posting tests for zero:
// the running balance, the posting total, an amount to post.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "company/general_records.h"
#include "journal/journal_records.h"
#include "platform/win/window.h"

namespace zan {

// The journals of one run, by kind.
struct JournalSelection {
  std::array<bool, kJournalKindCount> kinds{};

  [[nodiscard]] bool has(JournalKind k) const { return kinds[static_cast<size_t>(k)]; }
  void add(JournalKind k) { kinds[static_cast<size_t>(k)] = true; }
  [[nodiscard]] int count() const;
  [[nodiscard]] static JournalSelection One(JournalKind k);
  [[nodiscard]] static JournalSelection All();
};

// The journals a report needs posted first.
enum class PostingGroup : uint8_t {
  kNone = 0,
  kReceivables = 1,  // cash receipts and sales
  kPayables = 2,     // cash disbursements and purchase
  kPayroll = 3,
  kAll = 4,
};

// Post menu: the journal posted by commands 41..46 (41 cash disbursements, 42 general,
// 43 purchase, 44 cash receipts, 45 sales, 46 payroll); false for any other command.
constexpr uint16_t kCmdPostAll = 40;
[[nodiscard]] bool PostCommandKind(uint16_t command, JournalKind* kind);

// Asks and posts one journal / all six. True when posted; false when refused (3009),
// not confirmed, cancelled or failed (every file as before the run).
[[nodiscard]] bool PostJournal(HWND parent, JournalKind kind);
[[nodiscard]] bool PostAllJournals(HWND parent);

// Before a report: offers to post the group's journals whose unposted flag is set
// (3000/3001 Yes/No/Cancel). True when the caller may go on: nothing to post, No, or Yes
// and the posting succeeded.
[[nodiscard]] bool OfferPostingBeforeReport(HWND parent, PostingGroup group);

// The titles of the selected journals in kind order, ", " between them and " and "
// before the last: "General journal, Sales journal and Payroll journal".
[[nodiscard]] std::string JournalTitleList(const JournalSelection& selection);

// The confirmation over `ledger` (the general-ledger record): 3009 for the first selected
// journal whose running balance is not zero (and false), otherwise the Yes/No question
// 3004 3006 3007 (one journal) or 3005, the list, ".  ", 3006 3008 (several). True on Yes.
[[nodiscard]] bool ConfirmPosting(const GeneralRecord& ledger, const JournalSelection& selection);

// The run over the selected journals in kind order, without questions. True when every
// journal was posted and the transaction ended.
[[nodiscard]] bool RunPosting(HWND parent, const JournalSelection& selection);

}  // namespace zan
