/*
 * Drives the date functions through a real edit control. A date is written as long text and read
 * back; entering the item turns it into short text for editing, and leaving it parses what was
 * typed and shows the long text again, or question marks if that is no date. The date settings are
 * shared by the whole program, so the fixture fixes them for each test and restores them
 * afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/date_items.h"
#include "foundation/date_settings.h"
#include "platform/win/dialog.h"

namespace zan {
namespace {

constexpr int kDateItem = 11;

// FALSE leaves each message to the dialog's default handling.
BOOL quiet_dialog_proc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// A modeless dialog with one edit item, under the settings of the test.
class DateItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = CurrentDateSettings();
    SetCurrentDateSettings(DateSettings{'/', DateOrder::kMonthDayYear});
    DialogTemplate tmpl;
    tmpl.caption = "Dates";
    tmpl.cx = 120;
    tmpl.cy = 40;
    tmpl.items.push_back({"EDIT", "", kDateItem, 4, 4, 80, 12, WS_TABSTOP});
    dialog_ = CreateDialogIndirectParam(0, &tmpl, 0, quiet_dialog_proc, 0);
    ASSERT_NE(dialog_, 0);
  }
  void TearDown() override {
    DestroyWindow(dialog_);
    SetCurrentDateSettings(saved_);
  }
  std::string text() {
    char buffer[64] = {};
    GetDlgItemText(dialog_, kDateItem, buffer, sizeof buffer);
    return buffer;
  }

  HWND dialog_ = 0;
  DateSettings saved_;
};

TEST_F(DateItemTest, ShowsLongTextAndReadsItBack) {
  SetDlgItemDate(dialog_, kDateItem, MakeDate(1, 5, 1989));
  EXPECT_EQ(text(), "Jan 5, 1989");
  Date date;
  EXPECT_TRUE(GetDlgItemDate(dialog_, kDateItem, &date));
  EXPECT_EQ(date, MakeDate(1, 5, 1989));
  // 1989 is not a leap year, so this date does not exist.
  SetDlgItemDate(dialog_, kDateItem, MakeDate(2, 29, 1989));
  EXPECT_EQ(text(), "????????????");
  EXPECT_FALSE(GetDlgItemDate(dialog_, kDateItem, &date));
}

TEST_F(DateItemTest, EditedAsShortTextShownAsLongText) {
  EnterDateItem(dialog_, kDateItem);
  EXPECT_EQ(text(), " 1/ 1/87");  // an empty item starts from 1 January 1987
  // Digits without separators are split by the month-day-year order into 12, 31 and 89.
  SetDlgItemText(dialog_, kDateItem, "123189");
  LeaveDateItem(dialog_, kDateItem);
  EXPECT_EQ(text(), "Dec 31, 1989");
  EnterDateItem(dialog_, kDateItem);
  EXPECT_EQ(text(), "12/31/89");
  SetDlgItemText(dialog_, kDateItem, "2/30/89");
  LeaveDateItem(dialog_, kDateItem);
  EXPECT_EQ(text(), "????????????");
}

}  // namespace
}  // namespace zan
