// The rebuild of JOURNAL.DAT: every entry gets a new key 0 (the period of its date, the
// next sequence number of its kind and period) and its supplement in SUPPJRNL.DAT
// follows it under that key. Supplements without an entry are left behind. Either old
// copy may be salvaged from its bytes when the record manager cannot read it whole:
// the entries are offered to the same insert, the supplements looked up by old key.
#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "company/company_repair.h"
#include "company/general_records.h"
#include "company/periods.h"
#include "company/repair_pass.h"
#include "foundation/messages.h"
#include "journal/journal_records.h"
#include "platform/dos/dos.h"
#include "storage/keyed_file_check.h"
#include "storage/recmgr_status.h"
#include "storage/record_salvage.h"

namespace zan::repair {

namespace {

// Closes the four files on every way out of the scope that holds it, early returns included.
// Handles not opened by then still hold kNoFileHandle when they reach DbClose.
struct JournalHandles {
  FileHandle old_journal = kNoFileHandle;
  FileHandle old_supplement = kNoFileHandle;
  FileHandle new_journal = kNoFileHandle;
  FileHandle new_supplement = kNoFileHandle;

  ~JournalHandles() {
    DbClose(&new_supplement);
    DbClose(&new_journal);
    DbClose(&old_supplement);
    DbClose(&old_journal);
  }
};

struct JournalNames {
  FileNames journal = NamesOf("JOURNAL");
  FileNames supplement = NamesOf("SUPPJRNL");
};

using OldKey = std::array<uint8_t, journal::kKeyLength>;

// The old supplements: read by key through the record manager, or, when SUPPJRNL.OLD
// cannot be read whole, those salvaged from its bytes (the first of each old key).
struct Supplements {
  FileHandle* file = nullptr;
  bool salvaged = false;
  std::map<OldKey, JournalSupplement> by_key;

