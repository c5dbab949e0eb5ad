// File/New... as it reaches the disk: VERSION.TXT and the company record exactly as
// written, and a making that fails half way leaving nothing behind, so that the same
// short name can be used again. Modify over a company file that lost its record.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "company/company.h"
#include "platform/dos/dos.h"
#include "platform/dos/fault_injection.h"
#include "platform/win/dialog.h"
#include "shell/app_state.h"
#include "shell/zanmain.h"
#include "storage/data_access.h"
#include "tests/support/data_root_fixture.h"
#include "tests/support/shell_fixture.h"

namespace zan::testing {
namespace {

// The bytes of a DOS file, "" when it cannot be read.
std::string file_bytes(const std::string& dos_path) {
  dos::DosHandle file = 0;
  if (dos::Failed(dos::Open(dos_path, dos::kOpenRead, &file))) return "";
  char buffer[256];
  size_t read = 0;
  (void)dos::Read(file, buffer, sizeof buffer, &read);
  (void)dos::Close(file);
  return std::string(buffer, read);
}

// The period set-up that follows the making of a company, left with Cancel.
void cancel_period_setup() {
  HWND dialog = GetActiveWindow();
  char caption[64] = {};
  GetWindowText(dialog, caption, sizeof caption);
  EXPECT_STREQ(caption, "Set up the basic general ledger dates");
  SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
}

// Fills the company dialog showing now and presses OK.
void enter_company(const char* name, const char* short_name) {
  HWND dialog = GetActiveWindow();
  SetDlgItemText(dialog, kCompanyNameItem, name);
  SetDlgItemText(dialog, kCompanyShortNameItem, short_name);
  SetDlgItemText(dialog, kCompanyAddress2Item, "Unit 9");
  SetDlgItemText(dialog, kCompanyStateEinItem, "SE-42");
  SendMessage(dialog, WM_COMMAND, IDOK, 0);
}

TEST(CompanyMake, WritesVersionTextAndTheCompanyRecordAsEntered) {
  ShellRun run;
  run.answers = {IDNO};  // no copy from another company
  std::string version, record_hex;
  run.steps.push_back([] { PostMessage(App().main_window, WM_COMMAND, kCmdNewCompany, 0); });
  run.steps.push_back([] { enter_company("Acme Tools Ltd", "acme"); });
  run.steps.push_back(cancel_period_setup);
  run.steps.push_back([&] {
    version = file_bytes("C:\\ZAN\\ACME\\VERSION.TXT");
    FileHandle handle = kNoFileHandle;
    CompanyRecord record{};
    ASSERT_TRUE(DbOpen(&handle, "C:\\ZAN\\ACME\\COMPANY.DAT", OpenMode::kReadOnly));
    EXPECT_TRUE(DbGet(handle, GetOp::kFirst, kNoLock, 0, record));
    DbClose(&handle);
    record_hex = Hex(record.data(), record.size());
  });
  RunShell(&run);

  EXPECT_EQ(version, "02.00\r\n");
  std::string expected = "00 00 00 00 " + Hex(reinterpret_cast<const uint8_t*>("Acme Tools Ltd"), 14) +
                         ZeroHex(26) + ZeroHex(40) + " " +
                         Hex(reinterpret_cast<const uint8_t*>("Unit 9"), 6) + ZeroHex(34) + ZeroHex(40) +
                         ZeroHex(12) + ZeroHex(12) + " " + Hex(reinterpret_cast<const uint8_t*>("SE-42"), 5) +
                         ZeroHex(7) + ZeroHex(101);
  EXPECT_EQ(record_hex, expected);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].text, "Copy the basic information from another company");
  EXPECT_EQ(run.boxes[0].style, MB_YESNO | MB_ICONQUESTION);
}

TEST(CompanyMake, AFailedMakingRemovesWhatItMadeAndTheNameCanBeUsedAgain) {
  ShellRun run;
  run.answers = {IDOK, IDNO};  // "ERROR: Unable to create company", then no copy
  bool gone_after_failure = false;
  run.steps.push_back([] { PostMessage(App().main_window, WM_COMMAND, kCmdNewCompany, 0); });
  run.steps.push_back([] {
    // Calls 1 and 2 make the directory and VERSION.TXT; writing into it fails.
    dos::SetFaultPlan({dos::FaultKind::kFailOnce, 3, EIO});
    enter_company("Acme Tools Ltd", "acme");
  });
  run.steps.push_back([&] {
    dos::ClearFaultPlan();
    gone_after_failure = ListCompanyDirectories("C:\\ZAN").empty();
    // The dialog is shown again with what was entered.
    HWND dialog = GetActiveWindow();
    char text[64] = {};
    GetDlgItemText(dialog, kCompanyNameItem, text, sizeof text);
    EXPECT_STREQ(text, "Acme Tools Ltd");
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kCompanyShortNameItem));
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  run.steps.push_back(cancel_period_setup);
  run.steps.push_back([] {
    char title[64] = {};
    GetWindowText(App().main_window, title, sizeof title);
    EXPECT_STREQ(title, "Zantrel: ACME");
    EXPECT_EQ(file_bytes("C:\\ZAN\\ACME\\VERSION.TXT"), "02.00\r\n");
  });
  RunShell(&run);
  dos::ClearFaultPlan();

  EXPECT_TRUE(gone_after_failure);
  ASSERT_EQ(run.boxes.size(), 2u);
  EXPECT_EQ(run.boxes[0].text, "ERROR: Unable to create company");
  EXPECT_EQ(run.boxes[0].style, MB_OK | MB_ICONSTOP);
}

}  // namespace
}  // namespace zan::testing

namespace zan::testing {
namespace {

// A COMPANY.DAT that lost its one record: Modify takes the record entered and stores it.
TEST(CompanyModify, AFileWithoutItsRecordGetsTheRecordEnteredAgain) {
  ShellRun run;
  run.answers = {IDNO};
  std::string stored_name;
  run.steps.push_back([] { PostMessage(App().main_window, WM_COMMAND, kCmdNewCompany, 0); });
  run.steps.push_back([] { enter_company("Acme Tools Ltd", "acme"); });
  run.steps.push_back(cancel_period_setup);
  run.steps.push_back([] {
    FileHandle handle = kNoFileHandle;
    CompanyRecord record{};
    ASSERT_TRUE(DbOpen(&handle, "COMPANY.DAT", OpenMode::kShared));
    ASSERT_TRUE(DbGet(handle, GetOp::kFirst, kLockBias, 0, record));
    ASSERT_TRUE(DbDelete(handle));
    DbClose(&handle);
    PostMessage(App().main_window, WM_COMMAND, kCmdModifyCompany, 0);
  });
  run.steps.push_back([] {
    HWND dialog = GetActiveWindow();
    SetDlgItemText(dialog, kCompanyNameItem, "Acme Again");
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  run.steps.push_back([&] {
    char name[41];
    EXPECT_TRUE(ReadCompanyField(kCompanyName, name, sizeof name));
    stored_name = name;
  });
  RunShell(&run);
  EXPECT_EQ(stored_name, "Acme Again");
  EXPECT_EQ(run.boxes.size(), 1u) << "only the question after making the company";
}

}  // namespace
}  // namespace zan::testing
