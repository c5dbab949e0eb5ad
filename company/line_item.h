// LINEITEM: maintenance of the line items sales invoices are made of (dialog 176 "Line
// Item Entry"), the list line, and the deletion rule.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win/window.h"
#include "ui/dialog_driver.h"

namespace zan {

// Control ids of dialog 176.
namespace line_item_ids {
constexpr int kSave = 1, kExit = 2, kErase = 3, kHelp = 4;
constexpr int kNumber = 110, kList = 111, kDescription = 114, kTaxable = 117, kUnitPrice = 118;
constexpr int kAccount = 119, kAccountName = 120;
}  // namespace line_item_ids

// Number padded to 10, description padded to 32, unit price in 12 columns.
[[nodiscard]] std::string LineItemListLine(const uint8_t* record);

// Line item maintenance on LINEITEM.DAT, in its slot of App().data_file_handles (command
// 14 opens it there first; when the slot is closed, it is opened for the dialog and
// closed after it); `start_key` is the item to show first ("" for none).
void RunLineItemMaintenance(HWND owner, std::string_view start_key);

// True when a line of a sales entry names the item, or when JOURNAL.DAT cannot be read
// (then nothing may be deleted on the strength of it).
[[nodiscard]] bool LineItemInSalesJournal(std::string_view number);

}  // namespace zan

bool LINEITEM_LINEITEMCALLBACKPROC(zan::MaintenanceStep step, zan::MaintenanceBlock* block, HWND dialog,
                                   WPARAM wParam, LPARAM lParam);
