/*
 * Checks amounts in each form they take: stored bytes, rounded cents, displayed digits, placed
 * text and typed input. Most tests walk a table and print the input of a row that fails. Doubles
 * are compared exactly, which works because a result rounded to cents must be the same double as
 * the literal written in the table. The last test joins both directions by reading back what was
 * displayed.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "foundation/amounts.h"

namespace zan {
namespace {

constexpr AmountStyle kSigned = AmountStyle::kSigned;
constexpr AmountStyle kMagnitude = AmountStyle::kMagnitude;
constexpr AmountStyle kBracketed = AmountStyle::kBracketed;

// AmountText appends to its string, so starting from an empty one gives the field alone.
std::string amount_text(double amount, int width, AmountStyle style) {
  std::string out;
  AmountText(out, amount, width, style);
  return out;
}

// Leading blanks go, but the closing blank of a positive bracketed amount stays: "12.50 ".
std::string trimmed(double amount, AmountStyle style) {
  return TrimmedAmountDigits(amount, style);
}

TEST(AmountValue, StoredAsLittleEndianDouble) {
  std::array<uint8_t, kAmountSize> bytes{};
  StoreAmount(1234.5, bytes.data());
  // 1234.5 is exact in binary, about 1.2056 x 2^10. The exponent field is 1023 + 10 = 0x409, so
  // the value is 0x40934A0000000000, lowest byte first.
  EXPECT_EQ(bytes, (std::array<uint8_t, 8>{0x00, 0x00, 0x00, 0x00, 0x00, 0x4A, 0x93, 0x40}));
  EXPECT_EQ(LoadAmount(bytes.data()), 1234.5);
}

TEST(RoundToCents, HalvesGoAwayFromZero) {
  struct Case {
    double amount, rounded;
  };
  const Case cases[] = {
      {0.125, 0.13},
      {-0.125, -0.13},
      {0.004, 0},
      {-0.004, 0},
      {0.005, 0.01},
      {-0.005, -0.01},
      {0.0049, 0},
      {2.675, 2.68},  // just below in binary, but x 100 rounds to 267.5
      {1234.5678, 1234.57},
      {-1234.5649, -1234.56},
      {99999999999.994, 99999999999.99},
      {0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundToCents(c.amount), c.rounded) << c.amount;
  }
  EXPECT_EQ(AmountCents(0.125), 13);
  EXPECT_EQ(AmountCents(-0.125), -13);
  // 123456.49 cents is below the half, so it goes towards zero.
  EXPECT_EQ(AmountCents(-1234.5649), -123456);
}

TEST(RoundToCents, ZeroBelowHalfACent) {
  // The limit is the rounding itself: 0.49999 of a cent rounds to 0, half a cent already to 1.
  EXPECT_TRUE(IsZeroAmount(0));
  EXPECT_TRUE(IsZeroAmount(0.0049999));
  EXPECT_TRUE(IsZeroAmount(-0.0049999));
  EXPECT_FALSE(IsZeroAmount(0.005));
  EXPECT_FALSE(IsZeroAmount(-0.005));
  // A sum of cents that should cancel out is still zero.
  EXPECT_TRUE(IsZeroAmount(0.1 + 0.2 - 0.3));
}

TEST(AmountDigits, StylesAndSeparators) {
  struct Case {
    double amount;
    AmountStyle style;
    const char* digits;  // without the leading blanks
  };
  // Rounding comes before grouping: 999.995 becomes 100000 cents and so gains a comma. No row has
  // more than two commas; the leading group takes all the digits left over, as in 1234,567,890.12.
  // A positive bracketed amount ends in a blank where a negative one has its ">".
  const Case cases[] = {
      {0, kSigned, "0.00"},
      {0.004, kSigned, "0.00"},
      {-0.004, kSigned, "0.00"},  // no "-0.00"
      {-0.004, kBracketed, "0.00 "},
      {0.005, kSigned, "0.01"},
      {-0.005, kSigned, "-0.01"},
      {12.5, kSigned, "12.50"},
      {12.5, kBracketed, "12.50 "},
      {-12.5, kBracketed, "<12.50>"},
      {-12.5, kMagnitude, "12.50"},
      {999.99, kSigned, "999.99"},
      {999.995, kSigned, "1,000.00"},
      {1000, kSigned, "1,000.00"},
      {-1234.5, kSigned, "-1,234.50"},
      {-1234.5, kBracketed, "<1,234.50>"},
      {999999.99, kSigned, "999,999.99"},
      {1000000, kSigned, "1,000,000.00"},
      {1234567.891, kSigned, "1,234,567.89"},
      {-1234567.891, kSigned, "-1,234,567.89"},
      {-1234567.891, kBracketed, "<1,234,567.89>"},
      {1234567890.12, kSigned, "1234,567,890.12"},
      {99999999999.99, kSigned, "99999,999,999.99"},
      {-99999999999.99, kSigned, "-99999,999,999.99"},
      {-99999999999.99, kBracketed, "<99999,999,999.99>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trimmed(c.amount, c.style), c.digits) << c.amount;
  }
}

TEST(AmountDigits, RightAlignedSoThatColumnsLineUp) {
  // Signed digits fill at least 15 columns and bracketed ones 16, the last being for ">" or a
  // blank. The decimal points therefore line up in both styles.
  EXPECT_EQ(AmountDigits(12.5, kSigned), "          12.50");
  EXPECT_EQ(AmountDigits(-1234.5, kSigned), "      -1,234.50");
  EXPECT_EQ(AmountDigits(-1234.5, kBracketed), "      <1,234.50>");
  EXPECT_EQ(AmountDigits(1234.5, kBracketed), "       1,234.50 ");
  EXPECT_EQ(AmountDigits(-99999999999.99, kSigned).size(), 17u);  // never cut
}

TEST(AmountDigits, TooLargeShowsAsterisks) {
  const std::string stars(kAmountOverflowLength, '*');
  // The largest amount shown is 99999999999.99. 99999999999.995 is below the limit as it stands
  // but reaches it when rounded.
  for (double amount : {100000000000.0, -100000000000.0, 99999999999.995, 1e300,
                        std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(AmountDigits(amount, kSigned), stars) << amount;
    EXPECT_EQ(AmountDigits(amount, kBracketed), stars) << amount;
  }
}

TEST(AmountText, PlacedRightAlignedOrQuestionMarks) {
  struct Case {
    double amount;
    int width;
    AmountStyle style;
    const char* field;
  };
  // Only the digits without leading blanks have to fit: "<1,234.50>" goes into 15 columns although
  // AmountDigits makes it 16. When they do not fit, the whole width is filled with question marks,
  // as for 12.50 in 4 columns. The 14 asterisks of an overflow follow the same rule and become
  // question marks in 12 columns.
  const Case cases[] = {
      {1234567.891, 15, kSigned, "   1,234,567.89"},
      {-1234.5, 15, kSigned, "      -1,234.50"},
      {-1234.5, 15, kBracketed, "     <1,234.50>"},
      {12.5, 15, kBracketed, "         12.50 "},
      {12.5, 5, kSigned, "12.50"},
      {12.5, 4, kSigned, "????"},
      {-1234567.891, 13, kSigned, "-1,234,567.89"},
      {-1234567.891, 12, kSigned, "????????????"},
      {1e12, 14, kSigned, "**************"},
      {1e12, 12, kSigned, "????????????"},
      {5, 0, kSigned, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(amount_text(c.amount, c.width, c.style), c.field) << c.amount << " in " << c.width;
  }
  // The width counts from the end of the existing text: 7.25 in 8 columns puts four blanks after
  // "Total".
  std::string line = "Total";
  AmountText(line, 7.25, 8, kSigned);
  EXPECT_EQ(line, "Total    7.25");
}

TEST(ReadAmount, ImpliedCentsAndSigns) {
  struct Case {
    const char* typed;
    double amount;
  };
  // Commas are skipped, and digits alone are cents: "1,234" is 1234 cents. A point ends that rule,
  // so "12." is 12 whole. Reading stops at the first character that does not belong, and "12abc"
  // gives 12, not 0.12. Brackets are not read at all.
  const Case cases[] = {
      {"1,234", 12.34},
      {"1,234.00", 1234.00},
      {"7", 0.07},
      {"5", 0.05},
      {"25", 0.25},
      {"1234", 12.34},
      {"0", 0},
      {"", 0},
      {"   ", 0},
      {"  12.5  ", 12.5},
      {"12.", 12},
      {".5", 0.5},
      {"-5", -0.05},
      {"+5", 0.05},
      {"-25", -0.25},
      {"-12.50", -12.5},
      {"-1,234,567.89", -1234567.89},
      {"<12.50>", 0},
      {"abc", 0},
      {"12abc", 12},
      {"12.34.56", 12.34},
      {"1234567890123456", 12345678901234.56},
      // Past the 16th significant digit the digits count as zeros (before the point)
      // or are dropped (after it).
      {"12345678901234567.00", 12345678901234560.0},
      {"0.00000000000000000001", 0.00000000000000000001},
      {"1.23456789012345678", 1.234567890123456},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadAmount(c.typed), c.amount) << '"' << c.typed << '"';
  }
  // Needs signbit because -0.0 == 0.0, so EXPECT_EQ would not notice a negative zero.
  EXPECT_FALSE(std::signbit(ReadAmount("-0")));
}

TEST(ReadAmount, WhatTheDigitsShowReadsBack) {
  for (double amount : {0.01, -0.01, 999.99, 1000.0, -1234567.89, 99999999999.99}) {
    // Bracketed is left out because ReadAmount gives 0 for "<12.50>". Magnitude drops the sign, so
    // only the absolute value can come back.
    for (AmountStyle style : {kSigned, kMagnitude}) {
      const double expected = style == kSigned ? amount : std::fabs(amount);
      EXPECT_EQ(ReadAmount(AmountDigits(amount, style)), expected) << amount;
    }
  }
}

}  // namespace
}  // namespace zan
