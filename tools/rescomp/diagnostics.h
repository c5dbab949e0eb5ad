// Error reporting of the resource compiler: every fault names its file and line, and
// the compiler exits non-zero after reporting all of them.
#pragma once
#include <string>

namespace rescomp {

void report_error(const std::string& file, int line, const std::string& what);
int error_count();

}  // namespace rescomp
