// Icon sources (resources/icons/*.icon): a palette of one-character colours and a
// picture drawn with them, one text row per pixel row.
//
//   ICON ZAN 4 2
//   COLOR . NONE          # fully transparent
//   COLOR k 1F2A44        # RRGGBB, opaque
//   COLOR s 00000040      # RRGGBBAA, straight (not premultiplied) alpha
//   PIXELS
//   .kk.
//   kssk
//   END
//
// A colour character is any printable character except blank, '#' and '"'. After
// PIXELS come exactly `height` rows of exactly `width` characters, then END.
// Sizes are 1..256. The compiled form is RGBA bytes, rows top-down.
#pragma once
#include <string>

#include "model.h"

namespace rescomp {

void read_icon_file(const std::string& path, Resources* out);

}  // namespace rescomp
