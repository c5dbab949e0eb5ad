// What a date item shows as the user enters and leaves it: the long text while the item is
// at rest, the short text while it is edited.
#pragma once
#include <string>
#include <string_view>

#include "foundation/date_settings.h"
#include "foundation/dates.h"

namespace zan {

// The date an empty item starts from when the user enters it.
constexpr Date kDateItemStart = MakeDate(1, 1, 1987);

// Entering: the long text shown becomes the short text to edit; an empty item starts from
// kDateItemStart (in the order of the settings).
[[nodiscard]] std::string DateTextOnEnter(std::string_view shown,
                                          const DateSettings& settings = CurrentDateSettings());
// Leaving: the short text typed is read and shown as long text ("?" when it is no valid
// date); a long text still there (the item was left without being entered) stays.
[[nodiscard]] std::string DateTextOnLeave(std::string_view typed,
                                          const DateSettings& settings = CurrentDateSettings());

}  // namespace zan
