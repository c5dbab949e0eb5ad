/*
 * Runs the amount and integer item helpers on edit controls in a dialog built anew for each test.
 * The fixture installs its message box presenter first, so that a box is recorded in shown_ and
 * answered with Retry instead of waiting for a user. TearDown puts the previous presenter back,
 * since the installed one refers to the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/amount_items.h"
#include "platform/win/dialog.h"
#include "platform/win/message_box.h"

namespace zan {
namespace {

constexpr int kAmountItem = 12;
constexpr int kCountItem = 13;

// FALSE leaves each message to the dialog's default handling.
BOOL quiet_dialog_proc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

class AmountItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetMessageBoxPresenter([this](HWND, const std::string& text, const std::string&,
                                              UINT) {
      shown_.push_back(text);
      return IDRETRY;
    });
    DialogTemplate tmpl;
    tmpl.caption = "Amounts";
    tmpl.cx = 120;
    tmpl.cy = 60;
    tmpl.items.push_back({"EDIT", "", kAmountItem, 4, 4, 80, 12, WS_TABSTOP});
    tmpl.items.push_back({"EDIT", "", kCountItem, 4, 20, 80, 12, WS_TABSTOP});
    dialog_ = CreateDialogIndirectParam(0, &tmpl, 0, quiet_dialog_proc, 0);
    ASSERT_NE(dialog_, 0);
  }
  void TearDown() override {
    DestroyWindow(dialog_);
    SetMessageBoxPresenter(previous_);
  }
  std::string text(int item) {
    char buffer[64] = {};
    GetDlgItemText(dialog_, item, buffer, sizeof buffer);
    return buffer;
  }

  HWND dialog_ = 0;
  MessageBoxPresenter previous_;
  std::vector<std::string> shown_;
};

TEST_F(AmountItemTest, TypedAmountsReadWithImpliedCents) {
  // Without a point the digits are cents: 1234 / 100 = 12.34. Leaving the item rewrites its text
  // to match.
  SetDlgItemText(dialog_, kAmountItem, "1234");
  EXPECT_EQ(GetDlgItemAmount(dialog_, kAmountItem), 12.34);
  LeaveAmountItem(dialog_, kAmountItem);
  EXPECT_EQ(text(kAmountItem), "12.34");
  SetDlgItemAmount(dialog_, kAmountItem, -1234567.891);
  EXPECT_EQ(text(kAmountItem), "-1,234,567.89");
  EXPECT_EQ(GetDlgItemAmount(dialog_, kAmountItem), -1234567.89);
}

TEST_F(AmountItemTest, IntegerOutOfRangeShowsMessageAndFocusesTheItem) {
  SetDlgItemText(dialog_, kCountItem, "12");
  EXPECT_EQ(ReadIntegerField(dialog_, kCountItem, 1, 13), std::optional<long>(12));
  EXPECT_TRUE(shown_.empty());

  // Focus starts on the other item, so the check below proves that it was moved.
  SetFocus(GetDlgItem(dialog_, kAmountItem));
  SetDlgItemText(dialog_, kCountItem, "14");
  EXPECT_EQ(ReadIntegerField(dialog_, kCountItem, 1, 13), std::nullopt);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0], "Number must be between 1 and 13.");
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog_, kCountItem));
  // Selection 0 to 2 covers both characters of "14", ready to be typed over.
  EXPECT_EQ(SendDlgItemMessage(dialog_, kCountItem, EM_GETSEL, 0, 0), MAKELPARAM(0, 2));

  SetDlgItemText(dialog_, kCountItem, "");
  EXPECT_EQ(ReadIntegerField(dialog_, kCountItem, 1, 13), std::nullopt);
  // An empty item is refused too. The first box is still in the list, hence 2.
  EXPECT_EQ(shown_.size(), 2u);
}

}  // namespace
}  // namespace zan
