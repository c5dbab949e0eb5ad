// Writes the compiled resources as one C++ source of the tables declared in
// platform/win/resource_data.h.
#pragma once
#include <string>

#include "model.h"

namespace rescomp {

std::string emit_tables(const Resources& res);

// A C++ string literal of `bytes` (printable ASCII kept, everything else escaped in octal),
// split into pieces of about 100 characters for long data.
std::string cpp_literal(const std::string& bytes);

}  // namespace rescomp
