/*
 * Builds the printed terms phrase from the net days, discount days and discount percent. The
 * record overload loads these three and passes them to the value overload, which puts the optional
 * discount part before the net part. Test and text both use the percent rounded to cents, so a
 * rate that rounds to zero drops the discount part.
 */
#include "company/party_terms.h"

#include <cstdio>

#include "company/party_records.h"
#include "foundation/amounts.h"
#include "storage/file_spec.h"

namespace zan {

namespace {

// "2.50" -> "2.5", "2.00" -> "2"; the cents of the rounded percent decide.
std::string percent_text(double percent) {
  const int64_t cents = AmountCents(RoundToCents(percent));
  // The sign is printed apart from the digits, since -50 cents divided by 100 gives 0 and would
  // lose its minus.
  const int64_t magnitude = cents < 0 ? -cents : cents;
  char text[32];
  std::snprintf(text, sizeof text, "%s%lld", cents < 0 ? "-" : "",
                static_cast<long long>(magnitude / 100));
  std::string out = text;
  const int64_t fraction = magnitude % 100;
  if (fraction != 0) {
    std::snprintf(text, sizeof text, ".%02lld", static_cast<long long>(fraction));
    out += text;
    // A non-zero fraction ends in one zero at most, so a single removal is enough.
    if (out.back() == '0') out.pop_back();
  }
  return out;
}

}  // namespace

std::string TermsText(uint16_t net_days, uint16_t discount_days, double discount_percent) {
  std::string out;
  if (discount_days != 0 && AmountCents(RoundToCents(discount_percent)) != 0 &&
      discount_days < net_days) {
    out = percent_text(discount_percent) + "% " + std::to_string(discount_days) + ", ";
  }
  out += "Net ";
  out += net_days == 0 ? std::string("Due") : std::to_string(net_days) + " Days";
  return out;
}

std::string TermsText(const uint8_t* record) {
  return TermsText(GetLe16(record + party::kNetDays), GetLe16(record + party::kDiscountDays),
                   LoadAmount(record + party::kDiscountPercent));
}

}  // namespace zan
