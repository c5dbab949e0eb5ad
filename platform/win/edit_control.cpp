// The EDIT window: messages, notifications, mouse, scrolling and painting over EditState.
//
// The text lives in the model, not in the window manager's title: WM_SETTEXT, WM_GETTEXT
// and WM_GETTEXTLENGTH are answered here. Every change the user makes sends EN_UPDATE
// then EN_CHANGE (and EN_MAXTEXT first when the limit cut the input); WM_SETTEXT sends
// EN_UPDATE and EN_CHANGE as well. The caret is drawn as a line at the caret position
// while the edit has the focus (there are no timers, so it does not blink); the
// selection shows while focused, or always with ES_NOHIDESEL.
#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/win/controls_def.h"
#include "platform/win/edit_state.h"
#include "platform/win/standard_controls.h"
#include "platform/win/standard_controls_paint.h"

namespace zan::controls {
namespace {

constexpr int kMarginX = 2;  // pixels between the client edge and the text
constexpr int kMarginY = 1;

struct EditWindow {
  EditState model;
  HFONT font = 0;        // WM_SETFONT, 0 = the control default
  int line_height = 0;   // of the font, 0 until measured
  int scroll_x = 0;      // pixels of the text scrolled out at the left
  size_t first_line = 0; // multi-line: the top visible line
  bool focused = false;
  bool selecting = false;       // the left button is down in the text
  bool scroll_to_caret = true;  // horizontal scroll is fixed at the next paint
  // Between WM_NCCREATE and the end of WM_CREATE the parent hears nothing: a dialog
  // must not see EN_CHANGE for a field before its WM_INITDIALOG.
  bool creating = false;
};

std::unordered_map<HWND, std::unique_ptr<EditWindow>>& Windows() {
  static std::unordered_map<HWND, std::unique_ptr<EditWindow>> windows;
  return windows;
}

EditWindow& State(HWND hwnd) {
  auto& slot = Windows()[hwnd];
  if (!slot) slot = std::make_unique<EditWindow>();
  return *slot;
}

std::string& Clipboard() {
  static std::string clipboard;  // within this program copy only
  return clipboard;
}

bool IsMulti(const EditWindow& w) { return w.model.lines == EditLines::Multi; }

HFONT FontOf(HWND hwnd, const EditWindow& w) { return ControlFont(hwnd, w.font); }

// A DC of the edit with its font selected, released on scope exit.
class EditDc {
 public:
  EditDc(HWND hwnd, HFONT font) : hwnd_(hwnd), hdc_(GetDC(hwnd)) {
    if (hdc_ != 0) old_ = SelectObject(hdc_, font);
  }
  ~EditDc() {
    if (hdc_ == 0) return;
    SelectObject(hdc_, old_);
    ReleaseDC(hwnd_, hdc_);
  }
  EditDc(const EditDc&) = delete;
  EditDc& operator=(const EditDc&) = delete;
  HDC get() const { return hdc_; }

