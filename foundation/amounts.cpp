#include "foundation/amounts.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "foundation/messages.h"

namespace zan {

namespace {

// 11 integer digits and 2 decimals: the largest number of cents that can be shown.
constexpr double kCentsLimit = 1e13;
constexpr int kMaxSignificantDigits = 16;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Cents of a magnitude rounded half away from zero; negative when it cannot be shown.
int64_t shown_cents(double magnitude) {
  const double cents = std::round(magnitude * 100.0);
  if (!(cents < kCentsLimit)) return -1;  // also NaN
  return static_cast<int64_t>(cents);
}

// "1234567.89" -> "1234,567.89" -> "1,234,567.89": a separator before the thousands
// and one before the millions.
std::string grouped(int64_t cents) {
  const int64_t units = cents / 100;
  const int fraction = static_cast<int>(cents % 100);
  std::string text = std::to_string(units);
  if (units >= 1000) text.insert(text.size() - 3, 1, ',');
  // Seven from the end, not six, because the first separator is already in: 1234,567 has 8
  // characters, so this one goes in at position 1.
  if (units >= 1000000) text.insert(text.size() - 7, 1, ',');
  text += '.';
  // Tens and ones are written separately, so 5 cents gives .05 and not .5.
  text += static_cast<char>('0' + fraction / 10);
  text += static_cast<char>('0' + fraction % 10);
  return text;
}

void pad_left(std::string& text, size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
}

// The result is a view into the argument and lives no longer than its text. Only spaces are
// trimmed, not tabs.
std::string_view trim_blanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace

void StoreAmount(double amount, uint8_t* bytes) {
  uint64_t bits = 0;
  std::memcpy(&bits, &amount, sizeof bits);
  // Shifting takes the bytes by value, so the lowest comes first whatever the machine's own byte
  // order.
  for (int i = 0; i < kAmountSize; ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
}

double LoadAmount(const uint8_t* bytes) {
  uint64_t bits = 0;
  // Widened before the shift: a byte would otherwise be promoted to int, too narrow for shifts of
  // 32 and more.
  for (int i = 0; i < kAmountSize; ++i) bits |= static_cast<uint64_t>(bytes[i]) << (8 * i);
  double amount = 0;
  std::memcpy(&amount, &bits, sizeof amount);
  return amount;
}

// Half a cent away from zero. std::round, not trunc(x + 0.5): for x just below one half
// (0.49999999999999994) the sum rounds up to 1 and a 0.00 amount would become 0.01.
double RoundToCents(double amount) { return std::round(amount * 100.0) / 100.0; }

int64_t AmountCents(double amount) {
  const double cents = std::round(amount * 100.0);
  if (!(std::fabs(cents) < 9e18)) return 0;
  return static_cast<int64_t>(cents);
}

bool IsZeroAmount(double amount) { return std::fabs(amount) < kZeroAmountLimit; }

std::string AmountDigits(double amount, AmountStyle style) {
  if (IsZeroAmount(amount)) amount = 0;
  const int64_t cents = shown_cents(std::fabs(amount));
  // Returns before style and padding are applied, so the asterisks are not widened to the usual
  // column.
  if (cents < 0) return std::string(kAmountOverflowLength, '*');
  // The sign depends on the rounded cents as well: -0.004 shows as 0.00 without a minus.
  const bool negative = amount < 0 && cents > 0;

  std::string text = grouped(cents);
  size_t width = kAmountDigitsWidth;
  switch (style) {
    case AmountStyle::kSigned:
      if (negative) text.insert(0, 1, '-');
      break;
    case AmountStyle::kMagnitude:
      break;
    case AmountStyle::kBracketed:
      // -12.5 gives "<12.50>" and 12.5 gives "12.50 ", both then padded to 16 characters.
      text = negative ? "<" + text + ">" : text + " ";
      ++width;
      break;
  }
  pad_left(text, width);
  return text;
}

std::string TrimmedAmountDigits(double amount, AmountStyle style) {
  std::string digits = AmountDigits(amount, style);
  digits.erase(0, std::min(digits.find_first_not_of(' '), digits.size()));
  return digits;
}

void AmountText(std::string& out, double amount, int width, AmountStyle style) {
  if (width <= 0) return;
  const std::string shown = TrimmedAmountDigits(amount, style);
  const size_t field = static_cast<size_t>(width);
  // Overflow asterisks are measured like digits: in a field of 10 the 14 asterisks become ten
  // question marks.
  if (shown.size() > field) {
    out.append(field, '?');
    return;
  }
  out.append(field - shown.size(), ' ');
  out.append(shown);
}

double ReadAmount(std::string_view typed) {
  std::string text;
  for (char c : typed) {
    if (c != ',') text += c;
  }
  // The trimmed view points into `text` itself, so a separate string is built before the
  // assignment.
  text = std::string(trim_blanks(text));

  // The sign is set aside before the implied cents are placed, so that -5 reads -0.05.
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.erase(0, 1);
  }
  // 7 becomes 07 and then .07; an empty text becomes .00 and reads as 0.
  if (text.find('.') == std::string::npos) {
    if (text.size() < 2) text.insert(0, 2 - text.size(), '0');
    text.insert(text.size() - 2, 1, '.');
  }

  // The number in plain form for the conversion: digits past the 16th significant one
  // count as zeros before the point and are dropped after it.
  std::string number;
  int significant = 0;
  size_t pos = 0;
  for (; pos < text.size() && is_digit(text[pos]); ++pos) {
    // Leading zeros are skipped so that they do not use up significant digits.
    if (significant == 0 && text[pos] == '0') continue;
    number += significant < kMaxSignificantDigits ? text[pos] : '0';
    ++significant;
  }
  if (number.empty()) number.push_back('0');
  if (pos < text.size() && text[pos] == '.') {
    number += '.';
    for (++pos; pos < text.size() && is_digit(text[pos]); ++pos) {
      // Zeros directly after the point hold their place but do not count as significant, as in
      // 0.0012.
      if (significant == 0 && text[pos] == '0') {
        number += '0';
        continue;
      }
      if (significant < kMaxSignificantDigits) number += text[pos];
      ++significant;
    }
  }
  double value = 0;
  // from_chars ignores the locale, so "." is the decimal point everywhere.
  std::from_chars(number.data(), number.data() + number.size(), value);
  // Zero is returned without its sign, so "-0" does not yield a negative zero.
  return negative && value != 0 ? -value : value;
}

std::optional<long> CheckIntegerField(std::string_view typed, long low, long high) {
  const std::string_view text = trim_blanks(typed);
  bool number = !text.empty();
  long value = 0;
  for (char c : text) {
    // A sign or an inner blank also ends up here, so "-5" is refused even when low is negative.
    if (!is_digit(c)) {
      number = false;
      break;
    }
    // Past `high` the exact value no longer matters; stop growing before it overflows.
    if (value <= high && value <= (LONG_MAX - 9) / 10) value = value * 10 + (c - '0');
  }
  // A value that stopped growing is still refused: with high 100, typing 12345 stops at 123, which
  // is above the limit.
  if (number && value >= low && value <= high) return value;

  PreparedMessage message = PrepareMessage(Msg(20500));
  // The message names low before high, so the calls must keep this order.
  PutNumber(message.text, low);
  PutNumber(message.text, high);
  (void)ShowMessage(message.text, message.style);
  return std::nullopt;
}

}  // namespace zan
