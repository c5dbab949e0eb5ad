/*
 * Keeps the program's current date settings in one function-local static, so a reference from
 * CurrentDateSettings stays valid and shows whatever was set last.
 */
#include "foundation/date_settings.h"

namespace zan {

namespace {

DateSettings& current_settings() {
  static DateSettings settings;
  return settings;
}

}  // namespace

DateSettings DateSettingsFromProfile(std::string_view sdate, int idate) {
  DateSettings settings;
  if (!sdate.empty() && !(sdate[0] >= '0' && sdate[0] <= '9')) settings.separator = sdate[0];
  // Checked before the cast, so that order holds one of the named values.
  if (idate >= 0 && idate <= 2) settings.order = static_cast<DateOrder>(idate);
  return settings;
}

const DateSettings& CurrentDateSettings() { return current_settings(); }

void SetCurrentDateSettings(const DateSettings& settings) { current_settings() = settings; }

}  // namespace zan
