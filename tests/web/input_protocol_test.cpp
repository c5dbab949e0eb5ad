// The page's input messages: what each becomes, and what is dropped.
#include "platform/display/web/input_protocol.h"

#include <gtest/gtest.h>

namespace zan::web {
namespace {

using Kind = InputEvent::Kind;

// A key message carries the key code, the character's Unicode code point and the modifiers, whose
// bits are 1 for shift, 2 for control and 4 for alt, so the 3 in "mu 2 5 6 3" means shift and
// control. Characters are converted to Windows-1252: 8364 becomes the byte 80. One outside that
// set leaves the character zero, but the key event remains.
TEST(WebInputProtocol, MessagesBecomeInputEvents) {
  struct Case {
    const char* text;
    Kind kind;
    WORD vk;
    char character;
    InputEvent::Button button;
    // For a resize, x and y carry the new width and height instead of a position.
    int x, y, wheel;
    bool shift, control, alt;
  } cases[] = {
      {"kd 65 97 0", Kind::KeyDown, 65, 'a', InputEvent::Button::None, 0, 0, 0, false, false, false},
      {"kd 65 65 1", Kind::KeyDown, 65, 'A', InputEvent::Button::None, 0, 0, 0, true, false, false},
      {"kd 70 102 4", Kind::KeyDown, 70, 'f', InputEvent::Button::None, 0, 0, 0, false, false, true},
      {"kd 13 13 0", Kind::KeyDown, 13, '\r', InputEvent::Button::None, 0, 0, 0, false, false, false},
      {"kd 112 0 0", Kind::KeyDown, 112, 0, InputEvent::Button::None, 0, 0, 0, false, false, false},
      {"kd 3 0 2", Kind::KeyDown, 3, 0, InputEvent::Button::None, 0, 0, 0, false, true, false},
      {"kd 69 8364 0", Kind::KeyDown, 69, '\x80', InputEvent::Button::None, 0, 0, 0, false, false, false},  // the euro sign
      {"kd 69 233 0", Kind::KeyDown, 69, '\xE9', InputEvent::Button::None, 0, 0, 0, false, false, false},
      {"kd 75 12354 0", Kind::KeyDown, 75, 0, InputEvent::Button::None, 0, 0, 0, false, false, false},  // not in 1252
      {"ku 18 0", Kind::KeyUp, 18, 0, InputEvent::Button::None, 0, 0, 0, false, false, false},
      {"md 0 10 20 0", Kind::MouseDown, 0, 0, InputEvent::Button::Left, 10, 20, 0, false, false, false},
      {"md 1 5 6 0", Kind::MouseDown, 0, 0, InputEvent::Button::Middle, 5, 6, 0, false, false, false},
      {"mu 2 5 6 3", Kind::MouseUp, 0, 0, InputEvent::Button::Right, 5, 6, 0, true, true, false},
      {"mm -3 700 0", Kind::MouseMove, 0, 0, InputEvent::Button::None, -3, 700, 0, false, false, false},
      {"wh 1 2 -240 0", Kind::Wheel, 0, 0, InputEvent::Button::None, 1, 2, -240, false, false, false},
      {"sz 1280 720", Kind::Resize, 0, 0, InputEvent::Button::None, 1280, 720, 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ClientMessage m = ParseClientMessage(c.text);
    ASSERT_EQ(m.kind, ClientMessage::Kind::kInput);
    // Fatal because the first event is read next; none of these messages may yield more than one
    // event.
    ASSERT_EQ(m.events.size(), 1u);
    const InputEvent& e = m.events[0];
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.virtual_key, c.vk);
    EXPECT_EQ(e.character, c.character);
    EXPECT_EQ(e.button, c.button);
    EXPECT_EQ(e.x, c.x);
    EXPECT_EQ(e.y, c.y);
    EXPECT_EQ(e.wheel_delta, c.wheel);
    EXPECT_EQ(e.shift, c.shift);
    EXPECT_EQ(e.control, c.control);
    EXPECT_EQ(e.alt, c.alt);
  }
}

TEST(WebInputProtocol, AResizeMayCarryThePagesPixelScale) {
  const ClientMessage with = ParseClientMessage("sz 1280 720 2");
  ASSERT_EQ(with.kind, ClientMessage::Kind::kInput);
  EXPECT_EQ(with.events[0].x, 1280);
  EXPECT_EQ(with.events[0].scale, 2);
  // Zero stands for a scale that was not sent. A sent zero is refused, as the malformed table
  // shows, so the two cannot be confused.
  EXPECT_EQ(ParseClientMessage("sz 1280 720").events.at(0).scale, 0) << "no scale: as it is";
}

// The parser takes a message whole or not at all. Missing and surplus fields, a doubled space, a
// letter within a number and a command in capitals are refused, and so are numbers out of range:
// key codes 0 and 255, modifiers above 7, an empty or huge size, and scales 0 and 4.
TEST(WebInputProtocol, MalformedMessagesAreDropped) {
  for (const char* text : {"", "kd", "kd 65", "kd 65 97", "kd 65 97 0 extra", "kd 0 0 0", "kd 255 0 0", "kd 65 97 8",
                           "kd 65 -1 0", "kd 6x 97 0", "kd  65 97 0", "md 3 1 1 0", "mm 1 0", "mm 99999 1 0",
                           "sz 0 100", "sz 100 100000", "sz 100 100 0", "sz 100 100 4", "sz 100 100 2 1", "wh 1 1 999999 0", "take now", "zz 1", "KD 65 97 0"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ParseClientMessage(text).kind, ClientMessage::Kind::kInvalid);
  }
  // The bare word is the whole message; "take now" in the table above is invalid.
  EXPECT_EQ(ParseClientMessage("take").kind, ClientMessage::Kind::kTakeOver);
}

// Pasted text arrives as UTF-8 and becomes one Char event for each character that Windows-1252
// has. The Japanese letter is left out altogether, unlike a key press, which survives without its
// character. Both "\r\n" and a lone "\n" become a single "\r", so a line break counts once.
TEST(WebInputProtocol, PastedTextBecomesCharactersOfTheProgramsSet) {
  const ClientMessage m = ParseClientMessage("tx a\xC3\xA9\xE2\x82\xAC\xE3\x81\x82 b\r\nc\nd");  // a é € あ
  ASSERT_EQ(m.kind, ClientMessage::Kind::kInput);
  std::string chars;
  for (const InputEvent& e : m.events) {
    EXPECT_EQ(e.kind, Kind::Char);
    chars += e.character;
  }
  EXPECT_EQ(chars, "a\xE9\x80 b\rc\rd");
  // An empty paste is still accepted as a message and simply yields no events.
  EXPECT_TRUE(ParseClientMessage("tx ").events.empty());
}

}  // namespace
}  // namespace zan::web
