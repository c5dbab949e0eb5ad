// The side description the receivables (ARREPORTS) and payables (APREPORTS) reports run
// over: one code path for the twins, the differences held here as data.
//
// Signs: journal amounts are debit positive. A sale is a debit and a purchase a credit,
// so `sign` turns a stored amount into what the party owes (receivables, +1) or what is
// owed to the party (payables, -1); every amount the aging and ledger reports accumulate
// is stored amount x sign, so that on both sides an open invoice is positive.
#pragma once
#include <cstdint>
#include <string>

#include "company/general_records.h"
#include "foundation/message_number.h"
#include "journal/journal_records.h"
#include "report/report.h"
#include "shell/app_state.h"

namespace zan::arap {

enum class Side : uint8_t { kReceivables, kPayables };

struct SideDescription {
  Side side;
  DataFile party_file;
  uint16_t record_size;
  char ledger_letter;            // 'R' or 'P'
  JournalKind invoice_kind;      // kSales / kPurchase
  JournalKind payment_kind;      // kCashReceipts / kCashDisbursements
  GeneralModule defaults;        // module 1 / 2 of GENERAL.DAT
  int sign;                      // +1 / -1 (see the header comment)
  // Offsets in the defaults record and the party record.
  int aging_days_1;              // 46 / 35; column c at + 18(c - 1)
  int aging_heading_1;           // 48 / 37
  int age_by;                    // 118 / 109
  int standard_terms;            // 128 / 119
  int multiple_accounts;         // 493 / 140
  int last_payment_date;         // 484 / 477
  int last_payment_amount;       // 488 / 481
  int amount_paid;               // 128 / 119 in the invoice entry
  int date_due;                  // 112 / 103 in the invoice entry
  // Texts.
  const char* party_word;        // "Customer" / "Vendor"
  const char* aging_title;       // " Aged Accounts Receivable" / " Aged Accounts Payable"
  const char* summary_title;     // "Receivables Account Summary"
  const char* summary_total;     // "Total Receivables" / "Total Payables"
  const char* list_title;        // " Customer List" / " Vendor List"
  const char* ledger_title;      // " Customer Ledgers" / " Vendor Ledgers"
  const char* ledger_party;      // "Customer:" / "  Vendor:"
  const char* ledger_fourth;     // "Purch Ord #" / "Description"
  const char* unapplied_text;    // "Cash Sale" / "Cash Purchase"
  const char* other_amount;      // "Non A/R Amt" / "Non A/P Amt"
  const char* party_amount;      // "A/R Amount" / "A/P Amount"
  const char* list_id;           // "Cust ID" / "Vend ID"
  const char* list_name_brief;   // "Customer Name" / "Vendor Name"
  const char* list_name_full;    // ... " and Address"
  const char* list_last_column;  // "Resale Number" / "Social Security #"
  // Messages.
  uint16_t empty_range;          // 3700 / 3800
  uint16_t earliest_after;       // 3702 / 3801
  uint16_t list_message;         // 347 / 336
  uint16_t ledger_message;       // 346 / 335
  int aging_dialog;              // 173 / 170
  int ledger_dialog;             // 174 / 171
};

[[nodiscard]] const SideDescription& Receivables();
[[nodiscard]] const SideDescription& Payables();

// "Display" or "Print" followed by `name` (which carries its leading blank).
[[nodiscard]] std::string ReportTitle(Destination destination, const char* name);

// The party's credit limit as the ledger reports it: the standard credit limit of the
// defaults when the party uses standard terms, else its own.
[[nodiscard]] double CreditLimit(const SideDescription& side, const GeneralRecord& defaults,
                                 const uint8_t* party_record);

}  // namespace zan::arap
