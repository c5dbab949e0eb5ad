/*
 * Lets the user pick or type a file name in a modal dialog and hands it back with its directory.
 * GetFileName keeps the result on its own stack and passes its address through lParam;
 * GETFNBOXMANAGER stores that in the window's user data, where later messages find it. A name
 * chosen in the list goes into the edit item first and accept reads it back from there, so typed
 * and picked names pass the same tests. Only accept fills the choice and ends the dialog with
 * IDOK.
 */
#include "ui/getfnbox.h"

#include <cctype>
#include <cstring>

#include "foundation/messages.h"
#include "platform/win/dialog.h"
#include "ui/dialog_driver.h"

namespace zan {
namespace {

constexpr size_t kMaxNameLength = 12;  // 8 + "." + 3
// Longer than a name may be, so that an overlong one reaches accept and is refused with a message
// instead of being cut while typed.
constexpr int kEditLimit = 64;

struct FileNameBox {
  const FileNameRequest* request;
  FileNameChoice choice;
};

std::string trimmed_item(HWND dialog, int item) {
  char buffer[kEditLimit + 1] = {};
  GetDlgItemText(dialog, item, buffer, sizeof buffer);
  std::string text(buffer);
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Lists `path_spec` (directory part and pattern); false when the directory does not exist.
bool list_directory(HWND dialog, const std::string& path_spec) {
  char buffer[160] = {};
  std::strncpy(buffer, path_spec.c_str(), sizeof buffer - 1);
  // DlgDirList writes into its path argument, hence the copy. On success it also makes the listed
  // directory the current one, so open_selected can pass a relative entry such as "SUB\*.*".
  return DlgDirList(dialog, buffer, kFileNameListItem, kFileNamePathItem, DDL_DIRECTORY | DDL_DRIVES) != 0;
}

const std::string& pattern_of(const FileNameBox& box) { return box.request->pattern; }

// The selected line as a directory or drive to move to ("name\", "x:"), or as a file
// name; answers whether it is a directory or drive.
bool selected_entry(HWND dialog, std::string* entry) {
  char buffer[128] = {};
  const BOOL directory = DlgDirSelect(dialog, buffer, kFileNameListItem);
  *entry = buffer;
  return directory != 0;
}

void file_chosen(HWND dialog, std::string name) {
  if (!name.empty() && name.back() == '.') name.pop_back();  // DlgDirSelect's "no extension" dot
  SetDlgItemText(dialog, kFileNameEditItem, upper(name).c_str());
}

void refuse(HWND dialog, MessageNumber message) {
  ShowMessage(message);
  const HWND edit = GetDlgItem(dialog, kFileNameEditItem);
  SetFocus(edit);
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

void accept(HWND dialog, FileNameBox& box) {
  const std::string name = upper(trimmed_item(dialog, kFileNameEditItem));
  if (name.empty()) {
    SetFocus(GetDlgItem(dialog, kFileNameEditItem));
    return;
  }
  if (name.find_first_of("*?\\") != std::string::npos) return refuse(dialog, Msg(21200));
  if (name.size() > kMaxNameLength) return refuse(dialog, Msg(21201));
  box.choice.name = name;
  box.choice.directory = trimmed_item(dialog, kFileNamePathItem);
  EndDialog(dialog, IDOK);
}

// A double click or OK on the list: directories and drives are entered, files accepted.
void open_selected(HWND dialog, FileNameBox& box) {
  std::string entry;
  if (selected_entry(dialog, &entry)) {
    list_directory(dialog, entry + pattern_of(box));
    return;
  }
  // The name has to be in the edit item before accept runs; with nothing selected, accept judges
  // the text already there.
  if (!entry.empty()) file_chosen(dialog, entry);
  accept(dialog, box);
}

}  // namespace

std::optional<FileNameChoice> GetFileName(HWND owner, const FileNameRequest& request) {
  FileNameBox box{&request, {}};
  const int answer = RunDialog(GetProgramInstance(), kFileNameDialog, owner, GETFNBOXMANAGER,
                               reinterpret_cast<LPARAM>(&box), request.help_context);
  if (answer != IDOK) return std::nullopt;
  return box.choice;
}

}  // namespace zan

BOOL GETFNBOXMANAGER(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  using namespace zan;
  auto* box = reinterpret_cast<FileNameBox*>(GetWindowLongPtr(dialog, GWL_USERDATA));
  switch (msg) {
    case WM_INITDIALOG: {
      // Stored before any item is filled: setting the edit's text sends WM_COMMAND back here, and
      // that branch needs the box.
      SetWindowLongPtr(dialog, GWL_USERDATA, lParam);
      box = reinterpret_cast<FileNameBox*>(lParam);
      const FileNameRequest& r = *box->request;
      SetDlgItemText(dialog, kFileNamePromptItem, r.prompt.c_str());
      SendDlgItemMessage(dialog, kFileNameEditItem, EM_LIMITTEXT, kEditLimit, 0);
      SetDlgItemText(dialog, kFileNameEditItem, upper(r.proposed_name).c_str());
      std::string directory = r.directory;
      // "C:\ZAN" becomes "C:\ZAN\"; "C:" and an empty directory stay, giving "C:*.*" and "*.*",
      // which mean the current directory of that drive or of the program.
      if (!directory.empty() && directory.back() != '\\' && directory.back() != ':') directory += '\\';
      if (!list_directory(dialog, directory + pattern_of(*box))) list_directory(dialog, pattern_of(*box));
      const HWND edit = GetDlgItem(dialog, kFileNameEditItem);
      SetFocus(edit);
      SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
      return FALSE;
    }
    case WM_COMMAND: {
      if (box == nullptr) return FALSE;
      const WORD code = HIWORD(static_cast<DWORD>(lParam));
      if (wParam == kFileNameListItem) {
        std::string entry;
        // selected_entry has to run before the test of entry, which it fills. Merely highlighting
        // a directory leaves the edit text alone.
        if (code == LBN_SELCHANGE && !selected_entry(dialog, &entry) && !entry.empty()) file_chosen(dialog, entry);
        if (code == LBN_DBLCLK) open_selected(dialog, *box);
        return TRUE;
      }
      if (wParam == IDOK) {
        // Enter in the list arrives as IDOK with the focus still in the list and acts as a double
        // click there.
        if (GetFocus() == GetDlgItem(dialog, kFileNameListItem)) open_selected(dialog, *box);
        else accept(dialog, *box);
        return TRUE;
      }
      if (wParam == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}
