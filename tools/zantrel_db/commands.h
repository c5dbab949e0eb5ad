// The commands of zantrel-db; each answers the program's exit code.
#pragma once
#include <cstdio>
#include <string>

namespace zan::db {

int InfoCommand(const std::string& host_path, std::FILE* out);
int CheckCommand(const std::string& host_path, std::FILE* out);

}  // namespace zan::db
