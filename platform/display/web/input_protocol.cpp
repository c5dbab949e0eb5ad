/*
 * Turns one text message from the page into input events. ParseClientMessage takes the first word
 * as the command, and the small readers then cut their words off the front of the same string_view
 * and fill fields of one InputEvent. A reader returns false on a missing, malformed or
 * out-of-range word, and the whole message becomes kInvalid, so no partly read event gets out.
 * Pasted text takes its own path and yields one event per character.
 */
#include "platform/display/web/input_protocol.h"

#include <charconv>
#include <string>

#include "platform/gdi/cp1252.h"
#include "platform/gdi/surface.h"

namespace zan::web {
namespace {

constexpr int kMaxCoordinate = 16384;

// Splits off the next word; false at the end of the text.
bool NextWord(std::string_view* text, std::string_view* word) {
  if (text->empty()) return false;
  const std::size_t space = text->find(' ');
  *word = text->substr(0, space);
  *text = space == std::string_view::npos ? std::string_view{} : text->substr(space + 1);
  // Two spaces in a row give an empty word, which fails like a missing one.
  return !word->empty();
}

bool NextInt(std::string_view* text, int low, int high, int* value) {
  std::string_view word;
  if (!NextWord(text, &word)) return false;
  int v = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), v);
  // from_chars stops at the first character that is no digit, so the end check rejects "12a";
  // *value is written on success alone.
  if (error != std::errc{} || end != word.data() + word.size() || v < low || v > high) return false;
  *value = v;
  return true;
}

bool Modifiers(std::string_view* text, InputEvent* event) {
  int mods = 0;
  if (!NextInt(text, 0, 7, &mods)) return false;
  // A value of 5, for example, sets shift and alt.
  event->shift = mods & 1;
  event->control = mods & 2;
  event->alt = mods & 4;
  return true;
}

bool Point(std::string_view* text, InputEvent* event) {
  return NextInt(text, -kMaxCoordinate, kMaxCoordinate, &event->x) &&
         NextInt(text, -kMaxCoordinate, kMaxCoordinate, &event->y);
}

bool Button(std::string_view* text, InputEvent* event) {
  int b = 0;
  // The range check also keeps b a valid index into kButtons.
  if (!NextInt(text, 0, 2, &b)) return false;
  static constexpr InputEvent::Button kButtons[] = {InputEvent::Button::Left, InputEvent::Button::Middle,
                                                    InputEvent::Button::Right};
  event->button = kButtons[b];
  return true;
}

char CharacterOf(int code_point) {
  if (code_point <= 0) return 0;
  const int byte = UnicodeToCp1252(static_cast<char32_t>(code_point));
  return byte < 0 ? 0 : static_cast<char>(byte);
}

ClientMessage Input(std::vector<InputEvent> events) {
  ClientMessage m;
  m.kind = ClientMessage::Kind::kInput;
  m.events = std::move(events);
  return m;
}

ClientMessage PastedText(std::string_view utf8) {
  std::vector<InputEvent> events;
  const std::string text = Utf8ToCp1252(utf8, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Zero bytes, the replacement asked for above, yield no event.
    if (c == '\0') continue;
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // CR LF is one Enter
    // A lone line feed counts as Enter too: "a\r\nb" and "a\nb" both give a, CR, b.
    if (c == '\n') c = '\r';
    InputEvent e;
    e.kind = InputEvent::Kind::Char;
    e.character = c;
    events.push_back(e);
  }
  return Input(std::move(events));
}

}  // namespace

ClientMessage ParseClientMessage(std::string_view text) {
  std::string_view word;
  if (!NextWord(&text, &word)) return {};
  // Must come before any further splitting, since the pasted text may hold spaces of its own.
  if (word == "tx") return PastedText(text);
  if (word == "take") return text.empty() ? ClientMessage{ClientMessage::Kind::kTakeOver, {}} : ClientMessage{};

  InputEvent e;
  bool ok = false;
  if (word == "kd" || word == "ku") {
    int vk = 0;
    e.kind = word == "kd" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    ok = NextInt(&text, 1, 254, &vk);
    e.virtual_key = static_cast<WORD>(vk);
    if (ok && e.kind == InputEvent::Kind::KeyDown) {
      int code_point = 0;
      ok = NextInt(&text, 0, 0x10FFFF, &code_point);
      e.character = CharacterOf(code_point);
    }
    ok = ok && Modifiers(&text, &e);
  } else if (word == "md" || word == "mu") {
    e.kind = word == "md" ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
    ok = Button(&text, &e) && Point(&text, &e) && Modifiers(&text, &e);
  } else if (word == "mm") {
    e.kind = InputEvent::Kind::MouseMove;
    ok = Point(&text, &e) && Modifiers(&text, &e);
  } else if (word == "wh") {
    e.kind = InputEvent::Kind::Wheel;
    // The limit is 100 notches of 120 either way.
    ok = Point(&text, &e) && NextInt(&text, -12000, 12000, &e.wheel_delta) && Modifiers(&text, &e);
  } else if (word == "sz") {
    e.kind = InputEvent::Kind::Resize;
    ok = NextInt(&text, 1, kMaxCoordinate, &e.x) && NextInt(&text, 1, kMaxCoordinate, &e.y);
    // The page's device-pixel ratio, rounded; older pages send none.
    if (ok && !text.empty()) ok = NextInt(&text, 1, kMaxFrameScale, &e.scale);
  }
  // Words left over make the message invalid too, so "ku 65 0 1" is refused.
  if (!ok || !text.empty()) return {};
  return Input({e});
}

}  // namespace zan::web