 private:
  HWND hwnd_;
  HDC hdc_;
  HGDIOBJ old_ = 0;
};

int LineHeightOf(HWND hwnd, EditWindow& w) {
  if (w.line_height == 0) {
    EditDc dc(hwnd, FontOf(hwnd, w));
    w.line_height = dc.get() != 0 ? LineHeight(dc.get()) : 16;
  }
  return w.line_height;
}

RECT ClientRect(HWND hwnd) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  return rc;
}

size_t VisibleLines(HWND hwnd, EditWindow& w) {
  const RECT rc = ClientRect(hwnd);
  const int lines = (rc.bottom - rc.top - 2 * kMarginY) / LineHeightOf(hwnd, w);
  return static_cast<size_t>(std::max(1, lines));
}

// The text as shown: '*' for each character of a password edit.
std::string Shown(const EditWindow& w, std::string_view line) {
  if (w.model.password) return std::string(line.size(), '*');
  return std::string(line);
}

int TextTop(HWND hwnd, EditWindow& w) {
  if (IsMulti(w)) return kMarginY;
  const RECT rc = ClientRect(hwnd);
  return std::max(0, (rc.bottom - rc.top - LineHeightOf(hwnd, w)) / 2);
}

// The x offset of alignment for a single-line edit whose text fits (ES_CENTER, ES_RIGHT).
int AlignOffset(HWND hwnd, HDC hdc, const EditWindow& w) {
  if (IsMulti(w)) return 0;
  const DWORD align = WindowStyle(hwnd) & (ES_CENTER | ES_RIGHT);
  if (align == 0) return 0;
  const RECT rc = ClientRect(hwnd);
  const int room = rc.right - rc.left - 2 * kMarginX;
  const std::string shown = Shown(w, w.model.text);
  const int width = TextWidth(hdc, shown.data(), shown.size());
  if (width >= room) return 0;
  return align == ES_CENTER ? (room - width) / 2 : room - width;
}

int CaretX(HDC hdc, const EditWindow& w) {
  const size_t line = EditLineFromChar(w.model, w.model.caret);
  const size_t column = w.model.caret - EditLineIndex(w.model, line);
  const std::string shown = Shown(w, EditLineText(w.model, line));
  return TextWidth(hdc, shown.data(), std::min(column, shown.size()));
}

// A multi-line edit without ES_AUTOHSCROLL wraps its lines at the width of its field.
void Rewrap(HWND hwnd, EditWindow& w) {
  if (!IsMulti(w) || HasStyle(hwnd, ES_AUTOHSCROLL)) {
    w.model.wrap.clear();
    return;
  }
  const RECT rc = ClientRect(hwnd);
  EditDc dc(hwnd, FontOf(hwnd, w));
  if (dc.get() == 0) return;
  const HDC hdc = dc.get();
  EditWrap(w.model, rc.right - rc.left - 2 * kMarginX - 1,
           [hdc](std::string_view piece) { return TextWidth(hdc, piece.data(), piece.size()); });
}

// A multi-line edit with WS_VSCROLL shows its first visible line on the bar.
void UpdateScrollBar(HWND hwnd, const EditWindow& w) {
  if (!IsMulti(w) || !HasStyle(hwnd, WS_VSCROLL)) return;
  SetScrollRange(hwnd, SB_VERT, 0, static_cast<int>(EditLineCount(w.model)) - 1, FALSE);
  SetScrollPos(hwnd, SB_VERT, static_cast<int>(w.first_line), TRUE);
}

// Scrolls a multi-line edit by `delta` lines (EM_LINESCROLL, EM_SCROLL, WM_VSCROLL).
void ScrollLines(HWND hwnd, EditWindow& w, long delta) {
  const long last = static_cast<long>(EditLineCount(w.model)) - 1;
  w.first_line = static_cast<size_t>(std::clamp(static_cast<long>(w.first_line) + delta, 0L, last));
  UpdateScrollBar(hwnd, w);
  InvalidateRect(hwnd, nullptr, FALSE);
}

void KeepCaretLineVisible(HWND hwnd, EditWindow& w) {
  if (!IsMulti(w)) return;
  const size_t line = EditLineFromChar(w.model, w.model.caret);
  const size_t visible = VisibleLines(hwnd, w);
  w.model.page_lines = visible;
  if (line < w.first_line) w.first_line = line;
  if (line >= w.first_line + visible) w.first_line = line - visible + 1;
  const size_t count = EditLineCount(w.model);
  if (w.first_line >= count) w.first_line = count - 1;
  UpdateScrollBar(hwnd, w);
}

// Scrolls horizontally so that the caret shows, a third of the width at a time.
void KeepCaretColumnVisible(HWND hwnd, HDC hdc, EditWindow& w) {
  const RECT rc = ClientRect(hwnd);
  const int room = std::max(1, rc.right - rc.left - 2 * kMarginX - 1);
  const int x = CaretX(hdc, w);
  if (x < w.scroll_x) w.scroll_x = std::max(0, x - room / 3);
  else if (x > w.scroll_x + room) w.scroll_x = x - room + room / 3;
  if (w.scroll_x < 0) w.scroll_x = 0;
}

// The character index nearest to a client point.
size_t IndexFromPoint(HWND hwnd, EditWindow& w, int x, int y) {
  size_t line = 0;
  if (IsMulti(w)) {
    const int row = (y - kMarginY) / LineHeightOf(hwnd, w);
    const long wanted = static_cast<long>(w.first_line) + (y < kMarginY ? -1 : row);
    line = static_cast<size_t>(std::clamp(wanted, 0L, static_cast<long>(EditLineCount(w.model)) - 1));
  }
  const size_t start = EditLineIndex(w.model, line);
  const std::string shown = Shown(w, EditLineText(w.model, line));
  EditDc dc(hwnd, FontOf(hwnd, w));
  if (dc.get() == 0) return start;
  const int target = x - kMarginX + w.scroll_x - AlignOffset(hwnd, dc.get(), w);
  // Binary search for the first boundary whose x passes the target, then the nearer one.
  size_t lo = 0, hi = shown.size();
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (TextWidth(dc.get(), shown.data(), mid) < target) lo = mid + 1;
    else hi = mid;
  }
  if (lo > 0) {
    const int before = TextWidth(dc.get(), shown.data(), lo - 1);
    const int after = TextWidth(dc.get(), shown.data(), lo);
    if (target - before < after - target) --lo;
  }
  return start + lo;
}

