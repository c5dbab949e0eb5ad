/*
 * Lays text out into lines and draws them into a rectangle, or only measures them. DrawText
 * converts the rectangle to device units, hands the text to LayoutDrawText and then either writes
 * the size back or draws line by line through DrawRun. The layout splits the text at line ends,
 * strips the '&' marks of each paragraph and breaks it where it must, all in device units and
 * without a DC. Only what goes back to the caller is turned into logical units.
 */
#include <cairo.h>

#include <algorithm>
#include <cstring>

#include "platform/gdi/draw_text_layout.h"
#include "platform/gdi/text_draw.h"

namespace zan::gdi {
namespace {

struct Marked {
  std::string text;
  std::vector<int> underlines;
};

// Records where the next kept character will land, so the index holds once the marks are gone:
// "Save &As" gives "Save As" with underline 5, "R&&D" gives "R&D" with none.
Marked StripPrefixes(std::string_view text, bool prefixes) {
  Marked out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (prefixes && text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        out.text += '&';
        ++i;
      } else if (i + 1 < text.size()) {
        out.underlines.push_back(static_cast<int>(out.text.size()));
      }
      continue;
    }
    out.text += text[i];
  }
  return out;
}

std::vector<int> Offsets(const RealizedFont& font, std::string_view text, bool expand_tabs) {
  std::vector<int> offsets = NaturalOffsets(font, text);
  if (!expand_tabs) return offsets;
  // An average width of 7 puts a stop every 56 units: a tab at 20 moves to 56, and one already at
  // 56 goes on to 112. The minimum of 1 prevents a division by zero below.
  const int stop = std::max(1, 8 * font.metrics.tmAveCharWidth);
  int x = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    offsets[i] = x;
    x = text[i] == '\t' ? (x / stop + 1) * stop : x + font.advance[static_cast<uint8_t>(text[i])];
  }
  offsets[text.size()] = x;
  return offsets;
}

DrawTextLine MakeLine(const RealizedFont& font, const Marked& source, size_t begin, size_t end, bool tabs) {
  DrawTextLine line;
  line.text = source.text.substr(begin, end - begin);
  line.offsets = Offsets(font, line.text, tabs);
  for (int i : source.underlines) {
    // Marks are rebased to the line: with begin 6 and end 11, a mark at 8 becomes 2.
    if (i >= static_cast<int>(begin) && i < static_cast<int>(end)) line.underlines.push_back(i - static_cast<int>(begin));
  }
  return line;
}

// Appends at least one line, even for an empty paragraph, so blank lines keep their height.
void BreakParagraph(const RealizedFont& font, const Marked& para, UINT format, int max_width,
                    std::vector<DrawTextLine>& lines) {
  const bool tabs = (format & DT_EXPANDTABS) != 0;
  if ((format & DT_WORDBREAK) == 0 || (format & DT_SINGLELINE) != 0) {
    lines.push_back(MakeLine(font, para, 0, para.text.size(), tabs));
    return;
  }
  const std::string& t = para.text;
  size_t start = 0;
  while (true) {
    // Grow the line word by word while it fits; the first word always goes in.
    size_t end = start;
    size_t fitted = start;
    while (end < t.size()) {
      size_t word_end = end;
      while (word_end < t.size() && t[word_end] == ' ') ++word_end;
      while (word_end < t.size() && t[word_end] != ' ') ++word_end;
      // The whole stretch from the line start is measured again for each word, because a tab's
      // width depends on where it stands. With 10 units a character and a limit of 50, "aaa bbb"
      // measures 70, so the line ends after "aaa" and "bbb" opens the next.
      const int width = Offsets(font, std::string_view(t).substr(start, word_end - start), tabs).back();
      if (width > max_width && fitted > start) break;
      fitted = end = word_end;
      // Reached only by a first word that is too wide by itself; it is taken whole and the line is
      // closed.
      if (width > max_width) break;
    }
    if (fitted == start) fitted = t.size();
    size_t line_end = fitted;
    while (line_end > start && t[line_end - 1] == ' ') --line_end;
    lines.push_back(MakeLine(font, para, start, line_end, tabs));
    start = fitted;
    while (start < t.size() && t[start] == ' ') ++start;
    if (start >= t.size()) break;
  }
}

}  // namespace

