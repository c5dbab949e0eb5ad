// Checks across all sources once everything is read: duplicate resources, unknown
// classes, controls outside their dialog, duplicate control ids, references from
// dialogs to icons and menus. Each fault is reported with file and line.
#pragma once
#include "model.h"

namespace rescomp {

void check_resources(const Resources& res);

}  // namespace rescomp
