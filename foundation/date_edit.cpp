/*
 * Parses the text in one form into a Date and formats that Date in the other form, so nothing is
 * remembered between entering and leaving.
 */
#include "foundation/date_edit.h"

#include "foundation/date_text.h"

namespace zan {

std::string DateTextOnEnter(std::string_view shown, const DateSettings& settings) {
  if (shown.find_first_not_of(' ') == std::string_view::npos) {
    return ShortDateText(kDateItemStart, settings);
  }
  return ShortDateText(ReadLongDate(shown, settings), settings);
}

std::string DateTextOnLeave(std::string_view typed, const DateSettings& settings) {
  return LongDateText(ReadShortDate(typed, settings), settings);
}

}  // namespace zan
