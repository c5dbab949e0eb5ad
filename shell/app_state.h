// The application-wide values of one program copy: what the other modules read of the
// shell (instance, main window, menus, data-file names and handles, today, flags).
#pragma once
#include <array>
#include <string>

#include "foundation/dates.h"
#include "platform/win/hooks.h"
#include "platform/win/win_types.h"

namespace zan {

// Slots of the data-file names (loaded from messages 50..62 at start-up).
enum class DataFile : int {
  kCompany = 0,   // 50 COMPANY.DAT
  kChart,         // 51 CHART.DAT
  kEmployee,      // 52 EMPLOYEE.DAT
  kGeneral,       // 53 GENERAL.DAT
  kJournal,       // 54 JOURNAL.DAT
  kReport,        // 55 REPORT.DAT
  kCustomer,      // 56 CUSTOMER.DAT
  kVendor,        // 57 VENDOR.DAT
  kLineItem,      // 58 LINEITEM.DAT
  kTaxTable,      // 59 TAXTABLE.DAT
  kOptions,       // 60 OPTIONS.DAT
  kHelp,          // 61 HELP.DAT (a text file; it has no handle)
  kSuppJournal,   // 62 SUPPJRNL.DAT
};
constexpr int kDataFileNames = 13;
constexpr int kFirstDataFileMessage = 50;
constexpr int kDataFileNameSize = 13;
// The open company's short name: up to 12 characters and the NUL.
constexpr int kShortNameSize = 13;

struct AppState {
  HINSTANCE instance = 0;
  HINSTANCE previous_instance = 0;
  std::string application_name;   // "ZAN": class, icon, menu and profile section name
  std::string title;               // string 0, at most 23 bytes
  HWND main_window = 0;
  HMENU company_menu = 0;          // "ZAN2"
  HMENU no_company_menu = 0;       // "ZAN"
  HOOKPROC f1_filter = nullptr;    // the installed message filter
  HOOKPROC previous_hook = nullptr;
  bool shut_down_done = false;
  bool company_open = false;
  char short_name[kShortNameSize] = {};  // the company's directory name, upper-case
  Date today;                      // read at start-up and whenever a company is opened
  std::array<std::string, kDataFileNames> data_file_names;
  // One handle per data file with a slot (all but HELP.DAT); 0 = closed.
  std::array<WORD, kDataFileNames> data_file_handles{};
};

AppState& App();

const std::string& DataFileName(DataFile file);

// Loads the data-file names from their messages and marks every file closed (start-up,
// and tests that work on company files without the shell).
void LoadDataFileNames();

}  // namespace zan
