#include "foundation/number_words.h"

#include <cmath>
#include <cstdint>

#include "foundation/amounts.h"
#include "foundation/messages.h"

namespace zan {

namespace {

constexpr uint16_t kUnitWords = 20600;  // + 0..19
constexpr uint16_t kTensWords = 20620;  // + 2..9
constexpr int64_t kMillion = 1000000;

std::string word(uint16_t number) { return LoadText(MessageNumber{number}); }

// Group words of 1..999: "Nine Hundred Ninety-Nine", "One Hundred", "Fifteen".
std::string group_words(int n) {
  std::string words;
  const int hundreds = n / 100;
  const int rest = n % 100;
  if (hundreds > 0) words = word(kUnitWords + hundreds) + " " + LoadText(Msg(20633));
  if (rest == 0) return words;
  if (hundreds > 0) words += ' ';
  if (rest < 20) return words + word(kUnitWords + rest);
  words += word(kTensWords + rest / 10);
  if (rest % 10 != 0) words += "-" + word(kUnitWords + rest % 10);
  return words;
}

// Words of a positive number, each group followed by one blank. Millions beyond 999
// are counted in thousands of millions ("One Thousand Two Hundred Million").
std::string number_words(int64_t n) {
  std::string words;
  const int64_t millions = n / kMillion;
  const int thousands = static_cast<int>((n % kMillion) / 1000);
  const int units = static_cast<int>(n % 1000);
  if (millions > 0) words += number_words(millions) + LoadText(Msg(20635)) + " ";
  if (thousands > 0) words += group_words(thousands) + " " + LoadText(Msg(20634)) + " ";
  if (units > 0) words += group_words(units) + " ";
  return words;
}

}  // namespace

std::string AmountInWords(double amount) {
  const std::string digits = AmountDigits(std::fabs(amount), AmountStyle::kMagnitude);
  if (digits.find('*') != std::string::npos) return digits;
  // Split the rounded cents, so that 0.999 is "One and 0/100", never "100/100".
  const int64_t total = AmountCents(std::fabs(amount));
  const int64_t dollars = total / 100;
  const int cents = static_cast<int>(total % 100);

  std::string line = dollars > 0 ? number_words(dollars) : LoadText(Msg(20600)) + " ";
  line += LoadText(Msg(20630)) + " " + std::to_string(cents) + LoadText(Msg(20636)) + " " +
          LoadText(Msg(20631));
  return line;
}

}  // namespace zan
