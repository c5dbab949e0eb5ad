// The message box as a modal dialog built from a template in memory.
//
// Layout (pixels, done in WM_INITDIALOG with the dialog's own font so that the text is
// measured as the static control will draw it): a 12-pixel margin; the 32 x 32 icon at
// the top left; the text beside it, wrapped at kMaxTextWidth; below both, the buttons
// in one centred row in the classic order. The default button follows MB_DEFBUTTONn
// (the first when the style names a button that is not there) and has the focus.
// Escape and Close answer IDCANCEL where the box has Cancel, IDOK in a box with only
// OK, and do nothing otherwise (Close is then grayed in the system menu).
#include "platform/win/message_box_dialog.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"
#include "platform/win/hooks.h"
#include "platform/win/menu.h"
#include "platform/win/message_box.h"

namespace {

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kIconGap = 12;
constexpr int kMaxTextWidth = 440;
constexpr int kButtonHeight = 24;
constexpr int kButtonMinWidth = 78;
constexpr int kButtonGap = 8;
constexpr int kTextId = kMessageBoxTextId;  // stored in 16 bits
constexpr int kIconId = 0xFFFE;

struct Button {
  int id;
  const char* text;
};

std::vector<Button> ButtonsOf(UINT style) {
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
  }
}

UINT IconOf(UINT style) {
  const UINT icon = style & MB_ICONMASK;
  return (icon == MB_ICONHAND || icon == MB_ICONQUESTION || icon == MB_ICONEXCLAMATION || icon == MB_ICONASTERISK) ? icon : 0;
}

struct Box {
  UINT style = 0;
  std::string text;
  HWND owner = 0;
  std::vector<Button> buttons;
  int default_id = IDOK;
};

// The boxes showing, in the order they were opened (the last is the innermost).
std::map<HWND, Box*>& boxes() {
  static std::map<HWND, Box*> m;
  return m;
}
std::vector<HWND>& box_order() {
  static std::vector<HWND> order;
  return order;
}

void Forget(HWND dialog) {
  boxes().erase(dialog);
  auto& order = box_order();
  order.erase(std::remove(order.begin(), order.end(), dialog), order.end());
}

bool HasButton(const Box& box, int id) {
  return std::any_of(box.buttons.begin(), box.buttons.end(), [id](const Button& b) { return b.id == id; });
}

// The answer Escape or Close gives, 0 for none.
int EscapeAnswer(const Box& box) {
  if (HasButton(box, IDCANCEL)) return IDCANCEL;
  if ((box.style & MB_TYPEMASK) == MB_OK || box.buttons.size() == 1) return IDOK;
  return 0;
}

POINT DesktopSize() {
  POINT size{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (size.x <= 0 || size.y <= 0) size = POINT{1024, 768};
  return size;
}

POINT Measure(HWND control, const std::string& text, int max_width, UINT format) {
  HDC hdc = GetDC(control);
  if (!hdc) return POINT{max_width, 16};
  HGDIOBJ old = 0;
  if (HFONT font = static_cast<HFONT>(SendMessage(control, WM_GETFONT, 0, 0))) old = SelectObject(hdc, font);
  RECT rc{0, 0, max_width, 0};
  DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &rc, format | DT_CALCRECT);
  if (old) SelectObject(hdc, old);
  ReleaseDC(control, hdc);
  return POINT{rc.right - rc.left, rc.bottom - rc.top};
}

void Layout(HWND dialog, const Box& box) {
  const bool has_icon = IconOf(box.style) != 0;
  HWND text = GetDlgItem(dialog, kTextId);
  POINT text_size = Measure(text, box.text.empty() ? std::string(" ") : box.text, kMaxTextWidth,
                            DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS | DT_LEFT);
  text_size.x += 2;  // slack for rounding between measuring and drawing
  text_size.y += 2;
  const int text_x = kMargin + (has_icon ? kIconSize + kIconGap : 0);
  // A word longer than a line stays whole (as in every classic box); the box still fits
  // the desktop, the word being cut at its right edge.
  text_size.x = std::min(static_cast<int>(text_size.x), DesktopSize().x - text_x - kMargin - 16);
  const int top_h = std::max(text_size.y, has_icon ? kIconSize : 0);
  const int text_y = kMargin + (top_h - text_size.y) / 2;

  int button_w = kButtonMinWidth;
  for (const Button& b : box.buttons) {
    POINT s = Measure(GetDlgItem(dialog, b.id), b.text, 400, DT_SINGLELINE);
    button_w = std::max(button_w, static_cast<int>(s.x) + 24);
  }
  const int n = static_cast<int>(box.buttons.size());
  const int row_w = n * button_w + (n - 1) * kButtonGap;
  const int client_w = std::max(text_x + text_size.x + kMargin, row_w + 2 * kMargin);
  const int buttons_y = kMargin + top_h + 16;
  const int client_h = buttons_y + kButtonHeight + kMargin;

  if (has_icon) MoveWindow(GetDlgItem(dialog, kIconId), kMargin, kMargin + (top_h - kIconSize) / 2, kIconSize, kIconSize, FALSE);
  MoveWindow(text, text_x, text_y, text_size.x, text_size.y, FALSE);
  int x = (client_w - row_w) / 2;
  for (const Button& b : box.buttons) {
    MoveWindow(GetDlgItem(dialog, b.id), x, buttons_y, button_w, kButtonHeight, FALSE);
    x += button_w + kButtonGap;
  }

  // The frame around the client area as the window manager made it.
  RECT window, client;
  GetWindowRect(dialog, &window);
  GetClientRect(dialog, &client);
  const int w = client_w + (window.right - window.left) - client.right;
  const int h = client_h + (window.bottom - window.top) - client.bottom;
  RECT over{0, 0, DesktopSize().x, DesktopSize().y};
  if (box.owner && IsWindow(box.owner) && !IsIconic(box.owner)) GetWindowRect(box.owner, &over);
  const POINT desk = DesktopSize();
  const int left = std::clamp((over.left + over.right - w) / 2, 0, std::max(desk.x - w, 0));
  const int top = std::clamp((over.top + over.bottom - h) / 2, 0, std::max(desk.y - h, 0));
  MoveWindow(dialog, left, top, w, h, TRUE);
}

