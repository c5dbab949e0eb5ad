// The terms text printed on invoices and statements.
#include <gtest/gtest.h>

#include <array>

#include "company/party_records.h"
#include "company/party_terms.h"
#include "foundation/amounts.h"

namespace {

TEST(TermsText, DiscountPartOnlyWhenItComesBeforeTheNetDays) {
  struct Case {
    uint16_t net, discount_days;
    double percent;
    const char* text;
  };
  const Case cases[] = {
      {30, 10, 2.0, "2% 10, Net 30 Days"},
      {30, 10, 2.5, "2.5% 10, Net 30 Days"},
      {30, 10, 1.25, "1.25% 10, Net 30 Days"},
      {0, 0, 0.0, "Net Due"},
      {0, 10, 2.0, "Net Due"},             // discount days not fewer than net days
      {10, 10, 2.0, "Net 10 Days"},
      {30, 0, 2.0, "Net 30 Days"},         // no discount days
      {30, 10, 0.0, "Net 30 Days"},        // no percent
      {30, 10, 0.004, "Net 30 Days"},      // rounds to no percent
      {45, 15, 2.999, "3% 15, Net 45 Days"},
  };
  for (const Case& c : cases) {
    // The inputs are streamed out because several rows share the same expected text.
    EXPECT_EQ(zan::TermsText(c.net, c.discount_days, c.percent), c.text)
        << c.net << " " << c.discount_days << " " << c.percent;
  }
}

TEST(TermsText, ReadsTheTermsOfARecord) {
  // Starts all zero, so the text can only come from the three fields written below.
  std::array<uint8_t, zan::kVendorRecordSize> record{};
  zan::PutLe16(record.data() + zan::party::kNetDays, 30);
  zan::PutLe16(record.data() + zan::party::kDiscountDays, 10);
  zan::StoreAmount(2.5, record.data() + zan::party::kDiscountPercent);
  EXPECT_EQ(zan::TermsText(record.data()), "2.5% 10, Net 30 Days");
}

}  // namespace
