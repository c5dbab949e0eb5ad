// zantrel-db dump FILE [--key N | --physical] and zantrel-db load FILE: a keyed file as
// portable text and back, through the record manager.
//
// The text form, one item a line:
//   # zantrel-db dump                 comment lines start with '#'
//   spec HEX                          the 96-byte file specification as Stat answers it
//   rec HEX                           one line per record, in the order dumped (a
//                                     variable-length record in its stored length)
//   end COUNT                         the number of records
// Dump walks the physical chain (the default) or key N; load creates the file (which must
// not exist), inserts the records in the order given and checks the count, so that a
// physical dump of the loaded file is the same text.
#pragma once

namespace zan::db {

int RunDumpCommand(int argc, char** argv);
int RunLoadCommand(int argc, char** argv);

}  // namespace zan::db
