/*
 * Compares whole check lines, with the dollars in words and the cents as a fraction of 100, for
 * amounts chosen around the places where the wording changes.
 */
#include <gtest/gtest.h>

#include "foundation/number_words.h"

namespace zan {
namespace {

TEST(AmountInWords, CheckLines) {
  struct Case {
    double amount;
    const char* line;
  };
  // Cents carry no leading zero: 5/100. The number splits into groups of three digits up to the
  // millions, so 12345678.9 is 12, 345 and 678. Nothing larger than a million is named: 1234000000
  // is 1234 millions, and that count is itself spelled with a thousand. The sign is dropped.
  const Case cases[] = {
      {0, "Zero and 0/100 Dollars"},
      {0.05, "Zero and 5/100 Dollars"},
      {0.999, "One and 0/100 Dollars"},  // rounded before it is split
      {1, "One and 0/100 Dollars"},
      {13.13, "Thirteen and 13/100 Dollars"},
      {19, "Nineteen and 0/100 Dollars"},
      {20, "Twenty and 0/100 Dollars"},
      {45.10, "Forty-Five and 10/100 Dollars"},
      {99.99, "Ninety-Nine and 99/100 Dollars"},
      {100, "One Hundred and 0/100 Dollars"},
      {115, "One Hundred Fifteen and 0/100 Dollars"},
      {210, "Two Hundred Ten and 0/100 Dollars"},
      {999, "Nine Hundred Ninety-Nine and 0/100 Dollars"},
      {1000, "One Thousand and 0/100 Dollars"},
      {1001, "One Thousand One and 0/100 Dollars"},
      {1234.56, "One Thousand Two Hundred Thirty-Four and 56/100 Dollars"},
      {70080.01, "Seventy Thousand Eighty and 1/100 Dollars"},
      {1000000, "One Million and 0/100 Dollars"},
      {2000300, "Two Million Three Hundred and 0/100 Dollars"},
      {12345678.9, "Twelve Million Three Hundred Forty-Five Thousand Six Hundred Seventy-Eight "
                   "and 90/100 Dollars"},
      {1234000000, "One Thousand Two Hundred Thirty-Four Million and 0/100 Dollars"},
      {-45.10, "Forty-Five and 10/100 Dollars"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AmountInWords(c.amount), c.line) << c.amount;
  }
}

TEST(AmountInWords, TooLargeForAnyFieldShowsAsterisks) {
  // 1e11 has twelve integer digits and gives the same 14 asterisks as an amount too large to
  // display.
  EXPECT_EQ(AmountInWords(1e11), "**************");
}

}  // namespace
}  // namespace zan
