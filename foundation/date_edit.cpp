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
  // An item that loses the focus it never took in (a message box came up while the focus
  // was on its way there) still holds its long text, which stays as it is.
  const Date shown = ReadLongDate(typed, settings);
  if (IsValidDate(shown)) return LongDateText(shown, settings);
  return LongDateText(ReadShortDate(typed, settings), settings);
}

}  // namespace zan
