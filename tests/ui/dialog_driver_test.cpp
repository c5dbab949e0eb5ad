// A maintenance dialog of its own (a small in-memory file of ID and name, with the lock
// and status a keyed file gives) run through the dialog driver, driven by the robot.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/memory_table.h"
#include "shell/help.h"
#include "tests/support/robot_steps.h"
#include "tests/ui/ui_fixture.h"
#include "ui/dialog_driver.h"
#include "ui/superlb.h"

namespace {

using ui_test::ActiveItem;
using ui_test::ActiveItemText;
using ui_test::ClickAt;
using ui_test::PressKey;
using ui_test::TypeText;

// Drives the dialog driver through maintenance cycles, with a map in place of a data file and
// robot steps in place of a user. A test fills `file_` and calls Run, which sets up the robot and
// then the dialog; the driver answers the robot's input by sending steps to test_callback, which
// works on the same `file_` through a pointer carried in the module data. Why a read failed
// travels apart from the callback's true or false, through the status reader set in SetUp. Once
// the dialog has ended, the test compares records, counters and messages.
enum Id { kSave = 1, kExit = 2, kErase = 3, kHelp = 4, kIdField = 10, kList = 11, kName = 12 };
constexpr int kKeyWidth = 8;

// The records a test dialog maintains, and what the driver asked of it.
struct TestFile {
  std::map<std::string, std::string> records;  // ID -> name
  std::set<std::string> locked_by_other_copy;
  bool on_demand = false;
  WORD last_status = 0;
  // The record as last read or taken from the screen; the save and erase steps work on it, not on
  // the dialog's fields.
  std::string in_hand_id, in_hand_name;
  int next_line_calls = 0;
  int padded_keys = 0;  // list keys handed over with the blanks of the line's key columns
  int releases = 0;
  int helps = 0;
  bool ended = false;

