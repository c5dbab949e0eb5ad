/*
 * Shows a topic of the help text file in a modal dialog, nine lines at a time. ShowHelp starts the
 * dialog for the current help context; the dialog looks up the topic's offset once, and each page
 * is then read afresh from that offset. The position lives in one static state, so at most one
 * nested help can lie over the outer one, whose position and context are saved and put back.
 */
#include "shell/help.h"

#include <string>

#include "foundation/messages.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"
#include "platform/win/profile.h"
#include "shell/app_state.h"
#include "shell/help_file.h"
#include "shell/zanmain.h"

namespace zan {

namespace {

constexpr int kHelpDialog = 40;
constexpr int kFirstRow = 12;     // rows are statics 12..20
constexpr int kRows = 9;
constexpr size_t kRowWidth = 60;
constexpr int kNextButton = 10;
constexpr int kPreviousButton = 11;
constexpr int kDataPathSize = 50;

// top_line counts from 1 within the topic and names the line in the first row; offset is where the
// topic starts in the file.
struct TopicPosition {
  bool more = false;
  int top_line = 1;
  uint16_t offset = 0;
};

struct HelpState {
  TopicPosition current;
  TopicPosition saved;  // the outer help while a nested one shows
  WORD saved_context = 0;
  bool showing = false;
  bool nested_showing = false;
};

HelpState& help() {
  static HelpState state;
  return state;
}

// Contexts whose help may open a general topic on top of it, and that topic.
WORD nested_context_for(WORD context) {
  switch (context) {
    case 6: case 16: case 17: case 18: case 24: case 45:
      return 51;
    case 67: case 68: case 69: case 70: case 71: case 72:
      return 52;
    default:
      return 0;
  }
}

std::string help_file_path() {
  char data_path[kDataPathSize + 1] = {};
  GetProfileString(App().application_name.c_str(), "DATAPATH", "\\ZAN", data_path, sizeof data_path);
  std::string path = std::string(data_path) + "\\" + DataFileName(DataFile::kHelp);
  if (path.size() > static_cast<size_t>(kDataPathSize)) path.resize(kDataPathSize);
  return path;
}

bool find_topic() {
  if (FindHelpTopic(help_file_path(), CurrentHelpContext(), &help().current.offset)) return true;
  ShowMessage(Msg(602));
  return false;
}

// Fills the nine rows from the top line on; `more` tells whether the topic goes on.
void show_page(HWND dialog) {
  TopicPosition& t = help().current;
  HelpFileReader reader;
  bool opened = reader.Open(help_file_path()) && reader.Seek(t.offset);
  // If the file cannot be read, no line is read and all nine rows are blanked.
  if (!opened) t.more = false;
  std::string line;
  for (int row = 0; row < kRows; ++row) {
    std::string text;
    if (t.more) {
      // The first row also skips what lies before it: with top_line 10, ten lines are read and
      // only the tenth is kept.
      int to_read = row == 0 ? t.top_line : 1;
      for (int i = 0; i < to_read && t.more; ++i) {
        // An empty line ends a topic, just as the end of the file does.
        if (!reader.ReadLine(kRowWidth, &line) || line.empty()) t.more = false;
      }
      if (t.more) text = line;
    }
    SetDlgItemText(dialog, kFirstRow + row, text.c_str());
  }
  // Looks one line ahead, so that a topic of exactly nine lines already counts as finished and the
  // next button gives its message instead of a blank page.
  if (t.more && (!reader.ReadLine(kRowWidth, &line) || line.empty())) t.more = false;
}

}  // namespace

void ClearHelpFlags() {
  help().showing = false;
  help().nested_showing = false;
}

BOOL DIALOG_HELPDRIVER(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  TopicPosition& t = help().current;
  switch (msg) {
    case WM_INITDIALOG:
      // Topics are written in columns; a fixed-pitch face keeps them.
      for (int row = 0; row < kRows; ++row) {
        SendDlgItemMessage(dialog, kFirstRow + row, WM_SETFONT, GetStockObject(ANSI_FIXED_FONT), FALSE);
      }
      t.top_line = 1;
      if (!find_topic()) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      // Must be set before the page is shown, because show_page reads nothing while it is false.
      t.more = true;
      show_page(dialog);
      return TRUE;
    case WM_COMMAND:
      switch (wParam) {
        case IDOK:
        case IDCANCEL:
          EndDialog(dialog, 1);
          return TRUE;
        case kNextButton:
          if (!t.more) {
            ShowMessage(Msg(603));
          } else {
            t.top_line += kRows;
            show_page(dialog);
          }
          return TRUE;
        case kPreviousButton:
          if (t.top_line < 10) {
            ShowMessage(Msg(601));
          } else {
            t.top_line -= kRows;
            // The last page has left this false, and going back would otherwise show empty rows.
            t.more = true;
            show_page(dialog);
          }
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

void ShowHelp(HWND owner) {
  HelpState& h = help();
  if (h.nested_showing) return;
  if (h.showing) {
    WORD nested = nested_context_for(CurrentHelpContext());
    if (nested == 0) return;
    // Both dialogs use the same current position, so the outer one is saved before the nested one
    // overwrites it.
    h.saved = h.current;
    h.saved_context = CurrentHelpContext();
    h.nested_showing = true;
    SetHelpContext(nested);
  }
  h.showing = true;
  HWND focus = GetFocus();
  if (CurrentHelpContext() == 0) {
    ShowMessage(Msg(600));
  } else {
    DialogBox(App().instance, MAKEINTRESOURCE(kHelpDialog), owner, DIALOG_HELPDRIVER);
  }
  SetFocus(focus);
  // The end of a nested help clears only its own flag. showing stays true, since the outer dialog
  // is still open.
  if (h.nested_showing) {
    h.nested_showing = false;
    h.current = h.saved;
    SetHelpContext(h.saved_context);
  } else {
    h.showing = false;
  }
}

}  // namespace zan
