// The super list box's state per window and the operations its parts share.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gdi/gdi.h"
#include "ui/superlb.h"
#include "ui/superlb_store.h"

namespace zan::superlb {

constexpr int kSearchLength = 8;
constexpr int kKeyIndexStep = 50;  // the key index keeps the key of every 50th line

struct ListState {
  LineStore store;
  int selected = 0;   // 0: none
  int known = 0;      // lines 1..known have been stored at some time
  int total = 0;      // announced by the owner (on-demand lists); 0: not announced
  int top = 1;        // first line shown
  int page = 1;       // lines per page
  int key_first = 0;  // key columns
  int key_width = 0;  // 0: the whole line is the key
  std::string search;
  int range_start = 0;
  bool range = false;
  bool index_by_description = false;
  DWORD style = 0;
  bool on_demand = false;
  bool top_level = false;
  HWND owner = 0;
  std::map<int, std::string> key_index;  // line -> key, sparse
  HGLOBAL request = 0;                   // pending LineRequest
  LineRequest* request_address = nullptr;
  bool fetching = false;
  HFONT font = 0;
  int line_height = 16;
  int char_width = 8;
};

// The state of a list window (nullptr for another window).
ListState* StateOf(HWND list);
ListState& CreateState(HWND list);
void DestroyState(HWND list);

// The number of the last line: the total announced, else the lines known.
[[nodiscard]] int LastLine(const ListState& s);
// Line n's text, asked of the owner when not held; nullopt when n is out of range or the
// owner has no such line.
[[nodiscard]] std::optional<std::string> LineText(HWND list, ListState& s, int n);
// Stores line n (message 20900 when the memory cannot be had); true when stored.
bool PutLine(HWND list, ListState& s, int n, std::string_view text);
[[nodiscard]] std::string KeyOf(const ListState& s, std::string_view line);

// Selects line n (clamped), fetching it and the lines shown, and scrolls it into view;
// answers whether the selection changed.
bool Select(HWND list, ListState& s, int n);
// Scrolls so that `top` is the first line shown (clamped), fetching what is shown.
void ScrollTo(HWND list, ListState& s, int top);
void UpdateScrollBar(HWND list, const ListState& s);
// WM_COMMAND to the owner; wParam the control id (0 top-level) unless `first` is given.
void Notify(HWND list, const ListState& s, WORD code, int first = -1);

enum class Compare { kIgnoreCase, kExact };
// The first line from `from` (to the last line) whose text holds `text`; 0 when none.
[[nodiscard]] int FindLine(HWND list, ListState& s, int from, std::string_view text, Compare compare);
// The line whose key equals `key` padded with blanks to the key width; 0 when none.
[[nodiscard]] int FindKey(HWND list, ListState& s, std::string_view key);
// The line the key index gives for `text`: the last indexed line whose key is not after it.
[[nodiscard]] int IndexedLineFor(const ListState& s, std::string_view text);

// Painting, input and the top-level variant.
void Paint(HWND list, ListState& s);
void MeasureFont(HWND list, ListState& s);
LRESULT OnKeyDown(HWND list, ListState& s, WPARAM key);
void OnClick(HWND list, ListState& s, LPARAM point, bool double_click);
void OnWheel(HWND list, ListState& s, WPARAM wParam);
void OnVScroll(HWND list, ListState& s, WPARAM wParam, LPARAM lParam);
// Lines per scroll-bar unit: the bar's positions are 16-bit, so long lists are scaled.
[[nodiscard]] int ScrollUnit(const ListState& s);
void SetUpBrowseMenu(HWND list, ListState& s);
void OnBrowseCommand(HWND list, ListState& s, WORD command);

}  // namespace zan::superlb
