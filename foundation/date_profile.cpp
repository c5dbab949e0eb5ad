// The date settings from the profile: the one place the date library meets WIN.INI.
#include <string>

#include "foundation/date_settings.h"
#include "platform/win/profile.h"

namespace zan {

void LoadDateSettings() {
  char separator[2] = {};
  GetProfileString("intl", "sDate", "-", separator, sizeof separator);
  const int order = static_cast<int>(GetProfileInt("intl", "iDate", 0));
  SetCurrentDateSettings(DateSettingsFromProfile(separator, order));
}

}  // namespace zan
