// The EDIT window: its messages, notifications and mouse over EditState (the view is in
// edit_view.cpp).
//
// The text lives in the model, not in the window manager's title: WM_SETTEXT, WM_GETTEXT
// and WM_GETTEXTLENGTH are answered here. Every change the user makes sends EN_UPDATE
// then EN_CHANGE (and EN_MAXTEXT first when the limit cut the input); WM_SETTEXT sends
// EN_UPDATE and EN_CHANGE as well to single-line edits' parents. The caret is drawn as a line at the caret position
// while the edit has the focus (there are no timers, so it does not blink); the
// selection shows while focused, or always with ES_NOHIDESEL.
#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/win/control_state_table.h"
#include "platform/win/standard_controls_internal.h"
#include "platform/win/controls_def.h"
#include "platform/win/edit_state.h"
#include "platform/win/edit_window.h"
#include "platform/win/standard_controls.h"
#include "platform/win/standard_controls_paint.h"

namespace zan::controls {
namespace {

zan::win::ControlStateTable<EditWindow>& Windows() {
  static zan::win::ControlStateTable<EditWindow> windows;
  return windows;
}

void ApplyStyle(EditWindow& w, DWORD style) {
  w.model.lines = (style & ES_MULTILINE) ? EditLines::Multi : EditLines::Single;
  w.model.letter_case = (style & ES_UPPERCASE)   ? EditCase::Upper
                        : (style & ES_LOWERCASE) ? EditCase::Lower
                                                 : EditCase::AsTyped;
  w.model.read_only = (style & ES_READONLY) != 0;
  w.model.password = (style & ES_PASSWORD) != 0 && !(style & ES_MULTILINE);
}

// The state of an edit, made from its style on first use (a derived class may keep
// WM_NCCREATE from reaching the base).
EditWindow& State(HWND hwnd) {
  return Windows().Of(hwnd, [hwnd](EditWindow& w) { ApplyStyle(w, WindowStyle(hwnd)); });
}

std::string& Clipboard() {
  static std::string clipboard;  // within this program copy only
  return clipboard;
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

void Create(HWND hwnd, const CREATESTRUCT* cs) {
  EditWindow& w = State(hwnd);
  w.creating = true;
  ApplyStyle(w, cs != nullptr ? cs->style : WindowStyle(hwnd));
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

bool IsEditWindow(HWND hwnd) { return Windows().Has(hwnd); }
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
      Windows().Forget(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_PAINT:
      PaintEdit(hwnd, State(hwnd));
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
      // As classic: a single-line edit tells its parent about a new text, a multi-line
      // one does not (so a parent that answers EN_CHANGE by setting the text of its
      // multi-line field does not call itself again and again).
      if (State(hwnd).creating || IsMulti(State(hwnd))) return TRUE;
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
      // Control+letter is a command key (handled at WM_KEYDOWN), never text, whatever
      // character the display sent with it; Control+Alt (AltGr) still types.
      if (KeyDown(VK_CONTROL) && !KeyDown(VK_MENU)) return 0;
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
    case WM_MOUSEWHEEL: {
      EditWindow& w = State(hwnd);
      if (!IsMulti(w)) return DefWindowProc(hwnd, msg, wParam, lParam);
      ScrollLines(hwnd, w, -3L * (static_cast<short>(wParam) / 120));
      return 0;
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
