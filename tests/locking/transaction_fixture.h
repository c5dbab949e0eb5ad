// Three keyed files for transaction tests (fixed records with a modifiable key,
// variable-length records, an unsigned-integer key 0), a seeded workload over them,
// and snapshots of their records in key 0 order.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/recmgr/recmgr_fixture.h"

namespace zan::testing {

struct TxnFile {
  const char* name;
  const char* spec;
};

inline const std::vector<TxnFile>& TxnFiles() {
  static const std::vector<TxnFile> files = {
      {"C:\\PARTY.DAT", "reclen=60 keys=1:9:z,10:31:z:dup:mod,41:4:u:dup"},
      {"C:\\NOTES.DAT", "reclen=0 var=1 keys=1:9:z"},
      {"C:\\AMOUNT.DAT", "reclen=40 keys=1:4:u,5:31:z:dup:mod"},
  };
  return files;
}

using Snapshot = std::vector<std::vector<std::vector<uint8_t>>>;  // per file, its records

class TransactionTest : public RecmgrTest {
 protected:
  // Creates the three files and fills each with `records` records.
  void MakeFiles(int records);
  // Opens the three files exclusive into blocks of this test.
  std::vector<PositionBlock*> OpenExclusive();
  // Reads every file (opened read-only) in key 0 order.
  Snapshot Take();
  void CloseAll();

  // A record of file f with number n and a version (changing the data, and for the
  // party file the modifiable name key).
  static std::vector<uint8_t> RecordOf(size_t file, uint32_t n, int version);
  // The transaction's work: inserts, updates (in place and of a modifiable key), deletes,
  // several changes of the same key, in a fixed seeded order. `rounds` rounds of them.
  // Answers the first status that was not 0 (the work stops there), 0 when all went.
  static uint16_t Work(const std::vector<PositionBlock*>& blocks, int records, int rounds);

  bool ControlFileExists() const { return std::filesystem::exists(folder_ / "DONOTUSE.TRN"); }
};

}  // namespace zan::testing
