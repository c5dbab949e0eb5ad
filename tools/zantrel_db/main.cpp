// zantrel-db: looking after company data files from the command line.
//
//   zantrel-db info FILE    header, parts, record and key lengths, heights, counts
//   zantrel-db check FILE   every structural invariant; exit 0 when sound, else 1 and one
//                           line per fault
// FILE is a host path. Exit code 2 means the command line was not understood.
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/win/message_box.h"
#include "tools/zantrel_db/commands.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: zantrel-db info FILE\n"
               "       zantrel-db check FILE\n");
}

}  // namespace

int main(int argc, char** argv) {
  SetMessageBoxPresenter(StderrMessageBoxPresenter());
  if (argc != 3) {
    Usage();
    return 2;
  }
  std::string_view command = argv[1];
  std::string file = argv[2];
  if (command == "info") return zan::db::InfoCommand(file, stdout);
  if (command == "check") return zan::db::CheckCommand(file, stdout);
  Usage();
  return 2;
}
