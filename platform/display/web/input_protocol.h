// What the page sends over the socket: one text message per event, words split by
// single spaces, numbers in decimal. Coordinates are desktop pixels (CSS pixels of the
// page); `mods` is a bit set: 1 Shift, 2 Ctrl, 4 Alt.
//
//   kd VK CODEPOINT MODS     key down; CODEPOINT the Unicode character it types, 0 none
//   ku VK MODS               key up
//   md BUTTON X Y MODS       mouse button down (BUTTON 0 left, 1 middle, 2 right: DOM order)
//   mu BUTTON X Y MODS       mouse button up
//   mm X Y MODS              mouse move
//   wh X Y DELTA MODS        wheel; DELTA 120 a notch, positive away from the user
//   tx TEXT                  pasted text (UTF-8, the rest of the message)
//   sz WIDTH HEIGHT          the viewport's size: the desktop follows it
//   take                     this tab takes over from the one driving the program
//
// Characters the program's character set (Windows-1252) lacks are dropped from key downs
// and pasted text: the program never sees a character it cannot show.
#pragma once
#include <string_view>
#include <vector>

#include "platform/display/display.h"

namespace zan::web {

struct ClientMessage {
  enum class Kind { kInvalid, kInput, kTakeOver };
  Kind kind = Kind::kInvalid;
  std::vector<InputEvent> events;  // kInput: in order (a paste gives one Char per character)
};

[[nodiscard]] ClientMessage ParseClientMessage(std::string_view text);

}  // namespace zan::web