void Repaint(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// Scrolls, repaints and notifies after an operation. The parent may do anything with the
// edit in its handlers (even destroy it), so nothing of the state is held across sends.
void AfterChange(HWND hwnd, const EditChange& change) {
  if (change.text_changed || change.selection_changed) {
    EditWindow& w = State(hwnd);
    if (change.text_changed) Rewrap(hwnd, w);
    KeepCaretLineVisible(hwnd, w);
    w.scroll_to_caret = true;
    Repaint(hwnd);
  }
  if (State(hwnd).creating) return;
  if (change.hit_limit) NotifyParent(hwnd, EN_MAXTEXT);
  if (change.text_changed) {
    NotifyParent(hwnd, EN_UPDATE);
    if (IsWindow(hwnd)) NotifyParent(hwnd, EN_CHANGE);
  }
}

bool KeyDown(WPARAM key) { return (GetKeyState(key) & 0x8000) != 0; }

void Paint(HWND hwnd) {
  EditWindow& w = State(hwnd);
  PAINTSTRUCT ps;
  const HDC hdc = BeginPaint(hwnd, &ps);
  if (hdc == 0) return;
  const HGDIOBJ old_font = SelectObject(hdc, FontOf(hwnd, w));
  const RECT rc = ClientRect(hwnd);
  const bool enabled = IsWindowEnabled(hwnd) != 0;
  const bool plain_field = enabled && !w.model.read_only;
  FillRectColor(hdc, rc, plain_field ? FieldColor() : FaceColor());
  if (w.scroll_to_caret) {
    KeepCaretColumnVisible(hwnd, hdc, w);
    w.scroll_to_caret = false;
  }
  SetBkMode(hdc, TRANSPARENT);

  const int lh = LineHeightOf(hwnd, w);
  const int left = kMarginX - w.scroll_x + AlignOffset(hwnd, hdc, w);
  const bool show_selection = w.focused || HasStyle(hwnd, ES_NOHIDESEL);
  const size_t sel_start = EditSelStart(w.model), sel_end = EditSelEnd(w.model);
  const size_t count = EditLineCount(w.model);
  const size_t visible = IsMulti(w) ? VisibleLines(hwnd, w) + 1 : 1;
  int y = TextTop(hwnd, w);
  for (size_t line = IsMulti(w) ? w.first_line : 0; line < count && line < w.first_line + visible + 1;
       ++line, y += lh) {
    const size_t start = EditLineIndex(w.model, line);
    const std::string shown = Shown(w, EditLineText(w.model, line));
    SetTextColor(hdc, enabled ? TextColor() : GrayTextColor());
    TextOut(hdc, left, y, shown.data(), static_cast<int>(shown.size()));
    if (show_selection && sel_start != sel_end) {
      const size_t a = std::clamp(sel_start, start, start + shown.size()) - start;
      const size_t b = std::clamp(sel_end, start, start + shown.size()) - start;
      // A selected line break shows as a little highlight past the line's end.
      const bool break_selected = IsMulti(w) && sel_start <= start + shown.size() &&
                                  sel_end > start + shown.size();
      if (a < b || break_selected) {
        const int xa = left + TextWidth(hdc, shown.data(), a);
        const int xb = left + TextWidth(hdc, shown.data(), b) + (break_selected ? lh / 3 : 0);
        FillRectColor(hdc, RECT{xa, y, xb, y + lh}, HighlightColor());
        SetTextColor(hdc, HighlightTextColor());
        TextOut(hdc, xa, y, shown.data() + a, static_cast<int>(b - a));
      }
    }
    if (!IsMulti(w)) break;
  }
  if (w.focused) {
    const size_t caret_line = EditLineFromChar(w.model, w.model.caret);
    if (!IsMulti(w) || (caret_line >= w.first_line && caret_line < w.first_line + visible)) {
      const int cy = TextTop(hwnd, w) + static_cast<int>(IsMulti(w) ? caret_line - w.first_line : 0) * lh;
      const int cx = left + CaretX(hdc, w);
      FillRectColor(hdc, RECT{cx, cy, cx + 1, cy + lh}, TextColor());
    }
  }
  SelectObject(hdc, old_font);
  EndPaint(hwnd, &ps);
}

void Create(HWND hwnd, const CREATESTRUCT* cs) {
  EditWindow& w = State(hwnd);
  w.creating = true;
  const DWORD style = cs != nullptr ? cs->style : WindowStyle(hwnd);
  w.model.lines = (style & ES_MULTILINE) ? EditLines::Multi : EditLines::Single;
  w.model.letter_case = (style & ES_UPPERCASE)   ? EditCase::Upper
                        : (style & ES_LOWERCASE) ? EditCase::Lower
                                                 : EditCase::AsTyped;
  w.model.read_only = (style & ES_READONLY) != 0;
  w.model.password = (style & ES_PASSWORD) != 0 && !(style & ES_MULTILINE);
  if (cs != nullptr && cs->lpszName != nullptr) EditSetText(w.model, cs->lpszName);
}

// The word around `index` (for a double click).
void SelectWord(EditState& s, size_t index) {
  auto is_word = [](char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; };
  size_t a = std::min(index, s.text.size()), b = a;
  while (a > 0 && is_word(s.text[a - 1])) --a;
  while (b < s.text.size() && is_word(s.text[b])) ++b;
  s.anchor = a;
  s.caret = b;
}

UINT DialogCode(const EditWindow& w, WPARAM wParam, LPARAM lParam) {
  UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  if (!IsMulti(w)) return code;
  // A multi-line edit wants Enter (a line break) but leaves Tab and Escape to the dialog.
  WPARAM key = wParam;
  if (lParam != 0) {
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    key = (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) ? msg->wParam : 0;
  }
  if (key == VK_TAB || key == VK_ESCAPE) return code;
  return code | DLGC_WANTALLKEYS;
}

LRESULT CopyText(std::string_view text, WPARAM size, LPARAM buffer) {
  if (size == 0 || buffer == 0) return 0;
  auto* out = reinterpret_cast<char*>(buffer);
  const size_t n = std::min<size_t>(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return static_cast<LRESULT>(n);
}

size_t LineArgument(const EditWindow& w, WPARAM wParam) {
  return wParam == 0xFFFF ? EditLineFromChar(w.model, w.model.caret) : wParam;
}

}  // namespace
}  // namespace zan::controls