  // Pads the ID with blanks to eight columns, so "A100" gets four before the name. resize would
  // also cut a longer ID, so test IDs must fit kKeyWidth.
  static std::string line(const std::string& id, const std::string& name) {
    std::string l = id;
    l.resize(kKeyWidth, ' ');
    return l + name;
  }
};

// The module data holds the bytes of a pointer, not a TestFile, so what the callback changes is
// the fixture's own object.
TestFile* file_of(zan::MaintenanceBlock* b) {
  TestFile* f = nullptr;
  std::memcpy(&f, b->module_data, sizeof f);
  return f;
}

std::string item_text(HWND dialog, int id) {
  char buffer[256] = {};
  GetDlgItemText(dialog, id, buffer, sizeof buffer);
  return buffer;
}

void put_line(LPARAM buffer, const std::string& text) { std::strcpy(reinterpret_cast<char*>(buffer), text.c_str()); }

// What the result means depends on the step: success for reads and saves, a plain yes or no for
// kModified, the on-demand choice for kCount.
bool test_callback(zan::MaintenanceStep step, zan::MaintenanceBlock* b, HWND dialog, WPARAM, LPARAM lParam) {
  using zan::MaintenanceStep;
  // Answered before file_of is used, so this step needs no module data; the broken-template test
  // sets none.
  if (step == MaintenanceStep::kStart) return true;
  TestFile& f = *file_of(b);
  const std::string id(b->current_id);
  switch (step) {
    case MaintenanceStep::kCount:
      b->record_count = static_cast<uint16_t>(f.records.size());
      return f.on_demand;
    case MaintenanceStep::kNextLine:
    case MaintenanceStep::kPreviousLine: {
      ++f.next_line_calls;
      // Keys are compared as stored, as a keyed file compares them.
      const std::string key(b->list_key);
      if (!key.empty() && key.back() == ' ') ++f.padded_keys;
      auto it = f.records.end();
      if (step == MaintenanceStep::kNextLine) {
        // upper_bound gives the first ID after the key, even if the key's own record is gone. With
        // A100 and C300 stored, an empty key gives A100, A100 gives C300, and C300 gives the end.
        it = key.empty() ? f.records.begin() : f.records.upper_bound(key);
      } else {
        // The step back from the key's own place gives the line before; at the first ID there is
        // none, so `it` stays at the end. A padded key would go wrong here: "C300" with blanks
        // sorts after "C300", so the step back would give C300 itself, not A100.
        auto lower = f.records.lower_bound(key);
        if (lower != f.records.begin()) it = std::prev(lower);
      }
      if (it == f.records.end()) return false;
      put_line(lParam, TestFile::line(it->first, it->second));
      // The next call carries on from the line just given. Clearing first and copying one byte
      // less than the size keeps the key terminated and free of blanks.
      std::memset(b->list_key, 0, sizeof b->list_key);
      std::strncpy(b->list_key, it->first.c_str(), sizeof b->list_key - 1);
      return true;
    }
    case MaintenanceStep::kRead: {
      if (f.locked_by_other_copy.count(id)) {
        f.last_status = zan::kStatusRecordInUse;
        return false;
      }
      const auto it = f.records.find(id);
      if (it == f.records.end()) {
        // An unknown ID becomes a new record with an empty name. The status is what tells this
        // apart from a record in use, since both return false.
        f.last_status = zan::kStatusNotFound;
        f.in_hand_id = id;
        f.in_hand_name.clear();
        return false;
      }
      f.last_status = 0;
      f.in_hand_id = id;
      f.in_hand_name = it->second;
      return true;
    }
    case MaintenanceStep::kListLine:
      put_line(lParam, TestFile::line(f.in_hand_id, f.in_hand_name));
      return true;
    case MaintenanceStep::kSaveChanged:
      f.records[f.in_hand_id] = f.in_hand_name;
      return true;
    case MaintenanceStep::kSaveNew:
      if (f.records.count(f.in_hand_id)) return false;  // another copy added it meanwhile
      f.records[f.in_hand_id] = f.in_hand_name;
      return true;
    case MaintenanceStep::kErase:
      f.records.erase(f.in_hand_id);
      return true;
    case MaintenanceStep::kRelease:
      ++f.releases;
      return true;
    case MaintenanceStep::kShow:
      SetDlgItemText(dialog, kName, f.in_hand_name.c_str());
      return true;
    case MaintenanceStep::kTake:
      // After this the screen and the record in hand agree, so kModified says no until the name is
      // edited again.
      f.in_hand_id = id;
      f.in_hand_name = item_text(dialog, kName);
      return true;
    case MaintenanceStep::kValidate:
      if (!item_text(dialog, kName).empty()) return true;
      b->focus_control = kName;
      return false;
    case MaintenanceStep::kModified:
      // Only the name is compared; a different ID in the ID field is no change. For a new record
      // the name in hand is empty, so typing a name counts.
      return item_text(dialog, kName) != f.in_hand_name;
    case MaintenanceStep::kHelp:
      ++f.helps;
      return true;
    case MaintenanceStep::kEnd:
      f.ended = true;
      return true;
    default:
      return false;
  }
}

// GoogleTest makes a new fixture for each test, so records and counters start fresh there, but
// several Run calls within one test see what the earlier ones left in `file_`.
class MaintenanceDialog : public ui_test::DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    file_.records = {{"A100", "Alpha Supply"}, {"C300", "Gamma Tools"}};
    tmpl_.caption = "Vendors";
    tmpl_.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE;
    tmpl_.cx = 240;
    tmpl_.cy = 130;
    auto add = [this](const char* cls, const char* text, int id, int x, int y, int cx, int cy, DWORD style) {
      tmpl_.items.push_back(DialogItemTemplate{cls, text, id, x, y, cx, cy, style});
    };
    // Tab follows the order in which items are added: ID field, list, name. Tests that press Tab
    // twice to reach the name depend on it.
    add("TOV_Edit", "", kIdField, 8, 8, 60, 12, WS_TABSTOP | WS_BORDER);
    add("SuperListBox", "", kList, 8, 24, 120, 70, WS_TABSTOP | WS_BORDER | WS_VSCROLL | zan::kSuperListOnDemand);
    add("TOV_Edit", "", kName, 136, 24, 96, 12, WS_TABSTOP | WS_BORDER);
    add("DefButton", "&Save", kSave, 8, 108, 50, 14, WS_TABSTOP | WS_GROUP);
    add("DefButton", "E&xit", kExit, 64, 108, 50, 14, WS_TABSTOP);
    add("DefButton", "&Erase", kErase, 120, 108, 50, 14, WS_TABSTOP);
    add("DefButton", "&Help", kHelp, 176, 108, 50, 14, WS_TABSTOP);
    // The lambda holds `this`, so TearDown takes the reader out before the fixture is destroyed;
    // one left in place would point at a dead object.
    zan::SetFileStatusReader([this](WORD) { return file_.last_status; });
  }
  void TearDown() override {
    zan::SetFileStatusReader(nullptr);
    DialogFixture::TearDown();
  }
  // Runs the dialog with the robot's steps; the file travels in the block's module data.
  int Run(std::vector<std::function<void()>> steps, const char* initial_id = "") {
    // The robot must exist first, because RunMaintenanceDialog returns only when the dialog has
    // ended and the steps have to act while it is open.
    ui_test::RobotSteps robot(std::move(steps));
    zan::MaintenanceSetup setup;
    setup.dialog_template = &tmpl_;
    setup.callback = [](zan::MaintenanceStep step, zan::MaintenanceBlock* b, HWND d, WPARAM w, LPARAM l) {
      return test_callback(step, b, d, w, l);
    };
    setup.key_width = kKeyWidth;
    setup.list_control = kList;
    setup.id_control = kIdField;
    setup.initial_id = initial_id;
    TestFile* file = &file_;
    setup.module_data = &file;
    setup.module_data_size = sizeof file;
    const int result = zan::RunMaintenanceDialog(setup);
    robot_finished_ = robot.finished();
    return result;
  }
  static std::vector<std::string> Lines() { return ui_test::SuperListLines(ActiveItem(kList)); }
  static void Click(int id) { ClickAt(ActiveItem(id), 5, 5); }

  TestFile file_;
  DialogTemplate tmpl_;
  bool robot_finished_ = false;
};

}  // namespace