BOOL MessageBoxProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: {
      Box* box = reinterpret_cast<Box*>(lParam);
      boxes()[dialog] = box;
      box_order().push_back(dialog);
      Layout(dialog, *box);
      if (!EscapeAnswer(*box))
        if (HMENU system = GetSystemMenu(dialog, FALSE)) EnableMenuItem(system, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
      SendMessage(dialog, DM_SETDEFID, static_cast<WPARAM>(box->default_id), 0);
      SetFocus(GetDlgItem(dialog, box->default_id));
      return FALSE;  // the focus is set
    }
    case WM_COMMAND: {
      auto it = boxes().find(dialog);
      if (it == boxes().end()) return FALSE;
      const Box& box = *it->second;
      const int id = wParam;
      if (HasButton(box, id)) EndDialog(dialog, id);
      else if (id == IDCANCEL && EscapeAnswer(box)) EndDialog(dialog, EscapeAnswer(box));
      return TRUE;
    }
    case WM_DESTROY:
      Forget(dialog);
      GetSystemMenu(dialog, TRUE);  // drop the copy made to gray Close
      return FALSE;
    default: return FALSE;
  }
}

HWND TopLevelOf(HWND hwnd) {
  for (int depth = 0; hwnd && depth < 64 && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD); ++depth) hwnd = GetParent(hwnd);
  return hwnd;
}

// The box runs in the dialog manager's modal loop, which shows each message to the
// WH_MSGFILTER chain as MSGF_DIALOGBOX. While a box is up, a filter of ours at the head
// of the chain passes the box's own messages on as MSGF_MESSAGEBOX instead, so that a
// filter for dialogs (the F1 help filter) leaves message boxes alone.
struct FilterState {
  int users = 0;
  HOOKPROC next = nullptr;
};

FilterState& filter() {
  static FilterState f;
  return f;
}

LRESULT BoxFilter(int code, WPARAM wParam, MSG* msg) {
  if (code == MSGF_DIALOGBOX && msg && boxes().count(TopLevelOf(msg->hwnd))) code = MSGF_MESSAGEBOX;
  return DefHookProc(code, wParam, msg, &filter().next);
}

class FilterScope {
 public:
  FilterScope() {
    if (filter().users++ == 0) filter().next = SetWindowsHook(WH_MSGFILTER, BoxFilter);
  }
  ~FilterScope() {
    if (--filter().users == 0) {
      UnhookWindowsHook(WH_MSGFILTER, BoxFilter);
      filter().next = nullptr;
    }
  }
  FilterScope(const FilterScope&) = delete;
  FilterScope& operator=(const FilterScope&) = delete;
};

}  // namespace

HWND GetShownMessageBox() {
  for (auto it = box_order().rbegin(); it != box_order().rend(); ++it)
    if (IsWindow(*it) && IsWindowVisible(*it)) return *it;
  return 0;
}

int ShowMessageBoxDialog(HWND owner, const std::string& text, const std::string& caption, UINT style) {
  Box box;
  box.style = style;
  box.text = text;
  box.owner = IsWindow(owner) ? TopLevelOf(owner) : 0;
  box.buttons = ButtonsOf(style);
  const size_t default_index = (style & MB_DEFMASK) >> 8;
  box.default_id = box.buttons[default_index < box.buttons.size() ? default_index : 0].id;

  // The template places everything roughly; WM_INITDIALOG lays it out in pixels.
  DialogTemplate tmpl;
  tmpl.caption = caption.empty() ? "Error" : caption;
  tmpl.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  tmpl.cx = 200;
  tmpl.cy = 60;
  if (UINT icon = IconOf(style); icon && RegisterMessageBoxIconClass())
    tmpl.items.push_back(DialogItemTemplate{kMessageBoxIconClass, "", kIconId, 8, 8, 21, 20, icon});
  tmpl.items.push_back(DialogItemTemplate{"STATIC", text, kTextId, 36, 8, 150, 16, SS_LEFT | SS_NOPREFIX});
  int x = 8;
  for (const Button& b : box.buttons) {
    const DWORD kind = b.id == box.default_id ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    tmpl.items.push_back(DialogItemTemplate{"BUTTON", b.text, b.id, x, 40, 50, 14, kind | WS_TABSTOP});
    x += 56;
  }

  MessageBeep(style & MB_ICONMASK);
  int answer;
  {
    FilterScope filter_scope;
    answer = DialogBoxIndirectParam(GetProgramInstance(), &tmpl, box.owner, MessageBoxProc, reinterpret_cast<LPARAM>(&box));
  }
  std::vector<HWND> left;  // a box whose procedure never saw WM_DESTROY
  for (const auto& [hwnd, b] : boxes())
    if (b == &box) left.push_back(hwnd);
  for (HWND hwnd : left) Forget(hwnd);
  return answer < 0 ? 0 : answer;
}