LRESULT EditWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  using namespace zan::controls;
  switch (msg) {
    case WM_NCCREATE:
      Create(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam));
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CREATE:
      Rewrap(hwnd, State(hwnd));
      State(hwnd).creating = false;
      UpdateScrollBar(hwnd, State(hwnd));
      return 0;
    case WM_NCDESTROY:
      Windows().erase(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT fills the whole field
    case WM_SIZE: {
      EditWindow& w = State(hwnd);
      Rewrap(hwnd, w);
      KeepCaretLineVisible(hwnd, w);
      w.scroll_to_caret = true;
      Repaint(hwnd);
      return 0;
    }
    case WM_SETTEXT: {
      EditWindow& w = State(hwnd);
      EditSetText(w.model, lParam != 0 ? reinterpret_cast<const char*>(lParam) : "");
      w.scroll_x = 0;
      w.first_line = 0;
      Rewrap(hwnd, w);
      DefWindowProc(hwnd, msg, wParam, lParam);  // the window manager's copy, for tools
      UpdateScrollBar(hwnd, State(hwnd));
      Repaint(hwnd);
      if (State(hwnd).creating) return TRUE;
      NotifyParent(hwnd, EN_UPDATE);
      if (IsWindow(hwnd)) NotifyParent(hwnd, EN_CHANGE);
      return TRUE;
    }
    case WM_GETTEXT:
      return CopyText(State(hwnd).model.text, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(State(hwnd).model.text.size());
    case WM_SETFONT: {
      EditWindow& w = State(hwnd);
      w.font = static_cast<HFONT>(wParam);
      w.line_height = 0;
      w.scroll_to_caret = true;
      Rewrap(hwnd, w);
      if (LOWORD(static_cast<DWORD>(lParam))) Repaint(hwnd);
      return 0;
    }
    case WM_GETFONT:
      return State(hwnd).font;
    case WM_GETDLGCODE:
      return DialogCode(State(hwnd), wParam, lParam);
    case WM_SETFOCUS:
      State(hwnd).focused = true;
      Repaint(hwnd);
      NotifyParent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS: {
      EditWindow& w = State(hwnd);
      w.focused = false;
      if (w.selecting) {
        w.selecting = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      Repaint(hwnd);
      NotifyParent(hwnd, EN_KILLFOCUS);
      return 0;
    }
    case WM_ENABLE:
      Repaint(hwnd);
      return 0;
    case WM_KEYDOWN: {
      const KeyModifiers mods{KeyDown(VK_SHIFT), KeyDown(VK_CONTROL)};
      const EditChange change = EditKeyDown(State(hwnd).model, wParam, mods, Clipboard());
      if (!change.handled) return DefWindowProc(hwnd, msg, wParam, lParam);
      AfterChange(hwnd, change);
      return 0;
    }
    case WM_CHAR: {
      const EditChange change = EditChar(State(hwnd).model, static_cast<char>(wParam));
      if (!change.handled) return DefWindowProc(hwnd, msg, wParam, lParam);
      AfterChange(hwnd, change);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      if (!IsWindow(hwnd)) return 0;
      EditWindow& w = State(hwnd);
      const size_t at = IndexFromPoint(hwnd, w, static_cast<short>(LOWORD(lParam)),
                                       static_cast<short>(HIWORD(lParam)));
      EditChange change;
      change.selection_changed = true;
      if (msg == WM_LBUTTONDBLCLK) {
        SelectWord(w.model, at);
      } else {
        w.model.caret = at;
        if (!(wParam & MK_SHIFT)) w.model.anchor = at;
        w.selecting = true;
        SetCapture(hwnd);
      }
      w.model.goal_column = std::string::npos;
      AfterChange(hwnd, change);
      return 0;
    }
    case WM_MOUSEMOVE: {
      EditWindow& w = State(hwnd);
      if (!w.selecting) return 0;
      const size_t at = IndexFromPoint(hwnd, w, static_cast<short>(LOWORD(lParam)),
                                       static_cast<short>(HIWORD(lParam)));
      if (at != w.model.caret) {
        w.model.caret = at;
        EditChange change;
        change.selection_changed = true;
        AfterChange(hwnd, change);
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      EditWindow& w = State(hwnd);
      if (w.selecting) {
        w.selecting = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    }
    case EM_GETSEL: {
      const EditWindow& w = State(hwnd);
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(EditSelStart(w.model)),
                                           static_cast<WORD>(EditSelEnd(w.model))));
    }
    case EM_SETSEL: {
      const auto packed = static_cast<DWORD>(lParam);
      AfterChange(hwnd, EditSetSel(State(hwnd).model, LOWORD(packed), HIWORD(packed)));
      return TRUE;
    }
    case EM_GETRECT: {
      if (lParam == 0) return 0;
      RECT rc = ClientRect(hwnd);
      rc.left += kMarginX;
      rc.right -= kMarginX;
      rc.top += kMarginY;
      *reinterpret_cast<RECT*>(lParam) = rc;
      return 0;
    }
    case EM_SCROLL:
    case EM_LINESCROLL: {
      EditWindow& w = State(hwnd);
      if (!IsMulti(w)) return FALSE;
      long delta = 0;
      if (msg == EM_LINESCROLL) {
        delta = static_cast<short>(LOWORD(static_cast<DWORD>(lParam)));
      } else {
        const long page = static_cast<long>(VisibleLines(hwnd, w));
        delta = wParam == SB_LINEUP ? -1 : wParam == SB_LINEDOWN ? 1 : wParam == SB_PAGEUP ? -page
                : wParam == SB_PAGEDOWN ? page : 0;
      }
      ScrollLines(hwnd, w, delta);
      return TRUE;
    }
    case WM_VSCROLL: {
      EditWindow& w = State(hwnd);
      if (!IsMulti(w)) return 0;
      const long page = static_cast<long>(VisibleLines(hwnd, w));
      switch (wParam) {
        case SB_LINEUP: ScrollLines(hwnd, w, -1); break;
        case SB_LINEDOWN: ScrollLines(hwnd, w, 1); break;
        case SB_PAGEUP: ScrollLines(hwnd, w, -page); break;
        case SB_PAGEDOWN: ScrollLines(hwnd, w, page); break;
        case SB_TOP: ScrollLines(hwnd, w, -static_cast<long>(w.first_line)); break;
        case SB_BOTTOM: ScrollLines(hwnd, w, static_cast<long>(EditLineCount(w.model))); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
          ScrollLines(hwnd, w, static_cast<short>(LOWORD(static_cast<DWORD>(lParam))) - static_cast<long>(w.first_line));
          break;
        default: break;
      }
      return 0;
    }
    case EM_GETMODIFY:
      return State(hwnd).model.modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      State(hwnd).model.modified = wParam != 0;
      return 0;
    case EM_GETLINECOUNT:
      return static_cast<LRESULT>(EditLineCount(State(hwnd).model));
    case EM_LINEINDEX: {
      const EditWindow& w = State(hwnd);
      const size_t index = EditLineIndex(w.model, LineArgument(w, wParam));
      return index == std::string::npos ? -1 : static_cast<LRESULT>(index);
    }
    case EM_LINELENGTH: {
      const EditWindow& w = State(hwnd);
      const size_t at = wParam == 0xFFFF ? w.model.caret : wParam;
      return static_cast<LRESULT>(EditLineLength(w.model, EditLineFromChar(w.model, at)));
    }
    case EM_LINEFROMCHAR: {
      const EditWindow& w = State(hwnd);
      const size_t at = wParam == 0xFFFF ? EditSelStart(w.model) : wParam;
      return static_cast<LRESULT>(EditLineFromChar(w.model, at));
    }
    case EM_GETLINE: {
      // The buffer's first word holds its size; the line is copied without a terminator.
      if (lParam == 0) return 0;
      const EditWindow& w = State(hwnd);
      auto* buffer = reinterpret_cast<char*>(lParam);
      WORD size = 0;
      std::memcpy(&size, buffer, sizeof size);
      const std::string_view line = EditLineText(w.model, wParam);
      const size_t n = std::min<size_t>(line.size(), size);
      std::memcpy(buffer, line.data(), n);
      return static_cast<LRESULT>(n);
    }
    case EM_REPLACESEL: {
      const char* text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
      AfterChange(hwnd, EditReplaceSel(State(hwnd).model, text, EditSource::Program));
      return 0;
    }
    case EM_LIMITTEXT:
      EditSetLimit(State(hwnd).model, wParam);
      return 0;
    case EM_CANUNDO:
      return State(hwnd).model.can_undo ? TRUE : FALSE;
    case EM_UNDO:
      AfterChange(hwnd, EditUndo(State(hwnd).model));
      return TRUE;
    case EM_GETFIRSTVISIBLELINE:
      return static_cast<LRESULT>(State(hwnd).first_line);
    case EM_SETREADONLY: {
      State(hwnd).model.read_only = wParam != 0;
      const DWORD style = WindowStyle(hwnd);
      SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(wParam ? style | ES_READONLY : style & ~ES_READONLY));
      Repaint(hwnd);
      return TRUE;
    }
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}
