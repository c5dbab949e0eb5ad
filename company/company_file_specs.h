// The file specification of each keyed file of a company, by the stem of its name, as
// the file's creator makes it: what a damaged copy's records are judged by when the
// copy has lost its own.
#pragma once
#include <optional>
#include <string_view>

#include "storage/file_spec.h"

namespace zan {

// "CHART", "JOURNAL", ... (any case; "CHART.OLD" and "C:\ACME\CHART.DAT" name CHART too);
// nothing for a name that is no company file.
[[nodiscard]] std::optional<FileSpec> CompanyFileSpecOf(std::string_view name);

}  // namespace zan
