// The state of one repair pass and the steps every file's rebuild shares (used by
// company/company_repair.cpp and company/repair_journal.cpp only).
#pragma once
#include <cstdint>
#include <functional>
#include <span>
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

// Step 1 for one file: NAME.PRE's pre-images put back and NAME.PRE deleted, then NAME.DAT
// renamed NAME.OLD. An NAME.OLD already there is a copy a failed repair (or a purge)
// kept, perhaps the only one of a damaged original: it is never deleted but renamed to
// the first free NAME.O01 .. NAME.O99. When all of those are taken, or a rename fails,
// the file is not rebuilt: false, after message 5133 (error set; Cancel sets abort).
// When NAME.DAT is missing an existing NAME.OLD is the only copy of the file and is kept
// to be read.
[[nodiscard]] bool MoveToOld(const FileNames& names, RepairPass& pass);

// Step 4: the progress box shows message 5100 with `count` and `data_name`, its bar
// spanning `count` records.
void ShowReindexing(RepairPass& pass, uint32_t count, std::string_view data_name);
// A progress box for one file with `text` above a bar of `count` steps; `SetProgressText`
// changes the text.
void OpenFileProgress(RepairPass& pass, long count, const std::string& text);
void SetProgressText(RepairPass& pass, const std::string& text);

// One record done; false (and abort set) once the user pressed Cancel in the box.
[[nodiscard]] bool AdvanceRepair(RepairPass& pass);

// 5101 / 5102 with the file's name: sets error; Cancel sets abort.
void ReportOpenFailure(RepairPass& pass, MessageNumber message, std::string_view name);
// 5103 / 5104 with the record number, the count and the file's name, asked with OK and
// Cancel: sets error; Cancel sets abort.
void ReportRecordFailure(RepairPass& pass, MessageNumber message, long record, long count,
                         std::string_view name);

// How one record offered to the new file went: inserted; refused by the file's own
// checks (a duplicate key, a wrong length), so skipped and counted; or the new file
// cannot take more (disk full, an I/O error): the file stops.
enum class Offered : uint8_t { kInserted, kRefused, kStop };
using OfferRecord = std::function<Offered(std::span<const uint8_t> record)>;

// The records of a copy the record manager cannot read whole (`old_name`), salvaged from
// its bytes (storage/record_salvage.h) with `spec` as the file's specification when the
// copy lost its own, and offered to `offer` in physical order. The progress box shows
// how many were read, salvaged and skipped as damaged (5130, "CHART.OLD: 60 read, 60
// salvaged, 0 damaged"); at the end message 5131 or
// 5132 says so and what was lost. Error is set (the damaged copy stays); Cancel in the
// box or the message sets abort.
void SalvageFile(RepairPass& pass, const std::string& old_name, const std::string& data_name,
                 const FileSpec& spec, const OfferRecord& offer);

// The rebuild of JOURNAL.DAT with its supplements.
void RebuildJournal(RepairPass& pass);

}  // namespace zan::repair
