// Drawing one report line, the same on the printer and on the screen (while painting):
// font by line, squeeze, centring, column placement with decimal alignment in a
// proportional face, and rules.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "report/report_internal.h"

namespace zan::report_detail {
namespace {

bool IsNumberCharacter(char c) { return (c >= '0' && c <= '9') || std::strchr(",.-=<>", c) != nullptr; }

// A number: digits and , . - = < > with a "." in it.
bool IsNumber(const char* text, int length) {
  bool dot = false;
  for (int i = 0; i < length; ++i) {
    if (!IsNumberCharacter(text[i])) return false;
    dot = dot || text[i] == '.';
  }
  return dot;
}

// Draws runs of `c` as horizontal lines over their cells.
void DrawRuns(HDC dc, const char* text, int length, char c, int x0, int cell, int y) {
  for (int i = 0; i < length;) {
    if (text[i] != c) {
      ++i;
      continue;
    }
    int j = i;
    while (j < length && text[j] == c) ++j;
    MoveTo(dc, x0 + i * cell, y);
    LineTo(dc, x0 + j * cell, y);
    i = j;
  }
}

int WidestDigit(HDC dc) {
  int digit_widths[10];
  GetCharWidth(dc, '0', '9', digit_widths);
  return *std::max_element(digit_widths, digit_widths + 10);
}

// Text fields as they are at their columns; numbers with every digit as wide as the
// widest digit, their "." at its own column. Answers the x extent of every field drawn.
std::vector<TextExtent> DrawFields(HDC dc, const char* text, int length, int x0, int cell) {
  const int digit = WidestDigit(dc);
  std::vector<TextExtent> drawn;
  for (int i = 0; i < length;) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    int word_end = i;
    while (word_end < length && text[word_end] != ' ') ++word_end;
    if (IsNumber(text + i, word_end - i)) {
      const int count = word_end - i;
      const char* dot = static_cast<const char*>(std::memchr(text + i, '.', count));
      const int dot_index = static_cast<int>(dot - (text + i));
      std::vector<int> advances(count);
      int before = 0;
      for (int k = 0; k < count; ++k) {
        const char c = text[i + k];
        int w = digit;
        if (c < '0' || c > '9') GetCharWidth(dc, static_cast<unsigned char>(c), static_cast<unsigned char>(c), &w);
        advances[k] = w;
        if (k < dot_index) before += w;
      }
      const int dot_x = x0 + (i + dot_index) * cell;
      ExtTextOut(dc, dot_x - before, 0, 0, nullptr, text + i, count, advances.data());
      int width = 0;
      for (int w : advances) width += w;
      drawn.push_back(TextExtent{dot_x - before, dot_x - before + width});
      i = word_end;
      continue;
    }
    int end = i;
    while (end < length && !(text[end] == ' ' && (end + 1 >= length || text[end + 1] == ' '))) ++end;
    TextOut(dc, x0 + i * cell, 0, text + i, end - i);
    drawn.push_back(TextExtent{x0 + i * cell, x0 + i * cell + LOWORD(GetTextExtent(dc, text + i, end - i))});
    i = end;
  }
  return drawn;
}

}  // namespace

