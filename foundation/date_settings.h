// The international date settings: the separator of short dates and the order of the
// fields. They come from the profile's "intl" section ("sDate", one character, default
// "-"; "iDate", default 0) once at start-up; the text operations take them explicitly,
// and the program's current settings are kept here for the layers that show dates.
#pragma once
#include <string_view>

namespace zan {

enum class DateOrder : int {
  kMonthDayYear = 0,  // iDate 0: Jan 1, 1989    1/ 5/89
  kDayMonthYear = 1,  // iDate 1: 1 Jan 1989     5/ 1/89
  kYearMonthDay = 2,  // iDate 2: 1989 Jan 1    89/ 1/ 5
};

struct DateSettings {
  char separator = '-';
  DateOrder order = DateOrder::kMonthDayYear;

  friend bool operator==(const DateSettings&, const DateSettings&) = default;
};

// The settings that the profile values give: the first character of `sdate` (an empty
// value, or a digit, which could never be told from the fields, gives "-"), and `idate`
// (a value other than 0, 1 or 2 gives 0).
[[nodiscard]] DateSettings DateSettingsFromProfile(std::string_view sdate, int idate);

// The program's current settings (the defaults until set at start-up).
[[nodiscard]] const DateSettings& CurrentDateSettings();
void SetCurrentDateSettings(const DateSettings& settings);

// Reads "intl" "sDate" and "iDate" from the profile and makes them current (at start-up;
// defined with the profile layer in date_profile.cpp).
void LoadDateSettings();

}  // namespace zan
