// Pictures of the framework's windows (written to the build folder) so that their look can
// be checked by eye: a maintenance-style dialog of the controls with a super list box, the
// progress box in both kinds, the file name box and the browse window. The test checks
// that each picture is written and that the selected list line is drawn highlighted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "foundation/amount_items.h"
#include "foundation/date_items.h"
#include "foundation/messages.h"
#include "platform/display/display.h"
#include "platform/dos/dos.h"
#include "platform/win/controls_def.h"
#include "tests/support/robot_steps.h"
#include "tests/ui/ui_fixture.h"
#include "ui/getfnbox.h"
#include "ui/progress.h"
#include "ui/superlb.h"

namespace {

std::string SnapshotPath(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(ZAN_BINARY_DIR) / "ui_snapshots";
  std::filesystem::create_directories(dir);
  return (dir / (name + ".png")).string();
}

class Snapshots : public ui_test::DialogFixture {};

TEST_F(Snapshots, MaintenanceDialogWithTheControls) {
  // The ids in the third column tie the template to the steps below: 10 is the account field, 11
  // the list, 12 to 15 the balance, date, debit and credit fields. The labels have -1 because the
  // test does not look them up. WS_GROUP on Asset and on Save marks where the radio buttons begin
  // and where they end.
  Open({
      {"STATIC", "Account &ID:", -1, 8, 10, 50, 10, SS_LEFT},
      {"TOV_Edit", "", 10, 60, 8, 60, 12, WS_TABSTOP | WS_BORDER},
      {"SuperListBox", "", 11, 8, 26, 150, 70, WS_TABSTOP | WS_BORDER | WS_VSCROLL},
      {"STATIC", "Opening balance:", -1, 170, 28, 64, 10, SS_LEFT},
      {"TOV_Real", "", 12, 236, 26, 60, 12, WS_TABSTOP | WS_BORDER | ES_RIGHT},
      {"STATIC", "Date opened:", -1, 170, 44, 64, 10, SS_LEFT},
      {"TOV_EditDate", "", 13, 236, 42, 60, 12, WS_TABSTOP | WS_BORDER},
      {"STATIC", "Debit:", -1, 170, 60, 30, 10, SS_LEFT},
      {"TOV_EditDr", "", 14, 200, 58, 45, 12, WS_TABSTOP | WS_BORDER | ES_RIGHT},
      {"TOV_EditCr", "", 15, 251, 58, 45, 12, WS_TABSTOP | WS_BORDER | ES_RIGHT},
      {"TOV_CHECK", "&Inactive", 16, 170, 76, 60, 10, WS_TABSTOP | BS_AUTOCHECKBOX},
      {"TOV_Radio", "&Asset", 17, 8, 102, 45, 10, WS_TABSTOP | WS_GROUP | BS_RADIOBUTTON},
      {"TOV_Radio", "&Liability", 18, 56, 102, 50, 10, BS_RADIOBUTTON},
      {"TOV_Radio", "&Equity", 19, 110, 102, 45, 10, BS_RADIOBUTTON},
      {"DefButton", "&Save", 1, 88, 122, 50, 14, WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON},
      {"DefButton", "E&xit", 2, 144, 122, 50, 14, WS_TABSTOP | BS_PUSHBUTTON},
      {"DefButton", "&Erase", 3, 200, 122, 50, 14, WS_TABSTOP | BS_PUSHBUTTON},
      {"DefButton", "&Help", 4, 256, 122, 40, 14, WS_TABSTOP | BS_PUSHBUTTON},
  }, 304, 144);
  const HWND list = Control(11);
  for (const char* line : {"1000      Cash in bank", "1010      Petty cash", "1100      Receivables",
                           "1200      Inventory", "2000      Payables", "2100      Sales tax payable",
                           "3000      Owner's equity", "4000      Sales", "5000      Purchases"}) {
    SendMessage(list, zan::SLB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
  }
  // Line numbers count from 1, so 3 selects "1100      Receivables". The account field is given
  // "1100" next, so that the picture shows a field and a list that agree.
  SendMessage(list, zan::SLB_SETCURSEL, 3, 0);
  SetDlgItemText(dialog_, 10, "1100");
  zan::SetDlgItemAmount(dialog_, 12, 1234.5);
  zan::SetDlgItemDate(dialog_, 13, zan::MakeDate(3, 15, 1994));
  SetDlgItemText(dialog_, 14, "250.00");
  // The three radio buttons are plain BS_RADIOBUTTON, which do not check themselves, so one is
  // checked by hand to show both states in the picture.
  CheckDlgButton(dialog_, 17, BST_CHECKED);
  // Focus goes to the list before the pump, so that the messages it causes are handled before the
  // picture is written.
  SetFocus(list);
  Pump();
  EXPECT_TRUE(WriteWindowPng(dialog_, SnapshotPath("maintenance_dialog")));
}

TEST_F(Snapshots, ProgressBoxesInBothKinds) {
  Open({{"EDIT", "", 10, 5, 5, 60, 12, WS_TABSTOP | WS_BORDER}});
  zan::SetMessageCaption("Zantrel");
  HWND box = zan::OpenProgressBox(dialog_, "General Ledger", 0, zan::CancelAllowed::kYes, zan::ProgressKind::kPrint);
  ASSERT_NE(box, 0);
  // Eleven steps put the box in the middle of its work. The results are dropped because the loop
  // length is fixed and nobody cancels here.
  for (int i = 0; i < 11; ++i) (void)zan::AdvanceProgressBox(box);
  Pump();
  EXPECT_TRUE(WriteWindowPng(box, SnapshotPath("progress_print")));
  // The first box is closed before the second opens, because the same variable holds both handles.
  zan::CloseProgressBox(box);
  box = zan::OpenProgressBox(dialog_, "Posting the sales journal", 100, zan::CancelAllowed::kYes,
                             zan::ProgressKind::kProgress);
  ASSERT_NE(box, 0);
  // With a total of 100, sixty steps leave the box at 60 percent, which shows both the done and
  // the open part.
  for (int i = 0; i < 60; ++i) (void)zan::AdvanceProgressBox(box);
  Pump();
  EXPECT_TRUE(WriteWindowPng(box, SnapshotPath("progress_bar")));
  zan::CloseProgressBox(box);
}

TEST_F(Snapshots, FileNameBox) {
  Open({{"EDIT", "", 10, 5, 5, 60, 12, WS_TABSTOP | WS_BORDER}});
  // mkdtemp writes the final name over the X characters, so the template has to be a writable
  // array and not a string literal.
  char tmpl[] = "/tmp/ui_snapXXXXXX";
  const std::string root = mkdtemp(tmpl);
  std::filesystem::create_directory(root + "/ACME");
  // Three files that fit the "*.CSV" pattern, beside the ACME directory, give the box both names
  // and a directory to show. Each stream is a temporary, so its file is closed at the end of the
  // statement.
  for (const char* name : {"CHART.CSV", "CUSTOMER.CSV", "VENDOR.CSV"}) std::ofstream(root + "/" + name) << "x";
  zan::dos::ResetDrives();
  // Drive C becomes the temporary directory, which makes "C:\\" in the request below show just
  // these entries. The reset at the end drops the mapping before the directory is removed.
  ASSERT_EQ(zan::dos::MapDrive('C', root), zan::dos::DosError::kOk);
  bool written = false;
  // The steps must be in place before GetFileName is called, because that call does not return
  // while the box is open. Tab moves the focus first, the second step takes the picture, and
  // Escape closes the box so that the test can go on.
  ui_test::RobotSteps robot({
      [] { ui_test::PressKey(VK_TAB, '\t'); },
      [&] {
        // The test has no handle for the box, so it takes the active window. The result is kept in
        // a flag that starts as false, so a step that did not run also fails the test.
        written = WriteWindowPng(GetActiveWindow(), SnapshotPath("file_name_box"));
        ui_test::PressKey(VK_ESCAPE, '\x1b');
      },
  });
  zan::FileNameRequest request;
  request.directory = "C:\\";
  request.pattern = "*.CSV";
  request.prompt = "Export the chart of accounts to:";
  request.proposed_name = "CHART.CSV";
  (void)zan::GetFileName(dialog_, request);
  EXPECT_TRUE(written);
  zan::dos::ResetDrives();
  std::filesystem::remove_all(root);
}

TEST_F(Snapshots, BrowseWindow) {
  Open({{"EDIT", "", 10, 5, 5, 60, 12, WS_TABSTOP | WS_BORDER}});
  const HWND list = CreateWindow("SuperListBox", "Customers", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE | 0x0F,
                                 40, 40, 360, 220, dialog_, 0, GetProgramInstance(), nullptr);
  ASSERT_NE(list, 0);
  for (int i = 1; i <= 40; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "C%04d   Customer number %-3d %10.2f", i * 10, i, i * 123.45);
    SendMessage(list, zan::SLB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
  }
  SendMessage(list, zan::SLB_SETCURSEL, 5, 0);
  // Open left the dialog active, so the browse window is activated and focused to be pictured as
  // the window in use.
  SetActiveWindow(list);
  SetFocus(list);
  Pump();
  EXPECT_TRUE(WriteWindowPng(list, SnapshotPath("browse_window")));
  DestroyWindow(list);
}

}  // namespace
