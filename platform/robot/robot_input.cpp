/*
 * Turns key chords, text and clicks into InputEvents and hands them to PostInputEvent; nothing
 * here waits for the program to handle them. ParseKeyChord builds the KeyChord that PressChord
 * plays out as key downs and ups, and TypeText sends letters, digits and spaces through PressChord
 * as well. Every event takes its time from one shared clock that moves only when an event is made,
 * so the gaps between events do not depend on how fast the run goes.
 */
#include "platform/robot/robot_input.h"

#include <cctype>
#include <cstring>

#include "platform/win/messages_def.h"

namespace zan::robot {

namespace {

// The robot's clock: 40 ms between events, 1 s between separate clicks (never a double
// click by accident), 100 ms between the two clicks of a double click.
DWORD g_clock = 1000;
constexpr DWORD kEventGap = 40;
constexpr DWORD kClickGap = 1000;
constexpr DWORD kDoubleClickGap = 100;

// Moves the clock on and returns the new time, so no two calls give the same one: from 1000, a
// first key event gets 1040.
DWORD tick(DWORD gap = kEventGap) { return g_clock += gap; }

struct KeyName {
  const char* name;
  WORD vk;
};

// ParseKeyChord turns the spec into capitals before it compares, so a name added here must be in
// capitals. Letters, digits and F1 to F12 are handled in code and need no entry.
constexpr KeyName kKeyNames[] = {
    {"TAB", VK_TAB},       {"ENTER", VK_RETURN},  {"RETURN", VK_RETURN}, {"ESC", VK_ESCAPE},
    {"ESCAPE", VK_ESCAPE}, {"SPACE", VK_SPACE},   {"BACKSPACE", VK_BACK}, {"BACK", VK_BACK},
    {"DELETE", VK_DELETE}, {"DEL", VK_DELETE},    {"INSERT", VK_INSERT}, {"INS", VK_INSERT},
    {"UP", VK_UP},         {"DOWN", VK_DOWN},     {"LEFT", VK_LEFT},     {"RIGHT", VK_RIGHT},
    {"PGUP", VK_PRIOR},    {"PAGEUP", VK_PRIOR},  {"PGDN", VK_NEXT},     {"PAGEDOWN", VK_NEXT},
    {"HOME", VK_HOME},     {"END", VK_END},       {"BREAK", VK_CANCEL},  {"ALT", VK_MENU},
    {"SHIFT", VK_SHIFT},   {"CTRL", VK_CONTROL},
};

// The character a key down types, as the classic keyboard translation gives it.
char character_of(const KeyChord& c) {
  WORD vk = c.virtual_key;
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl with a letter gives the control codes 1 to 26: Ctrl+C is 'C' - 'A' + 1 = 3.
    if (c.control) return static_cast<char>(vk - 'A' + 1);
    return static_cast<char>(c.shift ? vk : std::tolower(vk));
  }
  // Ctrl+Break gives 3, the same character as Ctrl+C; with Ctrl the other keys that are not
  // letters carry no character.
  if (c.control) return vk == VK_CANCEL ? 3 : 0;
  // A shifted digit gives 0 through the default below; TypeText sends symbols such as '!' as Char
  // events instead.
  if (vk >= '0' && vk <= '9' && !c.shift) return static_cast<char>(vk);
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_TAB: return '\t';
    case VK_BACK: return '\b';
    case VK_ESCAPE: return 27;
    default: return 0;
  }
}

void post_key(InputEvent::Kind kind, WORD vk, char character, const KeyChord& mods) {
  InputEvent e;
  e.kind = kind;
  e.virtual_key = vk;
  e.character = character;
  e.shift = mods.shift;
  e.control = mods.control;
  e.alt = mods.alt;
  e.time = tick();
  PostInputEvent(e);
}

void post_mouse(InputEvent::Kind kind, POINT p, InputEvent::Button button, DWORD time) {
  InputEvent e;
  e.kind = kind;
  e.button = button;
  e.x = p.x;
  e.y = p.y;
  e.time = time;
  PostInputEvent(e);
}

}  // namespace

