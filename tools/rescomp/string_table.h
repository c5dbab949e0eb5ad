// String table sources (*.str): one entry a line, `NUMBER "text"`.
// Numbers are 0..65535 and unique across all files; texts are at most 255 characters.
#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace rescomp {

struct StringSource {
  std::string file;
  int line = 0;
  std::string text;
};

using StringTable = std::map<uint16_t, StringSource>;

void read_string_file(const std::string& path, StringTable* table);

}  // namespace rescomp
