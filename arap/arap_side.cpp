/*
 * Supplies the per-side data that lets one body of report code serve both receivables and
 * payables. A report is handed one of the two tables by reference and takes from it the party file
 * to open, the journal kinds to count, the record offsets to read and the texts and message
 * numbers to show. The offsets fit only records of the same side, so the table, the defaults
 * record and the party record must always be paired.
 */
#include "arap/arap_side.h"

#include "company/party_records.h"
#include "foundation/amounts.h"

namespace zan::arap {

const SideDescription& Receivables() {
  // Built on the first call and then shared, so callers such as the ledger printer may keep the
  // reference. The list and ledger messages equal the chooser's items: 344 + 3 = 347 and 344 + 2 =
  // 346.
  static const SideDescription side{
      .side = Side::kReceivables,
      .party_file = DataFile::kCustomer,
      .record_size = kCustomerRecordSize,
      .ledger_letter = 'R',
      .invoice_kind = JournalKind::kSales,
      .payment_kind = JournalKind::kCashReceipts,
      .defaults = GeneralModule::kReceivables,
      .sign = 1,
      .aging_days_1 = receivables::AgingDays(1),
      .aging_heading_1 = receivables::AgingHeading(1),
      .age_by = receivables::kAgeBy,
      .standard_terms = receivables::kTerms,
      .multiple_accounts = receivables::kMultipleReceivables,
      .last_payment_date = customer::kLastPaymentDate,
      .last_payment_amount = customer::kLastPaymentAmount,
      .amount_paid = journal::kSalesAmountPaid,
      .date_due = journal::kSalesDateDue,
      .party_word = "Customer",
      .aging_title = " Aged Accounts Receivable",
      .summary_title = "Receivables Account Summary",
      .summary_total = "Total Receivables",
      .list_title = " Customer List",
      .ledger_title = " Customer Ledgers",
      .ledger_party = "Customer:",
      .ledger_fourth = "Purch Ord #",
      .unapplied_text = "Cash Sale",
      .other_amount = "Non A/R Amt",
      .party_amount = "A/R Amount",
      .list_id = "Cust ID",
      .list_name_brief = "Customer Name",
      .list_name_full = "Customer Name and Address",
      .list_last_column = "Resale Number",
      .empty_range = 3700,
      .earliest_after = 3702,
      .list_message = 347,
      .ledger_message = 346,
      .aging_dialog = 173,
      .ledger_dialog = 174,
  };
  return side;
}

const SideDescription& Payables() {
  // With sign -1, a purchase stored as -500 prints as 500 under Credit and raises the running
  // balance by 500; a payment stored as 200 then lowers it to 300. The two blanks before "Vendor:"
  // give it the nine characters of "Customer:", so both colons end in the same column.
  static const SideDescription side{
      .side = Side::kPayables,
      .party_file = DataFile::kVendor,
      .record_size = kVendorRecordSize,
      .ledger_letter = 'P',
      .invoice_kind = JournalKind::kPurchase,
      .payment_kind = JournalKind::kCashDisbursements,
      .defaults = GeneralModule::kPayables,
      .sign = -1,
      .aging_days_1 = payables::AgingDays(1),
      .aging_heading_1 = payables::AgingHeading(1),
      .age_by = payables::kAgeBy,
      .standard_terms = payables::kTerms,
      .multiple_accounts = payables::kMultiplePayables,
      .last_payment_date = vendor::kLastPaymentDate,
      .last_payment_amount = vendor::kLastPaymentAmount,
      .amount_paid = journal::kPurchaseAmountPaid,
      .date_due = journal::kPurchaseDateDue,
      .party_word = "Vendor",
      .aging_title = " Aged Accounts Payable",
      .summary_title = "Payables Account Summary",
      .summary_total = "Total Payables",
      .list_title = " Vendor List",
      .ledger_title = " Vendor Ledgers",
      .ledger_party = "  Vendor:",
      .ledger_fourth = "Description",
      .unapplied_text = "Cash Purchase",
      .other_amount = "Non A/P Amt",
      .party_amount = "A/P Amount",
      .list_id = "Vend ID",
      .list_name_brief = "Vendor Name",
      .list_name_full = "Vendor Name and Address",
      .list_last_column = "Social Security #",
      .empty_range = 3800,
      .earliest_after = 3801,
      .list_message = 336,
      .ledger_message = 335,
      .aging_dialog = 170,
      .ledger_dialog = 171,
  };
  return side;
}

std::string ReportTitle(Destination destination, const char* name) {
  // Every destination other than the screen reads as "Print"; kScreen with " Vendor List" gives
  // "Display Vendor List".
  return std::string(destination == Destination::kScreen ? "Display" : "Print") + name;
}

double CreditLimit(const SideDescription& side, const GeneralRecord& defaults, const uint8_t* party_record) {
  // Any nonzero flag selects the standard terms, and the party's own limit is then ignored. The
  // terms lie at a different offset on each side, so `defaults` must come from this side's module.
  if (party_record[party::kUseStandard] != 0) {
    return GetStandardTerms(defaults, side.standard_terms).credit_limit;
  }
  return LoadAmount(party_record + party::kCreditLimit);
}

}  // namespace zan::arap
