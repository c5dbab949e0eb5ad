// Opening a journal: its files, the module defaults, the journal's account (chosen each
// time, or checked in the chart), then the dialog under the dialog driver.
#include <cstring>
#include <memory>
#include <vector>

#include "company/chart_services.h"
#include "company/periods.h"
#include "foundation/messages.h"
#include "journal/journal_aux_dialogs.h"
#include "journal/journal_entry.h"
#include "platform/win/dialog.h"
#include "storage/data_access.h"
#include "ui/controls.h"
#include "ui/dlgboxops.h"

namespace zan {

namespace {

namespace ids = journal_ids;

// Step 1: the files of the kind, into their slots. A failure closes what was opened
// here (the data-access layer has said why) and the dialog is not opened.
class JournalFiles {
 public:
  explicit JournalFiles(JournalKind kind) {
    files_ = {DataFile::kJournal, DataFile::kChart, DataFile::kSuppJournal};
    switch (kind) {
      case JournalKind::kCashReceipts: files_.push_back(DataFile::kCustomer); break;
      case JournalKind::kCashDisbursements:
      case JournalKind::kPurchase: files_.push_back(DataFile::kVendor); break;
      case JournalKind::kSales:
        files_.push_back(DataFile::kCustomer);
        files_.push_back(DataFile::kLineItem);
        break;
      case JournalKind::kPayroll:
        files_.push_back(DataFile::kEmployee);
        files_.push_back(DataFile::kTaxTable);
        break;
      case JournalKind::kGeneral: break;
    }
  }
  JournalFiles(const JournalFiles&) = delete;
  JournalFiles& operator=(const JournalFiles&) = delete;
  ~JournalFiles() { close(); }

  [[nodiscard]] bool open() {
    for (DataFile f : files_) {
      WORD& handle = App().data_file_handles[static_cast<size_t>(f)];
      if (handle != 0) continue;
      if (!DbOpen(&handle, DataFileName(f), OpenMode::kShared)) {
        close();
        return false;
      }
      opened_.push_back(f);
    }
    return true;
  }
  void close() {
    for (DataFile f : opened_) DbClose(&App().data_file_handles[static_cast<size_t>(f)]);
    opened_.clear();
  }

 private:
  std::vector<DataFile> files_;
  std::vector<DataFile> opened_;
};

struct ChoiceParam {
  int dialog;
  std::string* account;
};

// Steps 3 to 5: the defaults, the journal's account and the discount account.
bool load_defaults(JournalContext& ctx, HWND owner) {
  const JournalKindSetup& s = *ctx.setup;
  if (!ReadModuleDefaults(ctx.ledger, static_cast<uint16_t>(GeneralModule::kLedger))) return false;
  if (s.kind == JournalKind::kGeneral) {
    // The general journal has no account of its own to check; what it cannot do without
    // are the dates of the current period.
    const int current = CurrentPeriod(ctx.ledger);
    if (!IsValidDate(PeriodFirstDate(ctx.ledger, current)) || !IsValidDate(PeriodLastDate(ctx.ledger, current))) {
      ShowMessage(s.missing_defaults);
      return false;
    }
    return true;
  }
  GeneralRecord defaults{};
  if (!ReadModuleDefaults(defaults, static_cast<uint16_t>(s.module))) return false;
  ctx.account = GetGeneralText(defaults, s.account_offset, general::kAccountSize);
  if (s.discount_offset >= 0) ctx.discount_account = GetGeneralText(defaults, s.discount_offset, general::kAccountSize);
  if (s.kind == JournalKind::kCashReceipts) {
    ctx.prepayment_account = GetGeneralText(defaults, receivables::kReceivablesAccount, general::kAccountSize);
  } else if (s.kind == JournalKind::kCashDisbursements) {
    ctx.prepayment_account = GetGeneralText(defaults, payables::kPayablesAccount, general::kAccountSize);
  }
  if (s.kind == JournalKind::kSales) {
    ctx.sales_tax_account = GetGeneralText(defaults, receivables::kSalesTaxAccount, general::kAccountSize);
  }
  if (s.kind == JournalKind::kPayroll) {
    std::memcpy(ctx.payroll_fields.data(), defaults.data() + payroll::kDefinitionsOffset, payroll::kDefinitionsSize);
  }
  ctx.chosen_each_time = s.multiple_offset >= 0 && defaults[s.multiple_offset] == 1;
  if (ctx.chosen_each_time) {
    ChoiceParam param{s.choice_dialog, &ctx.account};
    return RunDialog(App().instance, s.choice_dialog, owner, JOURNAL_JRNLACNTPROC, reinterpret_cast<LPARAM>(&param)) ==
           IDOK;
  }
  if (!AccountOnFile(ctx.account)) {
    ShowMessage(s.missing_defaults);
    return false;
  }
  if (IsCashKind(s.kind) && !AccountOnFile(ctx.discount_account)) {
    ShowMessage(s.missing_defaults);
    return false;
  }
  return true;
}

}  // namespace

void RunJournalEntry(HWND owner, JournalKind kind) {
  JournalFiles files(kind);
  if (!files.open()) return;
  auto ctx = std::make_unique<JournalContext>();
  ctx->setup = &KindSetup(kind);
  if (!load_defaults(*ctx, owner)) return;
  JournalContext* address = ctx.get();
  MaintenanceSetup setup;
  setup.template_id = ctx->setup->dialog;
  setup.help_context = ctx->setup->help_context;
  setup.owner = owner;
  setup.initial_id = "";
  setup.callback = JOURNAL_JRNLCALLBACKPROC;
  setup.key_width = 9;
  setup.list_control = ids::kEntries;
  setup.id_control = ids::kTransaction;
  setup.file_handle = App().data_file_handles[static_cast<size_t>(DataFile::kJournal)];
  setup.module_data = &address;
  setup.module_data_size = sizeof address;
  (void)RunMaintenanceDialog(setup);
}

}  // namespace zan

// The journal's account chosen on opening (203..205): OK takes an account of the chart.
BOOL JOURNAL_JRNLACNTPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  using namespace zan;
  auto* param = AuxParam<ChoiceParam>(dialog, msg, lParam);
  if (param == nullptr) return FALSE;
  if (msg == WM_INITDIALOG) {
    ShowChosenAccount(dialog, *param->account);
    return TRUE;
  }
  if (msg != WM_COMMAND) return FALSE;
  if (ChosenAccountLeft(dialog, wParam, lParam)) return TRUE;
  return AuxOkCancel(dialog, wParam, [&] {
    const std::optional<std::string> account = TakeChosenAccount(dialog);
    if (account) *param->account = *account;
    return account.has_value();
  });
}
