// zantrel-db salvage OLD NEW: the records of a damaged keyed file OLD, read from its bytes
// as Repair company does for a file it cannot read whole, put into a new keyed file NEW
// (which must not exist) in physical order and unchanged. The specification is OLD's own
// or, when that is lost, the one of the company file NEW (or else OLD) is named after.
// One line per record skipped, then the counts; exit 0 when NEW was made, 1 otherwise.
//
// SalvageableRecords writes what check adds for a damaged file: each record salvage
// would take (its position and first key) and each block found too damaged to take.
#pragma once
#include <cstdio>
#include <string>

namespace zan::db {

int RunSalvageCommand(int argc, char** argv);
void PrintSalvageableRecords(const std::string& path, std::FILE* out);

}  // namespace zan::db
