// The framework's controls in a dialog, driven by keys as the user presses them.
#include <gtest/gtest.h>

#include "foundation/date_items.h"
#include "platform/win/controls_def.h"
#include "tests/ui/ui_fixture.h"
#include "ui/controls.h"
#include "ui/superlb.h"

namespace {

using ui_test::Commands;

// The ids do not follow the tab order at the end: the dialog lists Save (24), then Redirect (23),
// then the last field (25).
enum Id { kName = 10, kAmount = 11, kDate = 12, kDebit = 13, kCredit = 14, kMemo = 15, kKill = 16,
          kList = 17, kCheck = 18, kRadio1 = 19, kRadio2 = 20, kRadio3 = 21, kPass = 22, kRedirect = 23,
          kSave = 24, kLast = 25 };

constexpr DWORD kTab = WS_TABSTOP;

// One dialog holds all the controls, since most tests are about how the focus passes between
// neighbours. The order of the entries in Open is the tab order, so moving an entry changes the
// expected results. WS_GROUP on the first radio button opens the group, and WS_GROUP on the
// PassThru entry closes it.
class Controls : public ui_test::DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    Open({
        {"TOV_Edit", "", kName, 5, 5, 80, 12, kTab | WS_BORDER},
        {"TOV_Real", "", kAmount, 5, 20, 80, 12, kTab | WS_BORDER},
        {"TOV_EditDate", "", kDate, 5, 35, 80, 12, kTab | WS_BORDER},
        {"TOV_EditDr", "", kDebit, 5, 50, 60, 12, kTab | WS_BORDER},
        {"TOV_EditCr", "", kCredit, 70, 50, 60, 12, kTab | WS_BORDER},
        {"TOV_Edit", "", kMemo, 5, 65, 80, 12, kTab | WS_BORDER},
        {"TOV_EditWithKill", "", kKill, 5, 80, 80, 12, kTab | WS_BORDER},
        {"TOV_Listbox", "", kList, 100, 5, 60, 40, kTab | WS_BORDER | LBS_NOTIFY},
        {"TOV_CHECK", "Check", kCheck, 100, 50, 60, 10, kTab | BS_AUTOCHECKBOX},
        {"TOV_Radio", "One", kRadio1, 100, 65, 50, 10, kTab | WS_GROUP | BS_RADIOBUTTON},
        {"TOV_Radio", "Two", kRadio2, 100, 77, 50, 10, BS_RADIOBUTTON},
        {"TOV_Radio", "Three", kRadio3, 100, 89, 50, 10, BS_RADIOBUTTON},
        {"PassThru", "", kPass, 0, 0, 0, 0, kTab | WS_GROUP},
        {"DefButton", "&Save", kSave, 100, 120, 50, 14, kTab | BS_PUSHBUTTON},
        {"Redirect", "", kRedirect, 0, 0, 0, 0, kTab},
        {"TOV_Edit", "", kLast, 5, 120, 80, 12, kTab | WS_BORDER},
    });
  }
  void FocusOn(int id) {
    SetFocus(Control(id));
    // Pump handles what the focus change left in the queue, and Clear then drops its
    // notifications, so a test's log starts with its own first key.
    Pump();
    Clear();
  }
};

