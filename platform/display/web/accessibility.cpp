/*
 * Turns the live windows and menus into one JSON tree of roles, names, states and screen
 * rectangles. DescribeWindowTree walks the visible top-level windows, descends through their
 * children, then adds the menu bars and open popups and finally the focus. The state is read
 * afresh from the windows by messages and queries on each call, and nothing is kept between calls.
 * Ids are a letter plus a handle, and the focus refers to a node by such an id, so both sides must
 * choose the letter by the same rule.
 */
#include "platform/display/web/accessibility.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <vector>

#include "platform/gdi/cp1252.h"
#include "platform/win/accessible_list.h"
#include "platform/win/controls_def.h"
#include "platform/win/dialog.h"
#include "platform/win/dialog_state.h"
#include "platform/win/menu.h"
#include "platform/win/menu_draw.h"
#include "platform/win/menu_model.h"
#include "platform/win/message_box_dialog.h"
#include "platform/win/standard_controls.h"
#include "platform/win/window.h"
#include "platform/win/window_internal.h"

namespace zan::web {
namespace {

using nlohmann::json;

// The letter keeps apart nodes that share a number: 'w' for a window, 'l' for the list inside a
// list window, 'm' for a menu. Handle 12 gives "w12" or "l12".
std::string Id(char kind, unsigned value) { return std::string(1, kind) + std::to_string(value); }

void OffsetRect(RECT* r, int dx, int dy) {
  r->left += dx, r->right += dx, r->top += dy, r->bottom += dy;
}

// Position and size, not edges: left 10, top 20, right 110, bottom 50 becomes [10, 20, 100, 30].
json RectOf(const RECT& r) { return json::array({r.left, r.top, r.right - r.left, r.bottom - r.top}); }

std::string TextOf(HWND hwnd) {
  const int length = GetWindowTextLength(hwnd);
  // One byte more than the text for the NUL; the string is then cut to what was really copied, or
  // to nothing on failure. The result is still Windows-1252, so callers convert it before it
  // enters the JSON.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int got = GetWindowText(hwnd, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  return text;
}

std::string ClassOf(HWND hwnd) {
  char name[64] = {};
  GetClassName(hwnd, name, sizeof name);
  return name;
}

// The standard class a control behaves as, so that the program's own edits, buttons and
// lists derived from them are described by what they are.
std::string RealClassOf(HWND hwnd) {
  char name[64] = {};
  RealGetWindowClass(hwnd, name, sizeof name);
  return name;
}

// Compares without regard to case, but only `name` is folded: `wanted` must be given in upper
// case.
bool IsClass(const std::string& name, const char* wanted) {
  if (name.size() != std::char_traits<char>::length(wanted)) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(name[i])) != wanted[i]) return false;
  }
  return true;
}

// The order of the siblings matters to DescribeChildren, which takes a label from the static that
// comes just before a control.
std::vector<HWND> DirectChildren(HWND parent) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

// The message numbers are parameters because list boxes and combo boxes answer the same three
// questions under different messages.
std::vector<std::string> ListLines(HWND hwnd, UINT count_msg, UINT length_msg, UINT text_msg) {
  std::vector<std::string> lines;
  const LRESULT count = SendMessage(hwnd, count_msg, 0, 0);
  // At most 2000 lines are read, which bounds the number of messages sent for a very long list.
  for (LRESULT i = 0; i < count && i < 2000; ++i) {
    const LRESULT length = SendMessage(hwnd, length_msg, static_cast<WPARAM>(i), 0);
    // A negative length is the control's error answer; the lines read so far are kept.
    if (length < 0) break;
    // The text message writes a terminating NUL as well, hence the extra byte, which is cut off
    // again afterwards.
    std::string line(static_cast<std::size_t>(length) + 1, '\0');
    SendMessage(hwnd, text_msg, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line.data()));
    line.resize(static_cast<std::size_t>(length));
    lines.push_back(line);
  }
  return lines;
}

