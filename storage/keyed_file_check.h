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

// Whether the keyed file at `dos_path` can be read whole through RECMGR: it opens
// read-only, its specification has `expected`'s record length and kind (fixed or
// variable), and its physical chain steps from the first record to the end with as many
// records as Stat counts, never more. A file that fails any of this is damaged (or no
// copy of such a file) and is to be salvaged from its bytes. Shows no message of the
// data-access layer: it is called on files known to be in trouble.
[[nodiscard]] bool ReadsWhole(const std::string& dos_path, const FileSpec& expected);

}  // namespace zan
