// The EDIT model: selection, replacement under the limit, lines and undo.
#include "platform/win/edit_state.h"

#include <algorithm>

#include "platform/win/standard_controls_text.h"

namespace zan::controls {

namespace {

// Carries out the editing of an EDIT control on an EditState alone, with no window involved.
// Typing and replacement both end in Replace, which cuts the input to the limit, keeps the undo
// copy and leaves an empty selection behind the new text. Selections set from outside or restored
// by undo pass through Clamp, so that neither end rests inside a line break. The line queries read
// s.wrap when it is filled and search for CR LF otherwise, so EditWrap must run again after a text
// change before a wrapped edit answers them.
bool IsMulti(const EditState& s) { return s.lines == EditLines::Multi; }

// True when `index` falls between the CR and the LF of a line break.
bool InsideBreak(const EditState& s, size_t index) {
  return IsMulti(s) && index > 0 && index < s.text.size() && s.text[index - 1] == '\r' &&
         s.text[index] == '\n';
}

size_t Clamp(const EditState& s, size_t index) {
  index = std::min(index, s.text.size());
  if (InsideBreak(s, index)) --index;
  return index;
}

void KeepUndo(EditState& s) {
  s.can_undo = true;
  s.undo_text = s.text;
  s.undo_anchor = s.anchor;
  s.undo_caret = s.caret;
}

// The part of `inserted` a single-line edit keeps: up to the first line break.
std::string_view FirstLine(std::string_view inserted) {
  const size_t cut = inserted.find_first_of("\r\n");
  return cut == std::string_view::npos ? inserted : inserted.substr(0, cut);
}

}  // namespace

size_t EditSelStart(const EditState& s) { return std::min(s.anchor, s.caret); }
size_t EditSelEnd(const EditState& s) { return std::max(s.anchor, s.caret); }
bool EditHasSelection(const EditState& s) { return s.anchor != s.caret; }

std::string_view EditSelectedText(const EditState& s) {
  return std::string_view(s.text).substr(EditSelStart(s), EditSelEnd(s) - EditSelStart(s));
}

// ES_UPPERCASE / ES_LOWERCASE convert every text that enters the edit.
static void ApplyCase(const EditState& s, std::string& text) {
  if (s.letter_case == EditCase::AsTyped) return;
  // Each byte is converted in place, so the length stays the same. Replace relies on that when it
  // sets the caret from inserted.size().
  for (char& c : text) c = s.letter_case == EditCase::Upper ? AnsiUpper(c) : AnsiLower(c);
}

void EditSetText(EditState& s, std::string_view text) {
  const size_t nul = text.find('\0');
  s.text.assign(nul == std::string_view::npos ? text : text.substr(0, nul));
  ApplyCase(s, s.text);
  s.anchor = s.caret = 0;
  s.goal_column = std::string::npos;
  s.modified = false;
  s.can_undo = false;
  s.undo_text.clear();
  s.typing_end = std::string::npos;
}

EditChange EditSetSel(EditState& s, unsigned start, unsigned end) {
  EditChange change;
  const size_t old_anchor = s.anchor, old_caret = s.caret;
  if (start == 0xFFFF) {
    s.anchor = s.caret;
  } else {
    // The start may lie after the end, which puts the caret before the anchor. In "abc" the values
    // (1, 0xFFFF) give anchor 1 and caret 3, because Clamp brings the end down to the size.
    s.anchor = Clamp(s, start);
    s.caret = Clamp(s, end);
  }
  s.goal_column = std::string::npos;
  change.selection_changed = s.anchor != old_anchor || s.caret != old_caret;
  return change;
}

void EditSetLimit(EditState& s, unsigned limit) {
  s.limit = limit == 0 ? kLargestEditLimit : std::min<size_t>(limit, kLargestEditLimit);
}

namespace {
EditChange Replace(EditState& s, std::string_view inserted, EditSource source, bool typing);
}  // namespace

EditChange EditReplaceSel(EditState& s, std::string_view inserted, EditSource source) {
  return Replace(s, inserted, source, false);
}

namespace {
EditChange Replace(EditState& s, std::string_view inserted, EditSource source, bool typing) {
  EditChange change;
  if (source == EditSource::User && s.read_only) return change;
  const size_t nul = inserted.find('\0');
  if (nul != std::string_view::npos) inserted = inserted.substr(0, nul);
  // Done before the limit is checked, so text dropped after a line break does not count as hitting
  // the limit.
  if (!IsMulti(s)) inserted = FirstLine(inserted);

  const size_t start = EditSelStart(s), end = EditSelEnd(s);
  const size_t kept = s.text.size() - (end - start);
  // The selected characters make room for the input: with limit 10 and 10 characters, 3 of them
  // selected, 7 are kept and 3 may enter. A text already over the limit gives 0 here, where a
  // plain subtraction would wrap around.
  const size_t room = kept >= s.limit ? 0 : s.limit - kept;
  if (inserted.size() > room) {
    change.hit_limit = true;
    size_t fit = room;
    // Since fit is less than inserted.size() here, inserted[fit] exists. With room 3, "ab\r\ncd"
    // would be cut after its CR, so only "ab" goes in.
    if (fit > 0 && inserted[fit - 1] == '\r' && inserted[fit] == '\n') --fit;
    inserted = inserted.substr(0, fit);
    // Nothing of the input fits: leave the text alone rather than only deleting the
    // selection the user meant to type over.
    if (inserted.empty()) return change;
  }
  if (inserted.empty() && start == end) return change;

  // A typed character right after the previous one extends the same undo step.
  const bool continues_typing = typing && start == end && start == s.typing_end;
  // The undo copy must be taken before the text changes. While a typing run continues, the older
  // copy stays: after "abc" is typed in one go, it still holds the state before "a", and one undo
  // removes all three characters.
  if (source == EditSource::User && !continues_typing) KeepUndo(s);
  std::string entered(inserted);
  ApplyCase(s, entered);
  s.text.replace(start, end - start, entered);
  s.anchor = s.caret = start + inserted.size();
  s.goal_column = std::string::npos;
  s.typing_end = typing ? s.caret : std::string::npos;
  s.modified = true;
  change.text_changed = true;
  change.selection_changed = true;
  return change;
}
}  // namespace

EditChange EditChar(EditState& s, char c) {
  const auto v = static_cast<unsigned char>(c);
  // Tested as unsigned, because a plain char may be negative and 0x80 to 0xFF would then pass for
  // control characters.
  if (v < 0x20 || v == 0x7F) return EditChange{.handled = false};
  if (s.letter_case == EditCase::Upper) c = AnsiUpper(c);
  if (s.letter_case == EditCase::Lower) c = AnsiLower(c);
  EditChange change = Replace(s, std::string_view(&c, 1), EditSource::User, true);
  change.handled = true;
  return change;
}

EditChange EditUndo(EditState& s) {
  EditChange change;
  if (!s.can_undo) return change;
  // Swapping keeps the present state as the next undo copy, and can_undo stays true, so a second
  // undo brings the change back.
  std::swap(s.text, s.undo_text);
  std::swap(s.anchor, s.undo_anchor);
  std::swap(s.caret, s.undo_caret);
  s.typing_end = std::string::npos;
  s.anchor = Clamp(s, s.anchor);
  s.caret = Clamp(s, s.caret);
  s.modified = true;
  change.text_changed = change.selection_changed = true;
  return change;
}

size_t EditLineCount(const EditState& s) {
  if (!IsMulti(s)) return 1;
  if (!s.wrap.empty()) return s.wrap.size();
  size_t count = 1;
  for (size_t at = s.text.find("\r\n"); at != std::string::npos; at = s.text.find("\r\n", at + 2)) ++count;
  return count;
}

size_t EditLineFromChar(const EditState& s, size_t index) {
  if (!IsMulti(s)) return 0;
  index = std::min(index, s.text.size());
  if (!s.wrap.empty())
    return static_cast<size_t>(std::upper_bound(s.wrap.begin(), s.wrap.end(), index) - s.wrap.begin()) - 1;
  size_t line = 0;
  for (size_t at = s.text.find("\r\n"); at != std::string::npos && at + 2 <= index;
       at = s.text.find("\r\n", at + 2))
    ++line;
  return line;
}

size_t EditLineIndex(const EditState& s, size_t line) {
  if (line == 0) return 0;
  if (!IsMulti(s)) return std::string::npos;
  if (!s.wrap.empty()) return line < s.wrap.size() ? std::min(s.wrap[line], s.text.size()) : std::string::npos;
  size_t at = 0;
  for (size_t n = 0; n < line; ++n) {
    at = s.text.find("\r\n", at);
    if (at == std::string::npos) return std::string::npos;
    at += 2;
  }
  return at;
}

size_t EditLineLength(const EditState& s, size_t line) {
  return EditLineText(s, line).size();
}

std::string_view EditLineText(const EditState& s, size_t line) {
  const size_t start = EditLineIndex(s, line);
  if (start == std::string::npos) return {};
  std::string_view text(s.text);
  if (!IsMulti(s)) return text;
  size_t end = text.find("\r\n", start);
  if (end == std::string_view::npos) end = text.size();
  // A wrapped line stops where the next display line starts, even if its CR LF comes later. The
  // max keeps the end from falling before the start, which would make the length wrap around.
  if (!s.wrap.empty() && line + 1 < s.wrap.size()) end = std::min(end, std::max(start, std::min(s.wrap[line + 1], text.size())));
  return text.substr(start, end - start);
}

size_t EditLineEnd(const EditState& s, size_t line) {
  const size_t start = EditLineIndex(s, line);
  if (start == std::string::npos) return s.text.size();
  const size_t length = EditLineLength(s, line);
  const size_t end = start + length;
  const bool soft = !s.wrap.empty() && line + 1 < s.wrap.size() && s.wrap[line + 1] == end;
  return soft && length > 0 ? end - 1 : end;
}

void EditWrap(EditState& s, int width, const EditMeasure& measure) {
  s.wrap.clear();
  if (!IsMulti(s) || width <= 0) return;
  const std::string_view text(s.text);
  size_t start = 0;
  s.wrap.push_back(0);
  while (true) {
    size_t hard = text.find("\r\n", start);
    if (hard == std::string_view::npos) hard = text.size();
    // Break the piece [start, hard) into display lines.
    size_t from = start;
    while (hard - from > 0 && measure(text.substr(from, hard - from)) > width) {
      // The longest prefix that fits (at least one character).
      size_t lo = 1, hi = hard - from;
      while (lo < hi) {
        // Rounded up so that lo = mid makes progress: with lo 1 and hi 2, rounding down would try
        // 1 forever.
        const size_t mid = (lo + hi + 1) / 2;
        if (measure(text.substr(from, mid)) <= width) lo = mid;
        else hi = mid - 1;
      }
      size_t cut = from + lo;
      // Reached when the last character alone is wider than the field. It stays on this line, and
      // no empty line is opened after it.
      if (cut >= hard) break;
      // Prefer breaking after a blank within the part that fits; a blank right at the
      // cut stays on this line.
      if (text[cut] != ' ') {
        // If 8 characters of "hello world" fit, the blank at 5 moves the cut from 8 to 6, giving
        // "hello " and "world". A blank at the very start is ignored, since it would leave a line
        // of one blank.
        const size_t blank = text.substr(from, lo).find_last_of(' ');
        if (blank != std::string_view::npos && blank > 0) cut = from + blank + 1;
      } else {
        while (cut < hard && text[cut] == ' ') ++cut;
      }
      if (cut >= hard) break;
      s.wrap.push_back(cut);
      from = cut;
    }
    // A text that ends in CR LF does not stop here yet: its size is pushed as one more start,
    // which gives the empty last line.
    if (hard >= text.size()) break;
    start = hard + 2;
    s.wrap.push_back(start);
  }
}

bool EditCheck(const EditState& s) {
  return s.anchor <= s.text.size() && s.caret <= s.text.size() && !InsideBreak(s, s.anchor) &&
         !InsideBreak(s, s.caret) && s.page_lines >= 1;
}

}  // namespace zan::controls