// Describes one child control; `label` is the text of the static just before it.
json DescribeControl(HWND hwnd, const std::string& label, bool in_message_box) {
  const std::string cls = RealClassOf(hwnd);
  const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  RECT r{};
  GetWindowRect(hwnd, &r);
  json node = {{"id", Id('w', hwnd)}, {"rect", RectOf(r)}};
  if (!IsWindowEnabled(hwnd)) node["disabled"] = true;
  const std::string text = TextOf(hwnd);
  if (IsClass(cls, "BUTTON")) {
    const DWORD type = style & BS_TYPEMASK;
    node["name"] = AccessibleName(text);
    const LRESULT check = SendMessage(hwnd, BM_GETCHECK, 0, 0);
    if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE) {
      node["role"] = "checkbox";
      // Any state but unchecked counts as checked, including the indeterminate state of a
      // three-state box.
      node["checked"] = check != 0;
    } else if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
      node["role"] = "radio";
      node["checked"] = check != 0;
    } else if (type == BS_GROUPBOX) {
      node["role"] = "group";
    } else {
      node["role"] = "button";
    }
  } else if (IsClass(cls, "EDIT")) {
    node["role"] = "textbox";
    node["name"] = AccessibleName(label);
    // A password field is described without its value, so the typed text does not leave through
    // the tree.
    if (!(style & ES_PASSWORD)) node["value"] = Cp1252ToUtf8(text);
    if (style & ES_MULTILINE) node["multiline"] = true;
  } else if (IsClass(cls, "LISTBOX")) {
    node["role"] = "listbox";
    node["name"] = AccessibleName(label);
    json options = json::array();
    const std::vector<std::string> lines = ListLines(hwnd, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT);
    const LRESULT current = SendMessage(hwnd, LB_GETCURSEL, 0, 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      json option = {{"name", Cp1252ToUtf8(lines[i])}};
      RECT line{};
      if (SendMessage(hwnd, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&line)) != LB_ERR) {
        // Item rectangles come in the list's client coordinates; adding the screen position of its
        // client origin makes them match the other rectangles.
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        OffsetRect(&line, origin.x, origin.y);
        option["rect"] = RectOf(line);
      }
      // A multiple-selection list has to be asked line by line, as the current selection names one
      // line only. The error answer is negative, hence the test for more than 0.
      const bool selected = (style & LBS_MULTIPLESEL) ? SendMessage(hwnd, LB_GETSEL, i, 0) > 0
                                                      : static_cast<LRESULT>(i) == current;
      if (selected) option["selected"] = true;
      options.push_back(option);
    }
    node["options"] = options;
  } else if (IsClass(cls, "COMBOBOX")) {
    node["role"] = "combobox";
    node["name"] = AccessibleName(label);
    const LRESULT current = SendMessage(hwnd, CB_GETCURSEL, 0, 0);
    const std::vector<std::string> lines = ListLines(hwnd, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT);
    // The index is negative when nothing is selected, and it can lie past the lines read when the
    // list was cut at 2000.
    if (current >= 0 && static_cast<std::size_t>(current) < lines.size()) node["value"] = Cp1252ToUtf8(lines[current]);
  } else if (IsClass(cls, "STATIC")) {
    const DWORD type = style & SS_TYPEMASK;
    // A null node tells DescribeChildren to leave the control out: icons, plain rectangles and
    // frames, and statics without text carry nothing to read.
    if (type == SS_ICON || (type >= SS_BLACKRECT && type <= SS_WHITEFRAME) || text.empty()) return nullptr;
    node["role"] = "text";
    // With SS_NOPREFIX an ampersand is shown as it stands, so it must not be stripped as a
    // mnemonic mark.
    node["name"] = (style & SS_NOPREFIX) ? Cp1252ToUtf8(text) : AccessibleName(text);
    if (in_message_box && GetDlgCtrlID(hwnd) == kMessageBoxTextId) node["message"] = true;
  } else if (IsClass(cls, "SCROLLBAR")) {
    return nullptr;
  } else if (const win::AccessibleListReader reader = win::AccessibleListReaderOf(hwnd)) {
    // A list of its own: the lines in view, each with its place in the whole list.
    win::AccessibleListView view;
    reader(hwnd, &view);
    node["role"] = "listbox";
    node["name"] = AccessibleName(label);
    node["count"] = view.count;
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    json options = json::array();
    for (win::AccessibleLine& line : view.shown) {
      OffsetRect(&line.rect, origin.x, origin.y);
      json option = {{"name", Cp1252ToUtf8(line.text)}, {"rect", RectOf(line.rect)}, {"position", line.position}};
      if (line.selected) option["selected"] = true;
      options.push_back(option);
    }
    node["options"] = options;
  } else {
    node["role"] = "group";
    if (!text.empty()) node["name"] = AccessibleName(text);
  }
  return node;
}

