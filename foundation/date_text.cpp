/*
 * Formats dates as text and parses such text back, both driven by the field order of the settings.
 * Formatting checks validity first and then lays out the parts. Reading works on a private copy:
 * it inserts blanks or erases the month letters until the numbers stand apart, collects them left
 * to right, and hands them to date_of_fields as month, day and year. A failed read gives the zero
 * Date, which the formatting functions turn into question marks.
 */
#include "foundation/date_text.h"

#include <cctype>
#include <string>

#include "foundation/messages.h"

namespace zan {

namespace {

constexpr int kMonthNameBase = 20200;
constexpr int kAbbreviationLength = 3;
// Numbers are read up to this value; anything larger cannot be a date field.
constexpr long kNumberLimit = 100000;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string two_columns(int value, char fill) {
  std::string text = std::to_string(value);
  // One fill character is enough, as callers pass values from 0 to 99.
  if (text.size() < 2) text.insert(0, 1, fill);
  return text;
}

// Field layout of the long text by the order of the settings.
std::string arrange_long(Date date, std::string_view month, const DateSettings& settings) {
  const std::string day = std::to_string(date.day);
  const std::string year = std::to_string(date.year);
  switch (settings.order) {
    case DateOrder::kDayMonthYear: return day + " " + std::string(month) + " " + year;
    case DateOrder::kYearMonthDay: return year + " " + std::string(month) + " " + day;
    case DateOrder::kMonthDayYear: break;
  }
  return std::string(month) + " " + day + ", " + year;
}

void remove_leading_blanks(std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  text.erase(0, first == std::string::npos ? text.size() : first);
}

// Reads the digits at `pos` (advancing it); false when there are none.
bool read_number(const std::string& text, size_t& pos, long& value) {
  if (pos >= text.size() || !is_digit(text[pos])) return false;
  value = 0;
  for (; pos < text.size() && is_digit(text[pos]); ++pos) {
    // Past the limit further digits are consumed but not added, so a long run cannot overflow and
    // still counts as one field: 1234567 gives 123456.
    if (value < kNumberLimit) value = value * 10 + (text[pos] - '0');
  }
  return true;
}

void skip_non_digits(const std::string& text, size_t& pos) {
  while (pos < text.size() && !is_digit(text[pos])) ++pos;
}

long full_year(long typed) {
  if (typed < 80) return 2000 + typed;
  if (typed < 100) return 1900 + typed;
  return typed;
}

// The date of the fields read, or the zero value when one cannot be held.
Date date_of_fields(long month, long day, long year) {
  year = full_year(year);
  // Checked before MakeDate narrows the fields, where a month of 257 would wrap to 1 and look
  // valid.
  if (month > 0xFF || day > 0xFF || year > 0xFFFF) return Date{};
  return MakeDate(static_cast<int>(month), static_cast<int>(day), static_cast<int>(year));
}

// The month that the three letters at `pos` name, 0 when none.
int month_of_letters(const std::string& text, size_t pos) {
  auto letter = [&](size_t i) {
    // toupper is undefined for a negative char, hence the cast; the caller has made sure that
    // three characters exist from pos on.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[pos + i])));
  };
  // Looks at just enough letters to tell the month names apart: JAN by its A, JUN by its N, and
  // whatever else starts with J is taken as July.
  switch (letter(0)) {
    case 'J': return letter(1) == 'A' ? 1 : (letter(2) == 'N' ? 6 : 7);
    case 'F': return 2;
    case 'M': return letter(2) == 'R' ? 3 : 5;
    case 'A': return letter(1) == 'P' ? 4 : 8;
    case 'S': return 9;
    case 'O': return 10;
    case 'N': return 11;
    case 'D': return 12;
    default: return 0;
  }
}

// A year written first with four digits ("1989/1/5") is one field; every other leading
// run of digits is split after two (so 890105 reads as 89 01 05).
bool starts_with_full_year(const std::string& text, const DateSettings& settings) {
  // The size test also keeps the read of text[4] below in range.
  if (settings.order != DateOrder::kYearMonthDay || text.size() < 5) return false;
  for (size_t i = 0; i < 4; ++i) {
    if (!is_digit(text[i])) return false;
  }
  return !is_digit(text[4]);
}

}  // namespace

std::string MonthName(int month) {
  if (month < 1 || month > 12) return std::string();
  return LoadText(MessageNumber{static_cast<uint16_t>(kMonthNameBase + month)});
}

std::string LongDateText(Date date, const DateSettings& settings) {
  if (!IsValidDate(date)) return std::string(kLongDateLength, '?');
  return arrange_long(date, MonthName(date.month).substr(0, kAbbreviationLength), settings);
}

std::string FullDateText(Date date, const DateSettings& settings) {
  if (!IsValidDate(date)) return std::string(kFullDateLength, '?');
  return arrange_long(date, MonthName(date.month), settings);
}

std::string ShortDateText(Date date, const DateSettings& settings) {
  if (!IsValidDate(date)) return std::string(kShortDateLength, '?');
  const std::string month = two_columns(date.month, ' ');
  const std::string day = two_columns(date.day, ' ');
  const std::string year = two_columns(date.year % 100, '0');
  const char sep = settings.separator;
  switch (settings.order) {
    case DateOrder::kDayMonthYear: return day + sep + month + sep + year;
    case DateOrder::kYearMonthDay: return year + sep + month + sep + day;
    case DateOrder::kMonthDayYear: break;
  }
  return month + sep + day + sep + year;
}

// Blanks are inserted so that typing without separators needs no path of its own: 010589 becomes
// 01 0589, then 01 05 89, and reads as 1, 5 and 89. In separated text such as 1/5/89 they fall
// next to the separators and change nothing.
Date ReadShortDate(std::string_view typed, const DateSettings& settings) {
  std::string text(typed);
  remove_leading_blanks(text);
  if (text.size() < 5) return Date{};
  // Five characters are taken to lack the leading zero: 10589 becomes 010589.
  if (text.size() == 5) text.insert(0, 1, '0');
  if (!starts_with_full_year(text, settings)) text.insert(2, 1, ' ');

  long first = 0;
  long second = 0;
  long third = 0;
  size_t pos = 0;
  if (!read_number(text, pos, first)) return Date{};
  skip_non_digits(text, pos);
  // Done after the first field is read, as its length decides where the second begins; the third
  // is left uncut, so 01051989 keeps its four-digit year.
  if (pos + 2 <= text.size()) text.insert(pos + 2, 1, ' ');
  if (!read_number(text, pos, second)) return Date{};
  skip_non_digits(text, pos);
  if (!read_number(text, pos, third)) return Date{};

  switch (settings.order) {
    case DateOrder::kDayMonthYear: return date_of_fields(second, first, third);
    case DateOrder::kYearMonthDay: return date_of_fields(second, third, first);
    case DateOrder::kMonthDayYear: break;
  }
  return date_of_fields(first, second, third);
}

Date ReadLongDate(std::string_view typed, const DateSettings& settings) {
  std::string text(typed);
  remove_leading_blanks(text);
  size_t month_at = 0;
  if (settings.order == DateOrder::kDayMonthYear) {
    // The month follows a day of one or two digits and one blank: it is at 2 in 1 Jan 1989 and at
    // 3 in 12 Jan 1989.
    month_at = text.size() > 1 && is_digit(text[1]) ? 3 : 2;
  } else if (settings.order == DateOrder::kYearMonthDay) {
    month_at = 5;
  }
  // month_of_letters reads three characters without a check of its own.
  if (text.size() < month_at + kAbbreviationLength) return Date{};
  const int month = month_of_letters(text, month_at);
  if (month == 0) return Date{};
  text.erase(month_at, kAbbreviationLength);
  remove_leading_blanks(text);

  // What is left holds the day and the year; the rest of a full month name is skipped.
  long first = 0;
  long second = 0;
  size_t pos = 0;
  skip_non_digits(text, pos);
  if (!read_number(text, pos, first)) return Date{};
  skip_non_digits(text, pos);
  if (!read_number(text, pos, second)) return Date{};
  if (settings.order == DateOrder::kYearMonthDay) return date_of_fields(month, second, first);
  return date_of_fields(month, first, second);
}

}  // namespace zan
