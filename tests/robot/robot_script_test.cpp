// Robot scripts: what a line means, which lines are refused and why, and how key names
// become chords.
#include <gtest/gtest.h>

#include "platform/robot/robot_input.h"
#include "platform/robot/robot_script.h"
#include "platform/robot/robot_view.h"
#include "platform/win/messages_def.h"

namespace {

using zan::robot::KeyChord;
using zan::robot::ParseKeyChord;
using zan::robot::ParseScript;
using zan::robot::Step;

TEST(RobotScript, StepsKeepTheirLineNumbersAndQuotedArguments) {
  std::vector<Step> steps;
  std::string error;
  ASSERT_TRUE(ParseScript("# a comment\n\nmenu File/Open...\nset 5 \"Acme \\\"Supply\\\"\"  # trailing\n"
                          "expect line 6 2 \"~Zenith\"\n",
                          &steps, &error))
      << error;
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].line, 3);
  EXPECT_EQ(steps[0].verb, "menu");
  // Inside quotes a backslash and quote stand for a plain quote, and the spaces between the quotes
  // do not split the argument. The trailing # comment adds no argument.
  EXPECT_EQ(steps[1].args, (std::vector<std::string>{"5", "Acme \"Supply\""}));
  // The verb is kept apart, so the arguments begin with "line". The quotes go but the tilde stays
  // in the text.
  EXPECT_EQ(steps[2].args, (std::vector<std::string>{"line", "6", "2", "~Zenith"}));
}

TEST(RobotScript, MalformedLinesAreRefusedByLine) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"jump 5", "line 1: unknown step 'jump'"},
      {"key", "line 1: wrong number of arguments for 'key'"},
      {"\nexpect colour 5 red", "line 2: unknown expectation 'colour'"},
      {"type \"unclosed", "line 1: unterminated quoted text"},
      {"select 6", "line 1: wrong number of arguments for 'select'"},
  };
  for (const Case& c : cases) {
    std::vector<Step> steps;
    std::string error;
    EXPECT_FALSE(ParseScript(c.script, &steps, &error)) << c.script;
    EXPECT_EQ(error, c.error);
  }
}

TEST(RobotScript, KeyNamesBecomeChords) {
  struct Case {
    const char* name;
    WORD vk;
    bool shift, control, alt;
  };
  // Letters and digits have virtual key codes equal to their characters, hence 'F' and '5'. ALT
  // before another key only sets the flag, while ALT alone is the key itself, VK_MENU with no flag
  // set. Names are accepted in lower case too.
  const Case cases[] = {
      {"TAB", VK_TAB, false, false, false},      {"shift+tab", VK_TAB, true, false, false},
      {"ALT+F", 'F', false, false, true},         {"CTRL+HOME", VK_HOME, false, true, false},
      {"F1", VK_F1, false, false, false},         {"F12", VK_F12, false, false, false},
      {"PGDN", VK_NEXT, false, false, false},     {"ESC", VK_ESCAPE, false, false, false},
      {"CTRL+SHIFT+END", VK_END, true, true, false}, {"5", '5', false, false, false},
      {"ALT", VK_MENU, false, false, false},
  };
  for (const Case& c : cases) {
    // A new chord for each name keeps the modifiers of one case from showing up in the next.
    KeyChord chord;
    ASSERT_TRUE(ParseKeyChord(c.name, &chord)) << c.name;
    EXPECT_EQ(chord.virtual_key, c.vk) << c.name;
    EXPECT_EQ(chord.shift, c.shift) << c.name;
    EXPECT_EQ(chord.control, c.control) << c.name;
    EXPECT_EQ(chord.alt, c.alt) << c.name;
  }
  KeyChord chord;
  // F0 and F13 lie just outside the F1 to F12 range; META is no modifier, PLUS no key name, and an
  // empty name is refused as well.
  for (const char* bad : {"F13", "F0", "META+A", "PLUS", ""}) EXPECT_FALSE(ParseKeyChord(bad, &chord)) << bad;
}

TEST(RobotScript, ExpectedTextsMatchAsAUserReadsThem) {
  // The shown text comes first, the expected one second. A single & marks a shortcut letter and is
  // dropped, && counts as one &, and outer spaces are ignored.
  EXPECT_TRUE(zan::robot::TextMatches("&Ok", "Ok"));
  EXPECT_TRUE(zan::robot::TextMatches("  Salt && Pepper ", "Salt & Pepper"));
  EXPECT_TRUE(zan::robot::TextMatches("Do you really want to QUIT Zantrel?", "~QUIT Zantrel"));
  // Without a leading tilde the whole text must match, so a matching beginning is not enough; with
  // it, the rest may stand anywhere in the shown text.
  EXPECT_FALSE(zan::robot::TextMatches("Zantrel: ACME", "Zantrel"));
  EXPECT_FALSE(zan::robot::TextMatches("Cash", "~Sales"));
}

}  // namespace
