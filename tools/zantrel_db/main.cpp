// zantrel-db: looking after company data files from the command line.
//
//   zantrel-db info FILE    header, parts, record and key lengths, heights, counts
//   zantrel-db check FILE   every structural invariant; exit 0 when sound, else 1, one
//                           line per fault and the records salvage would take
//   zantrel-db dump FILE [--key N | --physical]   a keyed file as portable text
//   zantrel-db load FILE    recreates a keyed file from that text (standard input)
//   zantrel-db salvage OLD NEW   the records of a damaged file OLD into a new file NEW
//   zantrel-db call [--answer BUTTON] < script    record manager calls from a script
// FILE is a host path. Exit code 2 means the command line was not understood.
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/win/message_box.h"
#include "tools/zantrel_db/call_command.h"
#include "tools/zantrel_db/commands.h"
#include "tools/zantrel_db/dump_command.h"
#include "tools/zantrel_db/salvage_command.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: zantrel-db info FILE\n"
               "       zantrel-db check FILE\n"
               "       zantrel-db dump FILE [--key N | --physical]\n"
               "       zantrel-db load FILE\n"
               "       zantrel-db salvage OLD NEW\n"
               "       zantrel-db call [--answer OK|Cancel|Yes|No|Retry] < script\n");
}

}  // namespace

int main(int argc, char** argv) {
  SetMessageBoxPresenter(StderrMessageBoxPresenter());
  if (argc < 2) {
    Usage();
    return 2;
  }
  std::string_view command = argv[1];
  if (command == "call") return zan::db::RunCallCommand(argc - 2, argv + 2);
  if (command == "dump") return zan::db::RunDumpCommand(argc - 2, argv + 2);
  if (command == "load") return zan::db::RunLoadCommand(argc - 2, argv + 2);
  if (command == "salvage") return zan::db::RunSalvageCommand(argc - 2, argv + 2);
  if (argc != 3) {
    Usage();
    return 2;
  }
  std::string file = argv[2];
  if (command == "info") return zan::db::InfoCommand(file, stdout);
  if (command == "check") return zan::db::CheckCommand(file, stdout);
  Usage();
  return 2;
}
