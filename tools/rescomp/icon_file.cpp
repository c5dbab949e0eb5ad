/*
 * Turns palette-and-picture icon sources into RGBA bytes in the resource set. Lines already split
 * into words pass through a small state machine, with one state each for the gap between icons,
 * the palette and the pixel rows. A fault is reported with its line and reading goes on, so one
 * run can show several, but an icon marked faulty is dropped at its END.
 */
#include "icon_file.h"

#include <array>
#include <cctype>
#include <optional>
#include <vector>

#include "diagnostics.h"
#include "lexer.h"

namespace rescomp {

namespace {

using Rgba = std::array<uint8_t, 4>;

bool parse_colour(const std::string& text, Rgba* out) {
  if (text == "NONE") {
    *out = {0, 0, 0, 0};
    return true;
  }
  if (text.size() != 6 && text.size() != 8) return false;
  // stoul would accept a sign or a 0x prefix and throws when it finds no digits, so each character
  // is tested first.
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  unsigned long v = std::stoul(text, nullptr, 16);
  // Six digits get an opaque alpha: 1F2A44 becomes 1F2A44FF, which is then cut into the bytes 1F,
  // 2A, 44, FF.
  if (text.size() == 6) v = (v << 8) | 0xFF;
  *out = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
          static_cast<uint8_t>(v)};
  return true;
}

enum class Section { kOutside, kPalette, kPixels };

}  // namespace

void read_icon_file(const std::string& path, Resources* out) {
  std::vector<SourceLine> lines;
  if (!read_source_lines(path, &lines)) return;
  Section section = Section::kOutside;
  Icon icon;
  bool bad = false;  // the header or a row was wrong: keep reading to END without output
  // An empty slot means the character has no colour yet. NONE fills its slot with four zero bytes,
  // so transparent and undefined stay apart.
  std::array<std::optional<Rgba>, 256> palette;
  int rows = 0;
  for (const auto& line : lines) {
    const auto& w = line.words;
    const std::string& first = w[0].text;
    if (section == Section::kOutside) {
      long width = 0, height = 0;
      if (first != "ICON" || w[0].quoted || w.size() != 4 || !parse_int(w[2].text, &width) ||
          !parse_int(w[3].text, &height)) {
        report_error(path, line.number, "expected: ICON name width height");
        continue;
      }
      icon = Icon{};
      icon.origin = {path, line.number};
      icon.name = w[1].text;
      bad = false;
      if (width < 1 || width > 256 || height < 1 || height > 256) {
        report_error(path, line.number, "icon size must be 1..256 by 1..256");
        bad = true;
      }
      icon.width = static_cast<int>(width);
      icon.height = static_cast<int>(height);
      palette.fill(std::nullopt);
      rows = 0;
      section = Section::kPalette;
    } else if (section == Section::kPalette) {
      if (first == "PIXELS" && w.size() == 1) {
        section = Section::kPixels;
        continue;
      }
      Rgba colour{};
      if (first != "COLOR" || w.size() != 3 || w[1].text.size() != 1 || w[1].quoted ||
          !parse_colour(w[2].text, &colour)) {
        report_error(path, line.number, "expected: COLOR character RRGGBB|RRGGBBAA|NONE, or PIXELS");
        bad = true;
        continue;
      }
      // The cast keeps the index within 0..255 where char is signed.
      auto& slot = palette[static_cast<unsigned char>(w[1].text[0])];
      if (slot) {
        report_error(path, line.number, "colour '" + w[1].text + "' is defined twice");
        bad = true;
      }
      slot = colour;
    } else {
      if (first == "END" && w.size() == 1 && !w[0].quoted) {
        if (rows != icon.height) {
          report_error(path, line.number, "icon " + icon.name + " has " + std::to_string(rows) + " rows, not " +
                                              std::to_string(icon.height));
          bad = true;
        }
        if (!bad) out->icons.push_back(icon);
        section = Section::kOutside;
        continue;
      }
      // Malformed rows count too, so a row of the wrong width does not also cause a row-count
      // error at END.
      ++rows;
      if (w.size() != 1 || w[0].quoted || static_cast<int>(first.size()) != icon.width) {
        report_error(path, line.number, "a row must be one word of " + std::to_string(icon.width) + " colour characters");
        bad = true;
        continue;
      }
      // Surplus rows add no pixels; a faultless 4 by 2 icon ends with 4 * 2 * 4 = 32 bytes.
      if (rows > icon.height) continue;  // reported at END
      for (char c : first) {
        const auto& slot = palette[static_cast<unsigned char>(c)];
        if (!slot) {
          report_error(path, line.number, std::string("colour '") + c + "' is not in the palette");
          bad = true;
          break;
        }
        icon.rgba.insert(icon.rgba.end(), slot->begin(), slot->end());
      }
    }
  }
  // Icons are stored only at END, so one cut off by the end of the file never reaches the output;
  // the error points at its ICON line.
  if (section != Section::kOutside) report_error(path, icon.origin.line, "icon " + icon.name + " has no END");
}

}  // namespace rescomp
