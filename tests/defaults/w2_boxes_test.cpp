// The W-2 box definitions dialog and the field list its payroll-field boxes open.
#include <gtest/gtest.h>

#include "company/general_dialogs.h"
#include "platform/win/dialog.h"
#include "shell/app_state.h"
#include "tests/defaults/defaults_session.h"
#include "tests/support/robot_steps.h"
#include "ui/superlb.h"

namespace {

using namespace defaults_test;
using zan::GeneralModule;
using zan::GetGeneralWord;
using zan::W2FieldControl;
using zan::W2LimitControl;
namespace w2 = zan::w2;
namespace pr = zan::payroll;

constexpr int kW2Line = 5;

int slot_field(const zan::GeneralRecord& r, int slot) { return GetGeneralWord(r, w2::Slot(slot)); }
int slot_federal(const zan::GeneralRecord& r, int slot) { return r[w2::Slot(slot) + w2::slot::kFederalGross]; }

// Payroll fields: 2 FICA, 3 FIT, 4 emptied, 5 blanks only. W-2: slot 3 uses field 2, slot 5
// field 1 from the state gross.
void prepare_fields() {
  zan::GeneralRecord p = Read(GeneralModule::kPayroll);
  zan::PutGeneralText(p, pr::Field(2), 12, "FICA");
  zan::PutGeneralText(p, pr::Field(3), 12, "FIT");
  zan::PutGeneralText(p, pr::Field(4) + 13, 11, "2150");  // settings without a name
  zan::PutGeneralText(p, pr::Field(5), 12, "   ");
  Write(p);
  zan::GeneralRecord b = Read(GeneralModule::kW2);
  zan::PutGeneralWord(b, w2::Slot(3), 2);
  b[w2::Slot(3) + w2::slot::kFederalGross] = 1;
  zan::PutGeneralWord(b, w2::Slot(5), 1);
  Write(b);
}

std::vector<std::string> list_lines() {
  return ui_test::SuperListLines(ui_test::ActiveItem(zan::kW2FieldListControl));
}

int list_selection() {
  return static_cast<int>(SendMessage(ui_test::ActiveItem(zan::kW2FieldListControl), zan::SLB_GETCURSEL, 0, 0));
}

TEST(W2Boxes, TheFieldListChoosesAFieldAndMovesOnToTheLimit) {
  Session s;
  s.prepare = prepare_fields;
  HWND boxes = 0;
  auto box_text = [&boxes](int slot) {
    char text[64] = {};
    GetDlgItemText(boxes, W2FieldControl(slot), text, sizeof text);
    return std::string(text);
  };
  s.steps.Defaults(kW2Line)
      .Do([&] {
        boxes = GetActiveWindow();
        EXPECT_EQ(Caption(), "W-2 Form Box Definitions");
        EXPECT_EQ(Text(W2FieldControl(1)), "");
        EXPECT_EQ(Text(W2FieldControl(3)), "2 FICA");
        EXPECT_EQ(Text(W2FieldControl(5)), "11 State Gross");
        Click(W2FieldControl(1));
      })
      .Do([&] {
        EXPECT_EQ(Caption(), "Select Field:");
        // The emptied field 4 is left out; the blanks-only field 5 is listed.
        EXPECT_EQ(list_lines(), (std::vector<std::string>{"1 Fed Gross", "2 FICA", "3 FIT", "5    ",
                                                           "11 State Gross", " "}));
        EXPECT_EQ(list_selection(), 6);  // the empty box stands for the blank line
        Key(VK_HOME);
      })
      .Do([&] {
        EXPECT_EQ(box_text(1), "1 Fed Gross");  // shown in the box at once
        Key(VK_RETURN);
      })
      .Do([&] {
        EXPECT_EQ(GetActiveWindow(), boxes);
        EXPECT_EQ(Text(W2FieldControl(1)), "1 Fed Gross");
        EXPECT_EQ(GetFocus(), ui_test::ActiveItem(W2LimitControl(1)));
        Click(W2FieldControl(5));
      })
      .Do([&] {
        EXPECT_EQ(list_selection(), 5);  // the box's own text
        Key(VK_ESCAPE);                  // Cancel: the box is emptied
      })
      .Do([&] {
        EXPECT_EQ(Text(W2FieldControl(5)), "");
        EXPECT_EQ(GetFocus(), ui_test::ActiveItem(W2LimitControl(5)));
        Click(W2FieldControl(4));
      })
      .Do([&] {
        Key(VK_HOME);
        Key(VK_DOWN);
        Key(VK_DOWN);
        Key(VK_TAB);  // onto the hidden edit: the list ends with the selection
      })
      .Do([&] {
        EXPECT_EQ(Text(W2FieldControl(4)), "3 FIT");
        EXPECT_EQ(GetFocus(), ui_test::ActiveItem(W2LimitControl(4)));
      })
      .Fill(W2LimitControl(4), "7000000")
      .Fill(zan::kW2StateName, "CA")
      .Fill(zan::kW2Locality, "SAN FRANCISCO")  // a name keeps 12 characters
      .Fill(zan::kW2Box16Name, "SDI")
      .Do([] {
        Click(zan::W2SubtractControl(4, 10));
        Click(zan::W2SubtractControl(9, 2));
      })
      .Do([] { Click(IDOK); });
  s.check = [] {
    const zan::GeneralRecord r = Read(GeneralModule::kW2);
    EXPECT_EQ(slot_field(r, 1), 1);
    EXPECT_EQ(slot_federal(r, 1), 1);
    EXPECT_EQ(slot_field(r, 3), 2);
    EXPECT_EQ(slot_field(r, 4), 3);
    EXPECT_EQ(slot_federal(r, 4), 1);
    EXPECT_DOUBLE_EQ(zan::GetGeneralAmount(r, w2::Slot(4) + w2::slot::kLimit), 70000.0);
    EXPECT_EQ(r[w2::Slot(4) + w2::slot::Subtract(10)], 1);
    EXPECT_EQ(r[w2::Slot(9) + w2::slot::Subtract(2)], 1);
    EXPECT_EQ(slot_field(r, 5), 0);
    EXPECT_EQ(zan::GetGeneralText(r, w2::kStateName, 13), "CA");
    EXPECT_EQ(zan::GetGeneralText(r, w2::kLocality, 13), "SAN FRANCISC");
    EXPECT_EQ(zan::GetGeneralText(r, w2::kBox16Name, 13), "SDI");
  };
  EXPECT_TRUE(RunSession(std::move(s)).empty());
}

// What OK stores from the text a payroll-field box holds.
TEST(W2Boxes, TheBoxTextsLeadingNumberNamesTheField) {
  struct Case {
    const char* text;
    int field;
    int federal;
  };
  static constexpr Case kCases[] = {
      {"State", 0, 0},           // no number: the box is not used
      {"11 State Gross", 1, 0},  // field 1 from the state gross
      {"1 Fed Gross", 1, 1},
      {"  7 Tips", 7, 1},
      {"42 Nothing", 0, 0},      // names no payroll field
      {"", 0, 0},
  };
  Session s;
  s.command = [] { (void)zan::EditW2Boxes(zan::App().main_window); };
  s.steps.Do([] {
    // Texts put into the boxes directly, as no list would offer some of them.
    for (int i = 0; i < static_cast<int>(std::size(kCases)); ++i) {
      SetWindowText(ui_test::ActiveItem(W2FieldControl(i + 1)), kCases[i].text);
    }
    Click(IDOK);
  });
  s.check = [] {
    const zan::GeneralRecord r = Read(GeneralModule::kW2);
    for (int i = 0; i < static_cast<int>(std::size(kCases)); ++i) {
      SCOPED_TRACE(kCases[i].text);
      EXPECT_EQ(slot_field(r, i + 1), kCases[i].field);
      EXPECT_EQ(slot_federal(r, i + 1), kCases[i].federal);
    }
  };
  EXPECT_TRUE(RunSession(std::move(s)).empty());
}

}  // namespace
