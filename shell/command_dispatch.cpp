// Command dispatch: each menu command id runs one module's operation; afterwards every
// data file the command left open is closed. Ids whose module is not part of this build
// do nothing but close the data files.
#include <cstring>

#include "arap/arap_reports.h"
#include "company/chart_services.h"
#include "company/company.h"
#include "company/company_repair.h"
#include "company/customer.h"
#include "company/general_dialogs.h"
#include "company/gldefault.h"
#include "company/line_item.h"
#include "company/periods.h"
#include "company/vendor.h"
#include "journal/journal_entry.h"
#include "journal/posting.h"
#include "payroll/employee_maintenance.h"
#include "payroll/prreports.h"
#include "payroll/taxtable_load.h"
#include "payroll/taxtable_maintenance.h"
#include "platform/win/dialog.h"
#include "journal/journal_report.h"
#include "report/gl_reports.h"
#include "report/multiple_reports.h"
#include "report/opt.h"
#include "report/printer_setup.h"
#include "shell/app_state.h"
#include "shell/help.h"
#include "shell/zanmain.h"
#include "storage/data_access.h"
#include "ui/dialog_driver.h"

namespace zan {

namespace {

void run_about_box(HWND main_window) {
  AppState& app = App();
  // ShowHelp picks its topic from the current context, so F1 inside the box must find the About
  // topic. DialogBox returns only when the box is closed, and then the caller's context is put
  // back.
  WORD saved_context = CurrentHelpContext();
  SetHelpContext(kHelpAbout);
  DialogBox(app.instance, MAKEINTRESOURCE(20), main_window, ZANMAIN_ABOUT);
  SetHelpContext(saved_context);
}

// The defaults chooser: title 240, items 270 ("General Ledger") to 275 ("Global
// Options"). Each item's dialog belongs to its own module.
void run_defaults_chooser(HWND main_window) {
  constexpr WORD kDefaultsTitle = 240;
  constexpr WORD kDefaultsFirstItem = 270;
  // The chooser returns the id of the chosen item. Any value without a case, such as the result of
  // leaving it without a choice, does nothing.
  switch (ChooseSubmenu(main_window, kDefaultsTitle, kDefaultsFirstItem)) {
    case 270:
      EditRetainedEarnings(main_window);
      break;
    case 271:
      (void)EditReceivablesDefaults(main_window);
      break;
    case 272:
      (void)EditPayablesDefaults(main_window);
      break;
    case 273:
      (void)EditPayrollFields(main_window);
      break;
    case 274:
      (void)EditW2Boxes(main_window);
      break;
    // The chooser's last item shares its id with the menu command, and both run the same two
    // steps. A change here belongs in DispatchCommand as well.
    case kCmdGlobalOptions:
      if (RunGlobalOptions(App().instance, main_window)) ApplyOptionSwitches();
      break;
    default:
      break;
  }
}

// Opens a master file into its handle slot (the maintenance works on the open file);
// a failure has been shown by the data-access layer.
bool open_master_file(DataFile file) {
  // A reference to the slot itself, so that DbOpen stores the handle where the maintenance and the
  // final CloseAllDataFiles look for it.
  WORD& handle = App().data_file_handles[static_cast<size_t>(file)];
  // A handle other than 0 means the file is already open; it is used as it is, since a second open
  // would overwrite the handle and lose the first.
  return handle != 0 || DbOpen(&handle, DataFileName(file), OpenMode::kShared);
}

}  // namespace

// Carries the stored options over into the modules that act on them. Changing the option record
// alone has no effect on these settings, so this must run after each accepted edit.
void ApplyOptionSwitches() {
  // Any value other than 0 in the option counts as on.
  bool warn = Options()[options_record::kWarnUnsaved] != 0;
  SetUnsavedChangesWarning(warn ? UnsavedChangesWarning::kAsk : UnsavedChangesWarning::kOff);
  // The standard report fonts hold from the next report on.
  LOGFONT fonts[options_record::kFontCount];
  // The fonts lie in the record as raw bytes, and copying them out avoids reading LOGFONT
  // structures at an offset that may not be aligned. The record must hold kFontCount complete
  // structures from kFonts on, because the size copied comes from the local array.
  std::memcpy(fonts, Options().data() + options_record::kFonts, sizeof fonts);
  SetStandardReportFonts(fonts);
}

// Runs the operation to its end before returning. Each case leaves the switch with break, never
// with return, so that the closing of the data files at the bottom is reached whether the
// operation succeeded, failed or was given up. A new case must do the same.
void DispatchCommand(HWND main_window, WORD command) {
  switch (command) {
    case kCmdOpenCompany:
      (void)OpenCompany();
      break;
    case kCmdNewCompany:
      (void)CreateCompany();
      break;
    case kCmdDeleteCompany:
      DeleteCompany();
      break;
    case kCmdRepairCompany:
      RepairCompany();
      break;
    case kCmdModifyCompany:
      ModifyCompanyRecord();
      break;
    case kCmdExit:
      // Leaves by the same way as the Close item of the system menu, so the main window handles
      // both alike. SendMessage waits for that handling, and the data files are closed after it.
      SendMessage(main_window, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case kCmdAbout:
      run_about_box(main_window);
      break;
    case kCmdGlobalOptions:
      // The switches are applied only when the dialog reports success; otherwise the settings in
      // force stay.
      if (RunGlobalOptions(App().instance, main_window)) ApplyOptionSwitches();
      break;
    case kCmdChartOfAccounts:
      RunChartMaintenance(main_window, "");
      break;
    case kCmdDefaults:
      run_defaults_chooser(main_window);
      break;
    case kCmdAccountingPeriods:
      (void)RunPeriodDates(main_window, PeriodDatesMode::kMaintain);
      break;
    case kCmdCustomers:
      // This maintenance works on the handle in the slot, so it starts only if the file is open.
      // The line-item and vendor commands follow the same rule.
      if (open_master_file(DataFile::kCustomer)) RunCustomerMaintenance(main_window, "");
      break;
    case kCmdLineItems:
      if (open_master_file(DataFile::kLineItem)) RunLineItemMaintenance(main_window, "");
      break;
    case kCmdVendors:
      if (open_master_file(DataFile::kVendor)) RunVendorMaintenance(main_window, "");
      break;
    case kCmdDisplayGlReports:
      // Display and print commands come in pairs that call one function and differ only in the
      // destination. A new report group needs both cases.
      RunGlReports(main_window, Destination::kScreen, nullptr);
      break;
    case kCmdPrintGlReports:
      RunGlReports(main_window, Destination::kPrinter, nullptr);
      break;
    case kCmdDisplayPayrollReports:
      RunPayrollReports(main_window, Destination::kScreen, nullptr);
      break;
    case kCmdPrintPayrollReports:
      RunPayrollReports(main_window, Destination::kPrinter, nullptr);
      break;
    case kCmdDisplayJournals:
      RunJournalReports(main_window, Destination::kScreen, nullptr);
      break;
    case kCmdPrintJournals:
      RunJournalReports(main_window, Destination::kPrinter, nullptr);
      break;
    case kCmdDisplayPermanentLists:
      RunPermanentLists(main_window, Destination::kScreen, nullptr);
      break;
    case kCmdPrintPermanentLists:
      RunPermanentLists(main_window, Destination::kPrinter, nullptr);
      break;
    case kCmdDisplayArReports:
      RunArReports(main_window, Destination::kScreen, nullptr);
      break;
    case kCmdPrintArReports:
      RunArReports(main_window, Destination::kPrinter, nullptr);
      break;
    case kCmdDisplayApReports:
      RunApReports(main_window, Destination::kScreen, nullptr);
      break;
    case kCmdPrintApReports:
      RunApReports(main_window, Destination::kPrinter, nullptr);
      break;
    case kCmdPrinterSetup:
      PrinterSetupCommand(main_window);
      break;
    case kCmdMultipleReports:
      RunMultipleReports(main_window);
      break;
    case kCmdEmployees:
      RunEmployeeMaintenance(main_window, "");
      break;
    case kCmdCashDisbursementsJournal:
      RunJournalEntry(main_window, JournalKind::kCashDisbursements);
      break;
    case kCmdGeneralJournal:
      RunJournalEntry(main_window, JournalKind::kGeneral);
      break;
    case kCmdPurchaseJournal:
      RunJournalEntry(main_window, JournalKind::kPurchase);
      break;
    case kCmdCashReceiptsJournal:
      RunJournalEntry(main_window, JournalKind::kCashReceipts);
      break;
    case kCmdSalesJournal:
      RunJournalEntry(main_window, JournalKind::kSales);
      break;
    case kCmdPayrollJournal:
      RunJournalEntry(main_window, JournalKind::kPayroll);
      break;
    case kCmdTaxTables:
      RunTaxTableMaintenance(main_window, "");
      break;
    case kCmdLoadTaxTables:
      LoadTaxTables(main_window);
      break;
    case kCmdPostAll:
      (void)PostAllJournals(main_window);
      break;
    default:
      // The posting commands for single journals have no cases of their own. PostCommandKind tells
      // whether the id is one of them and fills in the journal, so kind is used only after it
      // answers true. Any other id falls through to the closing below.
      if (JournalKind kind; PostCommandKind(command, &kind)) (void)PostJournal(main_window, kind);
      break;
  }
  // Files opened by open_master_file have no other close in this dispatcher. No handle may
  // therefore be kept from one command to the next.
  CloseAllDataFiles();
}

}  // namespace zan
