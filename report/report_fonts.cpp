// The font table of a report and the choice of a line's font:
//   1. the caller's font by number; 2. the standard font by length (under 40, 80, 96,
//   120, else font 5); 3. the device's default font when the page takes the line in it;
//   4. from the table, for the widest usable width m = page width / length: fixed pitch
//   and at most m wide; else fixed pitch and scalable; else variable pitch and at most m
//   wide; else scalable; else the last (narrowest); 5. a scaled choice is made at width m
//   and entered in the table, so later lines of that length find it at once.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "report/report_internal.h"

namespace zan::report_detail {
namespace {

struct Enumeration {
  FontChooser* chooser;
  std::vector<std::string> faces;
};

int CALLBACK_Face(const LOGFONT* font, const TEXTMETRIC*, int, LPARAM data) {
  auto* e = reinterpret_cast<Enumeration*>(data);
  if (std::find(e->faces.begin(), e->faces.end(), font->lfFaceName) == e->faces.end()) {
    e->faces.emplace_back(font->lfFaceName);
  }
  return 1;
}

// Enters an entry after every entry at least as wide.
void Insert(std::vector<FontEntry>& table, const FontEntry& entry) {
  auto at = std::find_if(table.begin(), table.end(), [&](const FontEntry& e) { return e.width < entry.width; });
  table.insert(at, entry);
}

int CALLBACK_Font(const LOGFONT* font, const TEXTMETRIC* tm, int type, LPARAM data) {
  auto* e = reinterpret_cast<Enumeration*>(data);
  std::vector<FontEntry>& table = e->chooser->table;
  if (table.size() >= kMaxFontEntries) return 0;
  if (font->lfCharSet != ANSI_CHARSET && font->lfCharSet != OEM_CHARSET) return 1;
  FontEntry entry;
  entry.width = tm->tmAveCharWidth;
  entry.height = tm->tmHeight;
  entry.pitch = (tm->tmPitchAndFamily & TMPF_FIXED_PITCH) != 0 ? VARIABLE_PITCH : FIXED_PITCH;
  entry.device = (type & DEVICE_FONTTYPE) != 0;
  entry.raster = (type & RASTER_FONTTYPE) != 0;
  std::snprintf(entry.face, sizeof entry.face, "%s", font->lfFaceName);
  entry.modern = std::strcmp(entry.face, "Modern") == 0;
  Insert(table, entry);
  return 1;
}

void EnterStockFonts(FontChooser& c) {
  const int stock[] = {ANSI_FIXED_FONT, ANSI_VAR_FONT, OEM_FIXED_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT};
  for (int index : stock) {
    FontEntry entry;
    entry.font = GetStockObject(index);
    const HGDIOBJ previous = SelectObject(c.dc, entry.font);
    TEXTMETRIC tm;
    GetTextMetrics(c.dc, &tm);
    SelectObject(c.dc, previous);
    entry.width = tm.tmAveCharWidth;
    entry.height = tm.tmHeight;
    entry.pitch = (tm.tmPitchAndFamily & TMPF_FIXED_PITCH) != 0 ? VARIABLE_PITCH : FIXED_PITCH;
    entry.raster = true;
    Insert(c.table, entry);
  }
}

HFONT CreateEntryFont(const FontEntry& entry, int width, int height) {
  LOGFONT font;
  font.lfHeight = static_cast<int16_t>(height);
  font.lfWidth = static_cast<int16_t>(width);
  font.lfWeight = FW_NORMAL;
  font.lfPitchAndFamily = static_cast<uint8_t>(entry.pitch);
  std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", entry.face);
  return CreateFontIndirect(&font);
}

}  // namespace

LOGFONT ScaleToScreen(const LOGFONT& font, const ScreenScale& s) {
  LOGFONT out = font;
  auto scale = [](int16_t v, int factor, bool multiply) {
    return static_cast<int16_t>(multiply ? v * factor : v / std::max(1, factor));
  };
  out.lfWidth = scale(font.lfWidth, s.width_factor, s.width_multiply);
  out.lfHeight = scale(font.lfHeight, s.height_factor, s.height_multiply);
  return out;
}

void PrepareFontChooser(FontChooser& c, HDC dc, bool on_screen, const LOGFONT descriptions[5]) {
  c.dc = dc;
  c.on_screen = on_screen;
  Enumeration e{&c, {}};
  EnumFonts(dc, nullptr, CALLBACK_Face, reinterpret_cast<LPARAM>(&e));
  for (const std::string& face : e.faces) {
    if (c.table.size() >= kMaxFontEntries) break;
    EnumFonts(dc, face.c_str(), CALLBACK_Font, reinterpret_cast<LPARAM>(&e));
  }
  if (c.table.empty()) EnterStockFonts(c);
  for (const FontEntry& entry : c.table) {
    if (entry.face[0] == '\0') continue;
    c.narrow_width = entry.width;  // widest first: the last with a face is the narrowest
    c.narrow_height = entry.height;
  }
  for (int i = 0; i < 5; ++i) {
    if (descriptions[i].lfFaceName[0] == '\0') continue;
    const LOGFONT made = on_screen ? ScaleToScreen(descriptions[i], c.scale) : descriptions[i];
    c.standard[i] = CreateFontIndirect(&made);
  }
}

void ReleaseFontChooser(FontChooser& c) {
  for (FontEntry& entry : c.table) {
    if (entry.owned && entry.font != 0) DeleteObject(entry.font);
  }
  c.table.clear();
  for (HFONT& font : c.standard) {
    if (font != 0) DeleteObject(font);
    font = 0;
  }
  for (HFONT font : c.caller) DeleteObject(font);
  c.caller.clear();
  for (HFONT font : c.unlisted) DeleteObject(font);
  c.unlisted.clear();
}

int StandardFontIndex(int length) {
  return length < 40 ? 0 : length < 80 ? 1 : length < 96 ? 2 : length < 120 ? 3 : 4;
}

HFONT ChooseLineFont(FontChooser& c, int length, uint16_t font_number, int page_width) {
  length = std::max(1, length);
  if (font_number > 0 && font_number <= c.caller.size()) return c.caller[font_number - 1];
  const HFONT standard = c.standard[StandardFontIndex(length)];
  if (standard != 0) return standard;
  const HGDIOBJ device_default = GetStockObject(DEVICE_DEFAULT_FONT);
  const HGDIOBJ previous = SelectObject(c.dc, device_default);
  TEXTMETRIC tm;
  GetTextMetrics(c.dc, &tm);
  SelectObject(c.dc, previous);
  if (tm.tmAveCharWidth > 0 && page_width / tm.tmAveCharWidth >= length) return device_default;
  if (c.table.empty()) return device_default;

  const int m = std::max(1, page_width / length);
  auto pick = [&](auto wanted) {
    for (size_t i = 0; i < c.table.size(); ++i) {
      if (wanted(c.table[i])) return static_cast<int>(i);
    }
    return -1;
  };
  bool scaled = false;
  int at = pick([&](const FontEntry& e) { return e.pitch == FIXED_PITCH && e.width <= m; });
  if (at < 0 && (at = pick([](const FontEntry& e) { return e.pitch == FIXED_PITCH && !e.raster; })) >= 0) scaled = true;
  if (at < 0) at = pick([&](const FontEntry& e) { return e.pitch == VARIABLE_PITCH && e.width <= m; });
  if (at < 0 && (at = pick([](const FontEntry& e) { return !e.raster; })) >= 0) scaled = true;
  if (at < 0) at = static_cast<int>(c.table.size()) - 1;

  FontEntry& chosen = c.table[at];
  if (!scaled) {
    if (chosen.font == 0) {
      chosen.font = CreateEntryFont(chosen, chosen.width, chosen.height);
      chosen.owned = true;
    }
    return chosen.font;
  }
  FontEntry made = chosen;
  made.width = m;
  made.height = m * chosen.height / std::max(1, chosen.width);
  made.font = CreateEntryFont(made, made.width, made.height);
  made.owned = true;
  if (c.table.size() >= kMaxFontEntries) {
    // Room is made by the first entry that has no font yet and is not the one chosen.
    for (size_t i = 0; i < c.table.size(); ++i) {
      if (c.table[i].font == 0 && static_cast<int>(i) != at) {
        c.table.erase(c.table.begin() + static_cast<long>(i));
        break;
      }
    }
  }
  if (c.table.size() < kMaxFontEntries) {
    Insert(c.table, made);
  } else {
    c.unlisted.push_back(made.font);
  }
  return made.font;
}

}  // namespace zan::report_detail
