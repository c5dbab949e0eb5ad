// The picker's list: creating and filling it, refilling it in the other order, answering
// its requests for lines, and releasing it.
//
// Fill rule: records are added in key order from the first; the line to select is the
// record whose number equals the kind's last text, else the first one greater. In number
// order the fill stops after a record not less than the text once more than 20 lines are
// in, so the list starts with at least 21 lines (or the whole file) and always reaches the
// typed key; the list asks for further lines as the user scrolls. In name order numbers
// are not in sequence, so the fill goes on until the record itself has been added.
#include <algorithm>
#include <cstring>

#include "foundation/memory_table.h"
#include "foundation/messages.h"
#include "platform/gdi/gdi.h"
#include "shell/pickers_internal.h"
#include "ui/superlb.h"

namespace zan::pickers {
namespace {

constexpr int kFirstFillLines = 21;

WORD block_key(HWND list) { return static_cast<WORD>(list); }

int key_number(const PickerState& state) { return state.name_order ? 1 : 0; }

// The file the list reads with. A list that reads through the process-wide handle follows
// that handle: a dialog may have closed and reopened the file since the list was made, and
// when it is closed now the list opens the file itself.
FileHandle list_file(const PickerKind& kind, ListBlock& block) {
  if (block.opened_itself) return block.file;
  const FileHandle shared = App().data_file_handles[static_cast<int>(kind.file)];
  if (shared != kNoFileHandle) {
    block.file = shared;
    return shared;
  }
  block.file = kNoFileHandle;
  if (DbOpen(&block.file, DataFileName(kind.file), OpenMode::kShared)) block.opened_itself = 1;
  return block.file;
}

bool read(const PickerKind& kind, ListBlock& block, GetOp op, int key) {
  const FileHandle file = list_file(kind, block);
  return file != kNoFileHandle && DbGet(file, op, kNoLock, key, std::span<uint8_t>(block.record));
}

std::string_view number_of(const ListBlock& block, int key_length) {
  const char* text = reinterpret_cast<const char*>(block.record);
  return std::string_view(text, strnlen(text, static_cast<size_t>(key_length)));
}

// Fills the empty list from the first record of the list's order; answers the line to
// select.
int fill(const PickerKind& kind, const PickerState& state, ListBlock& block) {
  const int key = key_number(state);
  const std::string_view last = state.last_text;
  int chosen = 0;
  bool equal_found = false;
  int added = 0;
  for (bool ok = read(kind, block, GetOp::kFirst, key); ok; ok = read(kind, block, GetOp::kNext, key)) {
    const std::string line = kind.list_line(block.record);
    const LRESULT n = SendMessage(state.list, SLB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    if (n < 1) break;  // no memory for the line: the list shows what it has
    ++added;
    const std::string_view number = number_of(block, kind.key_length);
    if (number == last) {
      chosen = static_cast<int>(n);
      equal_found = true;
    } else if (number > last && chosen == 0) {
      chosen = static_cast<int>(n);
    }
    if (added < kFirstFillLines) continue;
    if (state.name_order ? (equal_found || last.empty()) : number >= last) break;
  }
  return chosen == 0 ? 1 : chosen;
}

// Clears the list, gives it the record count and the key columns, fills it and selects.
void refill(const PickerKind& kind, const PickerState& state, ListBlock& block) {
  const HWND list = state.list;
  SendMessage(list, SLB_RESETCONTENT, 0, 0);
  const FileHandle file = list_file(kind, block);
  const uint32_t count = file != kNoFileHandle ? DbRecordCount(file) : 0;
  SendMessage(list, SLB_SETTOTAL, static_cast<WPARAM>(std::min<uint32_t>(count, 0xFFFF)), static_cast<LPARAM>(count));
  if (state.name_order) {
    SendMessage(list, SLB_SETKEYCOLUMNS, kPickerNameColumn, kPickerNameLength);
  } else {
    SendMessage(list, SLB_SETKEYCOLUMNS, 0, block.key_width);
  }
  if (file == kNoFileHandle) return;  // the layer has said why; the list stays empty
  const int chosen = fill(kind, state, block);
  SendMessage(list, SLB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

// Places `key_text` (trailing blanks removed: the list pads its keys, the file does not)
// as the key of the list's order and reads greater or equal. In name order several
// records may share the name: the read goes on to the one whose number `number` names.
bool position_at_key(const PickerKind& kind, const PickerState& state, ListBlock& block, std::string_view key_text,
                     std::string_view number) {
  while (!key_text.empty() && key_text.back() == ' ') key_text.remove_suffix(1);
  const int key = key_number(state);
  const size_t offset = key == 1 ? kPartyNameOffset : 0;
  const size_t field = key == 1 ? kPartyNameSize : static_cast<size_t>(kind.key_length) + 1;
  std::memset(block.record + offset, 0, field);
  std::memcpy(block.record + offset, key_text.data(), std::min(key_text.size(), field - 1));
  const std::string name(key_text.substr(0, field - 1));
  if (!read(kind, block, GetOp::kGreaterOrEqual, key)) return false;
  if (key != 1 || number.empty()) return true;
  while (number_of(block, kind.key_length) != number &&
         std::string_view(reinterpret_cast<const char*>(block.record + kPartyNameOffset)) == name) {
    if (!read(kind, block, GetOp::kNext, key)) return false;
  }
  return true;
}

// Reads from line `from` (at the file's position) to line `to`.
bool step_to(const PickerKind& kind, const PickerState& state, ListBlock& block, int from, int to) {
  const int key = key_number(state);
  for (; from < to; ++from) {
    if (!read(kind, block, GetOp::kNext, key)) return false;
  }
  for (; from > to; --from) {
    if (!read(kind, block, GetOp::kPrevious, key)) return false;
  }
  return true;
}

}  // namespace

ListBlock* LockListBlock(HWND list) {
  return list != 0 ? static_cast<ListBlock*>(LockMemoryBlock(block_key(list))) : nullptr;
}

std::string PickerKeyText(std::string_view text, int length) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  text = text.substr(0, static_cast<size_t>(std::max(0, length)));
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

std::string SelectedNumber(HWND list, int key_width) {
  char line[256] = {};
  if (SendMessage(list, SLB_GETSELTEXT, 0, reinterpret_cast<LPARAM>(line)) < 1) return {};
  std::string_view number(line, strnlen(line, static_cast<size_t>(std::max(0, key_width))));
  while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
  return std::string(number);
}

void CreatePickerList(const PickerKind& kind, PickerState& state, HWND picker) {
  // The list's size in dialog units of the picker's font.
  TEXTMETRIC metrics;
  const HDC dc = GetDC(picker);
  const HGDIOBJ previous = SelectObject(dc, static_cast<HGDIOBJ>(SendMessage(picker, WM_GETFONT, 0, 0)));
  GetTextMetrics(dc, &metrics);
  SelectObject(dc, previous);
  ReleaseDC(picker, dc);
  const int width = kind.list_width * metrics.tmAveCharWidth / 4;
  const int height = kind.list_height * metrics.tmHeight / 8;

  // On demand: the list starts with the first lines and asks for the rest as the user
  // scrolls through the record count it has been given.
  DWORD style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_VSCROLL | WS_THICKFRAME | kSuperListOnDemand;
  if (kind.name_order == NameOrder::kOffered) style |= kSuperListKeepIndex;
  const std::string title = LoadText(kind.title);
  const HWND list = CreateWindow("SuperListBox", title.c_str(), style, 0, 0, width, height, picker, 0,
                                 GetWindowInstance(picker), nullptr);
  if (list == 0) return;
  if (!CreateMemoryBlock(block_key(list), sizeof(ListBlock))) {
    DestroyWindow(list);
    return;
  }
  state.list = list;
  state.name_order = false;
  ListBlock* block = LockListBlock(list);
  block->key_width = static_cast<uint16_t>(kind.key_length);
  block->opened_itself = 0;
  block->file = kNoFileHandle;
  // The list exists before its line is selected: selecting shows the lines around it, and
  // the list asks the picker for those it does not hold yet.
  state.list_exists = true;
  refill(kind, state, *block);
  UnlockMemoryBlock(block_key(list));
  SetFocus(list);
}

void ReorderPickerList(const PickerKind& kind, PickerState& state, bool name_order) {
  ListBlock* block = LockListBlock(state.list);
  if (block == nullptr) return;
  state.name_order = name_order;
  state.last_text = SelectedNumber(state.list, block->key_width);
  refill(kind, state, *block);
  UnlockMemoryBlock(block_key(state.list));
}

void AnswerLineRequest(const PickerKind& kind, const PickerState& state, WORD code) {
  auto* request = reinterpret_cast<LineRequest*>(SendMessage(state.list, SLB_GETREQUEST, 0, 0));
  if (request == nullptr) return;
  ListBlock* block = LockListBlock(state.list);
  if (block == nullptr) return;
  const int wanted = static_cast<int>(request->wanted);
  const int key_line = static_cast<int>(request->key_line);
  const std::string_view key_text(request->key, strnlen(request->key, sizeof request->key));
  // Every request positions the file afresh from the line the list names: the handle may
  // be the process-wide one, which the dialog's own reads move between requests.
  bool ok;
  if (key_text.empty()) {
    ok = code != SLN_NEEDPREVIOUS && read(kind, *block, GetOp::kFirst, key_number(state)) &&
         step_to(kind, state, *block, 1, wanted);
  } else {
    char key_line_text[256] = {};
    if (state.name_order) SendMessage(state.list, SLB_GETTEXT, static_cast<WPARAM>(key_line), reinterpret_cast<LPARAM>(key_line_text));
    const std::string number = PickerKeyText(key_line_text, kind.key_length);
    ok = position_at_key(kind, state, *block, key_text, number) && step_to(kind, state, *block, key_line, wanted);
  }
  if (ok) {
    const std::string line = kind.list_line(block->record);
    const size_t n = std::min(line.size(), sizeof request->answer - 1);
    std::memcpy(request->answer, line.data(), n);
    request->answer[n] = 0;
  }
  UnlockMemoryBlock(block_key(state.list));
}

void ReleasePickerList(PickerState& state) {
  if (ListBlock* block = LockListBlock(state.list)) {
    if (block->opened_itself) DbClose(&block->file);
    UnlockMemoryBlock(block_key(state.list));
    DeleteMemoryBlock(block_key(state.list));
  }
  state.list_exists = false;
  state.list = 0;
  state.name_order = false;
}

}  // namespace zan::pickers
