// What users type into date and amount fields: any text is read without a fault, and a
// valid date or a showable amount read from it shows and reads back as itself.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "foundation/amounts.h"
#include "foundation/date_settings.h"
#include "foundation/date_text.h"
#include "foundation/dates.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the settings; the rest is the typed text.
  const zan::DateSettings settings{"-/. "[data[0] & 3],
                                   static_cast<zan::DateOrder>((data[0] >> 2) % 3)};
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  for (zan::Date date : {zan::ReadShortDate(text, settings), zan::ReadLongDate(text, settings)}) {
    if (!zan::IsValidDate(date)) continue;
    check(zan::ReadLongDate(zan::LongDateText(date, settings), settings) == date);
    check(zan::ReadLongDate(zan::FullDateText(date, settings), settings) == date);
    if (date.year < 2080) {
      check(zan::ReadShortDate(zan::ShortDateText(date, settings), settings) == date);
    }
  }

  const double amount = zan::ReadAmount(text);
  const std::string digits = zan::AmountDigits(amount, zan::AmountStyle::kSigned);
  if (digits.find('*') == std::string::npos) {
    check(zan::ReadAmount(digits) == zan::RoundToCents(amount) ||
          zan::IsZeroAmount(zan::RoundToCents(amount)));
  }
  return 0;
}
