/*
 * Reads the state of the windows for the robot: which window is in use, which control a script
 * target means, what lines a list holds and what a menu offers. Nothing is cached, so each call
 * asks the windowing layer afresh. Labels, captions and menu texts go through Readable before they
 * are compared, which lets scripts leave out the '&' marks. ListLines and ShownLineRect first try
 * the readers a list class has registered and fall back to the standard messages.
 */
#include "platform/robot/robot_view.h"

#include <strings.h>

#include <cstring>
#include <sstream>

#include "platform/win/accessible_list.h"
#include "platform/win/dialog.h"
#include "platform/win/menu.h"
#include "platform/win/standard_controls.h"

namespace zan::robot {

namespace {

// The LPARAM carries the address of the caller's local vector, which outlives the enumeration.
// TRUE keeps the enumeration going.
BOOL collect(HWND hwnd, LPARAM data) {
  reinterpret_cast<std::vector<HWND>*>(data)->push_back(hwnd);
  return TRUE;
}

std::vector<HWND> top_levels() {
  std::vector<HWND> list;
  EnumWindows(collect, reinterpret_cast<LPARAM>(&list));
  return list;
}

std::vector<HWND> descendants(HWND top) {
  std::vector<HWND> list;
  EnumChildWindows(top, collect, reinterpret_cast<LPARAM>(&list));
  return list;
}

bool is_number(const std::string& s) {
  if (s.empty()) return false;
  size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}

// "&Save\tCtrl+S" reads as "Save": the shortcut after the tab is cut off, so paths and expected
// items name the label alone.
std::string menu_item_text(HMENU menu, int position) {
  char buffer[256] = {};
  GetMenuString(menu, static_cast<UINT>(position), buffer, sizeof buffer, MF_BYPOSITION);
  std::string text = buffer;
  size_t tab = text.find('\t');
  if (tab != std::string::npos) text.resize(tab);
  return Readable(text);
}

std::string flags_of(HWND hwnd) {
  std::string f;
  if (!IsWindowVisible(hwnd)) f += " hidden";
  if (!IsWindowEnabled(hwnd)) f += " disabled";
  if (GetFocus() == hwnd) f += " focus";
  std::string cls = ClassOf(hwnd);
  // BM_GETCHECK has its meaning for buttons alone, hence the class test. A nonzero state counts as
  // checked, the indeterminate one included.
  if (strcasecmp(cls.c_str(), "BUTTON") == 0 && SendMessage(hwnd, BM_GETCHECK, 0, 0) != 0) f += " checked";
  return f;
}

void dump_tree(std::ostringstream& out, HWND hwnd, int depth) {
  out << std::string(static_cast<size_t>(depth * 2), ' ') << "#" << hwnd << " " << ClassOf(hwnd);
  // GetParent also answers the owner of a popup, and a control id belongs to child windows only,
  // so the style is tested too.
  if (GetParent(hwnd) != 0 && (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD)) out << " id=" << GetDlgCtrlID(hwnd);
  out << " \"" << WindowTextOf(hwnd) << "\"" << flags_of(hwnd) << "\n";
  std::vector<std::string> lines;
  if (ListLines(hwnd, &lines)) {
    for (size_t i = 0; i < lines.size(); ++i) {
      out << std::string(static_cast<size_t>(depth * 2 + 4), ' ') << (i + 1) << ": " << lines[i] << "\n";
    }
  }
  // Only direct children are walked here, since the recursion reaches the deeper ones.
  for (HWND child = GetWindow(hwnd, GW_CHILD); child != 0; child = GetWindow(child, GW_HWNDNEXT)) {
    dump_tree(out, child, depth + 1);
  }
}

}  // namespace

HWND UserWindow() {
  // A visible top-level popup that holds the focus (a record picker's list, owned by the
  // picker that stays active) is where the user works.
  HWND focus = GetFocus();
  while (focus != 0 && (GetWindowLongPtr(focus, GWL_STYLE) & WS_CHILD)) focus = GetParent(focus);
  if (focus != 0 && IsWindowVisible(focus) && strcasecmp(ClassOf(focus).c_str(), "ZanMenuPopup") != 0) return focus;
  HWND active = GetActiveWindow();
  if (active != 0 && IsWindowVisible(active)) return active;
  // Menu popups are top-level windows too, but nobody works in them.
  for (HWND hwnd : top_levels()) {
    if (IsWindowVisible(hwnd) && strcasecmp(ClassOf(hwnd).c_str(), "ZanMenuPopup") != 0) return hwnd;
  }
  return 0;
}

std::string WindowTextOf(HWND hwnd) {
  int length = GetWindowTextLength(hwnd);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  int got = GetWindowText(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

std::string ClassOf(HWND hwnd) {
  char name[64] = {};
  GetClassName(hwnd, name, sizeof name);
  return name;
}

// "A && &B" becomes "A & B". The trim comes last, so blanks laid bare by a removed mark go too.
std::string Readable(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += text[i];
  }
  size_t begin = out.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return "";
  size_t end = out.find_last_not_of(" \t\r\n");
  return out.substr(begin, end - begin + 1);
}

namespace {
std::string trimmed(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}
}  // namespace

// The expected text is written as the user reads it: only the shown text loses its '&'.
bool TextMatches(const std::string& shown, const std::string& expected) {
  // A lone "~" searches for the empty text and so matches whatever is shown.
  if (!expected.empty() && expected[0] == '~') return Readable(shown).find(trimmed(expected.substr(1))) != std::string::npos;
  return Readable(shown) == trimmed(expected);
}

HWND FindControl(HWND top, const std::string& target) {
  if (top == 0) return 0;
  std::vector<HWND> all = descendants(top);
  // A target that is a number is taken as an id only, so a control labelled "12" is not found by
  // that label.
  if (is_number(target)) {
    int id = std::stoi(target);
    for (HWND hwnd : all) {
      // "-1" becomes 65535 under the mask, so that id is found whether the window answers it as -1
      // or as 16 bits.
      if (GetDlgCtrlID(hwnd) == (id & 0xFFFF) || GetDlgCtrlID(hwnd) == id) return hwnd;
    }
    return 0;
  }
  std::string wanted = Readable(target);
  for (size_t i = 0; i < all.size(); ++i) {
    if (Readable(WindowTextOf(all[i])) != wanted) continue;
    if (strcasecmp(ClassOf(all[i]).c_str(), "STATIC") != 0) return all[i];
    // A label: the next sibling that can take the focus, as its mnemonic would choose.
    for (HWND next = GetWindow(all[i], GW_HWNDNEXT); next != 0; next = GetWindow(next, GW_HWNDNEXT)) {
      if (strcasecmp(ClassOf(next).c_str(), "STATIC") != 0) return next;
    }
    return all[i];
  }
  // The window itself, named by its caption: a window that is a list (a record picker's).
  if (Readable(WindowTextOf(top)) == wanted) return top;
  return 0;
}

bool ListLines(HWND hwnd, std::vector<std::string>* lines) {
  lines->clear();
  // A list of a class of its own is read through the readers it registered.
  if (const win::AccessibleLineReader line_reader = win::AccessibleLineReaderOf(hwnd)) {
    win::AccessibleListView view;
    if (const win::AccessibleListReader reader = win::AccessibleListReaderOf(hwnd)) reader(hwnd, &view);
    std::string text;
    // The count is only what the list knows of, so a line reader that answers false ends the loop
    // early.
    for (int n = 1; n <= view.count && line_reader(hwnd, n, &text); ++n) lines->push_back(text);
    return true;
  }
  char real[64] = {};
  RealGetWindowClass(hwnd, real, sizeof real);  // a list box of a derived class reads as one
  UINT count_msg = 0, text_msg = 0, length_msg = 0;
  if (strcasecmp(real, "LISTBOX") == 0) {
    count_msg = LB_GETCOUNT, text_msg = LB_GETTEXT, length_msg = LB_GETTEXTLEN;
  } else if (strcasecmp(real, "COMBOBOX") == 0) {
    count_msg = CB_GETCOUNT, text_msg = CB_GETLBTEXT, length_msg = CB_GETLBTEXTLEN;
  } else {
    return false;
  }
  LRESULT count = SendMessage(hwnd, count_msg, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    WPARAM index = static_cast<WPARAM>(i);
    LRESULT length = SendMessage(hwnd, length_msg, index, 0);
    // One byte more than the length leaves room for the terminating null. A negative length, the
    // error answer, leaves room for an empty text.
    std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    SendMessage(hwnd, text_msg, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::strlen(text.c_str()));
    lines->push_back(text);
  }
  return true;
}

std::optional<RECT> ShownLineRect(HWND list, int index) {
  if (const win::AccessibleListReader reader = win::AccessibleListReaderOf(list)) {
    win::AccessibleListView view;
    reader(list, &view);
    for (const win::AccessibleLine& line : view.shown) {
      if (line.position == index + 1) return line.rect;
    }
    return std::nullopt;
  }
  char real[64] = {};
  RealGetWindowClass(list, real, sizeof real);
  if (strcasecmp(real, "LISTBOX") != 0) return std::nullopt;  // a combo box's lines drop down
  RECT r{};
  if (SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)) == LB_ERR) {
    return std::nullopt;
  }
  RECT client{};
  GetClientRect(list, &client);
  // LB_GETITEMRECT also answers for lines scrolled out of view, so the rectangle is held against
  // the client area. A line cut at the edge counts as not shown: with a client height of 100, one
  // from 90 to 106 gives none.
  if (r.top < client.top || r.bottom > client.bottom) return std::nullopt;
  return r;
}

