// Amounts: money as an 8-byte IEEE double of dollars (cents as the fraction), stored in
// records as those 8 bytes, little-endian. Amounts are rounded to cents, halves away from
// zero, where they are stored or shown; a total counts as zero below half a cent.
//
// Amount digits, the text of an amount before it is placed in a field:
//   - two decimals after ".", a "-" directly before the first digit of a negative value,
//     "," before the thousands and before the millions (1,234,567.89; 1234,567,890.00);
//   - style '-' signed, ' ' the magnitude only, '<' negative amounts between "<" and ">"
//     and other amounts followed by one blank, so that the digits of both end in the
//     same column;
//   - right-aligned with blanks in kAmountDigitsWidth characters (one more with '<'), or
//     longer when the amount needs it: no digit is ever dropped;
//   - an amount of 100,000,000,000.00 or more (more than 11 integer digits) is written as
//     kAmountOverflowLength asterisks in every style.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zan {

enum class AmountStyle : char {
  kSigned = '-',
  kMagnitude = ' ',
  kBracketed = '<',
};

constexpr double kZeroAmountLimit = 0.005;
constexpr int kAmountSize = 8;
constexpr int kAmountDigitsWidth = 15;
constexpr int kAmountOverflowLength = 14;

void StoreAmount(double amount, uint8_t* bytes);
[[nodiscard]] double LoadAmount(const uint8_t* bytes);

// Round to cents: the integer part of amount x 100 + 0.5 (amount x 100 - 0.5 when
// negative), divided by 100. 0.125 gives 0.13 and -0.125 gives -0.13.
[[nodiscard]] double RoundToCents(double amount);
// Whole cents of a rounded amount (for amounts whose cents fit in 64 bits).
[[nodiscard]] int64_t AmountCents(double amount);
// A total below half a cent in magnitude is zero.
[[nodiscard]] bool IsZeroAmount(double amount);

[[nodiscard]] std::string AmountDigits(double amount, AmountStyle style);

// The amount digits without their leading blanks (what entry fields and replies show).
[[nodiscard]] std::string TrimmedAmountDigits(double amount, AmountStyle style);

// Amount text: the amount digits without their leading blanks, right-aligned in a field of
// `width` characters, appended to `out`; a field too narrow for them is filled with "?".
void AmountText(std::string& out, double amount, int width, AmountStyle style);

// Read amount, as typed by the user: "," is ignored, blanks around are ignored, and a text
// without "." counts in cents (7 reads as 0.07, 1,234 as 12.34, 1,234.00 as 1234.00). An
// optional sign, digits (at most 16 significant), "." and decimals are read; reading
// stops at anything else, so text that is no number reads as 0.
[[nodiscard]] double ReadAmount(std::string_view text);

// Reads an integer dialog field: the value when the text (blanks around ignored) is an
// unsigned decimal integer within low..high. Otherwise message 20500 "Number must be
// between ### and ###." is shown with low and high filled in, and the answer is empty.
[[nodiscard]] std::optional<long> CheckIntegerField(std::string_view text, long low, long high);

}  // namespace zan
