// The shut-down routine and closing the data files.
#include "dde/dde.h"
#include "platform/dde_bridge/dde_bridge.h"
#include "platform/win/hooks.h"
#include "platform/win/menu.h"
#include "shell/app_state.h"
#include "shell/zanmain.h"
#include "storage/data_access.h"

namespace zan {

void CloseAllDataFiles() {
  // COMPANY, CHART, CUSTOMER, EMPLOYEE, GENERAL, JOURNAL, LINEITEM, REPORT, VENDOR,
  // TAXTABLE, SUPPJRNL; OPTIONS.DAT stays open. Closing through the data-access layer
  // clears the handle, which must never outlive its file (handles are reused).
  static constexpr DataFile kOrder[] = {DataFile::kCompany,  DataFile::kChart,    DataFile::kCustomer,
                                        DataFile::kEmployee, DataFile::kGeneral,  DataFile::kJournal,
                                        DataFile::kLineItem, DataFile::kReport,   DataFile::kVendor,
                                        DataFile::kTaxTable, DataFile::kSuppJournal};
  AppState& app = App();
  for (DataFile file : kOrder) DbClose(&app.data_file_handles[static_cast<int>(file)]);
}

void RunShutdown() {
  AppState& app = App();
  if (app.shut_down_done) return;
  app.shut_down_done = true;

  // The smallest stack ever left over ("UnusedStack") has no measure on this platform,
  // so the key is left alone.
  bridge::StopDdeBridge();  // its clients hear TERMINATED for every conversation
  EndDdeConversations();  // every client is told before the windows go
  CloseAllDataFiles();
  DbCloseAllFiles();  // aborts an open transaction first

  if (app.f1_filter != nullptr) {
    UnhookWindowsHook(WH_MSGFILTER, app.f1_filter);
    FreeProcInstance(app.f1_filter);
    app.f1_filter = nullptr;
  }
  if (app.main_window != 0 && IsWindow(app.main_window)) SetMenu(app.main_window, 0);
  if (app.company_menu != 0) DestroyMenu(app.company_menu);
  if (app.no_company_menu != 0) DestroyMenu(app.no_company_menu);
  app.company_menu = 0;
  app.no_company_menu = 0;
}

}  // namespace zan
