// VENDOR: the payables master file's maintenance (dialog 175 "Vendor Entry"), its
// list line and its services for the journals, reports and pickers.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win/window.h"
#include "ui/dialog_driver.h"

namespace zan {

// The list line of a vendor record: number padded to 10, name padded to 32, phone
// padded to 22, contact.
[[nodiscard]] std::string VendorListLine(const uint8_t* record);

// Vendor maintenance on VENDOR.DAT, in its slot of App().data_file_handles (command
// 18 opens it there first; when the slot is closed, it is opened for the dialog and
// closed after it); `start_key` is the vendor to show first ("" for none).
void RunVendorMaintenance(HWND owner, std::string_view start_key);

}  // namespace zan

bool VENDOR_VENDORCALLBACKPROC(zan::MaintenanceStep step, zan::MaintenanceBlock* block, HWND dialog,
                                   WPARAM wParam, LPARAM lParam);
BOOL VENDOR_EDITADDRESSPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL VENDOR_EDITDATESPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL VENDOR_EDITHISTORYPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL VENDOR_EDITCOMMENTPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
