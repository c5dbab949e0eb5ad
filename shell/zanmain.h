// The application shell: start-up, the main window, command dispatch and shut-down.
#pragma once
#include "platform/win/hooks.h"
#include "platform/win/window.h"
#include "shell/help.h"
#include "shell/help_contexts.h"

namespace zan {

// Command ids of the menus ZAN and ZAN2 (the WM_COMMAND ids of their items).
enum Command : WORD {
  kCmdOpenCompany = 1,
  kCmdNewCompany = 2,
  kCmdDeleteCompany = 3,
  kCmdRepairCompany = 4,
  kCmdExit = 5,
  kCmdAbout = 6,
  kCmdChartOfAccounts = 10,
  kCmdCustomers = 11,
  kCmdDefaults = 12,
  kCmdEmployees = 13,
  kCmdLineItems = 14,
  kCmdModifyCompany = 15,
  kCmdAccountingPeriods = 16,
  kCmdVendors = 18,
  kCmdTaxTables = 19,
  kCmdCashDisbursementsJournal = 30,
  kCmdGeneralJournal = 31,
  kCmdPurchaseJournal = 32,
  kCmdCashReceiptsJournal = 33,
  kCmdSalesJournal = 34,
  kCmdPayrollJournal = 35,
  kCmdDisplayGlReports = 51,
  kCmdDisplayJournals = 52,
  kCmdDisplayPermanentLists = 53,
  kCmdPrintGlReports = 71,
  kCmdPrintJournals = 72,
  kCmdPrintPermanentLists = 73,
  kCmdPrinterSetup = 78,
  kCmdMultipleReports = 79,
  kCmdLoadTaxTables = 96,
  kCmdGlobalOptions = 275,
  kCmdSystemMenuSeparator = 999,
};


// Program entry: runs start-up and the message loop; answers the exit code.
int ZanMain(HINSTANCE instance, HINSTANCE previous_instance, const char* command_line, int show);

LRESULT ZANMAIN_ZANWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ZANMAIN_CHECKFORF1(int code, WPARAM wParam, MSG* msg);
BOOL ZANMAIN_ABOUT(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL ZANMAIN_CHOOSESUBMENU(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

// The submenu chooser (dialog 21): the message number of the chosen item, 0 if cancelled.
WORD ChooseSubmenu(HWND parent, WORD title_message, WORD first_item_message);

// Hands the switches of the options record to the modules that follow them (the dialog
// driver's unsaved-changes warning); after loading the options and after they change.
void ApplyOptionSwitches();

// Runs one menu command, then closes every data file the command left open.
void DispatchCommand(HWND main_window, WORD command);

// Closes each open company data file (not OPTIONS.DAT), leaving its handle 0.
void CloseAllDataFiles();

// The shut-down routine; runs at most once per program run.
void RunShutdown();

}  // namespace zan
