// The EDIT window's view: line layout, word wrap, scrolling, hit testing and painting.
#include <algorithm>
#include <string>

#include "platform/win/controls_def.h"
#include "platform/win/edit_window.h"
#include "platform/win/standard_controls_paint.h"

namespace zan::controls {

namespace {

// A DC of the edit with its font selected, released on scope exit.
class EditDc {
 public:
  // When GetDC answers 0, nothing is selected and the destructor has nothing to undo, so callers
  // must test get() before they draw or measure.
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

}  // namespace

bool IsMulti(const EditWindow& w) { return w.model.lines == EditLines::Multi; }

HFONT FontOf(HWND hwnd, const EditWindow& w) { return ControlFont(hwnd, w.font); }


int LineHeightOf(HWND hwnd, EditWindow& w) {
  // The height is measured once and kept, as is the fallback of 16. Whoever changes the font must
  // set line_height back to 0, or the old height stays in use.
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
  // Only whole lines count: with a line height of 16, a client height of 50 gives 3 and 49 gives
  // 2. The minimum of 1 keeps page_lines valid in a very low window.
  return static_cast<size_t>(std::max(1, lines));
}

// The text as shown: '*' for each character of a password edit.
static std::string Shown(const EditWindow& w, std::string_view line) {
  // One '*' stands for one character, so positions in the shown string equal those in the text.
  // Hit testing and selection painting depend on this.
  if (w.model.password) return std::string(line.size(), '*');
  return std::string(line);
}

static int TextTop(HWND hwnd, EditWindow& w) {
  if (IsMulti(w)) return kMarginY;
  const RECT rc = ClientRect(hwnd);
  return std::max(0, (rc.bottom - rc.top - LineHeightOf(hwnd, w)) / 2);
}

// The x offset of alignment for a single-line edit whose text fits (ES_CENTER, ES_RIGHT).
static int AlignOffset(HWND hwnd, HDC hdc, const EditWindow& w) {
  if (IsMulti(w)) return 0;
  const DWORD align = WindowStyle(hwnd) & (ES_CENTER | ES_RIGHT);
  if (align == 0) return 0;
  const RECT rc = ClientRect(hwnd);
  const int room = rc.right - rc.left - 2 * kMarginX;
  const std::string shown = Shown(w, w.model.text);
  const int width = TextWidth(hdc, shown.data(), shown.size());
  // Text that fills the field starts at the left, and scroll_x alone moves it. With room 100 and
  // width 40 the offset is 30 when centered and 60 at the right.
  if (width >= room) return 0;
  return align == ES_CENTER ? (room - width) / 2 : room - width;
}

static int CaretX(HDC hdc, const EditWindow& w) {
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
  // The last pixel is left for the caret, which is drawn one pixel wide after the text. A client
  // width of 100 wraps at 95, so a caret at the end of a full line covers pixel 97, just before
  // the right margin.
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
static void KeepCaretColumnVisible(HWND hwnd, HDC hdc, EditWindow& w) {
  const RECT rc = ClientRect(hwnd);
  const int room = std::max(1, rc.right - rc.left - 2 * kMarginX - 1);
  const int x = CaretX(hdc, w);
  // With room 90 and no scrolling, a caret at 100 scrolls to 40 and shows at 60. Going left from
  // scroll 60 to a caret at 50 scrolls to 20 and shows it at 30. The margin of a third spares a
  // scroll at each further character.
  if (x < w.scroll_x) w.scroll_x = std::max(0, x - room / 3);
  else if (x > w.scroll_x + room) w.scroll_x = x - room + room / 3;
  if (w.scroll_x < 0) w.scroll_x = 0;
}

// The character index nearest to a client point.
size_t IndexFromPoint(HWND hwnd, EditWindow& w, int x, int y) {
  size_t line = 0;
  if (IsMulti(w)) {
    const int row = (y - kMarginY) / LineHeightOf(hwnd, w);
    // Division rounds toward zero, so a point just above the text would give row 0. The explicit
    // -1 picks the line above the first visible one instead.
    const long wanted = static_cast<long>(w.first_line) + (y < kMarginY ? -1 : row);
    line = static_cast<size_t>(std::clamp(wanted, 0L, static_cast<long>(EditLineCount(w.model)) - 1));
  }
  const size_t start = EditLineIndex(w.model, line);
  const std::string shown = Shown(w, EditLineText(w.model, line));
  EditDc dc(hwnd, FontOf(hwnd, w));
  if (dc.get() == 0) return start;
  // Undoes the offset PaintEdit adds when it computes left, so the two must change together.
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
    // With boundaries at 10 and 18, a target of 13 is 3 from the first and 5 from the second, so
    // lo steps back. A tie keeps the later one, and a target past the text keeps the line's end.
    if (target - before < after - target) --lo;
  }
  return start + lo;
}

void PaintEdit(HWND hwnd, EditWindow& w) {
  PAINTSTRUCT ps;
  const HDC hdc = BeginPaint(hwnd, &ps);
  if (hdc == 0) return;
  const HGDIOBJ old_font = SelectObject(hdc, FontOf(hwnd, w));
  const RECT rc = ClientRect(hwnd);
  const bool enabled = IsWindowEnabled(hwnd) != 0;
  const bool plain_field = enabled && !w.model.read_only;
  FillRectColor(hdc, rc, plain_field ? FieldColor() : FaceColor());
  // Must come before left is computed, since it changes scroll_x, and after the font is selected,
  // since it measures the text up to the caret.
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
  // One line more than fits whole, so that a line cut off by the bottom edge is painted too.
  const size_t visible = IsMulti(w) ? VisibleLines(hwnd, w) + 1 : 1;
  int y = TextTop(hwnd, w);
  for (size_t line = IsMulti(w) ? w.first_line : 0; line < count && line < w.first_line + visible + 1;
       ++line, y += lh) {
    const size_t start = EditLineIndex(w.model, line);
    const std::string shown = Shown(w, EditLineText(w.model, line));
    SetTextColor(hdc, enabled ? TextColor() : GrayTextColor());
    TextOut(hdc, left, y, shown.data(), static_cast<int>(shown.size()));
    if (show_selection && sel_start != sel_end) {
      // Both ends are brought into this line. For a line of 10 characters starting at 10, the
      // selection 5 to 14 gives a = 0 and b = 4; a line outside the selection gives a equal to b.
      const size_t a = std::clamp(sel_start, start, start + shown.size()) - start;
      const size_t b = std::clamp(sel_end, start, start + shown.size()) - start;
      // A selected line break shows as a little highlight past the line's end.
      const bool break_selected = IsMulti(w) && sel_start <= start + shown.size() &&
                                  sel_end > start + shown.size();
      if (a < b || break_selected) {
        const int xa = left + TextWidth(hdc, shown.data(), a);
        const int xb = left + TextWidth(hdc, shown.data(), b) + (break_selected ? lh / 3 : 0);
        // The whole line is already drawn in the normal color; the selected part is filled and
        // drawn again over it.
        FillRectColor(hdc, RECT{xa, y, xb, y + lh}, HighlightColor());
        SetTextColor(hdc, HighlightTextColor());
        TextOut(hdc, xa, y, shown.data() + a, static_cast<int>(b - a));
      }
    }
    if (!IsMulti(w)) break;
  }
  if (w.focused) {
    const size_t caret_line = EditLineFromChar(w.model, w.model.caret);
    // After scrolling, the caret's line may be out of view. The subtraction below needs caret_line
    // at or after first_line, as both are unsigned.
    if (!IsMulti(w) || (caret_line >= w.first_line && caret_line < w.first_line + visible)) {
      const int cy = TextTop(hwnd, w) + static_cast<int>(IsMulti(w) ? caret_line - w.first_line : 0) * lh;
      const int cx = left + CaretX(hdc, w);
      FillRectColor(hdc, RECT{cx, cy, cx + 1, cy + lh}, TextColor());
    }
  }
  // The earlier font goes back in before EndPaint gives up the DC.
  SelectObject(hdc, old_font);
  EndPaint(hwnd, &ps);
}

}  // namespace zan::controls