  bool Find(const OldKey& key, JournalSupplement& comment) const {
    if (salvaged) {
      const auto found = by_key.find(key);
      if (found == by_key.end()) return false;
      comment = found->second;
      return true;
    }
    comment.bytes.fill(0);
    std::copy(key.begin(), key.end(), comment.bytes.begin());
    return DbGet(*file, GetOp::kEqual, kNoLock, 0, comment.bytes);
  }
};

void salvage_supplements(const std::string& old_name, Supplements& supplements) {
  supplements.salvaged = true;
  std::vector<uint8_t> bytes;
  (void)ReadWholeFile(old_name, &bytes);
  const FileSpec spec = SupplementFileSpec();
  for (const SalvagedRecord& record : SalvageRecords(bytes, &spec).records) {
    if (!record.plausible || record.data.size() != supplement::kRecordLength) continue;
    JournalSupplement comment;
    std::copy(record.data.begin(), record.data.end(), comment.bytes.begin());
    OldKey key{};
    std::copy_n(comment.bytes.begin(), key.size(), key.begin());
    supplements.by_key.emplace(key, comment);
  }
}

// One old entry into the new journal under its new key, its supplement after it.
Offered insert_entry(std::span<const uint8_t> record, const GeneralRecord& ledger_record,
                     const Supplements& supplements, JournalHandles& files) {
  JournalEntry entry;
  if (record.size() > entry.bytes.size()) return Offered::kRefused;
  std::copy(record.begin(), record.end(), entry.bytes.begin());
  OldKey old_key{};
  std::copy_n(entry.bytes.begin(), old_key.size(), old_key.begin());

  const auto period = static_cast<uint16_t>(PeriodOfDateIn(ledger_record, entry.date()));
  entry.set_period(period);
  entry.set_sequence(
      NextSequenceNumber(files.new_journal, static_cast<JournalKind>(entry.kind()), period));
  ReplaceKeyBlanks(entry.bytes.data() + journal::kReference, journal::kReferenceSize);
  if (!InsertJournalEntry(files.new_journal, entry)) {
    return DbLastStatus(files.new_journal) == kStatusDuplicateKey ? Offered::kRefused : Offered::kStop;
  }
  JournalSupplement comment;
  if (supplements.Find(old_key, comment)) {
    comment.set_key(entry);
    if (!DbInsert(files.new_supplement, comment.bytes)) return Offered::kStop;
  }
  return Offered::kInserted;
}

void copy_entries(const GeneralRecord& ledger_record, const JournalNames& names,
                  const Supplements& supplements, JournalHandles& files, RepairPass& pass) {
  const long count = static_cast<long>(DbRecordCount(files.old_journal));
  std::vector<uint8_t> buffer(kReadBufferSize);
  long read = 0;
  for (;;) {
    std::fill(buffer.begin(), buffer.end(), uint8_t{0});
    if (!DbStep(files.old_journal, buffer)) break;
    ++read;
    const Offered offered = insert_entry(std::span<const uint8_t>(buffer.data(), kJournalEntryMaxLength),
                                         ledger_record, supplements, files);
    if (offered != Offered::kInserted) {
      ReportRecordFailure(pass, Msg(5104), read, count, names.journal.data);
      if (offered == Offered::kStop || pass.abort) return;
    }
    if (!AdvanceRepair(pass)) return;
  }
  if (DbLastStatus(files.old_journal) != kStatusEndOfFile) {
    ReportRecordFailure(pass, Msg(5103), read + 1, count, names.journal.old);
  }
}

bool open_new_files(const JournalNames& names, JournalHandles& files, RepairPass& pass) {
  if (!DbOpen(&files.new_journal, names.journal.data, OpenMode::kExclusive)) {
    ReportOpenFailure(pass, Msg(5102), names.journal.data);
    return false;
  }
  if (!DbOpen(&files.new_supplement, names.supplement.data, OpenMode::kExclusive)) {
    ReportOpenFailure(pass, Msg(5102), names.supplement.data);
    return false;
  }
  return true;
}

// Where an old copy exists but the record manager cannot read it whole.
bool damaged(const std::string& old_name, const FileSpec& spec) {
  return dos::FileExists(old_name) && !ReadsWhole(old_name, spec);
}

}  // namespace

void RebuildJournal(RepairPass& pass) {
  if (pass.abort) return;
  // Without the period table no entry can be given its period: the journal stays as it
  // is (message 5502 has been shown).
  GeneralRecord ledger_record{};
  if (!ReadModuleDefaults(ledger_record, static_cast<uint16_t>(GeneralModule::kLedger))) {
    pass.error = true;
    return;
  }
  const JournalNames names;
  if (InUseElsewhere(names.journal.data, pass)) return;
  if (!pass.supplement_kept && InUseElsewhere(names.supplement.data, pass)) return;
  if (!MoveToOld(names.journal, pass)) return;
  if (pass.supplement_kept) {
    // SUPPJRNL's own rebuild kept its .OLD copy: read the supplements from there.
    DeleteIfPresent(names.supplement.pre);
    DeleteIfPresent(names.supplement.data);
  } else if (!MoveToOld(names.supplement, pass)) {
    return;
  }
  (void)CreateJournalFile();
  (void)CreateSupplementFile();

  {
    JournalHandles files;
    Supplements supplements;
    supplements.file = &files.old_supplement;
    if (damaged(names.supplement.old, SupplementFileSpec())) {
      pass.error = true;  // the damaged copy stays
      salvage_supplements(names.supplement.old, supplements);
    } else if (!DbOpen(&files.old_supplement, names.supplement.old, OpenMode::kReadOnly)) {
      ReportOpenFailure(pass, Msg(5101), names.supplement.old);
      return;
    }
    if (damaged(names.journal.old, JournalFileSpec())) {
      if (!open_new_files(names, files, pass)) return;
      // An entry is judged by its own kind and line count: it must be stored in the
      // length they give.
      SalvageFile(pass, names.journal.old, names.journal.data, JournalFileSpec(),
                  [&](std::span<const uint8_t> record) {
                    JournalEntry entry;
                    if (record.size() > entry.bytes.size()) return Offered::kRefused;
                    std::copy(record.begin(), record.end(), entry.bytes.begin());
                    if (static_cast<size_t>(StoredLength(entry)) != record.size()) return Offered::kRefused;
                    return insert_entry(record, ledger_record, supplements, files);
                  });
      return;
    }
    if (!DbOpen(&files.old_journal, names.journal.old, OpenMode::kReadOnly)) {
      ReportOpenFailure(pass, Msg(5101), names.journal.old);
      return;
    }
    ShowReindexing(pass, DbRecordCount(files.old_journal), names.journal.data);
    if (!open_new_files(names, files, pass)) return;
    copy_entries(ledger_record, names, supplements, files, pass);
  }
  if (!pass.error && !pass.abort) {
    DeleteIfPresent(names.journal.old);
    DeleteIfPresent(names.supplement.old);
  }
}

}  // namespace zan::repair
