// The company chooser (dialog 81): the subdirectories of a directory, by default the
// data path, one of which the user picks as the company to work on.
#include <cctype>
#include <cstring>

#include "company/company.h"
#include "company/company_internal.h"
#include "foundation/messages.h"
#include "platform/dos/dos.h"
#include "platform/win/dialog.h"
#include "platform/win/message_box.h"
#include "report/opt.h"
#include "shell/app_state.h"
#include "shell/help.h"
#include "shell/help_contexts.h"
#include "ui/dialog_driver.h"

namespace zan {

namespace company_detail {

bool EnterDirectory(std::string_view path) {
  const char saved_drive = dos::GetCurrentDrive();
  if (path.size() >= 2 && path[1] == ':') {
    if (dos::Failed(dos::SetCurrentDrive(path[0]))) return false;
    if (path.size() == 2) return true;
  }
  if (dos::Failed(dos::ChangeDirectory(path))) {
    (void)dos::SetCurrentDrive(saved_drive);
    return false;
  }
  return true;
}

std::string CompanyDataPath() {
  constexpr size_t kDataPathSize = 63;
  std::string path = DataPath();
  if (path.size() > kDataPathSize) path.resize(kDataPathSize);
  return path;
}

int ShowCompanyBox(MessageNumber number, std::string_view caption, UINT style) {
  std::string text = LoadText(number);
  std::string title(caption);
  return MessageBox(App().main_window, text.c_str(), title.c_str(), style);
}

}  // namespace company_detail

using company_detail::EnterDirectory;

std::vector<std::string> ListCompanyDirectories(std::string_view directory) {
  std::vector<std::string> names;
  std::string prefix(directory);
  if (!prefix.empty() && prefix.back() != '\\' && prefix.back() != ':') prefix += '\\';
  dos::FindData find;
  for (dos::DosError e = dos::FindFirst(prefix + "*.*", dos::kAttrDirectory, &find); !dos::Failed(e);
       e = dos::FindNext(&find)) {
    if (find.attributes != dos::kAttrDirectory || find.name.empty() || find.name[0] == '.') continue;
    names.push_back(find.name);
  }
  return names;
}

void MakeDataPathCurrent() {
  if (!EnterDirectory(company_detail::CompanyDataPath())) ShowMessage(Msg(5201));
}

namespace {

constexpr int kDirectoryTextSize = 63;

// What the chooser keeps while it runs: the work area and the directory listed now.
struct ChooserState {
  CompanyWorkArea* area = nullptr;
  std::string listed;
};

ChooserState* state_of(HWND dialog) {
  return reinterpret_cast<ChooserState*>(GetWindowLongPtr(dialog, GWL_USERDATA));
}

// Lists the companies of `directory`, which becomes the current directory; a directory
// that cannot be entered leaves the list empty.
void fill_list(HWND dialog, ChooserState* state, const std::string& directory) {
  state->listed = directory;
  SendDlgItemMessage(dialog, kChooserListItem, LB_RESETCONTENT, 0, 0);
  if (!EnterDirectory(directory)) return;
  for (const std::string& name : ListCompanyDirectories(directory))
    SendDlgItemMessage(dialog, kChooserListItem, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

std::string directory_text(HWND dialog) {
  char text[kDirectoryTextSize + 1] = {};
  GetDlgItemText(dialog, kChooserDirectoryItem, text, sizeof text);
  return text;
}

void refuse_empty_choice(HWND dialog) {
  MessageBeep(0);
  std::string text = LoadText(Msg(1812));
  std::string caption = LoadText(Msg(1813));
  MessageBox(dialog, text.c_str(), caption.c_str(), MB_OK | MB_ICONSTOP);
}

void choose(HWND dialog, ChooserState* state) {
  LRESULT selection = SendDlgItemMessage(dialog, kChooserListItem, LB_GETCURSEL, 0, 0);
  if (selection == LB_ERR) {
    refuse_empty_choice(dialog);
    return;
  }
  char name[256] = {};
  SendDlgItemMessage(dialog, kChooserListItem, LB_GETTEXT, static_cast<WPARAM>(selection),
                     reinterpret_cast<LPARAM>(name));
  // The list holds directory names of up to 12 characters; a longer one is no company.
  const size_t length = std::strlen(name);
  if (length > kShortNameSize - 1 || dos::Failed(dos::ChangeDirectory(name))) {
    // The directory went away (or cannot be a company): show what is there now.
    MessageBeep(0);
    fill_list(dialog, state, state->listed);
    return;
  }
  std::memset(state->area->short_name, 0, kShortNameSize);
  std::memcpy(state->area->short_name, name, length);
  std::memcpy(App().short_name, state->area->short_name, kShortNameSize);
  EndDialog(dialog, 1);
}

void cancel(HWND dialog, ChooserState* state) {
  std::memset(state->area->short_name, 0, kShortNameSize);
  std::memset(App().short_name, 0, kShortNameSize);
  EndDialog(dialog, 0);
}

BOOL on_command(HWND dialog, ChooserState* state, WPARAM wParam, LPARAM lParam) {
  const WORD notification = HIWORD(static_cast<DWORD>(lParam));
  switch (wParam) {
    case IDOK:
      choose(dialog, state);
      return TRUE;
    case IDCANCEL:
      cancel(dialog, state);
      return TRUE;
    case kChooserListItem:
      if (notification == LBN_DBLCLK) choose(dialog, state);
      return TRUE;
    case kChooserDirectoryItem: {
      // Every notification of the edit re-reads the directory; the same text lists the
      // same directory, so the selection is kept then.
      std::string directory = directory_text(dialog);
      if (directory != state->listed) fill_list(dialog, state, directory);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

BOOL COMPANY_CHOOSECOMPANY(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  ChooserState* state = state_of(dialog);
  switch (msg) {
    case WM_INITDIALOG: {
      state = reinterpret_cast<ChooserState*>(lParam);
      SetWindowLongPtr(dialog, GWL_USERDATA, lParam);
      SetDlgItemText(dialog, kChooserTitleItem, state->area->title);
      const std::string path = company_detail::CompanyDataPath();
      fill_list(dialog, state, path);
      SetDlgItemText(dialog, kChooserDirectoryItem, path.c_str());
      SetFocus(GetDlgItem(dialog, kChooserListItem));
      return FALSE;
    }
    case WM_COMMAND:
      if (state == nullptr) return FALSE;
      return on_command(dialog, state, wParam, lParam);
    default:
      return FALSE;
  }
}

bool ChooseCompany(std::string_view title, WORD help_context) {
  CompanyWorkArea area;
  std::strncpy(area.title, std::string(title).c_str(), kWorkTitleSize - 1);
  ChooserState state;
  state.area = &area;
  // Set here rather than by RunDialog, which takes 0 as "keep the current context": the
  // Repair chooser's context is 0, for which help says it has nothing.
  const WORD outer_context = CurrentHelpContext();
  SetHelpContext(help_context);
  int result = RunDialog(App().instance, kChooserDialog, App().main_window, COMPANY_CHOOSECOMPANY,
                         reinterpret_cast<LPARAM>(&state));
  SetHelpContext(outer_context);
  return result == 1;
}

}  // namespace zan
