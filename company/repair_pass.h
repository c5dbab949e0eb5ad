// The state of one repair pass and the steps every file's rebuild shares (used by
// company/company_repair.cpp and company/repair_journal.cpp only).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/message_number.h"
#include "platform/win/win_types.h"
#include "storage/data_access.h"

namespace zan::repair {

// The largest record a rebuild reads from an old file.
constexpr int kReadBufferSize = 5672;

struct RepairPass {
  HWND owner = 0;
  HWND box = 0;                // the progress box of the file being read; 0 before the first
  bool error = false;          // a problem was shown: no later .OLD copy is deleted
  bool abort = false;          // the user stopped the pass: no later file is touched
  bool supplement_kept = false;  // SUPPJRNL.OLD was kept by SUPPJRNL's own rebuild
};

// "NAME.DAT", "NAME.OLD", "NAME.PRE" of a file named by its stem.
struct FileNames {
  std::string data;
  std::string old;
  std::string pre;
};
[[nodiscard]] FileNames NamesOf(std::string_view stem);

// Deletes `name` in the current directory when it is there.
void DeleteIfPresent(const std::string& name);

// Whether another program copy has `data_name` open (the data-access layer has said so
// and the user gave up waiting): then error and abort are set. A file that is moved aside
// while another copy writes to it would lose those writes with its .OLD copy.
[[nodiscard]] bool InUseElsewhere(const std::string& data_name, RepairPass& pass);

// Step 1 for one file: NAME.PRE deleted; NAME.OLD replaced by NAME.DAT. When NAME.DAT is
// missing an existing NAME.OLD is the only copy of the file and is kept to be read.
void MoveToOld(const FileNames& names);

// Step 4: the progress box shows message 5100 with `count` and `data_name`, its bar
// spanning `count` records.
void ShowReindexing(RepairPass& pass, uint32_t count, std::string_view data_name);

// One record done; false (and abort set) once the user pressed Cancel in the box.
[[nodiscard]] bool AdvanceRepair(RepairPass& pass);

// 5101 / 5102 with the file's name: sets error; Cancel sets abort.
void ReportOpenFailure(RepairPass& pass, MessageNumber message, std::string_view name);
// 5103 / 5104 with the record number, the count and the file's name, asked with OK and
// Cancel: sets error; Cancel sets abort.
void ReportRecordFailure(RepairPass& pass, MessageNumber message, long record, long count,
                         std::string_view name);

// The rebuild of JOURNAL.DAT with its supplements.
void RebuildJournal(RepairPass& pass);

}  // namespace zan::repair
