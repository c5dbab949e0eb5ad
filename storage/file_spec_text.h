// A file specification written as text, for the data tool, tests and benchmarks:
//
//   reclen=852 var=0 page=1024 keys=1:9:z,10:31:z:dup:mod
//
// reclen is the record length, var non-zero for variable-length records, page the page
// size (1024 when absent). keys lists the keys in order, separated by ","; a key is its
// segments joined by "+", each position:length:type (position from 1; type z
// zero-terminated string, s string, u unsigned integer, b binary), followed by ":dup"
// (duplicates allowed) and ":mod" (modifiable) as wanted, e.g. 7:10:z+17:4:u:dup:mod.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "storage/file_spec.h"

namespace zan {

// The specification, or nothing with *error saying what is wrong.
[[nodiscard]] std::optional<FileSpec> ParseFileSpecText(std::string_view text, std::string* error);

}  // namespace zan
