// The six journals side by side: dialog, help, party file, where the defaults keep the
// journal's account, and how the running total is shown.
#include "journal/journal_entry.h"

#include <cstring>

#include "shell/help_contexts.h"

namespace zan {

namespace {

// The running total shows the check or invoice amount as the user thinks of it: the
// header of a receipt or a sale is a debit, of a disbursement, a purchase or a paycheck a
// credit; the general journal shows its running balance as it stands.
constexpr JournalKindSetup kSetups[kJournalKindCount] = {
    {JournalKind::kGeneral, 140, kHelpGeneralJournal, DataFile::kCompany, GeneralModule::kLedger, -1, -1, -1, 0,
     Msg(2451), Msg(0), 1},
    {JournalKind::kCashReceipts, 142, kHelpCashReceiptsJournal, DataFile::kCustomer, GeneralModule::kReceivables,
     receivables::kCashAccount, receivables::kDiscountsAccount, receivables::kMultipleCash, 203, Msg(2402), Msg(2453),
     1},
    {JournalKind::kCashDisbursements, 141, kHelpCashDisbursementsJournal, DataFile::kVendor, GeneralModule::kPayables,
     payables::kCashAccount, payables::kDiscountsAccount, payables::kMultipleCash, 203, Msg(2403), Msg(2454), -1},
    {JournalKind::kSales, 144, kHelpSalesJournal, DataFile::kCustomer, GeneralModule::kReceivables,
     receivables::kReceivablesAccount, -1, receivables::kMultipleReceivables, 204, Msg(2402), Msg(2453), 1},
    {JournalKind::kPurchase, 143, kHelpPurchaseJournal, DataFile::kVendor, GeneralModule::kPayables,
     payables::kPayablesAccount, -1, payables::kMultiplePayables, 205, Msg(2403), Msg(2454), -1},
    {JournalKind::kPayroll, 145, kHelpPayrollJournal, DataFile::kEmployee, GeneralModule::kPayroll,
     payroll::kCashAccount, -1, payroll::kMultipleCash, 203, Msg(2406), Msg(2455), -1},
};

}  // namespace

const JournalKindSetup& KindSetup(JournalKind kind) { return kSetups[static_cast<int>(kind)]; }

JournalContext* JournalContextOf(MaintenanceBlock* block) {
  JournalContext* ctx = nullptr;
  std::memcpy(&ctx, block->module_data, sizeof ctx);
  return ctx;
}

}  // namespace zan
