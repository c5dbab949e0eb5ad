// Date texts: month names, the long and short forms shown to the user, and reading what
// the user typed back into a date.
//
// Long text (month abbreviated to its first three letters, or the whole name in the full
// form; the day without a leading blank; the year in four digits):
//   iDate 0  Jan 1, 1989     January 1, 1989
//   iDate 1  1 Jan 1989      1 January 1989
//   iDate 2  1989 Jan 1      1989 January 1
// An invalid date shows as 12 (full form: 18) "?" characters.
//
// Short text, 8 characters: month, day and year, each in 2 characters, in iDate order,
// separated by sDate: " 1/ 5/89" for 5 January 1989 with iDate 0 and "/". Day and month
// are right-aligned with a blank; the year is its last two digits, always both shown
// (" 1/ 5/05" for 2005). An invalid date shows as 8 "?".
//
// Reading: two-digit years below 80 are 2000 onward (05 is 2005), 80..99 are 1900 onward;
// a year typed with three or more digits is taken as written (1989 is 1989). Reading
// answers what was typed, valid or not (IsValidDate decides); text that holds no date
// gives the zero value.
#pragma once
#include <string>
#include <string_view>

#include "foundation/date_settings.h"
#include "foundation/dates.h"

namespace zan {

constexpr int kLongDateLength = 12;
constexpr int kFullDateLength = 18;
constexpr int kShortDateLength = 8;

// Month name: the text of message 20200 + month ("January" .. "December"); empty for a
// month outside 1..12.
[[nodiscard]] std::string MonthName(int month);

[[nodiscard]] std::string LongDateText(Date date,
                                       const DateSettings& settings = CurrentDateSettings());
[[nodiscard]] std::string FullDateText(Date date,
                                       const DateSettings& settings = CurrentDateSettings());
[[nodiscard]] std::string ShortDateText(Date date,
                                        const DateSettings& settings = CurrentDateSettings());

// Read short text: digits typed without separators split into two-digit fields (010589,
// 123189), any run of non-digits separates fields (12/31/89, 12 31 89, 12-31-89).
[[nodiscard]] Date ReadShortDate(std::string_view text,
                                 const DateSettings& settings = CurrentDateSettings());
// Read long text: the month is found by its letters where the order puts it; the full
// month name is read as well.
[[nodiscard]] Date ReadLongDate(std::string_view text,
                                const DateSettings& settings = CurrentDateSettings());

}  // namespace zan
