// Command dispatch: each menu command id runs one module's operation; afterwards every
// data file the command left open is closed. Ids whose module is not part of this build
// do nothing but close the data files.
#include "company/company.h"
#include "platform/win/dialog.h"
#include "report/opt.h"
#include "ui/dialog_driver.h"
#include "shell/app_state.h"
#include "shell/help.h"
#include "shell/zanmain.h"

namespace zan {

namespace {

void run_about_box(HWND main_window) {
  AppState& app = App();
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
  ChooseSubmenu(main_window, kDefaultsTitle, kDefaultsFirstItem);
}

}  // namespace

void ApplyOptionSwitches() {
  bool warn = Options()[options_record::kWarnUnsaved] != 0;
  SetUnsavedChangesWarning(warn ? UnsavedChangesWarning::kAsk : UnsavedChangesWarning::kOff);
}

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
    case kCmdModifyCompany:
      ModifyCompanyRecord();
      break;
    case kCmdExit:
      SendMessage(main_window, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case kCmdAbout:
      run_about_box(main_window);
      break;
    case kCmdGlobalOptions:
      if (RunGlobalOptions(App().instance, main_window)) ApplyOptionSwitches();
      break;
    case kCmdDefaults:
      run_defaults_chooser(main_window);
      break;
    default:
      break;
  }
  CloseAllDataFiles();
}

}  // namespace zan
