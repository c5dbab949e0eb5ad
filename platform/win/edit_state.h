// The text and selection model of the EDIT control, apart from its window and painting.
//
// Text is Windows-1252 bytes, one character a byte. A multi-line edit separates its lines
// by CR LF ("\r\n"); the two bytes count as two characters (for the limit and EM_GETSEL)
// but behave as one: the caret never rests between them, one Delete or Backspace removes
// both, and a break is inserted whole or not at all.
//
// Invariants (EditCheck verifies them in tests):
//  1. anchor <= text.size() and caret <= text.size();
//  2. in a multi-line edit neither anchor nor caret sits between a CR and its LF;
//  3. the selection is the range between anchor and caret; the caret is where it is drawn
//     and what Shift+movement moves, the anchor stays.
// The text limit binds what the user types or pastes and EM_REPLACESEL; WM_SETTEXT may
// set a longer text (as on the classic platform), after which only deleting is possible.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include <functional>

#include "platform/win/win_types.h"

namespace zan::controls {

constexpr size_t kDefaultEditLimit = 30000;
// EM_LIMITTEXT 0 means "no limit": the largest text 16-bit selection values can address.
constexpr size_t kLargestEditLimit = 0xFFFE;

enum class EditLines : uint8_t { Single, Multi };
enum class EditCase : uint8_t { AsTyped, Upper, Lower };

struct EditState {
  std::string text;
  size_t anchor = 0;
  size_t caret = 0;
  size_t limit = kDefaultEditLimit;
  EditLines lines = EditLines::Single;
  EditCase letter_case = EditCase::AsTyped;
  bool read_only = false;
  bool password = false;  // shown as '*'; never copied to the clipboard
  bool modified = false;  // EM_GETMODIFY: set by every change the user makes
  // Up/Down keep the column where vertical movement started; npos = take the caret's.
  size_t goal_column = std::string::npos;
  // Lines a Page Up/Down moves (the control sets it from its height); at least 1.
  size_t page_lines = 1;
  // Word wrap of a multi-line edit: the start of every display line (wrap[0] == 0), set
  // by EditWrap; empty when lines end only at CR LF. The control re-wraps after every
  // change of the text, the width or the font.
  std::vector<size_t> wrap;
  // One level of undo (EM_UNDO, Ctrl+Z): the text and selection before the last change.
  bool can_undo = false;
  // Typing continues a run that one undo takes back whole: the run's end, npos if none.
  size_t typing_end = std::string::npos;
  std::string undo_text;
  size_t undo_anchor = 0;
  size_t undo_caret = 0;
};

// What an operation did, so that the window can notify its parent and repaint.
struct EditChange {
  bool text_changed = false;       // EN_UPDATE + EN_CHANGE
  bool selection_changed = false;  // repaint, move the caret
  bool hit_limit = false;          // EN_MAXTEXT: input was cut or refused by the limit
  bool handled = true;             // false: the key is not the edit's (the dialog's)
};

struct KeyModifiers {
  bool shift = false;
  bool control = false;
};

size_t EditSelStart(const EditState& s);
size_t EditSelEnd(const EditState& s);
bool EditHasSelection(const EditState& s);
std::string_view EditSelectedText(const EditState& s);

// Every text that enters an edit (typed, pasted, WM_SETTEXT, EM_REPLACESEL) takes the
// edit's letter case (ES_UPPERCASE, ES_LOWERCASE).
//
// WM_SETTEXT: the whole text, the caret at its start and nothing selected; no undo kept.
void EditSetText(EditState& s, std::string_view text);
// EM_SETSEL with 16-bit values: an end of 0xFFFF or past the text is the end of the
// text; a start of 0xFFFF removes the selection and leaves the caret where it is. The
// caret goes to `end` (so EM_SETSEL(0, 0xFFFF) leaves it at the end of the text).
EditChange EditSetSel(EditState& s, unsigned start, unsigned end);
// EM_LIMITTEXT: 0 = no limit.
void EditSetLimit(EditState& s, unsigned limit);

// Replaces the selection with `inserted`. Honours the limit by cutting `inserted` (never inside a CR LF);
// a single-line edit keeps only the part before the first line break. `Source::User`
// also honours read-only and records undo; `Source::Program` (EM_REPLACESEL) does not
// check read-only.
enum class EditSource : uint8_t { User, Program };
EditChange EditReplaceSel(EditState& s, std::string_view inserted, EditSource source);

// WM_CHAR: a printable character (0x20..0xFF except 0x7F) replaces the selection.
// Control characters are not handled here (Enter, Backspace and Tab are keys).
EditChange EditChar(EditState& s, char c);

// WM_KEYDOWN: movement (Left, Right, Home, End, Up, Down, Page Up/Down; Control for
// words and the whole text; Shift extends the selection), Delete and Backspace, Enter in
// a multi-line edit, and the clipboard keys (Control+C/X/V/A/Z, Control+Insert,
// Shift+Insert, Shift+Delete) against `clipboard`. Answers handled = false for keys that
// are not the edit's, so the window passes them on.
EditChange EditKeyDown(EditState& s, WPARAM key, KeyModifiers mods, std::string& clipboard);

// EM_UNDO: swaps the text and selection with the ones kept before the last change.
EditChange EditUndo(EditState& s);

// Lines (a single-line edit has one): the display lines when the edit wraps, else the
// CR LF lines. Lines count from 0; indexes are character positions in the text. An
// index where a line wraps belongs to the line it starts.
size_t EditLineCount(const EditState& s);
size_t EditLineFromChar(const EditState& s, size_t index);
size_t EditLineIndex(const EditState& s, size_t line);  // npos past the last line
size_t EditLineLength(const EditState& s, size_t line);  // without the CR LF
std::string_view EditLineText(const EditState& s, size_t line);

// The last caret position on a display line: its end, or on a line that wraps, just
// before the character where it wraps (so that End and Down stay on that line).
size_t EditLineEnd(const EditState& s, size_t line);

// Breaks the lines of a multi-line edit into display lines no wider than `width`:
// after the last blank that fits, or inside a word longer than the width (at least one
// character a line). `measure` answers the width of a piece of text. A width of 0 or
// less, or a single-line edit, removes the wrap.
using EditMeasure = std::function<int(std::string_view)>;
void EditWrap(EditState& s, int width, const EditMeasure& measure);

// True when the invariants above hold (for tests and debug checks).
bool EditCheck(const EditState& s);

}  // namespace zan::controls
