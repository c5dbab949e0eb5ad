// The Dates and History dialogs of customer maintenance.
#include <gtest/gtest.h>

#include <cstring>

#include "company/party_maintenance.h"
#include "company/party_records.h"
#include "foundation/amounts.h"
#include "foundation/date_text.h"
#include "shell/zanmain.h"
#include "tests/masters/masters_fixture.h"
#include "tests/support/robot_steps.h"

namespace {

using namespace masters_test;
namespace ids = zan::party_ids;
using zan::DataFile;

// Works the Dates and History dialogs of customer maintenance with scripted steps, then checks
// what they showed and what was stored. Both tests seed customer records, queue the steps in the
// order a user would take them and start the command with RunCommand. The steps copy what they see
// by reference into locals of the test body, because the dialog items can only be read while their
// dialog is open. The expectations after RunCommand then work on these copies alone.
struct DatesSeen {
  std::string date_added;
  bool amount_enabled = false;
  bool cancel_visible = false;
};

DatesSeen look_at_dates() {
  DatesSeen seen;
  seen.date_added = ui_test::ActiveItemText(ids::kDateAdded);
  seen.amount_enabled = IsWindowEnabled(ui_test::ActiveItem(ids::kLastInvoiceAmount));
  seen.cancel_visible = IsWindowVisible(ui_test::ActiveItem(IDCANCEL));
  return seen;
}

// One run opens the Dates dialog twice, first for C100, which does not exist yet, then for the
// seeded C900. The same look_at_dates reading is taken both times, so the two results differ only
// by new against stored.
TEST(CustomerDates, EditableOnlyWhileANewCustomerIsEntered) {
  MasterRun run;
  run.command = zan::kCmdCustomers;
  run.seed = [] {
    AddRecord(DataFile::kCustomer, "C900", [](uint8_t* r) {
      zan::StoreDate(zan::MakeDate(3, 4, 1986), r + zan::party::kDateAdded);
      std::memcpy(r + zan::party::kAccount, "4000", 4);
    });
  };
  DatesSeen for_new, for_stored;
  std::string today_text;
  bool refused_bad_date = false;
  std::vector<uint8_t> saved;
  run.shell.steps = {
      [] {
        Fill(ids::kNumber, "C100");
        Fill(ids::kName, "Acme Supply");
        Fill(ids::kAccount, "4000");
        Click(ids::kDatesButton);
      },
      [&] {
        for_new = look_at_dates();
        today_text = zan::ShortDateText(zan::App().today);  // the field has the focus: short text
        Snapshot("customer_dates");
        Fill(ids::kLastInvoiceAmount, "125.00");
        // There is no month 13, so this OK must be refused. The amount typed just before has to
        // survive the refusal, as it is not typed again and is expected in the saved record.
        Fill(ids::kLastPaymentDate, "13/45/86");
        Click(IDOK);
      },
      [&] {
        refused_bad_date = ui_test::ActiveItem(ids::kLastPaymentDate) != 0;  // still open
        // The retry also covers dashes as separators and a two-digit year: 01-15-87 must be stored
        // as January 15, 1987.
        Fill(ids::kLastPaymentDate, "01-15-87");
        Click(IDOK);
      },
      [] { Click(ids::kSave); },
      [] {
        Fill(ids::kNumber, "C900");
        // Moving the focus off the number makes the dialog look up C900, so the Dates button of
        // the next step acts on the stored customer.
        Click(ids::kName);
      },
      [] { Click(ids::kDatesButton); },
      [&] {
        for_stored = look_at_dates();
        Click(IDOK);
      },
      [] { Click(ids::kExit); },
      [&] { saved = Record(DataFile::kCustomer, "C100"); },
  };
  RunCommand(&run);
  // Comparing the whole list also proves that saving C100 and leaving with C900 unchanged raised
  // no further box.
  EXPECT_EQ(Texts(run), std::vector<std::string>{"Please enter a valid date."});
  EXPECT_TRUE(refused_bad_date);
  EXPECT_EQ(for_new.date_added, today_text);
  EXPECT_TRUE(for_new.amount_enabled);
  EXPECT_TRUE(for_new.cancel_visible);
  EXPECT_EQ(for_stored.date_added, zan::LongDateText(zan::MakeDate(3, 4, 1986)));
  EXPECT_FALSE(for_stored.amount_enabled);
  EXPECT_FALSE(for_stored.cancel_visible);
  // Stops here if C100 was not stored, since the next lines read at offsets into the record.
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(zan::LoadAmount(saved.data() + zan::customer::kLastInvoiceAmount), 125.0);
  EXPECT_EQ(zan::LoadDate(saved.data() + zan::customer::kLastPaymentDate), zan::MakeDate(1, 15, 1987));
}

// The new company's periods: 1987 months are slots 15.., 1986 months slots 1..12. From
// the current period (15) the history goes back into the prior year's last period.
TEST(CustomerHistory, TwelvePeriodsBackFromTheCurrentOneIntoThePriorYear) {
  MasterRun run;
  run.command = zan::kCmdCustomers;
  run.seed = [] {
    AddRecord(DataFile::kCustomer, "C100", [](uint8_t* r) {
      // Period 15 is January 1987, 12 is December 1986 and 2 is February 1986. Counting back from
      // 15, row 0 takes slot 15, row 1 slot 12 and row 11 slot 2.
      zan::StoreAmount(100.0, r + zan::party::PeriodAmount(15));
      zan::StoreAmount(50.0, r + zan::party::PeriodAmount(12));
      zan::StoreAmount(7.0, r + zan::party::PeriodAmount(2));
      zan::StoreAmount(999.0, r + zan::party::PeriodAmount(1));   // thirteenth back: not shown
      zan::StoreAmount(555.0, r + zan::party::PeriodAmount(14));  // balance forward: not a period
    });
  };
  std::vector<std::pair<std::string, std::string>> rows;
  std::string total;
  run.shell.steps = {
      [] {
        Fill(ids::kNumber, "C100");
        Click(ids::kName);
      },
      [] { Click(ids::kHistoryButton); },
      [&] {
        // The date and amount items have consecutive ids, so row i is found by adding i to the
        // first id of each column.
        for (int i = 0; i < ids::kHistoryRows; ++i) {
          rows.emplace_back(ui_test::ActiveItemText(ids::kHistoryFirstDate + i),
                            ui_test::ActiveItemText(ids::kHistoryFirstAmount + i));
        }
        total = ui_test::ActiveItemText(ids::kHistoryTotal);
        Snapshot("customer_history");
        Click(IDOK);
      },
      [] { Click(ids::kExit); },
  };
  RunCommand(&run);
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[0], std::make_pair(zan::LongDateText(zan::MakeDate(1, 31, 1987)), std::string("100.00")));
  EXPECT_EQ(rows[1], std::make_pair(zan::LongDateText(zan::MakeDate(12, 31, 1986)), std::string("50.00")));
  // Slot 11 was given no amount, yet it keeps its row and shows zero; periods without sales are
  // not skipped.
  EXPECT_EQ(rows[2], std::make_pair(zan::LongDateText(zan::MakeDate(11, 30, 1986)), std::string("0.00")));
  EXPECT_EQ(rows[11], std::make_pair(zan::LongDateText(zan::MakeDate(2, 28, 1986)), std::string("7.00")));
  // 100 + 50 + 7. Counting slot 1 as well would give 1156.00, counting slot 14 would give 712.00.
  EXPECT_EQ(total, "157.00");
}

}  // namespace
