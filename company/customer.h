// CUSTOMER: the receivables master file's maintenance (dialog 169 "Customer Entry"), its
// list line and its services for the journals, reports and pickers.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win/window.h"
#include "ui/dialog_driver.h"

namespace zan {

// The list line of a customer record: number padded to 10, name padded to 32, phone
// padded to 22, contact.
[[nodiscard]] std::string CustomerListLine(const uint8_t* record);

// Customer maintenance on CUSTOMER.DAT, in its slot of App().data_file_handles (command
// 11 opens it there first; when the slot is closed, it is opened for the dialog and
// closed after it); `start_key` is the customer to show first ("" for none).
void RunCustomerMaintenance(HWND owner, std::string_view start_key);

}  // namespace zan

bool CUSTOMER_CUSTOMERCALLBACKPROC(zan::MaintenanceStep step, zan::MaintenanceBlock* block, HWND dialog,
                                   WPARAM wParam, LPARAM lParam);
BOOL CUSTOMER_EDITADDRESSPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL CUSTOMER_EDITDATESPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL CUSTOMER_EDITHISTORYPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL CUSTOMER_EDITCOMMENTPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
