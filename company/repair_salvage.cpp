// Salvage of one damaged copy during a repair: its records read from its bytes and
// offered to the new file, the counts shown while it runs and at its end.
#include <string>
#include <vector>

#include "company/repair_pass.h"
#include "foundation/messages.h"
#include "platform/win/message_box.h"
#include "storage/record_salvage.h"

namespace zan::repair {

namespace {

struct SalvageCounts {
  long read = 0;      // blocks found in the copy
  long salvaged = 0;  // inserted into the new file
  long skipped = 0;   // damaged, or refused by the new file
};

std::string progress_text(const std::string& old_name, const SalvageCounts& counts) {
  std::string text = LoadText(Msg(5130));
  PutText(text, old_name);
  PutNumber(text, counts.read);
  PutNumber(text, counts.salvaged);
  PutNumber(text, counts.skipped);
  return text;
}

// 5131 when the copy's own count can be trusted (it is not below what came back), else
// 5132; asked with OK and Cancel like the repair's other problems.
void report_salvage(RepairPass& pass, const std::string& old_name, const std::string& data_name,
                    const SalvageCounts& counts, std::optional<uint32_t> stated) {
  const bool known = stated && static_cast<long>(*stated) >= counts.salvaged;
  std::string text = LoadText(Msg(known ? 5131 : 5132));
  PutText(text, old_name);
  PutNumber(text, counts.read);
  PutNumber(text, counts.salvaged);
  PutText(text, data_name);
  PutNumber(text, counts.skipped);
  if (known) {
    PutNumber(text, static_cast<long>(*stated));
    PutNumber(text, static_cast<long>(*stated) - counts.salvaged);
  }
  PutText(text, old_name);
  if (ShowMessage(std::string_view(text), MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL) {
    pass.abort = true;
  }
}

}  // namespace

void SalvageFile(RepairPass& pass, const std::string& old_name, const std::string& data_name,
                 const FileSpec& spec, const OfferRecord& offer) {
  // The damaged copy stays whatever comes back from it.
  pass.error = true;
  std::vector<uint8_t> bytes;
  (void)ReadWholeFile(old_name, &bytes);  // an unreadable copy yields no records
  const SalvageResult found = SalvageRecords(bytes, &spec);
  SalvageCounts counts;
  counts.read = static_cast<long>(found.records.size());
  OpenFileProgress(pass, counts.read, progress_text(old_name, counts));
  long offered = 0;
  for (const SalvagedRecord& record : found.records) {
    ++offered;
    const Offered result = record.plausible ? offer(record.data) : Offered::kRefused;
    if (result == Offered::kStop) {
      ReportRecordFailure(pass, Msg(5104), offered, counts.read, data_name);
      return;
    }
    if (result == Offered::kInserted) ++counts.salvaged;
    else ++counts.skipped;
    SetProgressText(pass, progress_text(old_name, counts));
    if (!AdvanceRepair(pass)) return;
  }
  report_salvage(pass, old_name, data_name, counts, found.stated_count);
}

}  // namespace zan::repair