namespace {

TEST_F(MaintenanceDialog, NewIdIsSavedAndItsLineAppearsInOrder) {
  std::vector<std::string> lines_before, lines_after;
  int selected = 0;
  const int result = Run({
      [&] {
        lines_before = Lines();
        TypeText("B200");
        Click(kName);  // leaving the ID field: B200 is no record, a new one starts
      },
      [&] {
        TypeText("Beta Goods");
        Click(kSave);
      },
      [&] {
        lines_after = Lines();
        selected = static_cast<int>(SendMessage(ActiveItem(kList), zan::SLB_GETCURSEL, 0, 0));
        EXPECT_EQ(GetFocus(), ActiveItem(kIdField));
        PressKey(VK_ESCAPE, '\x1b');  // Escape ends the dialog like Exit
      },
  });
  EXPECT_TRUE(robot_finished_);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(lines_before, (std::vector<std::string>{"A100    Alpha Supply", "C300    Gamma Tools"}));
  EXPECT_EQ(lines_after, (std::vector<std::string>{"A100    Alpha Supply", "B200    Beta Goods", "C300    Gamma Tools"}));
  EXPECT_EQ(selected, 2);
  EXPECT_EQ(file_.records["B200"], "Beta Goods");
  EXPECT_TRUE(file_.ended);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(MaintenanceDialog, IdsWithWildcardsOrNothingAreRefused) {
  const std::pair<const char*, const char*> cases[] = {
      {"B*", "Illegal character in ID  (no *'s, ?'s, or '+'s allowed)"},
      {"A+1", "Illegal character in ID  (no *'s, ?'s, or '+'s allowed)"},
      {"", "No record was selected.  Please try again."}};
  for (const auto& [id, message] : cases) {
    SCOPED_TRACE(id);
    shown_.clear();
    const auto before = file_.records;
    Run({[&, id = std::string(id)] {
           TypeText(id);
           Click(kName);
           TypeText("Someone");
           Click(kSave);
         },
         [&] {
           EXPECT_EQ(GetFocus(), ActiveItem(kIdField));
           PressKey(VK_ESCAPE, '\x1b');
         }});
    ASSERT_FALSE(Shown().empty());
    // Only the first message is compared, as the typing and Save that follow the refusal may bring
    // more.
    EXPECT_EQ(Shown()[0], message);
    EXPECT_EQ(file_.records, before);
  }
}

TEST_F(MaintenanceDialog, ExitAfterAChangeAsksAndNoLeavesWithoutSaving) {
  answer_ = IDNO;
  std::string shown_name;
  Run({[&] {
         shown_name = ActiveItemText(kName);
         PressKey(VK_TAB, '\t');  // to the list
         PressKey(VK_TAB, '\t');  // to the name
         TypeText("Changed");
       },
       [&] { Click(kExit); }},
      "A100");
  EXPECT_EQ(shown_name, "Alpha Supply");
  EXPECT_EQ(Shown(), (std::vector<std::string>{
                         "You have modified the current record and have not saved it.  Do you want to save this "
                         "record first?"}));
  EXPECT_EQ(file_.records["A100"], "Alpha Supply");
  EXPECT_EQ(file_.releases, 1);
  EXPECT_TRUE(file_.ended);
}

TEST_F(MaintenanceDialog, EraseAsksFirst) {
  // The No round has to come first: it leaves A100 in place for the Yes round to open and erase.
  // The list then goes from two lines to C300 alone.
  for (int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer);
    answer_ = answer;
    shown_.clear();
    std::vector<std::string> lines;
    Run({[] { Click(kErase); },
         [&] {
           lines = Lines();
           PressKey(VK_ESCAPE, '\x1b');
         }},
        "A100");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Are you sure you want to delete this record?"}));
    EXPECT_EQ(file_.records.count("A100"), answer == IDYES ? 0u : 1u);
    EXPECT_EQ(lines.size(), answer == IDYES ? 1u : 2u);
  }
}

TEST_F(MaintenanceDialog, SecondCopyAddingTheSameIdIsAskedToReviewIt) {
  for (int answer : {IDYES, IDNO}) {
    SCOPED_TRACE(answer);
    // Each round needs B200 absent, or typing it would load the record instead of starting a new
    // one. The first round leaves it behind.
    file_.records.erase("B200");
    answer_ = answer;
    shown_.clear();
    std::string name_after;
    Run({[&] {
           TypeText("B200");
           Click(kName);
         },
         [&] {
           // Written straight to the map after kRead has reported B200 as not found. The driver
           // still takes it for new, so kSaveNew finds the ID and returns false, which brings the
           // question.
           file_.records["B200"] = "First copy's";  // the other copy saves B200 meanwhile
           TypeText("Second copy's");
           Click(kSave);
         },
         [&] {
           name_after = ActiveItemText(kName);
           answer_ = IDNO;  // leaving: do not save again
           PressKey(VK_ESCAPE, '\x1b');
         }});
    ASSERT_FALSE(Shown().empty());
    EXPECT_EQ(Shown()[0], "Someone else has already added this record.  Do you want to review it?");
    if (answer == IDYES) {
      EXPECT_EQ(name_after, "First copy's");
      EXPECT_EQ(file_.records["B200"], "First copy's");
    } else {
      EXPECT_EQ(file_.records["B200"], "Second copy's");
    }
  }
}

TEST_F(MaintenanceDialog, RecordInUseLeavesNothingInHand) {
  file_.locked_by_other_copy = {"A100"};
  std::string id_after, name_after;
  HWND focus_after = 0, list = 0;
  Run({[] {
         TypeText("A100");
         Click(kName);  // (Tab would go to the list, which reads nothing)
       },
       [&] {
         id_after = ActiveItemText(kIdField);
         name_after = ActiveItemText(kName);
         focus_after = GetFocus();
         list = ActiveItem(kList);
         PressKey(VK_ESCAPE, '\x1b');
       }});
  EXPECT_EQ(id_after, "");
  EXPECT_EQ(name_after, "");
  EXPECT_EQ(focus_after, list);
  EXPECT_EQ(file_.releases, 0);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(MaintenanceDialog, ChoosingAListLineShowsItsRecord) {
  std::string id_after, name_after;
  Run({[] {
         PressKey(VK_TAB, '\t');  // to the list
         PressKey(VK_DOWN);
       },
       [&] {
         id_after = ActiveItemText(kIdField);
         name_after = ActiveItemText(kName);
         PressKey(VK_ESCAPE, '\x1b');
       }});
  EXPECT_EQ(id_after, "C300");
  EXPECT_EQ(name_after, "Gamma Tools");
}

TEST_F(MaintenanceDialog, OnDemandListStartsWithTwentyLinesAndFetchesWhenPaged) {
  file_.records.clear();
  for (int i = 1; i <= 1000; ++i) {
    char id[16];
    // Four digits with leading zeros make the map's text order the same as the number order, so
    // V0040 is the 40th line and V1000 the last.
    std::snprintf(id, sizeof id, "V%04d", i);
    file_.records[id] = "Vendor " + std::to_string(i);
  }
  file_.on_demand = true;
  int calls_at_start = 0;
  int count = 0;
  std::string line_40;
  Run({[&] {
         calls_at_start = file_.next_line_calls;
         count = static_cast<int>(SendMessage(ActiveItem(kList), zan::SLB_GETCOUNT, 0, 0));
         PressKey(VK_TAB, '\t');
         for (int i = 0; i < 6; ++i) PressKey(VK_NEXT);
       },
       [&] {
         char buffer[256] = {};
         SendMessage(ActiveItem(kList), zan::SLB_GETTEXT, 40, reinterpret_cast<LPARAM>(buffer));
         line_40 = buffer;
         PressKey(VK_ESCAPE, '\x1b');
       }});
  // Twenty fetches fill the list at the start, yet it already reports 1000 lines, the count kCount
  // gave. The six page keys then cause the further fetches.
  EXPECT_EQ(calls_at_start, 20);
  EXPECT_EQ(count, 1000);
  EXPECT_GT(file_.next_line_calls, 20);
  EXPECT_EQ(line_40, "V0040   Vendor 40");
  EXPECT_EQ(file_.padded_keys, 0) << "the list's key reaches the callback without its padding";
}

}  // namespace

namespace {

TEST_F(MaintenanceDialog, WithTheWarningOffChangesAreDroppedWithoutAsking) {
  // The setting outlives the dialog, so it is put back to kAsk before the checks; otherwise tests
  // that expect the question would get none.
  zan::SetUnsavedChangesWarning(zan::UnsavedChangesWarning::kOff);
  Run({[] {
         PressKey(VK_TAB, '\t');
         PressKey(VK_TAB, '\t');
         TypeText("Changed");
       },
       [] { Click(kExit); }},
      "A100");
  zan::SetUnsavedChangesWarning(zan::UnsavedChangesWarning::kAsk);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(file_.records["A100"], "Alpha Supply");
  EXPECT_EQ(file_.releases, 1);
}

TEST_F(MaintenanceDialog, HelpContextIsTheDialogsWhileItRuns) {
  // 5 is the context outside the dialog and must be back afterwards. The setup is written out
  // below because Run takes no help context.
  zan::SetHelpContext(5);
  WORD during = 0;
  tmpl_.caption = "Vendors (help)";
  ui_test::RobotSteps robot({[&] {
    during = zan::CurrentHelpContext();
    Click(kHelp);
  }, [] { PressKey(VK_ESCAPE, '\x1b'); }});
  zan::MaintenanceSetup setup;
  setup.dialog_template = &tmpl_;
  setup.help_context = 321;
  setup.callback = test_callback;
  TestFile* file = &file_;
  setup.module_data = &file;
  setup.module_data_size = sizeof file;
  setup.key_width = kKeyWidth;
  setup.list_control = kList;
  setup.id_control = kIdField;
  EXPECT_EQ(zan::RunMaintenanceDialog(setup), 0);
  EXPECT_EQ(during, 321);
  EXPECT_EQ(zan::CurrentHelpContext(), 5);
  EXPECT_EQ(file_.helps, 1);
}

TEST_F(MaintenanceDialog, DialogThatCannotBeCreatedIsRetriedUntilCancelled) {
  DialogTemplate broken = tmpl_;
  // An unknown window class makes creating the item, and with it the dialog, fail. The three
  // prepared answers mean three attempts: two retries, then Cancel, which gives -1 after three
  // equal messages.
  broken.items.push_back(DialogItemTemplate{"NoSuchClass", "", 99, 0, 0, 10, 10, 0});
  answers_ = {IDRETRY, IDRETRY, IDCANCEL};
  const int entries = zan::MemoryTableEntriesInUse();
  zan::MaintenanceSetup setup;
  setup.dialog_template = &broken;
  setup.callback = test_callback;
  EXPECT_EQ(zan::RunMaintenanceDialog(setup), -1);
  EXPECT_EQ(Shown(), std::vector<std::string>(3, "Dialog box could not be created.  Try closing another application."));
  EXPECT_EQ(zan::MemoryTableEntriesInUse(), entries);  // the pending block is released
}

TEST(MainWindowAndCompany, CompanyNameKeepsFiftyCharacters) {
  zan::SetMainWindowAndCompany(0, std::string(60, 'c'));
  EXPECT_EQ(zan::CompanyName(), std::string(50, 'c'));
  zan::SetMainWindowAndCompany(0, "");
}

}  // namespace

namespace {

TEST_F(MaintenanceDialog, TakingAnotherRecordReleasesTheOneInHand) {
  std::string name_after;
  int releases_after = 0;
  Run({[] {
         TypeText("C300");  // the ID field has the focus with its text selected
         Click(kName);
       },
       [&] {
         name_after = ActiveItemText(kName);
         // Copied inside the step, because ending the dialog releases C300 too and raises the
         // counter to 2.
         releases_after = file_.releases;
         PressKey(VK_ESCAPE, '\x1b');
       }},
      "A100");
  EXPECT_EQ(name_after, "Gamma Tools");
  EXPECT_EQ(releases_after, 1);  // A100's lock
  EXPECT_EQ(file_.releases, 2);  // and C300's at Exit
  EXPECT_TRUE(Shown().empty());
}

}  // namespace
