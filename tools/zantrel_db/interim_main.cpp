// Entry of zantrel-db until its command dispatcher lands, offering the record manager's
// commands only. The dispatcher replaces this file and routes "call", "dump" and "load"
// to RunCallCommand, RunDumpCommand and RunLoadCommand with the words after the command.
#include <cstdio>
#include <cstring>

#include "tools/zantrel_db/call_command.h"
#include "tools/zantrel_db/dump_command.h"

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "call") == 0) return zan::db::RunCallCommand(argc - 2, argv + 2);
  if (argc >= 2 && std::strcmp(argv[1], "dump") == 0) return zan::db::RunDumpCommand(argc - 2, argv + 2);
  if (argc >= 2 && std::strcmp(argv[1], "load") == 0) return zan::db::RunLoadCommand(argc - 2, argv + 2);
  std::fprintf(stderr, "usage: zantrel-db call|dump|load ...\n");
  return 2;
}