json DescribeChildren(HWND parent, bool in_message_box) {
  json children = json::array();
  std::string label;
  for (HWND child : DirectChildren(parent)) {
    // Skipped before the label is touched, so a hidden control between a static and its field does
    // not cost the field its name.
    if (!IsWindowVisible(child)) continue;
    json node = DescribeControl(child, label, in_message_box);
    const bool is_static = IsClass(RealClassOf(child), "STATIC");
    // A label serves only the next visible sibling: after a static "Name" and two edits, the first
    // edit is called "Name" and the second gets no label. A static updates the label even when its
    // own node is dropped below.
    label = is_static ? TextOf(child) : std::string{};
    if (node.is_null()) continue;
    if (!DirectChildren(child).empty()) {
      // Nested controls are never marked as the message, since the flag is meant for direct
      // children of the message box.
      json grand = DescribeChildren(child, false);
      if (!grand.empty()) node["children"] = grand;
    }
    children.push_back(node);
  }
  return children;
}

BOOL CollectTopLevel(HWND hwnd, LPARAM data) {
  // `data` carries the address of the caller's vector, which is valid because EnumWindows finishes
  // before it returns. TRUE keeps the enumeration going.
  reinterpret_cast<std::vector<HWND>*>(data)->push_back(hwnd);
  return TRUE;
}

bool IsMenuPopupWindow(HWND hwnd, const std::vector<OpenMenuLevel>& levels) {
  for (const OpenMenuLevel& level : levels) {
    // An open level may also be a menu bar, and its window is then the owner itself. The
    // comparison with the window's own menu keeps that owner from being taken for a popup and
    // dropped.
    if (level.window == hwnd && level.menu != GetMenu(hwnd)) return true;
  }
  return false;
}

json DescribeTopLevel(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  json node = {{"id", Id('w', hwnd)}, {"rect", RectOf(r)}, {"name", Cp1252ToUtf8(TextOf(hwnd))}};
  // Tested before the dialog class, so that a message box gets the alert role whatever its class
  // is.
  if (hwnd == GetShownMessageBox()) {
    node["role"] = "alertdialog";
    if (HWND text = GetDlgItem(hwnd, kMessageBoxTextId)) node["description"] = Cp1252ToUtf8(TextOf(text));
  } else if (IsClass(ClassOf(hwnd), win::kDialogClassName)) {
    node["role"] = "dialog";
  } else {
    node["role"] = "region";
  }
  if (!IsWindowEnabled(hwnd)) node["disabled"] = true;
  if (win::AccessibleListReaderOf(hwnd) != nullptr) {
    // A window that is itself a list (a record picker's): it holds the list, named by its
    // caption, which takes the focus in its place.
    json list = DescribeControl(hwnd, TextOf(hwnd), false);
    // DescribeControl gave the list the same 'w' id as the window around it; the new letter makes
    // it unique and is the one the focus uses.
    list["id"] = Id('l', hwnd);
    node["children"] = json::array({list});
  } else {
    node["children"] = DescribeChildren(hwnd, hwnd == GetShownMessageBox());
  }
  return node;
}

json DescribeItems(const menus::MenuObject& menu, const std::vector<RECT>& rects, POINT origin, int highlighted) {
  json items = json::array();
  // The index runs over separators too, because the rectangles and `highlighted` count them; only
  // the output leaves them out.
  for (std::size_t i = 0; i < menu.items.size() && i < rects.size(); ++i) {
    const menus::MenuItem& item = menu.items[i];
    if (item.flags & MF_SEPARATOR) continue;
    const std::size_t tab = item.text.find('\t');
    RECT r = rects[i];
    OffsetRect(&r, origin.x, origin.y);
    // Text before the tab is the name and text after it the shortcut: "&Save\tCtrl+S" gives "Save"
    // and "Ctrl+S". Without a tab, substr takes the whole text.
    json node = {{"name", AccessibleName(item.text.substr(0, tab))}, {"rect", RectOf(r)}};
    if (tab != std::string::npos) node["shortcut"] = Cp1252ToUtf8(item.text.substr(tab + 1));
    if (item.flags & (MF_GRAYED | MF_DISABLED)) node["disabled"] = true;
    if (item.flags & MF_CHECKED) node["checked"] = true;
    if (item.flags & MF_POPUP) node["popup"] = true;
    if (static_cast<int>(i) == highlighted) node["selected"] = true;
    items.push_back(node);
  }
  return items;
}

json DescribeMenuBar(HWND owner, HMENU bar, int highlighted) {
  const menus::MenuObject* menu = menus::FindMenu(bar);
  if (menu == nullptr) return nullptr;
  const win::NonClientLayout layout = win::GetNonClientLayout(owner);
  // An empty bar rectangle means there is no place where the bar is shown, so it gets no node.
  if (layout.menu_bar.right <= layout.menu_bar.left || layout.menu_bar.bottom <= layout.menu_bar.top) return nullptr;
  RECT window{};
  GetWindowRect(owner, &window);
  menus::MeasureDC dc(owner);
  // The item rectangles are laid out again for the bar's present width. They are relative to the
  // bar, which is itself relative to the window, so the origin below adds up both offsets.
  const menus::BarLayout bar_layout = menus::LayoutBar(dc.get(), *menu, layout.menu_bar.right - layout.menu_bar.left);
  const POINT origin{window.left + layout.menu_bar.left, window.top + layout.menu_bar.top};
  RECT area = layout.menu_bar;
  OffsetRect(&area, window.left, window.top);
  return {{"id", Id('m', bar)}, {"role", "menubar"}, {"name", Cp1252ToUtf8(TextOf(owner))},
          {"rect", RectOf(area)}, {"items", DescribeItems(*menu, bar_layout.items, origin, highlighted)}};
}