bool IsMenuSeparator(HMENU menu, int position) {
  const UINT state = GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
  // A popup of 8 items has 8 in the high byte, which is the MF_SEPARATOR bit (0x0800), so without
  // the MF_POPUP test it would pass for a separator.
  return !(state & MF_POPUP) && (state & MF_SEPARATOR);
}

// "Maintain/Reports" first finds the popup Maintain in the bar, then Reports inside it, and lists
// what that one holds. *items is cleared at the start and filled at the end, so it is empty after
// an error.
bool MenuItems(HWND top, const std::string& path, std::vector<std::string>* items, std::string* error) {
  items->clear();
  HMENU menu = GetMenu(top);
  if (menu == 0) {
    *error = "the window has no menu";
    return false;
  }
  std::string rest = path;
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string part = Readable(rest.substr(0, slash));
    rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
    HMENU found = 0;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      // GetSubMenu answers 0 for a plain command, so a path through one ends in the error below.
      // Among items with the same text the last one decides.
      if (menu_item_text(menu, i) == part) found = GetSubMenu(menu, i);
    }
    if (found == 0) {
      *error = "no popup \"" + part + "\"";
      return false;
    }
    menu = found;
  }
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    if (IsMenuSeparator(menu, i)) continue;
    items->push_back(menu_item_text(menu, i));
  }
  return true;
}

// Hidden windows are listed too, marked as such by flags_of.
std::string DumpWindows() {
  std::ostringstream out;
  for (HWND hwnd : top_levels()) dump_tree(out, hwnd, 0);
  return out.str();
}

POINT CentreOf(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

}  // namespace zan::robot
