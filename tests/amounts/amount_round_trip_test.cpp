// A million random cent amounts of up to 11 integer digits: the digits shown read back as
// the same amount, in both the signed and the magnitude style.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "foundation/amounts.h"

namespace zan {
namespace {

TEST(AmountRoundTrip, AMillionRandomCentAmounts) {
  std::mt19937_64 random(20261222);
  // Magnitudes spread over every length from 1 to 13 digits of cents.
  std::uniform_int_distribution<int> length(1, 13);
  for (int i = 0; i < 1000000; ++i) {
    const int64_t limit = static_cast<int64_t>(std::pow(10, length(random)));
    int64_t cents = static_cast<int64_t>(random() % static_cast<uint64_t>(limit));
    if (random() & 1) cents = -cents;
    const double amount = static_cast<double>(cents) / 100.0;
    ASSERT_EQ(AmountCents(amount), cents);
    ASSERT_EQ(ReadAmount(AmountDigits(amount, AmountStyle::kSigned)), amount)
        << AmountDigits(amount, AmountStyle::kSigned);
    ASSERT_EQ(ReadAmount(AmountDigits(amount, AmountStyle::kMagnitude)), std::fabs(amount))
        << AmountDigits(amount, AmountStyle::kMagnitude);
  }
}

}  // namespace
}  // namespace zan
