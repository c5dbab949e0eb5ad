// Drawing a run of Windows-1252 text at device positions (shared by the text calls).
#pragma once
#include <string_view>
#include <vector>

#include "platform/gdi/dc.h"

namespace zan::gdi {

struct TextRun {
  std::string_view text;
  int x = 0;                 // device x of the first character's cell
  int baseline = 0;          // device y of the baseline
  std::vector<int> offsets;  // device x of each character relative to `x`, plus the end
  std::vector<int> underlines;  // characters to underline (mnemonics)
};

// Natural offsets: each character after the advances of those before it.
std::vector<int> NaturalOffsets(const RealizedFont& font, std::string_view text);

// Draws with the DC's text colour; fills the cells with the background colour first when
// the background mode is OPAQUE. The caller has called PrepareToDraw.
void DrawRun(Dc& dc, const RealizedFont& font, const TextRun& run);

}  // namespace zan::gdi
