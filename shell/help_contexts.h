// Every help context the program sets: the number of the HELP.DAT topic that F1 and the
// Help buttons show while that window or dialog is current. A context used anywhere in
// the program is named here, so that the help file can be checked to have each topic
// (tests/shell walks this table against the built HELP.DAT and scans the sources for
// contexts set by number). Keep the entries ordered by number, one a line.
#pragma once
#include <cstdint>

namespace zan {

enum HelpContext : uint16_t {
  kHelpAbout = 0,                     // the About box: no topic (message 600)
  kHelpRepairCompany = 0,             // the company chooser for Repair: no topic
  kHelpNoCompany = 1,                 // main window, no company open
  kHelpCompanyOpen = 2,               // main window with a company open
  kHelpOpenCompany = 3,               // the company chooser for Open
  kHelpDeleteCompany = 4,             // the company chooser for Delete
  kHelpNewCompany = 5,                // the company dialog when creating
  kHelpChart = 6,                     // chart of accounts maintenance
  kHelpCopyCompany = 7,               // copy basic information from another company
  kHelpPeriodDates = 8,               // accounting period dates
  kHelpPayrollFields = 9,             // payroll field definitions
  kHelpReceivablesDefaults = 10,      // accounts receivable set-up parameters
  kHelpPayablesDefaults = 11,         // accounts payable set-up parameters
  kHelpRetainedEarnings = 12,         // general ledger defaults: retained earnings account
  kHelpDunningMessages = 13,          // customer statement dunning messages
  kHelpEmployees = 16,                // employee maintenance
  kHelpCustomers = 17,                // customer maintenance
  kHelpVendors = 18,                  // vendor maintenance
  kHelpLineItems = 24,                // line item maintenance
  kHelpSubmenuChooser = 25,           // the submenu chooser
  kHelpModifyCompany = 34,            // the company dialog when changing name and address
  kHelpBackUp = 42,                   // back up a company
  kHelpRestore = 43,                  // restore a company
  kHelpBudgets = 44,                  // an account's budgets
  kHelpTaxTables = 45,                // payroll tax table maintenance
  kHelpW2Boxes = 46,                  // W-2 form box definitions
  kHelpSelectField = 47,              // the payroll field list of a W-2 box
  kHelpMaintenanceGeneral = 51,       // general topic on top of a maintenance dialog's help
  kHelpJournalGeneral = 52,           // general topic on top of a journal's help
  kHelpTaxDeposits = 54,              // tax deposits asked before printing 941, 940, DE-3
  kHelpPayrollTaxReport = 55,         // payroll tax report: the tax to report
  kHelpExceptionReport = 56,          // payroll exception report parameters
  kHelpCheckRegister = 57,            // check register parameters
  kHelpPartyList = 60,                // customer or vendor list parameters
  kHelpPartyLedgers = 61,             // customer or vendor ledgers parameters
  kHelpDiscount = 66,                 // discount information of an invoice
  kHelpGeneralJournal = 67,
  kHelpSalesJournal = 68,
  kHelpPayrollJournal = 69,
  kHelpPurchaseJournal = 70,
  kHelpCashReceiptsJournal = 71,
  kHelpCashDisbursementsJournal = 72,
};

}  // namespace zan
