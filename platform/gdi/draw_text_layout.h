// DrawText's layout, apart from drawing: which lines, with what offsets, and which
// character is the mnemonic. All widths are device units of one realized font.
//
//  - '&' marks the next character as the mnemonic (underlined) unless DT_NOPREFIX;
//    "&&" is a plain '&'; a '&' at the very end is dropped.
//  - Without DT_SINGLELINE, CR LF, LF and CR end lines; DT_WORDBREAK also breaks a line
//    between words where the next word would pass `max_width` (a word wider than the
//    whole line stays on a line of its own); blanks at a break are dropped.
//  - DT_EXPANDTABS sets tab stops every 8 average character widths.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/font_realize.h"

namespace zan::gdi {

struct DrawTextLine {
  std::string text;          // without prefix marks
  std::vector<int> offsets;  // x of each character from the line start, plus the end
  std::vector<int> underlines;  // indexes into `text` of the marked characters
  int width() const { return offsets.empty() ? 0 : offsets.back(); }
};

std::vector<DrawTextLine> LayoutDrawText(const RealizedFont& font, std::string_view text, UINT format,
                                         int max_width);

}  // namespace zan::gdi
