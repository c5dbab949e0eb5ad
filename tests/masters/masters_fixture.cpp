/*
 * Runs one menu command of the program against a freshly made company and gives tests the means to
 * seed and read its files. RunCommand puts a step ahead of the test's own that makes the company,
 * calls the seed and dispatches the command; the test's steps then drive the dialog with clicks
 * and keys. The file helpers open a data file shared, do their work and close it again, so they
 * can be called from a seed or between dialog steps, but not before the company exists.
 */
#include "tests/masters/masters_fixture.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "company/chart_records.h"
#include "company/line_item_records.h"
#include "company/party_records.h"
#include "payroll/prfiler.h"
#include "platform/display/display.h"
#include "platform/dos/dos.h"
#include "shell/zanmain.h"
#include "storage/data_access.h"
#include "tests/support/company_files.h"
#include "tests/support/robot_steps.h"
#include "ui/superlb.h"

namespace masters_test {

using namespace zan;

namespace {

// A file without a case gets size 0, which leaves AddRecord and Record no room for the number, so
// add a case here before using them on another file.
uint16_t record_size(DataFile file) {
  switch (file) {
    case DataFile::kCustomer: return kCustomerRecordSize;
    case DataFile::kVendor: return kVendorRecordSize;
    case DataFile::kLineItem: return kLineItemRecordSize;
    case DataFile::kChart: return kChartRecordSize;
    case DataFile::kEmployee: return employee_record::kSize;
    default: return 0;
  }
}

void make_company() {
  ASSERT_TRUE(zan::testing::MakeCompanyFiles("C:\\ZAN\\TEST", "Test Company"));
  AddAccount("4000", "Sales");
  AddAccount("5000", "Purchases");
}

}  // namespace

// The buffer starts as zeros, so a number shorter than its field ends in a zero byte. `fill` runs
// last and may overwrite anything, the number included.
void AddRecord(DataFile file, const std::string& number, const std::function<void(uint8_t*)>& fill) {
  std::vector<uint8_t> record(record_size(file));
  std::memcpy(record.data(), number.data(), number.size());
  if (fill) fill(record.data());
  FileHandle handle = 0;
  ASSERT_TRUE(DbOpen(&handle, DataFileName(file), OpenMode::kShared));
  // EXPECT and not ASSERT: after a refused insert the function goes on and still closes the
  // handle.
  EXPECT_TRUE(DbInsert(handle, record));
  DbClose(&handle);
}

void AddAccount(const std::string& number, const std::string& description) {
  // The description starts at byte 11, behind the number: "4000" fills bytes 0 to 3 and bytes 4 to
  // 10 stay zero.
  AddRecord(DataFile::kChart, number, [&](uint8_t* r) { std::memcpy(r + 11, description.data(), description.size()); });
}

void SetStandardTerms(GeneralModule module, const StandardTerms& terms) {
  GeneralRecord r{};
  ASSERT_TRUE(ReadModuleDefaultsForChange(r, static_cast<uint16_t>(module)));
  // Any module other than receivables is given the payables offset, so pass one of those two.
  const int at = module == GeneralModule::kReceivables ? receivables::kTerms : payables::kTerms;
  PutGeneralWord(r, at + general::terms::kNetDays, terms.net_days);
  PutGeneralWord(r, at + general::terms::kDiscountDays, terms.discount_days);
  PutGeneralAmount(r, at + general::terms::kDiscountPercent, terms.discount_percent);
  PutGeneralAmount(r, at + general::terms::kCreditLimit, terms.credit_limit);
  ASSERT_TRUE(WriteModuleDefaultsBack(r, RecordChanged::kChanged));
}

void AddJournalEntry(JournalKind kind, char letter, const std::string& number, const std::string& item) {
  JournalEntry e;
  e.set_kind(kind);
  e.set_period(15);
  e.set_sequence(1);
  e.set_date(MakeDate(1, 15, 1987));
  e.bytes[journal::kPartyLetter] = static_cast<uint8_t>(letter);
  e.set_text(journal::kPartyNumber, journal::kPartyNumberSize, number);
  // A general entry gets no line. The others get one, numbered from 1, on account 4000 from
  // make_company; `item` is used for sales entries alone.
  if (kind != JournalKind::kGeneral) {
    e.set_line_count(1);
    const int line = JournalLineOffset(static_cast<uint8_t>(kind), 1);
    e.set_text(line + journal_line::kAccount, journal::kAccountSize, "4000");
    if (kind == JournalKind::kSales) e.set_text(line + journal_line::kSalesItem, journal::kPartyNumberSize, item);
  }
  FileHandle handle = 0;
  ASSERT_TRUE(DbOpen(&handle, kJournalFileName, OpenMode::kShared));
  EXPECT_TRUE(InsertJournalEntry(handle, e));
  DbClose(&handle);
}

std::vector<std::string> Numbers(DataFile file) {
  std::vector<std::string> out;
  std::vector<uint8_t> record(record_size(file));
  FileHandle handle = 0;
  if (!DbOpen(&handle, DataFileName(file), OpenMode::kShared)) return out;
  // Walks key 0 from the first record, so the numbers come back in key order. A file that cannot
  // be opened gives the same empty list as one without records.
  for (bool more = DbGet(handle, GetOp::kFirst, kNoLock, 0, record); more;
       more = DbGet(handle, GetOp::kNext, kNoLock, 0, record)) {
    out.emplace_back(reinterpret_cast<const char*>(record.data()));
  }
  DbClose(&handle);
  return out;
}

std::vector<uint8_t> Record(DataFile file, const std::string& number) {
  std::vector<uint8_t> record(record_size(file));
  std::memcpy(record.data(), number.data(), number.size());
  FileHandle handle = 0;
  if (!DbOpen(&handle, DataFileName(file), OpenMode::kShared)) return {};
  // The buffer is both key and result: the number at its start selects the record, which then
  // replaces the contents.
  const bool found = DbGet(handle, GetOp::kEqual, kNoLock, 0, record);
  DbClose(&handle);
  return found ? record : std::vector<uint8_t>{};
}

void Click(int id) { ui_test::ClickAt(ui_test::ActiveItem(id), 4, 4); }

void Fill(int id, const std::string& text) {
  Click(id);
  // The click may leave the caret anywhere in the text, so Home comes first; End then extends the
  // selection to the end and Delete clears the old value before typing.
  ui_test::PressKey(VK_HOME);
  ui_test::PressKey(VK_END, 0, true);
  ui_test::PressKey(VK_DELETE);
  ui_test::TypeText(text);
}

std::vector<std::string> ListLines(int id) { return ui_test::SuperListLines(ui_test::ActiveItem(id)); }

void RunCommand(MasterRun* run) {
  // This changes the caller's run, so a second RunCommand on the same object would make the
  // company and dispatch the command twice.
  run->shell.steps.insert(run->shell.steps.begin(), [run] {
    zan::testing::RunFromLoop([run] {
      make_company();
      if (run->seed) run->seed();
      DispatchCommand(App().main_window, run->command);
    });
  });
  zan::testing::RunShell(&run->shell);
}

std::vector<std::string> Texts(const MasterRun& run) {
  std::vector<std::string> out;
  for (const auto& box : run.shell.boxes) out.push_back(box.text);
  return out;
}

void Snapshot(const std::string& name) {
  const char* folder = std::getenv("ZAN_BINARY_DIR");
  const std::string path = std::string(folder != nullptr ? folder : ".") + "/masters_" + name + ".png";
  EXPECT_TRUE(WriteWindowPng(GetActiveWindow(), path));
}

}  // namespace masters_test
