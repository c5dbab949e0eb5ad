// Repair and the data version update through the program: File / Repair... on a company
// whose chart has an account number with leading blanks, and File / Open... on a company
// of old data.
#include <filesystem>
#include <fstream>

#include "company/company_repair.h"
#include "platform/dos/dos.h"
#include "shell/app_state.h"
#include "shell/zanmain.h"
#include "tests/repair/repair_fixture.h"
#include "tests/support/robot_steps.h"
#include "tests/support/shell_fixture.h"

namespace zan::testing {
namespace {

using ui_test::ActiveItemText;
using ui_test::PressKey;

// Makes company ACME under the data path C:\ZAN of `root`; `fill` adds its records with
// ACME as the current directory.
void MakeCompany(const std::string& root, const std::function<void()>& fill) {
  // The drive is mapped before the database starts and before any company path is used, since
  // C:\ZAN\ACME resolves through it. A failed ASSERT here returns from this helper only, not from
  // the test that called it.
  dos::ResetDrives();
  ASSERT_FALSE(dos::Failed(dos::MapDrive('C', root)));
  DbInitialise();
  ASSERT_TRUE(MakeCompanyFiles("C:\\ZAN\\ACME", "Acme Tools"));
  fill();
  // Leaves no data file open from the setup when the program starts on the company.
  DbCloseAllFiles();
}

void InsertRecord(const char* file, const Bytes& record) {
  FileHandle handle = kNoFileHandle;
  ASSERT_TRUE(DbOpen(&handle, file, OpenMode::kShared));
  EXPECT_TRUE(DbInsert(handle, record));
  DbClose(&handle);
}

// The chooser of the command now showing: ACME chosen with the keyboard, then Enter.
void ChooseAcme(ShellRun& run, const char* title) {
  // The step runs later, inside RunShell, when this function has already returned, so the title
  // pointer is captured by value. Callers pass string literals, which outlive the run.
  run.steps.push_back([title] {
    EXPECT_EQ(ActiveItemText(4), title);
    PressKey(VK_HOME);
  });
  run.steps.push_back([] { PressKey(VK_RETURN); });
}

std::vector<Bytes> RecordsOf(const char* file, size_t size) {
  std::vector<Bytes> records;
  FileHandle handle = kNoFileHandle;
  // A file that cannot be opened gives the same empty list as a file without records; the callers'
  // comparisons of size or content then fail.
  if (!DbOpen(&handle, file, OpenMode::kShared)) return records;
  Bytes buffer(size, 0);
  for (bool more = DbGet(handle, GetOp::kFirst, kNoLock, 0, buffer); more;
       more = DbGet(handle, GetOp::kNext, kNoLock, 0, buffer)) {
    records.push_back(buffer);
  }
  DbClose(&handle);
  return records;
}

TEST(RepairCommand, AnAccountNumberWithTwoLeadingBlanksIsStoredWithMarks) {
  ShellRun run;
  run.prepare = [](const std::string& root) {
    MakeCompany(root, [] {
      // The zero fill ends the key: six bytes are copied without a terminator, and byte 6 is
      // already NUL.
      Bytes account(kChartRecordSize, 0);
      std::memcpy(account.data(), "  1000", 6);
      InsertRecord("CHART.DAT", account);
    });
  };
  std::vector<Bytes> chart;
  // Starts as true so that the test fails if the step that looks for the copy is never reached.
  bool old_copy_left = true;
  // Posting queues the command and returns at once, so the following steps can work the chooser it
  // brings up.
  run.steps.push_back([] { PostMessage(App().main_window, WM_COMMAND, kCmdRepairCompany, 0); });
  ChooseAcme(run, "Repair");
  run.steps.push_back([&] {
    EXPECT_FALSE(App().company_open);
    // Repair leaves no company open, so the step enters ACME itself to use bare file names, then
    // goes back to the data path before the program continues.
    ASSERT_FALSE(dos::Failed(dos::ChangeDirectory("C:\\ZAN\\ACME")));
    chart = RecordsOf("CHART.DAT", kChartRecordSize);
    old_copy_left = dos::FileExists("CHART.OLD");
    ASSERT_FALSE(dos::Failed(dos::ChangeDirectory("C:\\ZAN")));
  });
  RunShell(&run);
  EXPECT_TRUE(run.boxes.empty());
  ASSERT_EQ(chart.size(), 1u);
  EXPECT_STREQ(reinterpret_cast<const char*>(chart[0].data()), "!!1000");
  EXPECT_FALSE(old_copy_left);
}

TEST(RepairCommand, OpeningACompanyOfOldDataConvertsItsJournal) {
  ShellRun run;
  run.prepare = [](const std::string& root) {
    MakeCompany(root, [] {
      GeneralRecord ledger_record{};
      ASSERT_TRUE(ReadModuleDefaultsForChange(ledger_record, 4));
      PutGeneralText(ledger_record, ledger::kVersion, ledger::kVersionSize, "01.05");
      ASSERT_TRUE(WriteModuleDefaultsBack(ledger_record, RecordChanged::kChanged));
      FileHandle journal_file = kNoFileHandle;
      ASSERT_TRUE(DbOpen(&journal_file, kJournalFileName, OpenMode::kShared));
      // Both entries share the reference 1001 and differ only in sequence, 1 and 2, which gives
      // the conversion a duplicate to resolve.
      for (uint16_t sequence : {1, 2}) {
        JournalEntry entry = MakeEntry(JournalKind::kSales, "C1", "1001", MakeDate(2, 1, 1990), sequence);
        EXPECT_TRUE(InsertJournalEntry(journal_file, entry));
      }
      DbClose(&journal_file);
    });
  };
  std::vector<std::string> references;
  std::string version;
  run.steps.push_back([] { PostMessage(App().main_window, WM_COMMAND, kCmdOpenCompany, 0); });
  ChooseAcme(run, "Open");
  run.steps.push_back([&] {
    EXPECT_TRUE(App().company_open);
    for (const Bytes& r : RecordsOf(kJournalFileName, kJournalEntryMaxLength)) {
      references.emplace_back(reinterpret_cast<const char*>(r.data() + journal::kReference));
    }
    GeneralRecord ledger_record{};
    if (ReadModuleDefaults(ledger_record, 4)) {
      version = GetGeneralText(ledger_record, ledger::kVersion, ledger::kVersionSize);
    }
  });
  RunShell(&run);
  EXPECT_TRUE(run.boxes.empty());
  // In key order the first entry keeps 1001 and the second, its duplicate, becomes 1001A; the
  // stored version moves from 01.05 to 02.00.
  EXPECT_EQ(references, (std::vector<std::string>{"1001", "1001A"}));
  EXPECT_EQ(version, "02.00");
}

}  // namespace
}  // namespace zan::testing
