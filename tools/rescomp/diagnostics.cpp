/*
 * Prints errors to stderr and counts them in one total shared by the whole process.
 */
#include "diagnostics.h"

#include <cstdio>

namespace rescomp {

namespace {
int g_errors = 0;
}

void report_error(const std::string& file, int line, const std::string& what) {
  std::fprintf(stderr, "%s:%d: error: %s\n", file.c_str(), line, what.c_str());
  ++g_errors;
}

int error_count() { return g_errors; }

}  // namespace rescomp
