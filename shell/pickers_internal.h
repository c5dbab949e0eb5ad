// What the picker's window procedure and its list share.
//
// Each list has a block in the memory handle table, keyed by the list window:
//   field          size  meaning
//   file           2     the file handle the list reads with
//   key_width      2     leading characters of a list line that form the record's number
//   opened_itself  1     the list opened the file and closes it when it is released
//   record         938   the record buffer of the list's reads
// The record buffer holds the largest record of the five files (an account, 938 bytes),
// so that no read of any kind can run past it.
#pragma once
#include <cstdint>
#include <string>

#include "company/chart_records.h"
#include "company/line_item_records.h"
#include "company/party_records.h"
#include "payroll/prfiler.h"
#include "shell/pickers.h"
#include "storage/data_access.h"

namespace zan::pickers {

constexpr uint16_t kRecordBufferSize = std::max({kChartRecordSize, kCustomerRecordSize, kVendorRecordSize,
                                                 kLineItemRecordSize, static_cast<uint16_t>(employee_record::kSize)});

struct ListBlock {
  FileHandle file;
  uint16_t key_width;
  uint8_t opened_itself;
  uint8_t record[kRecordBufferSize];
};
static_assert(kRecordBufferSize == 938, "the largest master record is an account");

// The "TOV_Edit" procedure every picker passes messages on to (learnt at registration).
WNDPROC& BaseEditProc();

// The list's block, locked; nullptr when the list has none. Unlock with UnlockMemoryBlock.
ListBlock* LockListBlock(HWND list);

// Creates the kind's list for `picker`, fills it from the kind's last text and gives it the
// focus. Nothing more happens when the window or its block cannot be had.
void CreatePickerList(const PickerKind& kind, PickerState& state, HWND picker);

// Refills the list in the other order (customers and vendors), keeping the selected record.
void ReorderPickerList(const PickerKind& kind, PickerState& state, bool name_order);

// Answers the list's request for a line (codes 11, 12, 13).
void AnswerLineRequest(const PickerKind& kind, const PickerState& state, WORD code);

// Closes the file if the list opened it, deletes its block and forgets the list; the
// window is destroyed by the caller when it should go too.
void ReleasePickerList(PickerState& state);

// The selected line's record number: cut to the key width, trailing blanks removed.
std::string SelectedNumber(HWND list, int key_width);

// `text` with blanks removed at both ends, then at most `length` characters.
std::string PickerKeyText(std::string_view text, int length);

}  // namespace zan::pickers