std::vector<DrawTextLine> LayoutDrawText(const RealizedFont& font, std::string_view text, UINT format,
                                         int max_width) {
  const bool prefixes = (format & DT_NOPREFIX) == 0;
  std::vector<DrawTextLine> lines;
  if (format & DT_SINGLELINE) {
    BreakParagraph(font, StripPrefixes(text, prefixes), format, max_width, lines);
    return lines;
  }
  size_t begin = 0;
  while (begin <= text.size()) {
    size_t end = begin;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    BreakParagraph(font, StripPrefixes(text.substr(begin, end - begin), prefixes), format, max_width, lines);
    if (end >= text.size()) break;
    begin = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    if (begin >= text.size()) break;  // a final line break opens no empty line
  }
  return lines;
}

}  // namespace zan::gdi

using namespace zan::gdi;

int DrawText(HDC hdc, const char* text, int count, RECT* rect, UINT format) {
  Dc* dc = FindDc(hdc);
  if (dc == nullptr || rect == nullptr || (text == nullptr && count != 0)) return 0;
  if (count < 0) count = static_cast<int>(std::strlen(text));
  const RealizedFont& font = CurrentFont(*dc);
  const RECT box = ToDeviceRect(*dc, *rect);
  const std::vector<DrawTextLine> lines =
      LayoutDrawText(font, std::string_view(text == nullptr ? "" : text, static_cast<size_t>(count)), format,
                     box.right - box.left);
  const int line_height = font.metrics.tmHeight;
  const int height = line_height * static_cast<int>(lines.size());
  int widest = 0;
  for (const DrawTextLine& line : lines) widest = std::max(widest, line.width());

  // In modes other than MM_TEXT logical y is taken to grow upwards, so a top of 100 and a height
  // of 30 give a bottom of 70.
  const bool y_up = dc->attributes.map_mode != MM_TEXT;
  const int logical_height = LogicalLengthY(*dc, height);
  if (format & DT_CALCRECT) {
    // One line: the rectangle shrinks or grows to the text; several broken lines keep the
    // width unless a word is wider.
    const bool broken = (format & DT_WORDBREAK) != 0 && lines.size() > 1;
    const int width = broken ? std::max(widest, box.right - box.left) : widest;
    rect->right = rect->left + LogicalLengthX(*dc, width);
    rect->bottom = rect->top + (y_up ? -logical_height : logical_height);
    return logical_height;
  }

  int top = box.top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) {
      top = box.top + (box.bottom - box.top - line_height) / 2;
    } else if (format & DT_BOTTOM) {
      top = box.bottom - line_height;
    }
  }
  if (!PrepareToDraw(*dc)) return logical_height;
  cairo_t* cr = dc->cr;
  // The rectangle narrows the clip that PrepareToDraw set. Without the save and restore it would
  // stay narrowed for later drawing, as the clip is rebuilt only when `clip_dirty` is set.
  cairo_save(cr);
  if ((format & DT_NOCLIP) == 0) {
    cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
    cairo_clip(cr);
  }
  for (const DrawTextLine& line : lines) {
    TextRun run;
    run.text = line.text;
    run.offsets = line.offsets;
    run.underlines = line.underlines;
    run.x = box.left;
    if (format & DT_CENTER) {
      run.x = box.left + (box.right - box.left - line.width()) / 2;
    } else if (format & DT_RIGHT) {
      run.x = box.right - line.width();
    }
    run.baseline = top + font.metrics.tmAscent;
    // Tabs are spacing, never glyphs.
    std::string shown = line.text;
    // The offsets were worked out while the tabs were still there, so the swap changes the glyph
    // and not the positions.
    if (format & DT_EXPANDTABS) std::replace(shown.begin(), shown.end(), '\t', ' ');
    run.text = shown;
    DrawRun(*dc, font, run);
    top += line_height;
  }
  cairo_restore(cr);
  return logical_height;
}
