// The structural check of a keyed file with the key orders of its own specification:
// the page file layer's check compares index keys as unsigned bytes unless told how a
// part orders its keys; for a keyed file that is the compare routine of each key.
#pragma once
#include <string>

#include "storage/file_spec.h"
#include "storage/page_check.h"

namespace zan {

// The compare of each index part of a keyed file with specification `spec`: the spec
// index (part 2) answers equal always, parts 4.. use their key's routine.
pf::CompareProvider KeyedFileCompares(const FileSpec& spec);

// Reads the specification of the keyed file at DOS path `dos_path` (opened read-only
// through RECMGR); answers the status of the open or the stat.
[[nodiscard]] uint16_t ReadKeyedFileSpec(const std::string& dos_path, FileSpec* spec);

}  // namespace zan
