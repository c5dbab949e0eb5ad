// Finds the message numbers that code names as Msg(NNNN), so that a text the code
// relies on cannot be missing from the string table.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rescomp {

struct CodeReference {
  std::string file;
  int line = 0;
  uint16_t id = 0;
};

void scan_code_file(const std::string& path, std::vector<CodeReference>* refs);

}  // namespace rescomp
