// Routes "zantrel-db call", "dump" and "load" to the record manager's commands until the
// dispatcher in main.cpp does. Remove this file once main.cpp has, before its own
// argument checks:
//   if (command == "call") return zan::db::RunCallCommand(argc - 2, argv + 2);
//   if (command == "dump") return zan::db::RunDumpCommand(argc - 2, argv + 2);
//   if (command == "load") return zan::db::RunLoadCommand(argc - 2, argv + 2);
//
// The route runs as the program starts, from the executable's initialisation array
// (which receives argc and argv), and ends the program with the command's exit code.
// What the commands reach keeps its state in function-local statics, so they do not
// depend on the order in which other files' statics are initialised; the standard
// streams are made ready first.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "tools/zantrel_db/call_command.h"
#include "tools/zantrel_db/dump_command.h"

namespace {

void route_record_manager_commands(int argc, char** argv, char**) {
  if (argc < 2) return;
  int (*command)(int, char**) = nullptr;
  if (std::strcmp(argv[1], "call") == 0) command = zan::db::RunCallCommand;
  if (std::strcmp(argv[1], "dump") == 0) command = zan::db::RunDumpCommand;
  if (std::strcmp(argv[1], "load") == 0) command = zan::db::RunLoadCommand;
  if (command == nullptr) return;
  static std::ios_base::Init streams;
  const int code = command(argc - 2, argv + 2);
  std::fflush(stdout);
  std::exit(code);
}

[[gnu::used, gnu::section(".init_array")]] void (*route_entry)(int, char**, char**) =
    route_record_manager_commands;

}  // namespace
