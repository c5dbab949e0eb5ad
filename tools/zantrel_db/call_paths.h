// Paths given to the data tool: a DOS path ("C:\ZAN\ACME\CHART.DAT", "\X\Y.DAT") is used
// as it stands; anything else is a host path, whose folder is mapped to a drive letter
// of its own so that the engine sees it as "D:\CHART.DAT".
#pragma once
#include <string>
#include <string_view>

namespace zan::db {

// Maps drive C: to the current host folder when no drive is mapped yet.
void MapDefaultDrive();
// The DOS path for `path`; empty when a host folder cannot be mapped.
std::string ToEnginePath(std::string_view path);

}  // namespace zan::db