bool ParseKeyChord(const std::string& spec, KeyChord* chord) {
  *chord = KeyChord{};
  std::string rest = spec;
  for (char& ch : rest) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // Takes one modifier off the front per turn: "CTRL+SHIFT+A" becomes "SHIFT+A", then "A". A '+'
  // at the very end stops the loop and stays in the text, so "A+" is then refused as a key.
  for (;;) {
    size_t plus = rest.find('+');
    if (plus == std::string::npos || plus + 1 == rest.size()) break;
    std::string mod = rest.substr(0, plus);
    if (mod == "SHIFT") chord->shift = true;
    else if (mod == "CTRL" || mod == "CONTROL") chord->control = true;
    else if (mod == "ALT") chord->alt = true;
    else return false;
    rest = rest.substr(plus + 1);
  }
  // For capital letters and digits the virtual key code equals the ASCII code, so the character
  // itself serves as the key.
  if (rest.size() == 1 && (std::isalnum(static_cast<unsigned char>(rest[0])))) {
    chord->virtual_key = static_cast<WORD>(rest[0]);
    return true;
  }
  if (rest.size() >= 2 && rest[0] == 'F' && std::isdigit(static_cast<unsigned char>(rest[1]))) {
    // "F10" gives VK_F1 + 9; "F0" and "F13" are refused.
    int n = std::atoi(rest.c_str() + 1);
    if (n < 1 || n > 12) return false;
    chord->virtual_key = static_cast<WORD>(VK_F1 + n - 1);
    return true;
  }
  for (const auto& k : kKeyNames) {
    if (rest == k.name) {
      chord->virtual_key = k.vk;
      return true;
    }
  }
  // Modifiers read before the failure stay set in *chord, so its content counts only after true.
  return false;
}

// Modifiers go down in the order Ctrl, Alt, Shift and come up in reverse. `held` carries the state
// after each of these events: for SHIFT+TAB, the Shift down has the shift flag set and the Shift
// up has it clear.
void PressChord(const KeyChord& chord) {
  KeyChord mods = chord;
  KeyChord held{};
  if (chord.control) {
    held.control = true;
    post_key(InputEvent::Kind::KeyDown, VK_CONTROL, 0, held);
  }
  if (chord.alt) {
    held.alt = true;
    post_key(InputEvent::Kind::KeyDown, VK_MENU, 0, held);
  }
  if (chord.shift) {
    held.shift = true;
    post_key(InputEvent::Kind::KeyDown, VK_SHIFT, 0, held);
  }
  if (chord.virtual_key != VK_MENU && chord.virtual_key != VK_SHIFT && chord.virtual_key != VK_CONTROL) {
    post_key(InputEvent::Kind::KeyDown, chord.virtual_key, character_of(chord), mods);
    post_key(InputEvent::Kind::KeyUp, chord.virtual_key, 0, mods);
  } else if (!chord.alt && !chord.shift && !chord.control) {
    // A modifier pressed and released alone (Alt selects the menu bar).
    post_key(InputEvent::Kind::KeyDown, chord.virtual_key, 0, mods);
    post_key(InputEvent::Kind::KeyUp, chord.virtual_key, 0, KeyChord{});
  }
  if (chord.shift) {
    held.shift = false;
    post_key(InputEvent::Kind::KeyUp, VK_SHIFT, 0, held);
  }
  if (chord.alt) {
    held.alt = false;
    post_key(InputEvent::Kind::KeyUp, VK_MENU, 0, held);
  }
  if (chord.control) {
    held.control = false;
    post_key(InputEvent::Kind::KeyUp, VK_CONTROL, 0, held);
  }
}

void TypeText(const std::string& text) {
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == ' ') {
      // An upper-case letter becomes a Shift chord: 'A' makes four events (Shift down, A down, A
      // up, Shift up), while 'a' makes two.
      KeyChord chord;
      chord.virtual_key = c == ' ' ? VK_SPACE : static_cast<WORD>(std::toupper(c));
      chord.shift = std::isupper(c) != 0;
      PressChord(chord);
    } else {
      // Other characters go in as one Char event with no key down or up, so it does not matter
      // which key would carry them.
      InputEvent e;
      e.kind = InputEvent::Kind::Char;
      e.character = static_cast<char>(c);
      e.time = tick();
      PostInputEvent(e);
    }
  }
}

void Click(POINT p, InputEvent::Button button) {
  // The long gap comes before the move, so the button goes down 1040 ms after the event before
  // this click.
  DWORD t = tick(kClickGap);
  post_mouse(InputEvent::Kind::MouseMove, p, InputEvent::Button::None, t);
  post_mouse(InputEvent::Kind::MouseDown, p, button, tick());
  post_mouse(InputEvent::Kind::MouseUp, p, button, tick());
}

void DoubleClick(POINT p, InputEvent::Button button) {
  DWORD t = tick(kClickGap);
  post_mouse(InputEvent::Kind::MouseMove, p, InputEvent::Button::None, t);
  post_mouse(InputEvent::Kind::MouseDown, p, button, tick());
  post_mouse(InputEvent::Kind::MouseUp, p, button, tick());
  // This down comes 140 ms after the first one: 40 ms to the release and 100 ms more to here.
  post_mouse(InputEvent::Kind::MouseDown, p, button, tick(kDoubleClickGap));
  post_mouse(InputEvent::Kind::MouseUp, p, button, tick());
}

}  // namespace zan::robot
