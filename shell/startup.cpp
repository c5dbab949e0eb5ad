// Start-up of the program: the steps in their fixed order. A failing step ends the
// program with exit code 0; its message, if any, is the step's own.
#include <cctype>
#include <cstdio>

#include "dde/dde.h"
#include "platform/dde_bridge/dde_bridge.h"
#include "platform/win/profile.h"
#include "foundation/date_settings.h"
#include "foundation/messages.h"
#include "foundation/today.h"
#include "platform/win/dialog.h"
#include "platform/win/menu.h"
#include "platform/gdi/printer.h"
#include "report/opt.h"
#include "report/printer_setup.h"
#include "report/report.h"
#include "shell/app_state.h"
#include "storage/data_access.h"
#include "ui/controls.h"
#include "ui/dialog_driver.h"
#include "shell/help.h"
#include "shell/pickers.h"
#include "shell/zanmain.h"

namespace zan {

namespace {

constexpr int kTitleSize = 23;
constexpr char kApplicationName[] = "ZAN";

bool register_main_class(HINSTANCE instance) {
  WNDCLASS existing;
  if (GetClassInfo(instance, kApplicationName, &existing)) return true;
  WNDCLASS wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ZANMAIN_ZANWNDPROC;
  wc.hInstance = instance;
  wc.hIcon = LoadIcon(instance, kApplicationName);
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  wc.lpszMenuName = kApplicationName;
  wc.lpszClassName = kApplicationName;
  return RegisterClass(&wc) != 0;
}

int run_message_loop() {
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return 0;
}

// [ZAN] DDEBridge=No turns the local bridge off; a bridge that cannot start is a warning
// (the program runs on without it).
void start_dde_bridge(HWND main_window) {
  char setting[8] = {};
  GetProfileString(kApplicationName, "DDEBridge", "Yes", setting, sizeof setting);
  if (std::toupper(static_cast<unsigned char>(setting[0])) == 'N') return;
  std::string warning;
  if (!bridge::StartConfiguredDdeBridge(main_window, &warning)) std::fprintf(stderr, "zantrel: %s\n", warning.c_str());
}

}  // namespace

int ZanMain(HINSTANCE instance, HINSTANCE previous_instance, const char*, int show) {
  AppState& app = App();
  // 1-2: flags, instance, names.
  app.shut_down_done = false;
  app.instance = instance;
  app.previous_instance = previous_instance;
  app.application_name = kApplicationName;
  app.title = LoadText(Msg(0));
  if (app.title.size() > kTitleSize - 1) app.title.resize(kTitleSize - 1);

  // 3: the user-interface framework: the caption of every message box, the date
  // settings of the profile, and the storage engine.
  SetMessageCaption(app.title);
  LoadDateSettings();
  DbInitialise();
  SetFileStatusReader([](WORD file) { return DbLastStatus(file); });
  if (!RegisterFrameworkClasses(instance)) return 0;

  // 4: data-file names and handles.
  LoadDataFileNames();

  // 5: help flags.
  ClearHelpFlags();

  // 6: today. Taken from the clock as numbers: read back from a month/day/year text it
  // would swap day and month under the other date orders.
  app.today = Today();

  // 7: no company is open.
  app.company_open = false;

  // 8: the main window class (registered when this process does not have it yet).
  if (!register_main_class(instance)) return 0;

  // 9: the record picker classes (over "TOV_Edit", registered in step 3).
  if (!RegisterPickerClasses(instance)) return 0;

  // 10: both menus.
  app.company_menu = LoadMenu(instance, "ZAN2");
  app.no_company_menu = LoadMenu(instance, "ZAN");

  // 11: the main window.
  app.main_window = CreateWindow(kApplicationName, app.title.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                                 CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, instance, nullptr);
  if (app.main_window == 0) return 0;

  // 12: the system menu gains a separator and "About...".
  HMENU system_menu = GetSystemMenu(app.main_window, FALSE);
  ChangeMenu(system_menu, 0, nullptr, kCmdSystemMenuSeparator, MF_APPEND | MF_SEPARATOR);
  ChangeMenu(system_menu, 0, "&About...", kCmdAbout, MF_APPEND | MF_STRING);

  // 13.
  ShowWindow(app.main_window, show);
  UpdateWindow(app.main_window);

  // 14: the default data path holds HELP.DAT (the user may correct it, or cancel).
  if (!CheckDataPath(instance, app.main_window)) {
    DestroyWindow(app.main_window);
    return 0;
  }

  // 15: the options record, created with its defaults when missing.
  if (!LoadOptions(OptionsLock::kRelease)) {
    DestroyWindow(app.main_window);
    return 0;
  }

  // The report engine and the printers: the built-in drivers, the default printer when
  // none is named, the report window class.
  gdi::RegisterBuiltInPrinterDrivers();
  EnsureDefaultPrinter();
  const LOGFONT no_fonts[options_record::kFontCount] = {};
  if (!InitReports(instance, app.application_name, no_fonts)) {
    DestroyWindow(app.main_window);
    return 0;
  }
  ApplyOptionSwitches();

  // 16: the framework learns the main window; no company is open yet.
  SetMainWindowAndCompany(app.main_window, "");

  // 17: a second copy runs only in shared-access mode.
  if (previous_instance != 0 && !DbSharedAccessActive()) {
    ShowMessage(Msg(1));
    DestroyWindow(app.main_window);
    return 0;
  }

  // 18: the DDE server, which answers only while shared access is active, and the local
  // bridge to it unless the profile turns it off.
  (void)StartDdeServer(instance);
  start_dde_bridge(app.main_window);

  // 19: the F1 filter for dialogs.
  app.f1_filter = MakeProcInstance(ZANMAIN_CHECKFORF1, instance);
  app.previous_hook = SetWindowsHook(WH_MSGFILTER, app.f1_filter);

  // 20-21.
  SetHelpContext(kHelpNoCompany);
  return run_message_loop();
}

}  // namespace zan
