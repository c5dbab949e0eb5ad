// Lookups of customers, vendors and line items for the journals, reports and pickers.
#pragma once
#include <string_view>

#include "platform/win/window.h"

namespace zan {

// True when the number (up to 8 characters; trailing blanks ignored) is on file. The file
// is read through its slot, opened (and closed again) when the slot is closed. Otherwise
// message 4203 / 4303 / 4401 names the number.
[[nodiscard]] bool ValidateCustomer(std::string_view number);
[[nodiscard]] bool ValidateVendor(std::string_view number);
[[nodiscard]] bool ValidateLineItem(std::string_view number);

// Reads the number from `number_item` and shows the name (line items: the description)
// in `name_item`, or "<Undefined>" when the number is empty or not on file; true when found.
bool ShowCustomerName(HWND dialog, int number_item, int name_item);
bool ShowVendorName(HWND dialog, int number_item, int name_item);
bool ShowLineItemDescription(HWND dialog, int number_item, int name_item);

}  // namespace zan
