// The EDIT model without a window: keys, characters, limits, selection, read-only and
// multi-line CR LF handling, as tables of cases.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/win/edit_state.h"
#include "platform/win/messages_def.h"

namespace zan::controls {
namespace {

// One step of a case: a key (with modifiers) or typed characters.
struct Step {
  // When this is set, the runner sends it to EditKeyDown with both modifiers and ignores `chars`.
  WPARAM key = 0;  // 0: type `chars`
  bool shift = false;
  bool control = false;
  std::string chars;
};
// Keys and characters take different routes through the model, as they do with window messages.
// Key(VK_RETURN) goes to EditKeyDown and can insert a line break, while a "\r" in Type goes to
// EditChar.
Step Key(WPARAM key) { return Step{key, false, false, {}}; }
Step ShiftKey(WPARAM key) { return Step{key, true, false, {}}; }
Step CtrlKey(WPARAM key) { return Step{key, false, true, {}}; }
Step Type(std::string chars) { return Step{0, false, false, std::move(chars)}; }

// One row of the table: a starting state, the steps and the expected result. Positions are byte
// offsets into the text, with CR and LF counted separately.
struct EditCase_ {
  const char* name;
  EditLines lines;
  std::string start_text;
  // The anchor may lie after the caret: 4 and 1 select the same text as 1 and 4, but with the
  // caret at the front.
  size_t start_anchor, start_caret;
  size_t limit;
  std::vector<Step> steps;
  std::string want_text;
  size_t want_start, want_end;  // selection, ordered
  size_t want_caret;
  // True if at least one step ran into the limit, even when part of the typing was accepted.
  bool want_hit_limit;
};

// Anchor and caret are offsets into the text, so they are set after it.
EditState MakeState(const EditCase_& c) {
  EditState s;
  s.lines = c.lines;
  EditSetText(s, c.start_text);
  s.anchor = c.start_anchor;
  s.caret = c.start_caret;
  EditSetLimit(s, static_cast<unsigned>(c.limit));
  // Makes Page Down move two lines: in "a\r\nb\r\nc\r\nd" the caret goes from 0 to 6, the start of
  // the third line.
  s.page_lines = 2;
  return s;
}

constexpr EditLines S = EditLines::Single;
constexpr EditLines M = EditLines::Multi;

// Some rows need tracing. In "limit cuts typed text", the limit of 4 lets c and d in and refuses e
// and f. In "multi enter needs room for both", 2 + 2 characters exceed 3, so neither CR nor LF is
// inserted. In "multi down keeps the column", the caret starts in column 3, stops at the end of
// the one-character line, and still reaches column 3 of the last line, 9 + 3 = 12.
const std::vector<EditCase_> kCases = {
    {"type into empty", S, "", 0, 0, 30000, {Type("abc")}, "abc", 3, 3, 3, false},
    {"type replaces selection", S, "hello", 1, 4, 30000, {Type("EY")}, "hEYo", 3, 3, 3, false},
    {"backspace at start does nothing", S, "ab", 0, 0, 30000, {Key(VK_BACK)}, "ab", 0, 0, 0, false},
    {"backspace deletes before caret", S, "abc", 2, 2, 30000, {Key(VK_BACK)}, "ac", 1, 1, 1, false},
    {"delete deletes after caret", S, "abc", 1, 1, 30000, {Key(VK_DELETE)}, "ac", 1, 1, 1, false},
    {"delete at end does nothing", S, "abc", 3, 3, 30000, {Key(VK_DELETE)}, "abc", 3, 3, 3, false},
    {"delete removes selection", S, "abcdef", 4, 1, 30000, {Key(VK_DELETE)}, "aef", 1, 1, 1, false},
    {"home end", S, "abc", 1, 1, 30000, {Key(VK_END), Type("!"), Key(VK_HOME), Type("<")}, "<abc!", 1, 1, 1, false},
    {"shift+home selects to start", S, "abcd", 3, 3, 30000, {ShiftKey(VK_HOME)}, "abcd", 0, 3, 0, false},
    {"shift+end then shift+left", S, "abcd", 1, 1, 30000, {ShiftKey(VK_END), ShiftKey(VK_LEFT)}, "abcd", 1, 3, 3, false},
    {"left moves from the caret and collapses", S, "abcd", 1, 3, 30000, {Key(VK_LEFT)}, "abcd", 2, 2, 2, false},
    {"single-line up/down act as left/right", S, "abc", 1, 1, 30000, {Key(VK_DOWN), Key(VK_DOWN), Key(VK_UP)}, "abc", 2, 2, 2, false},
    {"control+right skips a word", S, "one two", 0, 0, 30000, {CtrlKey(VK_RIGHT)}, "one two", 4, 4, 4, false},
    {"control+left to word start", S, "one two", 7, 7, 30000, {CtrlKey(VK_LEFT)}, "one two", 4, 4, 4, false},
    {"limit refuses a character", S, "abc", 3, 3, 3, {Type("d")}, "abc", 3, 3, 3, true},
    {"limit cuts typed text", S, "ab", 2, 2, 4, {Type("cdef")}, "abcd", 4, 4, 4, true},
    {"typing over a selection at the limit", S, "abc", 0, 3, 3, {Type("x")}, "x", 1, 1, 1, false},
    {"single-line enter is not the edit's", S, "ab", 2, 2, 30000, {Key(VK_RETURN)}, "ab", 2, 2, 2, false},
    {"control characters are ignored", S, "ab", 2, 2, 30000, {Type("\t\r\x08")}, "ab", 2, 2, 2, false},
    {"high characters are typed", S, "", 0, 0, 30000, {Type("\xE9\xFC")}, "\xE9\xFC", 2, 2, 2, false},
    // Multi-line: CR LF is one step and one deletion.
    {"multi enter inserts CR LF", M, "ab", 1, 1, 30000, {Key(VK_RETURN)}, "a\r\nb", 3, 3, 3, false},
    {"multi enter needs room for both", M, "ab", 2, 2, 3, {Key(VK_RETURN)}, "ab", 2, 2, 2, true},
    {"multi backspace joins lines", M, "a\r\nb", 3, 3, 30000, {Key(VK_BACK)}, "ab", 1, 1, 1, false},
    {"multi delete joins lines", M, "a\r\nb", 1, 1, 30000, {Key(VK_DELETE)}, "ab", 1, 1, 1, false},
    {"multi right steps over CR LF", M, "a\r\nb", 1, 1, 30000, {Key(VK_RIGHT)}, "a\r\nb", 3, 3, 3, false},
    {"multi left steps over CR LF", M, "a\r\nb", 3, 3, 30000, {Key(VK_LEFT)}, "a\r\nb", 1, 1, 1, false},
    {"multi home end are the line's", M, "ab\r\ncde", 5, 5, 30000, {Key(VK_HOME), ShiftKey(VK_END)}, "ab\r\ncde", 4, 7, 7, false},
    {"multi control+end is the text's", M, "ab\r\ncde", 0, 0, 30000, {CtrlKey(VK_END)}, "ab\r\ncde", 7, 7, 7, false},
    {"multi down keeps the column", M, "abcd\r\nx\r\nwxyz", 3, 3, 30000, {Key(VK_DOWN), Key(VK_DOWN)}, "abcd\r\nx\r\nwxyz", 12, 12, 12, false},
    {"multi up from first line stays", M, "abc\r\nd", 2, 2, 30000, {Key(VK_UP)}, "abc\r\nd", 2, 2, 2, false},
    {"multi page down by page_lines", M, "a\r\nb\r\nc\r\nd", 0, 0, 30000, {Key(VK_NEXT)}, "a\r\nb\r\nc\r\nd", 6, 6, 6, false},
    {"multi shift+down selects", M, "ab\r\ncd", 1, 1, 30000, {ShiftKey(VK_DOWN)}, "ab\r\ncd", 1, 5, 5, false},
    {"multi pasted limit never splits CR LF", M, "", 0, 0, 2, {Type("a"), Key(VK_RETURN)}, "a", 1, 1, 1, true},
    {"multi control+enter is the dialog's", M, "ab", 2, 2, 30000, {CtrlKey(VK_RETURN)}, "ab", 2, 2, 2, false},
};

class EditKeys : public testing::TestWithParam<EditCase_> {};

// Replays the steps on one state and one clipboard, then compares the end result. The limit flag
// is gathered over the whole case because a later step could succeed after an earlier one was
// refused.
TEST_P(EditKeys, Case) {
  const EditCase_& c = GetParam();
  EditState s = MakeState(c);
  std::string clipboard;
  bool hit_limit = false;
  for (const Step& step : c.steps) {
    EditChange change;
    if (step.key != 0) {
      change = EditKeyDown(s, step.key, KeyModifiers{step.shift, step.control}, clipboard);
    } else {
      // EditChar takes one character at a time, so the flag has to be merged across the string.
      for (char ch : step.chars) {
        EditChange one = EditChar(s, ch);
        change.hit_limit |= one.hit_limit;
      }
    }
    hit_limit |= change.hit_limit;
    // Checked after each step, not just at the end, so that a broken state is caught where it
    // arises; going on from it would prove nothing.
    ASSERT_TRUE(EditCheck(s)) << c.name;
  }
  EXPECT_EQ(s.text, c.want_text) << c.name;
  EXPECT_EQ(EditSelStart(s), c.want_start) << c.name;
  EXPECT_EQ(EditSelEnd(s), c.want_end) << c.name;
  EXPECT_EQ(s.caret, c.want_caret) << c.name;
  EXPECT_EQ(hit_limit, c.want_hit_limit) << c.name;
}

// Test names may hold only letters, digits and underscores, so other characters become
// underscores. Row names must still differ after that replacement, because duplicate test names
// are refused.
INSTANTIATE_TEST_SUITE_P(Table, EditKeys, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<EditCase_>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// 0xFFFF is -1 in 16 bits: as the end it means the end of the text, and as the start it means no
// selection.
TEST(EditModel, SelectAllBySetSelAndTheEndValues) {
  EditState s;
  EditSetText(s, "hello");
  (void)EditSetSel(s, 0, 0xFFFF);
  EXPECT_EQ(EditSelStart(s), 0u);
  EXPECT_EQ(EditSelEnd(s), 5u);
  EXPECT_EQ(s.caret, 5u);
  (void)EditSetSel(s, 4, 1);  // reversed: the caret goes to the second value
  EXPECT_EQ(EditSelStart(s), 1u);
  EXPECT_EQ(EditSelEnd(s), 4u);
  EXPECT_EQ(s.caret, 1u);
  (void)EditSetSel(s, 0xFFFF, 0);  // start -1 removes the selection, keeps the caret
  EXPECT_FALSE(EditHasSelection(s));
  EXPECT_EQ(s.caret, 1u);
  (void)EditSetSel(s, 9, 200);  // past the text: the end
  EXPECT_EQ(s.anchor, 5u);
  EXPECT_EQ(s.caret, 5u);
}

TEST(EditModel, SetSelNeverLandsInsideABreak) {
  EditState s;
  s.lines = EditLines::Multi;
  EditSetText(s, "a\r\nb");
  (void)EditSetSel(s, 2, 2);
  EXPECT_TRUE(EditCheck(s));
  EXPECT_EQ(s.caret, 1u);
}

TEST(EditModel, ReadOnlyRefusesTheUserButNotTheProgram) {
  EditState s;
  EditSetText(s, "fixed");
  s.read_only = true;
  // With the caret at the end and text on the clipboard, Backspace and paste would both have
  // something to do, so the refusals below are due to read_only.
  s.caret = s.anchor = 5;
  std::string clipboard = "x";
  EXPECT_FALSE(EditChar(s, 'a').text_changed);
  EXPECT_FALSE(EditKeyDown(s, VK_BACK, {}, clipboard).text_changed);
  EXPECT_FALSE(EditKeyDown(s, 'V', KeyModifiers{false, true}, clipboard).text_changed);
  EXPECT_EQ(s.text, "fixed");
  // Movement and selection still work, and so does copying.
  EXPECT_TRUE(EditKeyDown(s, VK_HOME, KeyModifiers{true, false}, clipboard).selection_changed);
  (void)EditKeyDown(s, 'C', KeyModifiers{false, true}, clipboard);
  EXPECT_EQ(clipboard, "fixed");
  // EditSource::Program is what gets past read_only; keys and characters count as the user's.
  EXPECT_TRUE(EditReplaceSel(s, "set", EditSource::Program).text_changed);
  EXPECT_EQ(s.text, "set");
}

TEST(EditModel, ClipboardCutPasteAndUndo) {
  EditState s;
  EditSetText(s, "one two");
  std::string clipboard;
  (void)EditSetSel(s, 0, 4);
  EXPECT_TRUE(EditKeyDown(s, 'X', KeyModifiers{false, true}, clipboard).text_changed);
  EXPECT_EQ(s.text, "two");
  EXPECT_EQ(clipboard, "one ");
  (void)EditKeyDown(s, VK_END, {}, clipboard);
  (void)EditKeyDown(s, VK_INSERT, KeyModifiers{true, false}, clipboard);  // Shift+Insert pastes
  EXPECT_EQ(s.text, "twoone ");
  // Takes back the paste alone and leaves the cut in place.
  EXPECT_TRUE(EditUndo(s).text_changed);
  EXPECT_EQ(s.text, "two");
  // Undoing a change does not clear the modified flag.
  EXPECT_TRUE(s.modified);
}

// Consecutive characters form one undo step, and a caret movement ends the run. There is a single
// level of undo, and undoing twice brings the change back.
TEST(EditModel, UndoTakesBackARunOfTypingWhole) {
  EditState s;
  EditSetText(s, "Net ");
  (void)EditSetSel(s, 4, 4);
  for (char c : std::string("30 days")) (void)EditChar(s, c);
  EXPECT_TRUE(EditUndo(s).text_changed);
  EXPECT_EQ(s.text, "Net ");
  // The caret returns to where the run began.
  EXPECT_EQ(s.caret, 4u);
  // Moving the caret starts a new run.
  std::string clipboard;
  for (char c : std::string("ab")) (void)EditChar(s, c);
  (void)EditKeyDown(s, VK_LEFT, {}, clipboard);
  (void)EditChar(s, 'X');
  EXPECT_EQ(s.text, "Net aXb");
  (void)EditUndo(s);
  EXPECT_EQ(s.text, "Net ab");
  (void)EditUndo(s);  // undo of the undo
  EXPECT_EQ(s.text, "Net aXb");
}

TEST(EditModel, PasteIntoSingleLineKeepsTheFirstLineAndTheCase) {
  EditState s;
  s.letter_case = EditCase::Upper;
  std::string clipboard = "abc\xE9\r\nsecond";
  (void)EditKeyDown(s, 'V', KeyModifiers{false, true}, clipboard);
  // The paste stops at the CR, and the case conversion covers the high byte as well: 0xE9 becomes
  // 0xC9.
  EXPECT_EQ(s.text, "ABC\xC9");
}

TEST(EditModel, UppercaseConvertsEveryTextThatEnters) {
  EditState s;
  s.letter_case = EditCase::Upper;
  // The conversion is no fixed offset for high bytes: 0xFF becomes 0x9F, 0x9A becomes 0x8A, and
  // 0xDF stays as it is.
  for (char c : std::string("ab1\xFF\x9A\xDF")) (void)EditChar(s, c);
  EXPECT_EQ(s.text, "AB1\x9F\x8A\xDF");
  EditSetText(s, "set by the program");
  EXPECT_EQ(s.text, "SET BY THE PROGRAM");
  (void)EditSetSel(s, 0, 3);
  (void)EditReplaceSel(s, "put", EditSource::Program);
  EXPECT_EQ(s.text, "PUT BY THE PROGRAM");
}

TEST(EditModel, PasswordTextIsNotCopied) {
  EditState s;
  s.password = true;
  EditSetText(s, "secret");
  (void)EditSetSel(s, 0, 0xFFFF);
  // A non-empty start value shows that the refused copy leaves the clipboard alone instead of
  // emptying it.
  std::string clipboard = "before";
  (void)EditKeyDown(s, 'C', KeyModifiers{false, true}, clipboard);
  EXPECT_EQ(clipboard, "before");
}

// The limit binds typing, not EditSetText, so a text of 6 can stand under a limit of 3. Deleting
// must work even while the result, 5 here, is still too long.
TEST(EditModel, SetTextBeyondTheLimitOnlyAllowsDeleting) {
  EditState s;
  EditSetLimit(s, 3);
  EditSetText(s, "abcdef");
  s.caret = s.anchor = 6;
  EXPECT_TRUE(EditChar(s, 'x').hit_limit);
  EXPECT_EQ(s.text, "abcdef");
  std::string clipboard;
  EXPECT_TRUE(EditKeyDown(s, VK_BACK, {}, clipboard).text_changed);
  EXPECT_EQ(s.text, "abcde");
}

TEST(EditModel, LimitZeroMeansTheLargest) {
  EditState s;
  EditSetLimit(s, 0);
  EXPECT_EQ(s.limit, kLargestEditLimit);
}

// Line starts count the breaks: "first" takes 0..4 and its CR LF 5..6, so the empty line starts at
// 7 and "third" at 9. Lengths leave the CR LF out.
TEST(EditModel, Lines) {
  EditState s;
  s.lines = EditLines::Multi;
  EditSetText(s, "first\r\n\r\nthird");
  EXPECT_EQ(EditLineCount(s), 3u);
  EXPECT_EQ(EditLineIndex(s, 1), 7u);
  EXPECT_EQ(EditLineIndex(s, 2), 9u);
  // A line that does not exist answers npos, so callers must test for it before using the offset.
  EXPECT_EQ(EditLineIndex(s, 3), std::string::npos);
  EXPECT_EQ(EditLineLength(s, 0), 5u);
  EXPECT_EQ(EditLineLength(s, 1), 0u);
  EXPECT_EQ(EditLineText(s, 2), "third");
  EXPECT_EQ(EditLineFromChar(s, 0), 0u);
  EXPECT_EQ(EditLineFromChar(s, 7), 1u);
  // Offset 14 is the end of the text, one past the last character, and still belongs to the last
  // line.
  EXPECT_EQ(EditLineFromChar(s, 14), 2u);
  // A single-line edit has one line whatever it holds.
  EditState one;
  EditSetText(one, "a\r\nb");
  EXPECT_EQ(EditLineCount(one), 1u);
  EXPECT_EQ(EditLineText(one, 0), "a\r\nb");
}

// Word wrap with every character one unit wide.
int Units(std::string_view text) { return static_cast<int>(text.size()); }

struct WrapCase {
  const char* text;
  // Measured in the units of the function given to EditWrap; with Units that is a number of
  // characters.
  int width;
  std::vector<std::string> lines;
};

// A line breaks after the last blank that fits, or inside a word longer than the width, so 12
// letters at width 5 give 5, 5 and 2. A trailing blank may stick out: "three four " has 11
// characters at width 10. Empty text still gives one empty line.
TEST(EditModel, WrapBreaksAfterBlanksAndInsideLongWords) {
  const WrapCase cases[] = {
      {"short", 10, {"short"}},
      {"the quick brown fox", 10, {"the quick ", "brown fox"}},
      {"abcdefghijkl", 5, {"abcde", "fghij", "kl"}},
      {"one two\r\nthree four five", 10, {"one two", "three four ", "five"}},  // the blank at the cut stays on its line
      {"a\r\n\r\nb", 10, {"a", "", "b"}},
      {"", 10, {""}},
  };
  for (const WrapCase& c : cases) {
    EditState s;
    s.lines = EditLines::Multi;
    EditSetText(s, c.text);
    // Wrapping works on the text as it is now, so it follows EditSetText.
    EditWrap(s, c.width, Units);
    std::vector<std::string> got;
    for (size_t i = 0; i < EditLineCount(s); ++i) got.emplace_back(EditLineText(s, i));
    EXPECT_EQ(got, c.lines) << c.text;
  }
}

TEST(EditModel, KeysFollowTheWrappedLines) {
  EditState s;
  s.lines = EditLines::Multi;
  EditSetText(s, "the quick brown fox");  // "the quick " / "brown fox"
  EditWrap(s, 10, Units);
  std::string clipboard;
  (void)EditKeyDown(s, VK_END, {}, clipboard);
  // Offset 10 would already be the start of the second display line, so End has to stop one short
  // of it.
  EXPECT_EQ(s.caret, 9u);  // before the blank where the line wraps, still on line 0
  EXPECT_EQ(EditLineFromChar(s, s.caret), 0u);
  (void)EditKeyDown(s, VK_DOWN, {}, clipboard);
  EXPECT_EQ(s.caret, 19u);  // the same column on the next display line, capped at its end
  (void)EditKeyDown(s, VK_HOME, {}, clipboard);
  EXPECT_EQ(s.caret, 10u);
  (void)EditKeyDown(s, VK_UP, {}, clipboard);
  EXPECT_EQ(s.caret, 0u);
  // After wrapping, line numbers and offsets refer to display lines, although the text holds no CR
  // LF.
  EXPECT_EQ(EditLineIndex(s, 1), 10u);
  EditWrap(s, 0, Units);  // no width: the CR LF lines again
  EXPECT_EQ(EditLineCount(s), 1u);
}

}  // namespace
}  // namespace zan::controls
