// What the robot gives as a user: key chords, typed text and mouse clicks, all through
// the display's input queue. Events carry times of a robot clock so that clicks meant as
// one double click are close together and all others are far apart.
#pragma once
#include <string>

#include "platform/display/display.h"

namespace zan::robot {

struct KeyChord {
  WORD virtual_key = 0;
  bool shift = false;
  bool control = false;
  bool alt = false;
};

// "TAB", "SHIFT+TAB", "ALT+F", "CTRL+HOME", "F1", "ENTER", "ESC", "PGUP", "A", "5" ...
bool ParseKeyChord(const std::string& spec, KeyChord* chord);

void PressChord(const KeyChord& chord);
void TypeText(const std::string& text);
void Click(POINT screen_point, InputEvent::Button button);
void DoubleClick(POINT screen_point, InputEvent::Button button);

}  // namespace zan::robot