void DrawReportLine(Report& r, const LineEntry& entry, bool footer) {
  const uint16_t saved_style = r.style;
  r.style = entry.style;
  const char* text = entry.text;
  const int length = std::max(1, EntryLength(entry));
  const bool has_rules = std::strstr(text, "-----") != nullptr || std::strstr(text, "=====") != nullptr;
  const bool rule_drawing = has_rules && (r.style & line_style::kRules) != 0;
  const int page_width = r.free_area.right - r.free_area.left;
  int cell = page_width / length;

  const HFONT font = ChooseLineFont(r.fonts, length, entry.font, page_width);
  const HGDIOBJ previous = SelectObject(r.dc, font);
  TEXTMETRIC tm;
  GetTextMetrics(r.dc, &tm);
  const int average = std::max(1, tm.tmAveCharWidth);
  const bool proportional = (tm.tmPitchAndFamily & TMPF_FIXED_PITCH) != 0;
  // The character cell a line is laid out on. A fixed-pitch face (the printer's default)
  // gives every character one cell, so a field never leaves its columns. In a proportional
  // face (the screen's default) figures are wider than the average character, and a field
  // of digits filling its columns would run into the next one: its cell is as wide as the
  // widest digit, so the columns stand where the printer's do, scaled to the face.
  const int pitch = proportional ? std::max(average, WidestDigit(r.dc)) : average;
  int height = tm.tmHeight + tm.tmExternalLeading;
  bool squeeze = page_width / pitch < length && (r.style & line_style::kNoSqueeze) == 0;
  if (!squeeze) cell = pitch;
  if (!r.to_screen && rule_drawing) height /= 2;
  const int top = footer ? r.free_area.bottom - height : r.free_area.top;

  int x = r.free_area.left;
  if ((r.style & line_style::kCentred) != 0) {
    const int width = LOWORD(GetTextExtent(r.dc, text, length));
    if (width <= page_width) {
      x = r.free_area.left + (page_width - width) / 2;
      squeeze = false;
    } else {
      squeeze = (r.style & line_style::kNoSqueeze) == 0;
    }
  } else {
    x = std::max<int>(r.free_area.left, r.free_area.left + (page_width - cell * length) / 2);
  }

  // Text is drawn with its top at `top`: the origin moves there so fields share one y.
  POINT old_origin{};
  const DWORD previous_origin = SetViewportOrg(r.dc, 0, top);
  old_origin.x = static_cast<int16_t>(LOWORD(previous_origin));
  old_origin.y = static_cast<int16_t>(HIWORD(previous_origin));
  SetBkMode(r.dc, TRANSPARENT);
  std::vector<TextExtent> fields;
  if (rule_drawing) {
    const HPEN pen = CreatePen(PS_SOLID, r.to_screen ? 1 : 2, RGB(0, 0, 0));
    const HGDIOBJ old_pen = SelectObject(r.dc, pen);
    const int y = height / 2;
    DrawRuns(r.dc, text, length, '-', x, cell, y);
    DrawRuns(r.dc, text, length, '=', x, cell, y);
    DrawRuns(r.dc, text, length, '=', x, cell, y + std::max(2, tm.tmHeight / 4));
    SelectObject(r.dc, old_pen);
    DeleteObject(pen);
  } else if (squeeze || (has_rules && proportional)) {
    std::vector<int> advances(length, cell);
    ExtTextOut(r.dc, x, 0, 0, nullptr, text, length, advances.data());
  } else if (proportional && (r.style & line_style::kPlain) == 0) {
    fields = DrawFields(r.dc, text, length, x, cell);
  } else {
    TextOut(r.dc, x, 0, text, length);
  }
  SetViewportOrg(r.dc, old_origin.x, old_origin.y);

  SelectObject(r.dc, previous);
  if (r.painting) {
    r.page_lines.emplace_back(text, static_cast<size_t>(EntryLength(entry)));
    r.page_fields.push_back(std::move(fields));
    // The row cache holds the first kRowCache rows; rows past it are painted uncached.
    if (r.rows.size() < kRowCache) r.rows.push_back(Row{top, top + height});
  }
  if (footer) {
    r.free_area.bottom -= height;
  } else {
    r.free_area.top += height;
  }
  if (height > r.line_height) {
    r.line_height = height;
    r.lines_per_page = (r.full.bottom - r.full.top) / r.line_height;
  }
  r.style = saved_style;
}

LineEntry WithPageNumber(const LineEntry& entry, int page) {
  LineEntry out = entry;
  char* at = std::strstr(out.text, "@@@");
  if (at == nullptr) return out;
  char digits[8];
  std::snprintf(digits, sizeof digits, "%3d", page);
  std::string text(out.text, at);
  text += digits;
  text += at + 3;
  text.resize(std::min<size_t>(text.size(), kLineTextSize - 1));
  std::memset(out.text, 0, sizeof out.text);
  std::memcpy(out.text, text.data(), text.size());
  return out;
}

void DrawList(Report& r, const LineList& list) {
  for (const LineEntry& entry : list.lines) DrawReportLine(r, entry, false);
}

void DrawHeaderAndFooter(Report& r, const LineList& header, const LineList& footer) {
  for (const LineEntry& entry : header.lines) DrawReportLine(r, WithPageNumber(entry, r.page), false);
  for (auto it = footer.lines.rbegin(); it != footer.lines.rend(); ++it) {
    DrawReportLine(r, WithPageNumber(*it, r.page), true);
  }
  r.group_pending = {true, true, true};
  r.header_pending = false;
}

void ComputeLinesPerPage(Report& r) {
  const HGDIOBJ previous = SelectObject(r.dc, GetStockObject(DEVICE_DEFAULT_FONT));
  TEXTMETRIC tm;
  GetTextMetrics(r.dc, &tm);
  SelectObject(r.dc, previous);
  r.line_height = std::max({tm.tmHeight + tm.tmExternalLeading, r.fonts.narrow_height, 1});
  r.lines_per_page = (r.full.bottom - r.full.top) / r.line_height;
}

}  // namespace zan::report_detail
