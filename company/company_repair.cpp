// The repair pass over a company's files, and the rebuild of every file but JOURNAL.DAT
// (company/repair_journal.cpp).
#include "company/company_repair.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "company/chart_records.h"
#include "company/company.h"
#include "company/company_file_specs.h"
#include "company/general_records.h"
#include "company/line_item_records.h"
#include "company/party_records.h"
#include "company/repair_pass.h"
#include "foundation/messages.h"
#include "journal/journal_records.h"
#include "payroll/prfiler.h"
#include "payroll/taxtable.h"
#include "platform/dos/dos.h"
#include "platform/win/dialog.h"
#include "statements/glrptgen.h"
#include "storage/keyed_file_check.h"
#include "storage/pre_image.h"
#include "storage/recmgr_status.h"
#include "ui/progress.h"

namespace zan {

namespace repair {

namespace {
constexpr int kProgressTextItem = 5;  // the progress box's line above its scale
constexpr int kKeptCopies = 99;       // NAME.O01 .. NAME.O99
}  // namespace

FileNames NamesOf(std::string_view stem) {
  const std::string s(stem);
  return {s + ".DAT", s + ".OLD", s + ".PRE"};
}

void DeleteIfPresent(const std::string& name) {
  if (dos::FileExists(name)) (void)dos::Delete(name);
}

bool InUseElsewhere(const std::string& data_name, RepairPass& pass) {
  // Probed below the record manager, so that a damaged file (what the repair is for)
  // shows nothing here; only a sharing conflict counts.
  for (;;) {
    dos::DosHandle probe = 0;
    const dos::DosError e = dos::Open(data_name, dos::kOpenReadWriteDenyAll, &probe);
    if (!dos::Failed(e)) {
      (void)dos::Close(probe);
      return false;
    }
    if (e != dos::DosError::kAccessDenied) return false;
    if (ShowMessageText(Msg(20085), data_name) != IDRETRY) break;
  }
  pass.error = true;
  pass.abort = true;
  return true;
}

namespace {

// "CHART.O01" for `old_name` "CHART.OLD" and number 1.
std::string numbered_copy(std::string_view old_name, int number) {
  std::string name(old_name.substr(0, old_name.size() - 2));
  name += static_cast<char>('0' + number / 10);
  name += static_cast<char>('0' + number % 10);
  return name;
}

// 5133: the file stays as it is; the user is told which copies fill every name.
void report_no_free_copy(const FileNames& names, RepairPass& pass) {
  pass.error = true;
  std::string text = LoadText(Msg(5133));
  PutText(text, names.data);
  PutText(text, names.old);
  PutText(text, numbered_copy(names.old, 1));
  PutText(text, numbered_copy(names.old, kKeptCopies));
  if (ShowMessage(std::string_view(text), MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL) {
    pass.abort = true;
  }
}

}  // namespace

bool MoveToOld(const FileNames& names, RepairPass& pass) {
  // NAME.PRE still holding pre-images means an operation on NAME.DAT was cut short: they
  // are put back first, as any open of the file would, so that the copy read is whole.
  (void)pf::RestorePreImages(names.data);
  DeleteIfPresent(names.pre);
  if (!dos::FileExists(names.data)) return true;  // an .OLD left behind is the only copy
  if (dos::FileExists(names.old)) {
    int number = 1;
    while (number <= kKeptCopies && dos::FileExists(numbered_copy(names.old, number))) ++number;
    if (number > kKeptCopies || dos::Failed(dos::Rename(names.old, numbered_copy(names.old, number)))) {
      report_no_free_copy(names, pass);
      return false;
    }
  }
  // A rename that fails leaves NAME.DAT where it is: the creator then refuses to make a
  // new one over it and the old copy is not found (5101); nothing is lost.
  (void)dos::Rename(names.data, names.old);
  return true;
}

void ShowReindexing(RepairPass& pass, uint32_t count, std::string_view data_name) {
  std::string text = LoadText(Msg(5100));
  PutNumber(text, static_cast<long>(count));
  PutText(text, data_name);
  OpenFileProgress(pass, static_cast<long>(count), text);
}

void OpenFileProgress(RepairPass& pass, long count, const std::string& text) {
  // A box per file, so that its bar runs from 0% to 100% over this file's records. The
  // box is titled by the operation ("Repair"); the line above the bar names the file.
  if (pass.box != 0) CloseProgressBox(pass.box);
  pass.box = OpenProgressBox(pass.owner, LoadText(Msg(1807)), count, CancelAllowed::kYes,
                             ProgressKind::kProgress);
  SetProgressText(pass, text);
}

void SetProgressText(RepairPass& pass, const std::string& text) {
  if (pass.box != 0) SetDlgItemText(pass.box, kProgressTextItem, text.c_str());
}

bool AdvanceRepair(RepairPass& pass) {
  if (pass.box == 0 || AdvanceProgressBox(pass.box)) return true;
  pass.abort = true;
  return false;
}

void ReportOpenFailure(RepairPass& pass, MessageNumber message, std::string_view name) {
  pass.error = true;
  if (ShowMessageText(message, name) == IDCANCEL) pass.abort = true;
}

void ReportRecordFailure(RepairPass& pass, MessageNumber message, long record, long count,
                         std::string_view name) {
  pass.error = true;
  // The text carries two numbers; it is asked with OK and Cancel like the open failures.
  std::string text = LoadText(message);
  PutNumber(text, record);
  PutNumber(text, count);
  PutText(text, name);
  if (ShowMessage(std::string_view(text), MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL) {
    pass.abort = true;
  }
}

}  // namespace repair

namespace {

using repair::RepairPass;

bool create_general() {
  if (DbCreate(GeneralFileName(), GeneralFileSpec())) return true;
  ShowMessage(Msg(5500));
  return false;
}

// The tax tables are rebuilt from the old file alone: the defaults a new company gets
// would collide with the records being copied.
bool create_tax_tables() {
  if (DbCreate("TAXTABLE.DAT", TaxTableFileSpec())) return true;
  ShowMessage(Msg(4950));
  return false;
}

// COMPANY.DAT is made empty: the old file's one record is copied in.
bool create_company_file() {
  if (DbCreate("COMPANY.DAT", CompanyFileSpec())) return true;
  ShowMessage(LoadText(Msg(1815)), MB_OK);
  return false;
}

// One file rebuilt record by record: its stem, the bytes inserted per record, the size
// of the key field at offset 0 whose outer blanks become "!" (0: inserted unchanged).
struct FileRebuild {
  const char* stem;
  uint16_t record_size;
  int key_capacity;
  bool (*create)();
};

constexpr std::array<FileRebuild, 10> kFileRebuilds{{
    {"GENERAL", kGeneralRecordSize, 0, create_general},
    {"CHART", kChartRecordSize, kAccountNumberSize, CreateChartFile},
    {"CUSTOMER", kCustomerRecordSize, kPartyNumberSize, CreateCustomerFile},
    {"VENDOR", kVendorRecordSize, kPartyNumberSize, CreateVendorFile},
    {"LINEITEM", kLineItemRecordSize, kLineItemNumberSize, CreateLineItemFile},
    {"REPORT", report_format_record::kSize, 0, CreateReportFile},
    {"EMPLOYEE", employee_record::kSize, employee_record::kIdSize, CreateEmployeeFile},
    {"TAXTABLE", tax_table_record::kSize, tax_table_record::kTaxIdSize, create_tax_tables},
    {"COMPANY", company_record::kSize, 0, create_company_file},
    {"SUPPJRNL", supplement::kRecordLength, 0, CreateSupplementFile},
}};

// One record into the new file, its key's outer blanks marked.
repair::Offered insert_record(const FileRebuild& file, FileHandle new_file,
                              std::span<const uint8_t> record, std::vector<uint8_t>& buffer) {
  if (record.size() != file.record_size) return repair::Offered::kRefused;
  std::copy(record.begin(), record.end(), buffer.begin());
  if (file.key_capacity > 0) ReplaceKeyBlanks(buffer.data(), file.key_capacity);
  if (DbInsert(new_file, std::span<const uint8_t>(buffer.data(), file.record_size))) {
    return repair::Offered::kInserted;
  }
  return DbLastStatus(new_file) == kStatusDuplicateKey ? repair::Offered::kRefused
                                                       : repair::Offered::kStop;
}

// Every record of the old copy, in physical order, into the new file. A record the new
// file refuses is reported with its number (5104) and skipped, so that the records after
// it still reach the books; Cancel stops the pass. A new file that takes no more, or a
// failed read, is reported and ends the file.
void copy_records(const FileRebuild& file, const repair::FileNames& names, FileHandle old_file,
                  FileHandle new_file, RepairPass& pass) {
  const uint32_t count = DbRecordCount(old_file);
  std::vector<uint8_t> buffer(repair::kReadBufferSize);
  std::vector<uint8_t> record(repair::kReadBufferSize);
  long read = 0;
  for (;;) {
    std::fill(buffer.begin(), buffer.end(), uint8_t{0});
    if (!DbStep(old_file, buffer)) break;
    ++read;
    const repair::Offered offered =
        insert_record(file, new_file, std::span<const uint8_t>(buffer.data(), file.record_size), record);
    if (offered != repair::Offered::kInserted) {
      repair::ReportRecordFailure(pass, Msg(5104), read, static_cast<long>(count), names.data);
      if (offered == repair::Offered::kStop || pass.abort) return;
    }
    if (!repair::AdvanceRepair(pass)) return;
  }
  if (DbLastStatus(old_file) != kStatusEndOfFile) {
    repair::ReportRecordFailure(pass, Msg(5103), read + 1, static_cast<long>(count), names.old);
  }
}

// The old copy cannot be read whole through the record manager: its records are
// salvaged from its bytes, judged by the creator's specification where it lost its own.
void salvage_records(const FileRebuild& file, const repair::FileNames& names, RepairPass& pass) {
  FileHandle new_file = kNoFileHandle;
  if (!DbOpen(&new_file, names.data, OpenMode::kExclusive)) {
    repair::ReportOpenFailure(pass, Msg(5102), names.data);
    return;
  }
  std::vector<uint8_t> buffer(repair::kReadBufferSize);
  repair::SalvageFile(pass, names.old, names.data, *CompanyFileSpecOf(file.stem),
                      [&](std::span<const uint8_t> record) {
                        return insert_record(file, new_file, record, buffer);
                      });
  DbClose(&new_file);
}

void rebuild_file(const FileRebuild& file, const repair::FileNames& names, RepairPass& pass) {
  if (repair::InUseElsewhere(names.data, pass)) return;
  if (!repair::MoveToOld(names, pass)) return;
  (void)file.create();

  if (dos::FileExists(names.old) && !ReadsWhole(names.old, *CompanyFileSpecOf(file.stem))) {
    salvage_records(file, names, pass);
    return;
  }
  FileHandle old_file = kNoFileHandle;
  if (!DbOpen(&old_file, names.old, OpenMode::kReadOnly)) {
    repair::ReportOpenFailure(pass, Msg(5101), names.old);
    return;
  }
  repair::ShowReindexing(pass, DbRecordCount(old_file), names.data);
  FileHandle new_file = kNoFileHandle;
  if (!DbOpen(&new_file, names.data, OpenMode::kExclusive)) {
    DbClose(&old_file);
    repair::ReportOpenFailure(pass, Msg(5102), names.data);
    return;
  }
  copy_records(file, names, old_file, new_file, pass);
  DbClose(&new_file);
  DbClose(&old_file);
  if (!pass.error && !pass.abort) repair::DeleteIfPresent(names.old);
}

RepairResult result_of(repair::RepairPass& pass) {
  if (pass.box != 0) CloseProgressBox(pass.box);
  pass.box = 0;
  if (pass.abort) return RepairResult::kAborted;
  return pass.error ? RepairResult::kErrors : RepairResult::kRebuilt;
}

}  // namespace

RepairResult RebuildCompanyFiles(HWND owner) {
  // A run that another copy left half done is rolled back before anything is moved: its
  // log undoes changes by key, and the rebuild gives journal entries new keys.
  if (!DbBeginTransaction()) return RepairResult::kNotStarted;
  (void)DbEndTransaction();
  RepairPass pass;
  pass.owner = owner;
  for (const FileRebuild& file : kFileRebuilds) {
    if (pass.abort) break;
    const repair::FileNames names = repair::NamesOf(file.stem);
    rebuild_file(file, names, pass);
    // JOURNAL moves SUPPJRNL.DAT aside once more; an .OLD copy kept here may hold
    // supplements the new file lacks, so the journal reads that one instead.
    if (std::strcmp(file.stem, "SUPPJRNL") == 0) pass.supplement_kept = dos::FileExists(names.old);
  }
  repair::RebuildJournal(pass);
  return result_of(pass);
}

RepairResult RebuildJournalFiles(HWND owner) {
  if (!DbBeginTransaction()) return RepairResult::kNotStarted;
  (void)DbEndTransaction();
  RepairPass pass;
  pass.owner = owner;
  repair::RebuildJournal(pass);
  return result_of(pass);
}

void ReplaceKeyBlanks(uint8_t* key, int capacity) {
  const int length = static_cast<int>(std::find(key, key + capacity, uint8_t{0}) - key);
  int first = 0;
  while (first < length && key[first] == ' ') key[first++] = '!';
  int last = length - 1;
  while (last >= first && key[last] == ' ') key[last--] = '!';
  std::fill(key + length, key + capacity, uint8_t{0});
}

}  // namespace zan