json DescribePopup(const OpenMenuLevel& level, const std::string& name) {
  const menus::MenuObject* menu = menus::FindMenu(level.menu);
  if (menu == nullptr) return nullptr;
  RECT window{};
  GetWindowRect(level.window, &window);
  menus::MeasureDC dc(level.window);
  // Popup items are placed relative to the popup's window, whose top left corner is therefore
  // their origin.
  const menus::PopupLayout layout = menus::LayoutPopup(dc.get(), *menu);
  return {{"id", Id('m', level.menu)}, {"role", "menu"}, {"name", name}, {"rect", RectOf(window)},
          {"items", DescribeItems(*menu, layout.items, POINT{window.left, window.top}, level.highlighted)}};
}

}  // namespace

std::string AccessibleName(const std::string& text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      // A doubled ampersand stands for one real one and a single one only marks the mnemonic:
      // "&Save && Close" becomes "Save & Close". One at the very end is dropped.
      if (i + 1 < text.size() && text[i + 1] == '&') plain += '&', ++i;
      continue;
    }
    plain += text[i];
  }
  return Cp1252ToUtf8(plain);
}

std::string DescribeWindowTree() {
  OpenMenuLevel levels[8];
  const int level_count = GetOpenMenuLevels(levels, 8);
  // A count of zero or less gives an empty vector, which the code below reads as no open menu.
  const std::vector<OpenMenuLevel> open(levels, levels + (level_count > 0 ? level_count : 0));

  std::vector<HWND> top_first;
  EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&top_first));
  json windows = json::array();
  json menus = json::array();
  // The enumeration runs from the top window down; walking it backwards lists the bottom window
  // first and the topmost last.
  for (auto it = top_first.rbegin(); it != top_first.rend(); ++it) {
    HWND hwnd = *it;
    if (!IsWindowVisible(hwnd) || IsMenuPopupWindow(hwnd, open)) continue;
    windows.push_back(DescribeTopLevel(hwnd));
    if (HMENU bar = GetMenu(hwnd)) {
      int highlighted = -1;
      // Only level 0 can be a bar, and its highlight belongs to this window only if the bar is
      // this window's own menu.
      if (!open.empty() && open[0].menu == bar) highlighted = open[0].highlighted;
      json node = DescribeMenuBar(hwnd, bar, highlighted);
      if (!node.is_null()) menus.push_back(node);
    }
  }
  for (std::size_t i = 0; i < open.size(); ++i) {
    if (open[i].menu == GetMenu(open[i].window)) continue;  // the bar, described above
    std::string name;
    if (i > 0) {
      // A popup is named after the item of the level above that opened it.
      if (const menus::MenuObject* parent = menus::FindMenu(open[i - 1].menu)) {
        const int h = open[i - 1].highlighted;
        // The highlight may be -1 for none or no longer fit the menu; the popup then keeps an
        // empty name.
        if (h >= 0 && static_cast<std::size_t>(h) < parent->items.size()) {
          const std::string& text = parent->items[static_cast<std::size_t>(h)].text;
          name = AccessibleName(text.substr(0, text.find('\t')));
        }
      }
    }
    json node = DescribePopup(open[i], name);
    if (!node.is_null()) menus.push_back(node);
  }
  json tree = {{"type", "tree"}, {"windows", windows}, {"menus", menus}};
  if (HWND focus = GetFocus()) {
    // Must agree with DescribeTopLevel: a window that is itself a list passes the focus to its
    // inner 'l' node. A list that is a child window has only a 'w' node, so WS_CHILD rules it out
    // here.
    const bool list_window =
        !(GetWindowLong(focus, GWL_STYLE) & WS_CHILD) && win::AccessibleListReaderOf(focus) != nullptr;
    tree["focus"] = Id(list_window ? 'l' : 'w', focus);
  }
  // Written on one line without indentation. Bytes that are not valid UTF-8 are replaced; the
  // default handler would throw and lose the whole tree.
  return tree.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace zan::web
