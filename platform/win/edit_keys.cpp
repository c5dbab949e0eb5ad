// The EDIT model's keys: caret movement, selection, deletion, line breaks, clipboard.
#include <algorithm>

#include "platform/win/edit_state.h"
#include "platform/win/messages_def.h"
#include "platform/win/standard_controls_text.h"

namespace zan::controls {

namespace {

// Turns one key press into a change of an EditState and reports it in an EditChange. EditKeyDown
// picks the action; the step, word and line helpers only compute a target index, which MoveCaret
// stores, while deletions, line breaks and pastes go through EditReplaceSel. Nothing is painted or
// sent to the parent here: the window procedure does that from the returned change, and hands a
// key with handled false to DefWindowProc.
bool IsMulti(const EditState& s) { return s.lines == EditLines::Multi; }

bool BreakAt(const EditState& s, size_t index) {
  // The length test comes first so that both reads stay inside the text. A single-line edit never
  // matches, so there CR and LF are two separate steps.
  return IsMulti(s) && index + 2 <= s.text.size() && s.text[index] == '\r' &&
         s.text[index + 1] == '\n';
}

// One character step, a CR LF being one step.
size_t StepLeft(const EditState& s, size_t at) {
  if (at == 0) return 0;
  // In a multi-line "ab\r\ncd", index 4 goes to 2, never to 3 between CR and LF. Testing at >= 2
  // first keeps the unsigned subtraction from wrapping.
  if (at >= 2 && BreakAt(s, at - 2)) return at - 2;
  return at - 1;
}
size_t StepRight(const EditState& s, size_t at) {
  if (at >= s.text.size()) return s.text.size();
  return BreakAt(s, at) ? at + 2 : at + 1;
}

bool IsWordChar(char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; }

// Control+Left: to the start of the word before the caret.
size_t WordLeft(const EditState& s, size_t at) {
  while (at > 0 && !IsWordChar(s.text[at - 1])) at = StepLeft(s, at);
  while (at > 0 && IsWordChar(s.text[at - 1])) --at;
  // In "one two", index 7 goes to 4, and index 4 skips the blank and goes to 0.
  return at;
}
// Control+Right: past the word at the caret and the blanks after it.
size_t WordRight(const EditState& s, size_t at) {
  const size_t n = s.text.size();
  while (at < n && IsWordChar(s.text[at])) ++at;
  while (at < n && !IsWordChar(s.text[at])) at = StepRight(s, at);
  return at;
}

size_t LineStartOf(const EditState& s, size_t at) {
  return EditLineIndex(s, EditLineFromChar(s, at));
}
size_t LineEndOf(const EditState& s, size_t at) { return EditLineEnd(s, EditLineFromChar(s, at)); }

// Up/Down/Page: `delta` lines away at the goal column, stopping at the first/last line.
size_t LineMove(EditState& s, size_t at, long delta) {
  const size_t line = EditLineFromChar(s, at);
  // The column is taken only on the first vertical move and kept until MoveCaret clears it. From
  // column 10, a 3-character line puts the caret at its end, and the next long line at column 10
  // again.
  if (s.goal_column == std::string::npos) s.goal_column = at - EditLineIndex(s, line);
  const long last = static_cast<long>(EditLineCount(s)) - 1;
  const long target = std::clamp(static_cast<long>(line) + delta, 0L, last);
  const size_t t = static_cast<size_t>(target);
  return std::min(EditLineIndex(s, t) + s.goal_column, EditLineEnd(s, t));
}

EditChange MoveCaret(EditState& s, size_t to, bool extend, bool keep_goal) {
  EditChange change;
  const size_t old_anchor = s.anchor, old_caret = s.caret;
  s.caret = to;
  if (!extend) s.anchor = to;
  if (!keep_goal) s.goal_column = std::string::npos;
  // A move that ends where it began, such as Left at index 0 without a selection, reports no
  // change, so AfterChange does not repaint.
  change.selection_changed = s.anchor != old_anchor || s.caret != old_caret;
  return change;
}

// Delete / Backspace without a selection select the character (or CR LF) to remove.
EditChange DeleteRange(EditState& s, size_t from, size_t to) {
  // Both ends are equal for Backspace at the start of the text and Delete at its end.
  if (s.read_only || from == to) return {};
  s.anchor = from;
  s.caret = to;
  return EditReplaceSel(s, {}, EditSource::User);
}

EditChange Paste(EditState& s, const std::string& clipboard) {
  // The case is changed in a copy, so the shared clipboard keeps its text as it was copied.
  std::string text = clipboard;
  for (char& c : text) {
    if (s.letter_case == EditCase::Upper) c = AnsiUpper(c);
    if (s.letter_case == EditCase::Lower) c = AnsiLower(c);
  }
  return EditReplaceSel(s, text, EditSource::User);
}

bool Copy(const EditState& s, std::string& clipboard) {
  // False leaves the clipboard untouched and also stops a cut, so text that was not copied is not
  // removed.
  if (!EditHasSelection(s) || s.password) return false;
  clipboard.assign(EditSelectedText(s));
  return true;
}

}  // namespace

EditChange EditKeyDown(EditState& s, WPARAM key, KeyModifiers mods, std::string& clipboard) {
  const bool shift = mods.shift;
  const bool ctrl = mods.control;
  const size_t at = s.caret;
  switch (key) {
    case VK_LEFT:
      return MoveCaret(s, ctrl ? WordLeft(s, at) : StepLeft(s, at), shift, false);
    case VK_RIGHT:
      return MoveCaret(s, ctrl ? WordRight(s, at) : StepRight(s, at), shift, false);
    case VK_HOME:
      return MoveCaret(s, ctrl || !IsMulti(s) ? 0 : LineStartOf(s, at), shift, false);
    case VK_END:
      return MoveCaret(s, ctrl || !IsMulti(s) ? s.text.size() : LineEndOf(s, at), shift, false);
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
      if (!IsMulti(s)) {
        // A single-line edit takes Up and Down as Left and Right (it wants the arrows);
        // the page keys are not its own.
        if (key == VK_UP) return MoveCaret(s, StepLeft(s, at), shift, false);
        if (key == VK_DOWN) return MoveCaret(s, StepRight(s, at), shift, false);
        return EditChange{.handled = false};
      }
      // A page_lines of 0 counts as 1, so the page keys still move.
      const long page = static_cast<long>(std::max<size_t>(s.page_lines, 1));
      const long delta = key == VK_UP ? -1 : key == VK_DOWN ? 1 : key == VK_PRIOR ? -page : page;
      return MoveCaret(s, LineMove(s, at, delta), shift, true);
    }
    case VK_DELETE:
      if (shift) {  // cut
        // Copy runs before the read-only test, so a cut in a read-only edit still copies.
        if (!Copy(s, clipboard) || s.read_only) return {};
        return EditReplaceSel(s, {}, EditSource::User);
      }
      if (EditHasSelection(s)) return DeleteRange(s, EditSelStart(s), EditSelEnd(s));
      return DeleteRange(s, at, StepRight(s, at));
    case VK_BACK:
      if (EditHasSelection(s)) return DeleteRange(s, EditSelStart(s), EditSelEnd(s));
      return DeleteRange(s, StepLeft(s, at), at);
    case VK_RETURN:
      if (!IsMulti(s) || ctrl) return EditChange{.handled = false};
      return EditReplaceSel(s, "\r\n", EditSource::User);
    case VK_INSERT:
      if (ctrl) {
        Copy(s, clipboard);
        return {};
      }
      if (shift) return Paste(s, clipboard);
      return EditChange{.handled = false};
    default:
      break;
  }
  if (ctrl && !shift) {
    switch (key) {
      case 'A':
        return EditSetSel(s, 0, 0xFFFF);
      case 'C':
        Copy(s, clipboard);
        return {};
      case 'X':
        if (!Copy(s, clipboard) || s.read_only) return {};
        return EditReplaceSel(s, {}, EditSource::User);
      case 'V':
        return Paste(s, clipboard);
      case 'Z':
        return s.read_only ? EditChange{} : EditUndo(s);
      default:
        break;
    }
  }
  // Plain letters end here too; their text arrives with WM_CHAR.
  return EditChange{.handled = false};
}

}  // namespace zan::controls
