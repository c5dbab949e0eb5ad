// Amounts in words, for the amount line of checks:
//   1234.56 -> "One Thousand Two Hundred Thirty-Four and 56/100 Dollars"
// The words come from the string table: units and teens 20600 + n ("Zero" .. "Nineteen"),
// tens 20620 + tens digit ("Twenty" .. "Ninety"), and "and" (20630), "Dollars" (20631),
// "Hundred" (20633), "Thousand" (20634), "Million" (20635), "/100" (20636).
#pragma once
#include <string>

namespace zan {

// The check line of the amount rounded to cents (a negative amount gives the words of its
// magnitude). Amounts of more than 11 integer digits, which no field can show, give
// asterisks as the amount digits do.
[[nodiscard]] std::string AmountInWords(double amount);

}  // namespace zan
