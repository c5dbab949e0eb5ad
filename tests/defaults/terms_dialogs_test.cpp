// The receivables and payables defaults dialogs, driven as a user works them: reached from
// Maintain / Default and setup information, fields typed, OK or Cancel, the dialog opened
// again to see what was kept.
#include <gtest/gtest.h>

#include "company/general_dialogs.h"
#include "shell/app_state.h"
#include "storage/data_access.h"
#include "tests/defaults/defaults_session.h"
#include "tests/support/robot_steps.h"

namespace {

using namespace defaults_test;
using zan::GeneralModule;
using zan::GetGeneralAmount;
using zan::GetGeneralText;
using zan::GetGeneralWord;
namespace rec = zan::receivables;
namespace pay = zan::payables;

constexpr int kReceivablesLine = 2;  // "Accounts Receivable", the chooser's second item
constexpr int kPayablesLine = 3;

// Checks the values twice: in the reopened dialog, which shows how they are displayed, and in the
// stored record, which shows where and in what form they are kept.
TEST(ReceivablesDefaults, StoresEveryKindOfFieldAndShowsItAgain) {
  Session s;
  s.steps.Defaults(kReceivablesLine)
      .Do([] { EXPECT_EQ(Caption(), "Accounts Receivable Setup Parameters"); })
      .Fill(10, "1200")
      .Fill(13, "2300-SALES-TAX")  // 14 characters: the field keeps 10
      .Fill(30, "30")
      .Fill(31, "10")
      .Fill(32, "250")  // implied cents: 2.50
      .Fill(33, "5000.00")
      .Fill(17, "60")
      .Fill(21, "Over sixty days old")  // a heading keeps 15
      .Fill(34, "INV-000123")          // the invoice number 8
      .Fill(45, "45")
      .Fill(44, "100.00")
      .Do([] {
        // 70 and 71 exclude each other, and here 71 is stored as 1. 15 is the multiple cash box,
        // 41 the one for statements with negative balances and 43 the one for overdue invoices.
        Click(71);
        Click(15);
        Click(41);
        Click(43);
      })
      .Do([] { Click(1); })
      .Defaults(kReceivablesLine)
      .Do([] {
        EXPECT_EQ(Text(10), "1200");
        EXPECT_EQ(Text(13), "2300-SALES");
        EXPECT_EQ(Text(30), "30");
        EXPECT_EQ(Text(32), "2.50");
        // The dialog shows amounts with a thousands comma, although 5000.00 was typed without one.
        EXPECT_EQ(Text(33), "5,000.00");
        EXPECT_EQ(Text(17), "60");
        EXPECT_EQ(Text(21), "Over sixty days");
        EXPECT_EQ(Text(34), "INV-0001");
        EXPECT_EQ(Text(44), "100.00");
        EXPECT_FALSE(Checked(70));
        EXPECT_TRUE(Checked(71));
        EXPECT_FALSE(Checked(14));
        EXPECT_TRUE(Checked(15));
        EXPECT_TRUE(Checked(41));
        EXPECT_TRUE(Checked(43));
        EXPECT_FALSE(Checked(40));
        // Escape leaves the reopened dialog without storing, so the check below sees what the
        // first OK wrote.
        Key(VK_ESCAPE);
      });
  s.check = [] {
    const zan::GeneralRecord r = Read(GeneralModule::kReceivables);
    EXPECT_EQ(GetGeneralText(r, rec::kReceivablesAccount, 11), "1200");
    // Size 11 leaves 10 characters and the end, hence the cut after "2300-SALES".
    EXPECT_EQ(GetGeneralText(r, rec::kSalesTaxAccount, 11), "2300-SALES");
    // The terms are one block, words at 0 and 2 and amounts of 8 bytes at 4 and 12, filled from
    // controls 30 to 33.
    EXPECT_EQ(GetGeneralWord(r, rec::kTerms), 30);
    EXPECT_EQ(GetGeneralWord(r, rec::kTerms + 2), 10);
    EXPECT_DOUBLE_EQ(GetGeneralAmount(r, rec::kTerms + 4), 2.5);
    EXPECT_DOUBLE_EQ(GetGeneralAmount(r, rec::kTerms + 12), 5000.0);
    // Aging controls follow the period number: days are at 15 plus the number and headings at 19
    // plus it, so period 2 has 17 and 21.
    EXPECT_EQ(GetGeneralWord(r, rec::AgingDays(2)), 60);
    EXPECT_EQ(GetGeneralText(r, rec::AgingHeading(2), 16), "Over sixty days");
    EXPECT_EQ(r[rec::kAgeBy], 1);
    EXPECT_EQ(GetGeneralText(r, rec::kNextInvoice, 9), "INV-0001");
    EXPECT_EQ(r[rec::kMultipleCash], 1);
    EXPECT_EQ(r[rec::kMultipleReceivables], 0);
    EXPECT_EQ(r[rec::kNegativeBalanceStatements], 1);
    EXPECT_EQ(r[rec::kOverdueInvoiceOnly], 1);
    EXPECT_EQ(GetGeneralWord(r, rec::kOverdueDays), 45);
    EXPECT_DOUBLE_EQ(GetGeneralAmount(r, rec::kMinimumBalance), 100.0);
  };
  EXPECT_TRUE(RunSession(std::move(s)).empty());
}

// Cancel of the receivables dialog drops the dunning messages changed in between; OK of
// both keeps them.
TEST(ReceivablesDefaults, DunningMessagesAreKeptOnlyWhenTheDefaultsEndWithOk) {
  // The two runs differ in the last button alone, and both start from newly made files.
  for (const int last_button : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(last_button == IDOK ? "OK" : "Cancel");
    Session s;
    s.prepare = [] {
      zan::GeneralRecord r = Read(GeneralModule::kReceivables);
      zan::PutGeneralText(r, rec::DunningMessage(1), 80, "Your account is past due.");
      zan::PutGeneralWord(r, rec::DunningDays(1), 30);
      Write(r);
    };
    // OK in the inner dialog hands the messages to the receivables dialog, and that dialog's own
    // OK writes the record. Cancel there therefore discards messages that were already confirmed.
    s.steps.Defaults(kReceivablesLine)
        .Do([] { Click(5); })
        .Do([] {
          EXPECT_EQ(Caption(), "Setup Customer Statement Dunning Messages");
          // Messages are at 54 plus their number and days at 50 plus it, so message 2 uses 56 and
          // 52.
          EXPECT_EQ(Text(55), "Your account is past due.");
          EXPECT_EQ(Text(51), "30");
        })
        .Fill(55, "Please pay now.")
        .Fill(52, "60")
        .Fill(56, "Second notice.")
        .Do([] { Click(1); })
        .Do([last_button] {
          EXPECT_EQ(Caption(), "Accounts Receivable Setup Parameters");
          Click(last_button);
        });
    s.check = [last_button] {
      const zan::GeneralRecord r = Read(GeneralModule::kReceivables);
      if (last_button == IDOK) {
        EXPECT_EQ(GetGeneralText(r, rec::DunningMessage(1), 80), "Please pay now.");
        EXPECT_EQ(GetGeneralText(r, rec::DunningMessage(2), 80), "Second notice.");
        EXPECT_EQ(GetGeneralWord(r, rec::DunningDays(2)), 60);
      } else {
        EXPECT_EQ(GetGeneralText(r, rec::DunningMessage(1), 80), "Your account is past due.");
        EXPECT_EQ(GetGeneralText(r, rec::DunningMessage(2), 80), "");
        EXPECT_EQ(GetGeneralWord(r, rec::DunningDays(2)), 0);
      }
      // The days of message 1 are not retyped, so 30 stands in both runs.
      EXPECT_EQ(GetGeneralWord(r, rec::DunningDays(1)), 30);
    };
    EXPECT_TRUE(RunSession(std::move(s)).empty());
  }
}

// Days are words: a value above 32767 is shown as it is and OK keeps it; text that is no
// number stores 0; bytes the dialog does not show stay as they were.
TEST(ReceivablesDefaults, WordsKeepTheirFullRangeAndUnshownBytesStay) {
  Session s;
  s.prepare = [] {
    zan::GeneralRecord r = Read(GeneralModule::kReceivables);
    // As a signed word 40000 would show as -25536.
    zan::PutGeneralWord(r, rec::kTerms, 40000);
    // This byte survives if OK changes the record it has read; one built afresh would hold 0 here.
    r[rec::kEnd + 10] = 0x5A;
    Write(r);
  };
  // Opens the dialog directly, without going through the chooser.
  s.command = [] { (void)zan::EditReceivablesDefaults(zan::App().main_window); };
  s.steps.Do([] { EXPECT_EQ(Text(30), "40000"); })
      .Fill(31, "ten")
      .Do([] { Click(1); });
  s.check = [] {
    const zan::GeneralRecord r = Read(GeneralModule::kReceivables);
    EXPECT_EQ(GetGeneralWord(r, rec::kTerms), 40000);
    EXPECT_EQ(GetGeneralWord(r, rec::kTerms + 2), 0);
    EXPECT_EQ(r[rec::kEnd + 10], 0x5A);
  };
  EXPECT_TRUE(RunSession(std::move(s)).empty());
}

TEST(ReceivablesDefaults, AMissingRecordShowsTheReadErrorAndNoDialog) {
  Session s;
  s.prepare = [] {
    zan::FileHandle handle = zan::kNoFileHandle;
    ASSERT_TRUE(zan::DbOpen(&handle, "GENERAL.DAT", zan::OpenMode::kShared));
    zan::GeneralRecord r{};
    // The search key is in the record itself: word 0 holds module number 1.
    zan::PutGeneralWord(r, 0, 1);
    ASSERT_TRUE(zan::DbGet(handle, zan::GetOp::kEqual, zan::kLockBias, 0, r));
    // The delete names no record: it takes the one the read before it found, so the order of the
    // two matters.
    ASSERT_TRUE(zan::DbDelete(handle));
    zan::DbClose(&handle);
  };
  HWND active = 0;
  // Looks at the active window after the error box was answered; with a dialog open it would not
  // be the main window.
  s.steps.Defaults(kReceivablesLine).Do([&] { active = GetActiveWindow(); });
  const auto boxes = RunSession(std::move(s));
  // ASSERT, because boxes[0] must not be read when no box was shown.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Error reading General file for Module 1.");
  EXPECT_EQ(active, zan::App().main_window);
}

TEST(PayablesDefaults, StoresItsFieldsAndShowsThemAgain) {
  Session s;
  s.steps.Defaults(kPayablesLine)
      .Do([] {
        EXPECT_EQ(Caption(), "Accounts Payable Setup Parameters");
        // A missing control gives handle 0. The two dialogs share many numbers, but these two
        // belong to the receivables one.
        EXPECT_EQ(ui_test::ActiveItem(13), 0);  // no sales tax account
        EXPECT_EQ(ui_test::ActiveItem(5), 0);   // no dunning messages
      })
      .Fill(10, "2000")
      .Fill(11, "1000")
      .Fill(12, "4900")
      .Fill(30, "45")
      .Fill(32, "150")
      .Fill(16, "15")
      .Fill(23, "Ancient")
      .Fill(34, "10045")
      .Do([] {
        // Here 70 is the button stored as 1 in kAgeBy, where the receivables dialog stores 1 for
        // 71; and 15 is the multiple payables box, not multiple cash.
        Click(70);
        Click(15);
      })
      .Do([] { Click(1); })
      .Defaults(kPayablesLine)
      .Do([] {
        EXPECT_EQ(Text(10), "2000");
        EXPECT_EQ(Text(12), "4900");
        EXPECT_EQ(Text(30), "45");
        EXPECT_EQ(Text(32), "1.50");
        EXPECT_EQ(Text(16), "15");
        EXPECT_EQ(Text(23), "Ancient");
        EXPECT_EQ(Text(34), "10045");
        EXPECT_TRUE(Checked(70));
        EXPECT_FALSE(Checked(71));
        EXPECT_TRUE(Checked(15));
        Key(VK_ESCAPE);
      });
  s.check = [] {
    const zan::GeneralRecord r = Read(GeneralModule::kPayables);
    EXPECT_EQ(GetGeneralText(r, pay::kPayablesAccount, 11), "2000");
    EXPECT_EQ(GetGeneralText(r, pay::kCashAccount, 11), "1000");
    EXPECT_EQ(GetGeneralText(r, pay::kDiscountsAccount, 11), "4900");
    EXPECT_EQ(GetGeneralWord(r, pay::kTerms), 45);
    EXPECT_DOUBLE_EQ(GetGeneralAmount(r, pay::kTerms + 4), 1.5);
    // Control 16 holds the days of period 1, and 23 the heading of period 4.
    EXPECT_EQ(GetGeneralWord(r, pay::AgingDays(1)), 15);
    EXPECT_EQ(GetGeneralText(r, pay::AgingHeading(4), 16), "Ancient");
    EXPECT_EQ(r[pay::kAgeBy], 1);
    EXPECT_EQ(GetGeneralText(r, pay::kNextCheck, 9), "10045");
    EXPECT_EQ(r[pay::kMultiplePayables], 1);
    EXPECT_EQ(r[pay::kMultipleCash], 0);
    // As the dialogs share control numbers, this makes sure that the payables run did not write
    // into the receivables record.
    EXPECT_EQ(GetGeneralText(Read(GeneralModule::kReceivables), rec::kReceivablesAccount, 11), "");
  };
  EXPECT_TRUE(RunSession(std::move(s)).empty());
}

}  // namespace