TEST_F(Controls, NegativeDebitMovesIntoTheCreditField) {
  // Amounts are typed with implied cents: -2500 is -25.00, -25 is -0.25.
  struct Case {
    const char* typed;
    const char* debit;
    const char* credit;
    int focus;
  };
  // Zero and nothing typed come out alike: the debit is left empty and the focus goes on to the
  // credit, ready for an amount there.
  const Case cases[] = {
      {"-2500", "", "25.00", kCredit},
      {"-25", "", "0.25", kCredit},
      {"1234", "12.34", "", kMemo},  // a positive debit skips its credit field
      {"0", "", "", kCredit},
      {"", "", "", kCredit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Both fields are emptied before the focus is set, because an amount left from the last case
    // would send the focus to the other field.
    SetWindowText(Control(kDebit), "");
    SetWindowText(Control(kCredit), "");
    FocusOn(kDebit);
    Type(c.typed);
    Key(VK_TAB, '\t');
    EXPECT_EQ(Text(kDebit), c.debit);
    EXPECT_EQ(Text(kCredit), c.credit);
    EXPECT_EQ(GetFocus(), Control(c.focus));
  }
}

TEST_F(Controls, CreditFieldMirrorsTheDebitField) {
  FocusOn(kCredit);
  Type("-500");
  // The mirrored rule works backwards: -500 typed as a credit is -5.00, and leaving towards the
  // debit field turns it into a debit of 5.00.
  Key(VK_TAB, '\t', true);  // Shift+Tab with a negative credit: it becomes the debit
  EXPECT_EQ(Text(kDebit), "5.00");
  EXPECT_EQ(Text(kCredit), "");
  EXPECT_EQ(GetFocus(), Control(kDebit));

  // Entering the credit field while the debit holds an amount: the credit stays empty
  // and the focus goes back to the debit.
  Key(VK_TAB, '\t');  // positive debit: past the credit field
  EXPECT_EQ(GetFocus(), Control(kMemo));
  // The focus is set from code here, not by a key, so the field itself has to send it back; Pump
  // lets that happen.
  SetFocus(Control(kCredit));
  Pump();
  EXPECT_EQ(GetFocus(), Control(kDebit));

  // A positive credit going backwards skips the debit field.
  SetWindowText(Control(kDebit), "");
  // The debit was emptied first: with its 5.00 still there, this focus would go straight back to
  // it.
  FocusOn(kCredit);
  Type("700");
  // Shift+Enter goes backwards as Shift+Tab does. The 7.00 stays in the credit, and the focus
  // passes over the debit to the date.
  Key(VK_RETURN, '\r', true);
  EXPECT_EQ(Text(kCredit), "7.00");
  EXPECT_EQ(GetFocus(), Control(kDate));
  // Entering the debit field while the credit has an amount sends the focus to the credit.
  Key(VK_TAB, '\t');
  EXPECT_EQ(GetFocus(), Control(kCredit));
  EXPECT_EQ(Text(kDebit), "");
}

TEST_F(Controls, RealFieldShowsTheAmountWhenLeft) {
  // Without a decimal point the last two digits are cents, so 1234 shows as 12.34 and -5 as -0.05.
  // With a point the number is taken as typed: 12.5 becomes 12.50. Commas are accepted, and text
  // that is no number shows as 0.00.
  const std::pair<const char*, const char*> cases[] = {{"1234", "12.34"}, {"-5", "-0.05"}, {"12.5", "12.50"},
                                                       {"1,234.00", "1,234.00"}, {"abc", "0.00"}};
  for (const auto& [typed, shown] : cases) {
    SCOPED_TRACE(typed);
    FocusOn(kAmount);
    Type(typed);
    Key(VK_TAB, '\t');
    EXPECT_EQ(Text(kAmount), shown);
    EXPECT_EQ(GetFocus(), Control(kDate));
  }
}

TEST_F(Controls, DateFieldEditsTheShortTextAndShowsTheLongOne) {
  zan::SetDlgItemDate(dialog_, kDate, zan::MakeDate(3, 15, 1994));
  const std::string long_text = Text(kDate);
  FocusOn(kDate);
  const std::string short_text = Text(kDate);
  EXPECT_NE(short_text, long_text);
  // EM_GETSEL answers with the start in the low word and the end in the high word. From 0 to the
  // length means all of the short text is selected, so typing replaces it.
  EXPECT_EQ(SendMessage(Control(kDate), EM_GETSEL, 0, 0), static_cast<LRESULT>(MAKELONG(0, short_text.size())));
  Key(VK_TAB, '\t');
  EXPECT_EQ(Text(kDate), long_text);
  zan::Date read{};
  ASSERT_TRUE(zan::GetDlgItemDate(dialog_, kDate, &read));
  // The date must survive the change from long text to short and back without an edit.
  EXPECT_EQ(read, zan::MakeDate(3, 15, 1994));
}

TEST_F(Controls, TabEnterAndTheirShiftedFormsMoveThroughTheDialog) {
  // (start, key, shift, focus after): PassThru and Redirect are tab stops the user never
  // stays on... PassThru hands on in the direction the focus came from.
  struct Move {
    int from;
    WORD key;
    bool shift;
    int to;
  };
  // Shift+Tab from Save and Tab from the first radio button are the two ways over PassThru. A
  // single fixed direction would fail one of them. Radio buttons 2 and 3 have no tab stop, so Tab
  // leaves the group from the first one.
  const Move moves[] = {
      {kName, VK_RETURN, false, kAmount}, {kAmount, VK_RETURN, true, kName},
      {kMemo, VK_TAB, true, kCredit},     {kList, VK_RETURN, true, kKill},
      {kCheck, VK_RETURN, false, kRadio1}, {kCheck, VK_TAB, true, kList},
      {kRadio1, VK_TAB, false, kSave},    {kSave, VK_TAB, true, kRadio1},
      {kSave, VK_RETURN, true, kRadio1},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(testing::Message() << m.from << " key " << m.key << (m.shift ? " shift" : ""));
    FocusOn(m.from);
    Key(m.key, m.key == VK_TAB ? '\t' : '\r', m.shift);
    EXPECT_EQ(GetFocus(), Control(m.to));
  }
}

TEST_F(Controls, EscapeAndControlCCancelTheDialog) {
  // FocusOn clears the log in each round, so the comparison demands exactly one IDCANCEL for one
  // Escape. The same dialog serves the next id, so the command must not close it here.
  for (int id : {kName, kAmount, kList, kCheck, kSave}) {
    SCOPED_TRACE(id);
    FocusOn(id);
    Key(VK_ESCAPE, '\x1b');
    EXPECT_EQ(log_, (Commands{{IDCANCEL, 0}}));
  }
  FocusOn(kList);
  // Control+C arrives as character 3, and the list must treat it as it treats Escape.
  Key('C', '\x03');
  EXPECT_EQ(log_, (Commands{{IDCANCEL, 0}}));
}

TEST_F(Controls, FocusChangesAreReported) {
  FocusOn(kName);
  Key(VK_TAB, '\t');
  // The field being left reports first, then the one gaining the focus. Code that checks a value
  // on loss can count on that order.
  EXPECT_EQ(Logged({zan::kEditGainedFocus, zan::kEditLostFocus}),
            (Commands{{kName, zan::kEditLostFocus}, {kAmount, zan::kEditGainedFocus}}));
  FocusOn(kKill);
  Key(VK_RETURN, '\r');
  // The kill field reports its own key before it reports losing the focus, so a handler can still
  // act while the field is current.
  EXPECT_EQ(Logged({zan::kEditKillKey, zan::kEditLostFocus, zan::kControlGainedFocus}),
            (Commands{{kKill, zan::kEditKillKey}, {kKill, zan::kEditLostFocus}, {kList, zan::kControlGainedFocus}}));
  FocusOn(kList);
  Key(VK_TAB, '\t');
  EXPECT_EQ(Logged({zan::kControlGainedFocus}), (Commands{{kCheck, zan::kControlGainedFocus}}));
  FocusOn(kSave);
  Key(VK_TAB, '\t');  // over the Redirect field, which reports both its focus changes
  // Save is no edit field, so leaving it adds no edit notification and Redirect's gain stands
  // alone.
  EXPECT_EQ(Logged({zan::kEditGainedFocus, zan::kEditLostFocus}),
            (Commands{{kRedirect, zan::kEditGainedFocus}}));
  EXPECT_EQ(GetFocus(), Control(kRedirect));
  Clear();
  Key(VK_TAB, '\t');  // it leaves the keys to the dialog
  EXPECT_EQ(GetFocus(), Control(kLast));
  EXPECT_EQ(Logged({zan::kEditGainedFocus, zan::kEditLostFocus}),
            (Commands{{kRedirect, zan::kEditLostFocus}, {kLast, zan::kEditGainedFocus}}));
}

TEST_F(Controls, RadioButtonsCheckWithTheFocusAndMoveWithArrows) {
  FocusOn(kCheck);
  Key(VK_TAB, '\t');
  EXPECT_EQ(GetFocus(), Control(kRadio1));
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kRadio1), static_cast<UINT>(BST_CHECKED));
  // Code 0 is BN_CLICKED: gaining the focus by Tab must look to the dialog like a click on the
  // button.
  EXPECT_EQ(Logged({0}), (Commands{{kRadio1, 0}}));
  // Down goes from the first button to the second, and Right from there to the third; both arrows
  // mean forward.
  Key(VK_DOWN);
  Key(VK_RIGHT);
  EXPECT_EQ(GetFocus(), Control(kRadio3));
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kRadio1), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kRadio2), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kRadio3), static_cast<UINT>(BST_CHECKED));
  Key(VK_UP);
  EXPECT_EQ(GetFocus(), Control(kRadio2));
  // The focus is still on the second button, so this shows that clearing the others does not
  // depend on a focus change.
  CheckDlgButton(dialog_, kRadio1, BST_CHECKED);  // checking one unchecks the others
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kRadio2), static_cast<UINT>(BST_UNCHECKED));
}

