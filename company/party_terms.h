// The terms of a customer or vendor as printed on invoices and statements, such as
// "2% 10, Net 30 Days" or "Net Due".
#pragma once
#include <cstdint>
#include <string>

namespace zan {

// The discount part ("2.5% 10, ") appears only when the discount days and percent are
// both non-zero and the discount days are fewer than the net days. The percent shows two
// decimals rounded to cents, without trailing zeros, and without the point when both
// decimals are zero. Then "Net " and the net days with " Days", or "Due" for 0 days.
[[nodiscard]] std::string TermsText(uint16_t net_days, uint16_t discount_days, double discount_percent);
// The same from a customer or vendor record (terms at offsets 197, 199 and 201).
[[nodiscard]] std::string TermsText(const uint8_t* record);

}  // namespace zan
