// Entry of zantrel-db until its command dispatcher lands: only "call" is offered here.
// The dispatcher replaces this file and routes "call" to RunCallCommand.
#include <cstdio>
#include <cstring>

#include "tools/zantrel_db/call_command.h"

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "call") == 0) return zan::db::RunCallCommand(argc - 2, argv + 2);
  std::fprintf(stderr, "usage: zantrel-db call [--answer OK|Cancel|Yes|No|Retry] < script\n");
  return 2;
}
