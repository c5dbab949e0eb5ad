// Tax table files made and read by tests: a keyed file of the tax table layout holding
// the records a test gives (well-formed or not), and the records of such a file as read.
// The current directory and drive mapping are the caller's (a DataRootTest, or a step
// inside the program).
#pragma once
#include <string>
#include <vector>

#include "payroll/taxtable_access.h"

namespace zan::testing {

// Creates `dos_path` (replacing any file of that name) and inserts `tables` in order.
[[nodiscard]] bool WriteTaxTableFile(const std::string& dos_path, const std::vector<TaxTable>& tables);

// Every record of a tax table file in key order; empty when it cannot be read.
[[nodiscard]] std::vector<TaxTable> ReadTaxTables(const std::string& dos_path);

// The bytes of a file; empty when it cannot be read. Writes bytes as a whole file.
[[nodiscard]] std::vector<uint8_t> ReadFileBytes(const std::string& dos_path);
[[nodiscard]] bool WriteFileBytes(const std::string& dos_path, const std::vector<uint8_t>& bytes);

// The default table `tax_id` of a new company (an empty table when there is none).
[[nodiscard]] TaxTable DefaultTaxTable(const std::string& tax_id);

}  // namespace zan::testing
