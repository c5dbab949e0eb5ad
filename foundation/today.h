// Today's date from the system clock (DOS get date), taken as numbers: going through a
// month/day/year text and the date reader would swap day and month whenever the user's
// date order is not month first.
#pragma once
#include "foundation/dates.h"

namespace zan {

[[nodiscard]] Date Today();

}  // namespace zan
