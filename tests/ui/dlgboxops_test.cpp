// Dialog item operations on a small dialog of edits, radio buttons, a list and a combo box.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win/controls_def.h"
#include "tests/ui/ui_fixture.h"
#include "ui/dlgboxops.h"

namespace {

// Checks the dialog item helpers against live controls: SetUp opens a dialog for each test, the
// test puts text, checks or lines into it through Windows calls, runs a helper and then asks the
// controls themselves what changed. The helpers pick items by ID, and the three radio IDs are
// consecutive because ranges run from the first to the last of them.
enum Id { kId = 10, kName = 11, kFirst = 20, kSecond = 21, kThird = 22, kList = 30, kCombo = 31 };

class DialogItems : public ui_test::DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    // WS_GROUP on the first radio button and again on the list marks where the radio group starts
    // and ends.
    Open({
        {"EDIT", "", kId, 5, 5, 60, 12, WS_TABSTOP | WS_BORDER},
        {"EDIT", "", kName, 5, 20, 60, 12, WS_TABSTOP | WS_BORDER},
        {"BUTTON", "Salary", kFirst, 5, 40, 50, 10, WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON},
        {"BUTTON", "Hourly", kSecond, 5, 52, 50, 10, BS_AUTORADIOBUTTON},
        {"BUTTON", "Other", kThird, 5, 64, 50, 10, BS_AUTORADIOBUTTON},
        {"LISTBOX", "", kList, 80, 5, 80, 50, WS_TABSTOP | WS_BORDER | WS_GROUP},
        {"COMBOBOX", "", kCombo, 80, 60, 80, 60, WS_TABSTOP | CBS_DROPDOWNLIST},
    });
  }
};

TEST_F(DialogItems, TrimmedReadsClearTheRestOfTheBuffer) {
  const struct {
    const char* text;
    int length;
    const char* read;
  } cases[] = {{"  1000  ", 10, "1000"}, {"", 10, ""}, {"    ", 10, ""}, {" ABCDEFGHIJKL", 8, "ABCDEFGH"},
               {"AB   CD  ", 4, "AB"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SetDlgItemText(dialog_, kId, c.text);
    char buffer[32];
    // The x's show which bytes were written. "AB   CD  " with length 4 is cut to "AB  " and then
    // trimmed, so bytes 2 to 4 are zero and byte 5 is still x. Leading blanks go before the cut.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(zan::GetTrimmedItemText(dialog_, kId, buffer, c.length), static_cast<int>(std::strlen(c.read)));
    EXPECT_STREQ(buffer, c.read);
    for (int i = static_cast<int>(std::strlen(c.read)); i <= c.length; ++i) EXPECT_EQ(buffer[i], 0) << i;
    EXPECT_EQ(buffer[c.length + 1], 'x');  // nothing beyond the buffer's length + 1 bytes
  }
}

TEST_F(DialogItems, RadioIndexIsTheCheckedButtonsOffset) {
  // 0 is also the offset of the first button, so the result alone can't tell "none" from "first".
  EXPECT_EQ(zan::CheckedRadioIndex(dialog_, kFirst, kThird), 0);  // none checked
  CheckRadioButton(dialog_, kFirst, kThird, kThird);
  EXPECT_EQ(zan::CheckedRadioIndex(dialog_, kFirst, kThird), 2);
  CheckRadioButton(dialog_, kFirst, kThird, kSecond);
  EXPECT_EQ(zan::CheckedRadioIndex(dialog_, kFirst, kThird), 1);
}

TEST_F(DialogItems, ShowAndHideRanges) {
  zan::ShowItems(dialog_, kFirst, kThird, zan::Visibility::kHidden);
  for (int id : {kFirst, kSecond, kThird}) EXPECT_FALSE(IsWindowVisible(Control(id)));
  EXPECT_TRUE(IsWindowVisible(Control(kId)));
  zan::ShowItem(dialog_, kSecond, zan::Visibility::kShown);
  EXPECT_TRUE(IsWindowVisible(Control(kSecond)));
  EXPECT_FALSE(IsWindowVisible(Control(kThird)));
}

TEST_F(DialogItems, FocusAndSelectLetsTypingReplaceTheText) {
  SetDlgItemText(dialog_, kName, "Old name");
  zan::FocusItem(dialog_, kId);
  EXPECT_EQ(GetFocus(), Control(kId));
  zan::FocusAndSelectItem(dialog_, kName);
  EXPECT_EQ(GetFocus(), Control(kName));
  // Without the selection, the old text would remain beside the typed one.
  Type("new");
  EXPECT_EQ(Text(kName), "new");
}

TEST_F(DialogItems, LinesAreSelectedByTheirLeadingText) {
  for (const char* line : {"1000 Cash", "1100 Petty cash", "2000 Payables"}) {
    SendDlgItemMessage(dialog_, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    SendDlgItemMessage(dialog_, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
  }
  EXPECT_EQ(zan::SelectLineByLeadingText(dialog_, kList, "1100"), 1);
  EXPECT_EQ(SendDlgItemMessage(dialog_, kList, LB_GETCURSEL, 0, 0), 1);
  // Only the text up to the first blank counts, so "2000 anything" finds the third line, index 2.
  // "110" is no whole word of a line: it gives -1 and leaves the selection at 1.
  EXPECT_EQ(zan::SelectLineByLeadingText(dialog_, kCombo, "2000 anything"), 2);
  EXPECT_EQ(SendDlgItemMessage(dialog_, kCombo, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(zan::SelectLineByLeadingText(dialog_, kList, "110"), -1);  // whole words only
  EXPECT_EQ(SendDlgItemMessage(dialog_, kList, LB_GETCURSEL, 0, 0), 1);
}

}  // namespace