TEST_F(Controls, DefButtonBecomesTheDefaultWithTheFocus) {
  FocusOn(kRadio1);
  Key(VK_TAB, '\t');
  ASSERT_EQ(GetFocus(), Control(kSave));
  // DM_GETDEFID puts the id in the low word and a flag in the high word, so the flag has to be cut
  // off before comparing.
  EXPECT_EQ(LOWORD(static_cast<DWORD>(SendMessage(dialog_, DM_GETDEFID, 0, 0))), kSave);
}

TEST_F(Controls, LinkedListScrollsWhileTheUserTypesAnId) {
  // For a child window the menu argument carries the control id, here 90, which the notifications
  // below are expected to bear.
  const HWND list = CreateWindow("SuperListBox", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 170, 5, 60, 60,
                                 dialog_, static_cast<HMENU>(90), GetProgramInstance(), nullptr);
  ASSERT_NE(list, 0);
  for (const char* line : {"A100", "A200", "A300"}) SendMessage(list, zan::SLB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
  // This ties the list to the name field. The arrow keys pressed in the field then move the
  // selection in the list.
  SendMessage(Control(kName), zan::kLinkListMessage, list, 0);
  FocusOn(kName);
  Type("A");
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(SendMessage(list, zan::SLB_GETCURSEL, 0, 0), 3);
  EXPECT_EQ(GetDlgCtrlID(list), 90);
  EXPECT_EQ(Logged({zan::SLN_SELCHANGE}), (Commands{{90, zan::SLN_SELCHANGE}, {90, zan::SLN_SELCHANGE}}));
  Key(VK_UP);
  EXPECT_EQ(SendMessage(list, zan::SLB_GETCURSEL, 0, 0), 2);
  // Through all of this the focus and the typed text stay with the name field; the list moves
  // without taking either.
  EXPECT_EQ(GetFocus(), Control(kName));
  EXPECT_EQ(Text(kName), "A");
}

}  // namespace
