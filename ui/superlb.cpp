// The super list box's window procedure and its messages.
#include <algorithm>
#include <cstring>

#include "foundation/messages.h"
#include "platform/win/controls_def.h"
#include "platform/win/accessible_list.h"
#include "platform/win/dialog.h"
#include "ui/superlb_state.h"

namespace zan::superlb {
namespace {

// wParam is 16 bits: 0xFFFF stands for -1.
int line_arg(WPARAM wParam) { return wParam == 0xFFFF ? -1 : static_cast<int>(wParam); }
const char* text_arg(LPARAM lParam) { return reinterpret_cast<const char*>(lParam); }
char* buffer_arg(LPARAM lParam) { return reinterpret_cast<char*>(lParam); }

// Copies `text` (at most 255 characters) into the caller's 256-byte buffer.
LRESULT copy_out(LPARAM lParam, const std::string& text) {
  // Capped at 255, so the NUL lands at the latest in the buffer's last byte. The answer is the
  // number of characters copied, and a null buffer still gets that length.
  const size_t n = std::min<size_t>(text.size(), kMaxLineLength);
  if (char* out = buffer_arg(lParam)) {
    std::memcpy(out, text.data(), n);
    out[n] = 0;
  }
  return static_cast<LRESULT>(n);
}

// Appends after the last known line, not after the announced total: with 40 lines known and a
// total of 1000, the new line is number 41. The first line added to a list without a selection
// becomes the selected one, and the owner is not notified of that. Answers the line's number
// counted from 1, or -1 when the line could not be stored.
LRESULT add_line(HWND list, ListState& s, const char* text) {
  const int n = s.known + 1;
  if (!PutLine(list, s, n, text ? text : "")) return -1;
  if (s.selected == 0) s.selected = n;
  UpdateScrollBar(list, s);
  InvalidateRect(list, nullptr, FALSE);
  return n;
}

// Serves both insert and set, so inserting at an existing number replaces that line and shifts
// nothing. The number -1 (0xFFFF in wParam) appends. The line just after the known ones also goes
// through add_line, which takes care of the first selection and the scroll bar.
LRESULT set_line(HWND list, ListState& s, int n, const char* text) {
  if (n == -1) return add_line(list, s, text);
  if (n < 1 || n > LastLine(s) + 1) return -1;
  if (n == s.known + 1) return add_line(list, s, text);
  if (!PutLine(list, s, n, text ? text : "")) return -1;
  InvalidateRect(list, nullptr, FALSE);
  return n;
}

// What deleting means depends on the list's style. Without on-demand the line is only blanked: it
// keeps its place and the answer is the unchanged count. With on-demand the later lines move up by
// one, so the store, the counts, the key index and the selection must all be moved in the same
// call.
LRESULT delete_line(HWND list, ListState& s, int n) {
  if (n < 1 || n > LastLine(s)) return -1;
  if (!s.on_demand) return PutLine(list, s, n, "") ? LastLine(s) : -1;
  // Only known lines are taken out of the store; for a line beyond them just the total shrinks.
  if (n <= s.known) {
    RemoveLine(s.store, n);
    --s.known;
  }
  if (s.total > 0) --s.total;
  // The key index moves up with the lines.
  std::map<int, std::string> moved;
  for (auto& [line, key] : s.key_index) {
    if (line < n) moved.emplace(line, key);
    if (line > n) moved.emplace(line - 1, key);
  }
  s.key_index.swap(moved);
  if (s.selected > n || s.selected > LastLine(s)) --s.selected;
  // The top is passed unchanged on purpose: ScrollTo clamps it to the shorter list, fetches the
  // line that moved into view and repaints.
  ScrollTo(list, s, s.top);
  return LastLine(s);
}

// Empties the content but keeps the key columns, font and owner. The total goes to 0 as well, so
// an owner that supplies lines on demand has to announce it again with SLB_SETTOTAL.
void reset(HWND list, ListState& s) {
  ClearStore(s.store);
  s.known = s.total = s.selected = 0;
  s.top = 1;
  s.key_index.clear();
  UpdateScrollBar(list, s);
  InvalidateRect(list, nullptr, TRUE);
}

// Answering -1 to WM_CREATE makes the window's creation fail. The owner check comes before
// CreateState, so a refused window has no state to release.
LRESULT on_create(HWND list, const CREATESTRUCT* cs) {
  if (cs->hwndParent == 0) {
    ShowMessage(Msg(20901));
    return -1;
  }
  ListState& s = CreateState(list);
  s.style = cs->style;
  s.top_level = (cs->style & WS_CHILD) == 0;
  s.on_demand = (cs->style & kSuperListOnDemand) != 0;
  s.owner = cs->hwndParent;
  // Must come before the page size is worked out, which divides by the line height.
  MeasureFont(list, s);
  RECT r;
  GetClientRect(list, &r);
  // Whole lines only: 100 pixels at 16 per line give a page of 6. The minimum of 1 keeps the
  // scrolling arithmetic valid in a window lower than one line.
  s.page = std::max(1, static_cast<int>((r.bottom - r.top) / s.line_height));
  if (s.top_level) SetUpBrowseMenu(list, s);
  UpdateScrollBar(list, s);
  return 0;
}

// Line numbers count from 1 in these messages, and 0 inside the state means no selection. A line
// out of range, a search without a hit or a missing selection answers -1.
LRESULT list_message(HWND list, ListState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case SLB_ADDSTRING:
      return add_line(list, s, text_arg(lParam));
    case SLB_INSERTSTRING:
    case SLB_SETSTRING:
      return set_line(list, s, line_arg(wParam), text_arg(lParam));
    case SLB_DELETESTRING:
      return delete_line(list, s, line_arg(wParam));
    case SLB_RESETCONTENT:
      reset(list, s);
      return 0;
    case SLB_SETCURSEL: {
      const int n = line_arg(wParam);
      if (n < 1 || n > LastLine(s)) return -1;
      Select(list, s, n);
      // Answers the state's selection rather than n, because Select may end on an earlier line
      // when the owner turns out to have fewer lines.
      return s.selected;
    }
    case SLB_GETCURSEL:
      return s.selected > 0 ? s.selected : -1;
    case SLB_GETTEXT:
    case SLB_GETTEXTLEN: {
      const int n = line_arg(wParam);
      if (n < 1 || n > LastLine(s)) return -1;
      const std::string text = LineText(list, s, n).value_or("");
      return msg == SLB_GETTEXT ? copy_out(lParam, text) : static_cast<LRESULT>(std::min<size_t>(text.size(), kMaxLineLength));
    }
    case SLB_GETCOUNT:
      return LastLine(s);
    case SLB_SELECTSTRING: {
      const int from = line_arg(wParam) < 1 ? 1 : line_arg(wParam);
      const int n = FindLine(list, s, from, text_arg(lParam) ? text_arg(lParam) : "", Compare::kIgnoreCase);
      if (n == 0) return -1;
      Select(list, s, n);
      return n;
    }
    // An lParam of 0 means that wParam holds the total. A total of 70000 has to come in lParam,
    // since 16 bits would leave 4464 of it.
    case SLB_SETTOTAL:
      // The total in lParam when it does not fit the 16-bit wParam.
      s.total = std::max(0, lParam != 0 ? static_cast<int>(lParam) : static_cast<int>(wParam));
      UpdateScrollBar(list, s);
      InvalidateRect(list, nullptr, FALSE);
      return 0;
    // Unlike SLB_GETTEXT, this answers the number of the selected line and not the length of the
    // text; SLB_GETSELKEY does the same.
    case SLB_GETSELTEXT:
      if (s.selected == 0) return -1;
      copy_out(lParam, LineText(list, s, s.selected).value_or(""));
      return s.selected;
    case SLB_SETKEYCOLUMNS:
      s.key_first = std::max(0, line_arg(wParam));
      s.key_width = std::max(0, static_cast<int>(lParam));
      // The indexed keys were cut with the previous columns and would no longer match.
      s.key_index.clear();
      return 0;
    case SLB_GETKEY: {
      const int n = line_arg(wParam);
      if (n < 1 || n > LastLine(s)) return -1;
      return copy_out(lParam, KeyOf(s, LineText(list, s, n).value_or("")));
    }
    case SLB_GETSELKEY:
      if (s.selected == 0) return -1;
      copy_out(lParam, KeyOf(s, LineText(list, s, s.selected).value_or("")));
      return s.selected;
    case SLB_SELECTKEY: {
      const int n = FindKey(list, s, text_arg(lParam) ? text_arg(lParam) : "");
      if (n == 0) return -1;
      Select(list, s, n);
      return n;
    }
    case SLB_GETREQUEST:
      return reinterpret_cast<LRESULT>(s.request_address);
    case SLB_SEARCH:
    case SLB_SEARCHEXACT: {
      const char* text = text_arg(lParam) ? text_arg(lParam) : "";
      int from = line_arg(wParam);
      if (msg == SLB_SEARCHEXACT && from == 0) from = IndexedLineFor(s, text);
      const int n = FindLine(list, s, from < 1 ? 1 : from, text,
                             msg == SLB_SEARCH ? Compare::kIgnoreCase : Compare::kExact);
      return n == 0 ? -1 : n;
    }
    case SLB_SETOWNER:
      s.owner = static_cast<HWND>(wParam);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

// The notification is sent, not posted, so the owner has dealt with it before this returns and may
// have sent messages back to the list meanwhile. A `first` of 0 or more takes the place of the
// control ID in wParam; a top-level list has no such ID and uses 0.
void Notify(HWND list, const ListState& s, WORD code, int first) {
  if (s.owner == 0) return;
  const WPARAM id = static_cast<WPARAM>(first >= 0 ? first : (s.top_level ? 0 : GetDlgCtrlID(list)));
  SendMessage(s.owner, WM_COMMAND, id, MAKELPARAM(list, code));
}

// How many lines one scroll bar position stands for, so that the range stays within 32767. With
// 100000 lines and a page of 20, the highest top offset is 99980, the unit is 99980 / 32767 + 1 =
// 4 and the range ends at 24995.
int ScrollUnit(const ListState& s) {
  constexpr int kMaxScrollPosition = 32767;
  const int max_top = std::max(0, LastLine(s) - s.page);
  return max_top / kMaxScrollPosition + 1;
}

void UpdateScrollBar(HWND list, const ListState& s) {
  if ((GetWindowLong(list, GWL_STYLE) & WS_VSCROLL) == 0) return;
  const int unit = ScrollUnit(s);
  const int max_top = std::max(0, LastLine(s) - s.page) / unit;
  SetScrollRange(list, SB_VERT, 0, max_top, FALSE);
  // Positions count from 0 while the top line counts from 1. The cap matters after SLB_SETTOTAL,
  // which can shrink the list without moving the top line.
  SetScrollPos(list, SB_VERT, std::min((s.top - 1) / unit, max_top), TRUE);
}

void ScrollTo(HWND list, ListState& s, int top) {
  const int max_top = std::max(1, LastLine(s) - s.page + 1);
  s.top = std::clamp(top, 1, max_top);
  for (int n = s.top; n < s.top + s.page && n <= LastLine(s); ++n) {
    if (!LineText(list, s, n)) break;
  }
  s.top = std::clamp(s.top, 1, std::max(1, LastLine(s) - s.page + 1));
  if (s.known > kChunkLines) MarkDiscardable(s.store, s.top, s.top + s.page - 1, s.selected);
  UpdateScrollBar(list, s);
  InvalidateRect(list, nullptr, FALSE);
}

bool Select(HWND list, ListState& s, int n) {
  if (LastLine(s) == 0) return false;
  n = std::clamp(n, 1, LastLine(s));
  if (!LineText(list, s, n)) n = std::min(n, LastLine(s));  // the owner had fewer lines
  // Asking for the line can leave the list empty, and then there is nothing to select.
  if (n < 1) return false;
  const bool changed = n != s.selected;
  s.selected = n;
  int top = s.top;
  if (n < top) top = n;
  if (n >= top + s.page) top = n - s.page + 1;
  ScrollTo(list, s, top);
  return changed;
}

}  // namespace zan::superlb

namespace zan {
namespace {

// The lines in view, from the store alone: describing the screen never asks the owner.
void DescribeShownLines(HWND list, win::AccessibleListView* view) {
  superlb::ListState* s = superlb::StateOf(list);
  if (s == nullptr) return;
  view->count = superlb::LastLine(*s);
  for (int n = std::max(1, s->top); n <= view->count; ++n) {
    RECT rect;
    // The rectangle is refused once the line lies below the view, which ends the loop; a line
    // merely not held is skipped and the following ones are still described.
    if (!SuperListLineRect(list, n, &rect)) break;
    std::optional<std::string> text = superlb::StoredLine(s->store, n);
    if (!text) continue;
    view->shown.push_back({std::move(*text), rect, n, n == s->selected});
  }
}

// Any line, as the list shows it when scrolled to: a line not held is asked for.
bool ReadLine(HWND list, int n, std::string* text) {
  // A line whose text cannot be had still counts as read, with an empty text; only a number
  // outside the list or a window without state answers false.
  superlb::ListState* s = superlb::StateOf(list);
  if (s == nullptr || n < 1 || n > superlb::LastLine(*s)) return false;
  *text = superlb::LineText(list, *s, n).value_or("");
  return true;
}

}  // namespace

bool RegisterSuperListBox(HINSTANCE instance) {
  win::RegisterAccessibleList("SuperListBox", DescribeShownLines, ReadLine);
  WNDCLASS existing;
  // Makes repeated calls harmless: a class already registered counts as success.
  if (GetClassInfo(instance, "SuperListBox", &existing)) return true;
  WNDCLASS wc;
  // Without this style Windows sends no WM_LBUTTONDBLCLK to the list.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = SUPERLB_SUPERLISTBOX;
  wc.cbWndExtra = 2;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszMenuName = MAKEINTRESOURCE(25001);
  wc.lpszClassName = "SuperListBox";
  return RegisterClass(&wc) != 0;
}

int SuperListChunksInUse(HWND list) {
  superlb::ListState* s = superlb::StateOf(list);
  return s != nullptr ? superlb::ChunksInUse(s->store) : 0;
}

int SuperListLinesPerPage(HWND list) {
  superlb::ListState* s = superlb::StateOf(list);
  return s != nullptr ? s->page : 0;
}

int SuperListTopLine(HWND list) {
  superlb::ListState* s = superlb::StateOf(list);
  return s != nullptr ? s->top : 0;
}

bool SuperListLineRect(HWND list, int n, RECT* rect) {
  superlb::ListState* s = superlb::StateOf(list);
  if (s == nullptr || n < s->top || n > superlb::LastLine(*s) || n > s->top + s->page) return false;
  RECT client;
  GetClientRect(list, &client);
  const int y = (n - s->top) * s->line_height;
  *rect = RECT{client.left, y, client.right, y + s->line_height};
  return true;
}

int SuperListLineHeight(HWND list) {
  superlb::ListState* s = superlb::StateOf(list);
  return s != nullptr ? s->line_height : 0;
}

}  // namespace zan

using namespace zan::superlb;

LRESULT SUPERLB_SUPERLISTBOX(HWND list, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CREATE) return on_create(list, reinterpret_cast<const CREATESTRUCT*>(lParam));
  ListState* s = StateOf(list);
  // Messages that arrive before WM_CREATE or after the state is gone get the default handling.
  if (s == nullptr) return DefWindowProc(list, msg, wParam, lParam);
  // The list's own messages are recognised by range, so a new one must be numbered between these
  // two to reach list_message.
  if (msg >= zan::SLB_ADDSTRING && msg <= zan::SLB_SETOWNER) return list_message(list, *s, msg, wParam, lParam);
  switch (msg) {
    case WM_NCDESTROY:
      // After this call s points to released state, so nothing on the way out may use it.
      DestroyState(list);
      break;
    case WM_SIZE: {
      RECT r;
      GetClientRect(list, &r);
      s->page = std::max(1, static_cast<int>((r.bottom - r.top) / s->line_height));
      // A taller window may show lines not fetched yet or leave the top too far down; scrolling to
      // the same top settles both.
      ScrollTo(list, *s, s->top);
      return 0;
    }
    case WM_SETFONT:
      s->font = static_cast<HFONT>(wParam);
      MeasureFont(list, *s);
      InvalidateRect(list, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return static_cast<LRESULT>(s->font);
    case WM_GETDLGCODE:
      // Makes the dialog manager hand over keys it would otherwise use itself, such as the arrows,
      // Tab and Enter; they arrive at WM_KEYDOWN.
      return DLGC_WANTALLKEYS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(list, nullptr, FALSE);
      return 0;
    case WM_ERASEBKGND:
      // Reports the background as erased, so Paint has to cover the whole client area itself.
      return 1;
    case WM_PAINT:
      Paint(list, *s);
      return 0;
    case WM_KEYDOWN:
      return OnKeyDown(list, *s, wParam);
    case WM_CHAR:
      return 0;  // the keys are handled at WM_KEYDOWN; the list takes no text
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnClick(list, *s, lParam, msg == WM_LBUTTONDBLCLK);
      return 0;
    case WM_MOUSEWHEEL:
      OnWheel(list, *s, wParam);
      return 0;
    case WM_VSCROLL:
      OnVScroll(list, *s, wParam, lParam);
      return 0;
    case WM_COMMAND:
      if (s->top_level) {
        OnBrowseCommand(list, *s, LOWORD(static_cast<DWORD>(wParam)));
        return 0;
      }
      break;
    case WM_CLOSE:
      if (s->top_level) {
        // The window is not destroyed here: the owner is told and decides what closing means.
        Notify(list, *s, zan::SLN_EXIT);
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProc(list, msg, wParam, lParam);
}
