// Every help context the program sets: the number of the HELP.DAT topic that F1 and the
// Help buttons show while that window or dialog is current. A context used anywhere in
// the program is named here, so that the help file can be checked to have each topic.
#pragma once
#include <cstdint>

namespace zan {

enum HelpContext : uint16_t {
  kHelpAbout = 0,               // the About box: no topic (message 600)
  kHelpRepairCompany = 0,       // the company chooser for Repair: no topic
  kHelpNoCompany = 1,           // main window, no company open
  kHelpCompanyOpen = 2,         // main window with a company open
  kHelpOpenCompany = 3,         // the company chooser for Open
  kHelpDeleteCompany = 4,       // the company chooser for Delete
  kHelpNewCompany = 5,          // the company dialog when creating
  kHelpChart = 6,               // chart of accounts maintenance
  kHelpCopyCompany = 7,         // copy basic information from another company
  kHelpPeriodDates = 8,         // accounting period dates
  kHelpPayrollFields = 9,       // payroll field definitions
  kHelpReceivablesDefaults = 10,
  kHelpPayablesDefaults = 11,
  kHelpRetainedEarnings = 12,   // general ledger defaults: retained earnings account
  kHelpDunningMessages = 13,
  kHelpEmployees = 16,
  kHelpCustomers = 17,
  kHelpVendors = 18,
  kHelpLineItems = 24,
  kHelpSubmenuChooser = 25,
  kHelpModifyCompany = 34,
  kHelpBackUp = 42,
  kHelpRestore = 43,
  kHelpBudgets = 44,
  kHelpTaxTables = 45,
  kHelpW2Boxes = 46,
  kHelpSelectField = 47,
  kHelpMaintenanceGeneral = 51,  // general topic on top of a maintenance dialog's help
  kHelpJournalGeneral = 52,      // general topic on top of a journal's help
  kHelpPayrollTaxReport = 55,
  kHelpExceptionReport = 56,
  kHelpCheckRegister = 57,
  kHelpPartyList = 60,
  kHelpPartyLedgers = 61,
  kHelpDiscount = 66,
  kHelpGeneralJournal = 67,
  kHelpSalesJournal = 68,
  kHelpPayrollJournal = 69,
  kHelpPurchaseJournal = 70,
  kHelpCashReceiptsJournal = 71,
  kHelpCashDisbursementsJournal = 72,
};

}  // namespace zan
