// Payroll Tax Table Entry (Maintain / Payroll Tax Tables...) and Load tax tables
// (System / Load tax tables...), driven through dialogs 177 and 198.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "company/general_records.h"
#include "payroll/taxtable_access.h"
#include "payroll/taxtable_maintenance.h"
#include "platform/dos/dos.h"
#include "platform/win/window.h"
#include "shell/zanmain.h"
#include "tests/masters/masters_fixture.h"
#include "tests/support/robot_steps.h"
#include "tests/support/tax_table_files.h"

namespace {

using namespace masters_test;
namespace ids = zan::tax_table_ids;
using zan::TaxTable;

// The helpers read whatever window is active when they run, so they are only meaningful in a step
// that runs while the dialog is in front.
bool checked(int id) { return IsDlgButtonChecked(GetActiveWindow(), id) == BST_CHECKED; }
// IsWindowVisible takes the parent windows into account too, so true means that both the dialog
// and the control are showing.
bool visible(int id) { return IsWindowVisible(ui_test::ActiveItem(id)) != 0; }
std::string text(int id) { return ui_test::ActiveItemText(id); }

// Returns a step for the run instead of acting at once. The ID is captured by value because the
// step runs later, when the caller's temporary string is gone.
std::function<void()> open_table(const std::string& tax_id) {
  return [tax_id] {
    Fill(ids::kTaxId, tax_id);
    // Clicking the name field takes the focus out of the Tax ID. The table's values are read in
    // the step after this one, not in the same step.
    Click(ids::kName);
  };
}

// The independent reader's lines for `tax_ids` of the company's TAXTABLE.DAT (a step
// inside the program: the company directory is current).
std::vector<std::string> reader_lines(const std::vector<std::string>& tax_ids) {
  // The reader is a process of the host system, so it needs the host folder that stands for drive
  // C and not a DOS path.
  const std::string host = zan::dos::DriveFolder('C') + "/ZAN/TEST/TAXTABLE.DAT";
  std::string command = std::string("python3 ") + ZAN_SOURCE_DIR + "/tests/masters/tax_table_reader.py " +
                        ZAN_BINARY_DIR + "/zantrel-db '" + host + "'";
  // The quotes keep an ID with a blank, such as FICA EE, together as one argument.
  for (const std::string& id : tax_ids) command += " '" + id + "'";
  std::vector<std::string> lines;
  FILE* pipe = popen(command.c_str(), "r");
  // A reader that cannot be started gives an empty list, which then fails the caller's comparison
  // of lines.
  if (pipe == nullptr) return lines;
  char line[512];
  // Each read takes at most 511 characters, so a longer line would arrive as two entries.
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::string l(line);
    while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
    lines.push_back(l);
  }
  // A reader that ends with an error fails the test here, but the lines read so far are still
  // returned, so the caller's comparison shows how far it got.
  EXPECT_EQ(pclose(pipe), 0);
  return lines;
}

// The steps only collect what the dialog shows. The checks come after RunCommand has returned, so
// a failed one cannot leave the dialog open.
TEST(TaxTableEntry, TheListAndTheControlsOfEachType) {
  MasterRun run;
  run.command = zan::kCmdTaxTables;
  std::vector<std::string> lines;
  // Holds copies of the control states and texts, because the controls can no longer be read once
  // the dialog has closed.
  struct Fit {
    bool withholding, head, percent_visible, floor_visible;
    std::string floors[5], deduction;
  } fit{};
  struct Fica {
    bool other, federal, floor_visible, percent_visible;
    std::string percent, limit;
  } fica{};
  // The steps run inside RunCommand, later than this assignment. What they capture by reference
  // must therefore be declared outside them and live until the command ends.
  run.shell.steps = {
      [&] { lines = ListLines(ids::kList); },
      open_table("FIT H"),
      [&] {
        // The values follow the member order of the struct, and a swapped pair of bools would
        // still compile. The floor controls have consecutive IDs, so kFirstFloor + 4 is the fifth
        // floor.
        fit = {checked(ids::kWithholding), checked(ids::kHeadOfHousehold), visible(ids::kGrossPercent),
               visible(ids::kFirstFloor),
               {text(ids::kFirstFloor), text(ids::kFirstFloor + 1), text(ids::kFirstFloor + 2),
                text(ids::kFirstFloor + 3), text(ids::kFirstFloor + 4)},
               text(ids::kDeduction)};
        Snapshot("tax_table_fit_h");
      },
      open_table("FICA EE"),
      [&] {
        // Here the floor's visibility comes before the percentage's, the reverse of the order used
        // for FIT H above.
        fica = {checked(ids::kOther), checked(ids::kFederal), visible(ids::kFirstFloor), visible(ids::kGrossPercent),
                text(ids::kGrossPercent), text(ids::kLimit)};
        Snapshot("tax_table_fica_ee");
        Click(ids::kExit);
      },
  };
  RunCommand(&run);
  EXPECT_TRUE(run.shell.boxes.empty());
  // The lines come in Tax ID order, with the ID padded to nine columns: "CASDI" gets four blanks
  // and "FICA EE" two before the name starts.
  EXPECT_EQ(lines, (std::vector<std::string>{"CASDI    CASDI 89", "CASETT   CASETT 89", "CASIT H  CASIT 89",
                                              "CASIT M  CASIT 89", "CASIT S  CASIT 89", "CASUI    CASUI 89",
                                              "FICA EE  FICA EE 89", "FICA ER  FICA ER 89", "FIT H    FIT 89",
                                              "FIT M    FIT 89", "FIT S    FIT 89", "FUTA     FUTA 89"}));
  EXPECT_TRUE(fit.withholding && fit.head && fit.floor_visible);
  // A withholding table shows floors and no gross percentage. The FICA EE checks below expect the
  // opposite for an Other table.
  EXPECT_FALSE(fit.percent_visible);
  EXPECT_EQ(fit.floors[0], "1,100.00");
  EXPECT_EQ(fit.floors[1], "19,650.00");
  EXPECT_EQ(fit.floors[2], "46,000.00");
  EXPECT_EQ(fit.floors[3], "105,430.00");
  // A floor of zero is shown as 0.00 and not as an empty box.
  EXPECT_EQ(fit.floors[4], "0.00");
  EXPECT_EQ(fit.deduction, "2,000.00");
  EXPECT_TRUE(fica.other && fica.federal && fica.percent_visible);
  EXPECT_FALSE(fica.floor_visible);
  EXPECT_EQ(fica.percent, "7.51");
  EXPECT_EQ(fica.limit, "48,000.00");
}

// Tax IDs with blanks past the list's first lines: the lines fetched on demand follow on
// from an ID with a blank, and choosing such a line opens that table; a new ID starts as a
// withholding table even after an Other table was shown.
TEST(TaxTableEntry, IdsWithBlanksSurvivePagingAndSelectionAndANewEntryIsWithholding) {
  MasterRun run;
  run.command = zan::kCmdTaxTables;
  // The added tables must be in the file before the dialog reads its list, so they are written in
  // the seed.
  run.seed = [] {
    zan::FileHandle file = 0;
    ASSERT_TRUE(zan::DbOpen(&file, "TAXTABLE.DAT", zan::OpenMode::kShared));
    for (int n = 1; n <= 30; ++n) {
      // Starting from a complete default table leaves only the ID and the name to change.
      TaxTable t = zan::testing::DefaultTaxTable("FUTA");
      char text[16];
      // Two digits make the text order equal to the number order: "X S 02" sorts before "X S 10",
      // which the checks by index below rely on.
      std::snprintf(text, sizeof text, "X S %02d", n);
      t.set_tax_id(text);
      std::snprintf(text, sizeof text, "X %02d 89", n);
      t.set_name(text);
      ASSERT_TRUE(zan::DbInsert(file, t.bytes));
    }
    // The handle is closed before the command starts, so the dialog works with the file on its
    // own.
    zan::DbClose(&file);
  };
  std::vector<std::string> lines;
  std::string name;
  bool new_is_withholding = false, new_floor_visible = false;
  // FICA EE is opened first so that an Other table is on show when the unknown ID NEW 1 is
  // entered. Without it the test could not tell a reset type from one that was left over.
  run.shell.steps = {
      [&] { lines = ListLines(ids::kList); },
      open_table("FICA EE"),
      open_table("NEW 1"),
      [&] {
        // Both buttons are looked at, so a state with both types checked at once would fail as
        // well.
        new_is_withholding = checked(ids::kWithholding) && !checked(ids::kOther);
        new_floor_visible = visible(ids::kFirstFloor);
        Fill(ids::kTaxId, "X S 29");
        Click(ids::kName);
      },
      [&] {
        name = text(ids::kName);
        Click(ids::kExit);
      },
  };
  RunCommand(&run);
  EXPECT_TRUE(run.shell.boxes.empty());
  ASSERT_EQ(lines.size(), 42u);
  // The default tables take indexes 0 to 11 and their IDs all sort before X, so index 12 is the
  // first added table.
  EXPECT_EQ(lines[12], "X S 01   X 01 89");
  EXPECT_EQ(lines[41], "X S 30   X 30 89");
  EXPECT_TRUE(new_is_withholding);
  EXPECT_TRUE(new_floor_visible);
  // The name belongs to number 29 alone, so the whole ID was used for the lookup. An ID cut at a
  // blank would be the same for all 30 tables.
  EXPECT_EQ(name, "X 29 89");
}

// The subtract boxes carry the payroll fields' descriptions; an undescribed field's box is
// hidden, and its flag survives a save.
TEST(TaxTableEntry, SubtractBoxesShowDescribedFieldsAndHiddenFlagsStay) {
  MasterRun run;
  run.command = zan::kCmdTaxTables;
  run.seed = [] {
    zan::GeneralRecord r{};
    ASSERT_TRUE(zan::ReadModuleDefaultsForChange(r, static_cast<uint16_t>(zan::GeneralModule::kPayroll)));
    // Fields 2, 4 and 10 get descriptions. Field 3 is left without one on purpose, because its box
    // has to stay hidden.
    for (const auto& [field, description] : {std::pair{2, "FICA"}, std::pair{4, "FIT"}, std::pair{10, "Pension"}}) {
      // Each field has its own block in the payroll defaults, so the place is the start of that
      // block plus the offset of the description in it.
      zan::PutGeneralText(r, zan::payroll::Field(field) + zan::payroll::field::kDescription,
                          zan::payroll::field::kDescriptionSize, description);
    }
    ASSERT_TRUE(zan::WriteModuleDefaultsBack(r, zan::RecordChanged::kChanged));
    zan::FileHandle file = 0;
    ASSERT_TRUE(zan::DbOpen(&file, "TAXTABLE.DAT", zan::OpenMode::kShared));
    TaxTable fica;
    ASSERT_TRUE(zan::GetTaxTable(file, "FICA EE", zan::kLockBias, &fica));
    fica.set_subtract(3, true);  // field 3 has no description
    ASSERT_TRUE(zan::DbUpdate(file, fica.bytes));
    zan::DbClose(&file);
  };
  std::vector<std::string> shown;
  run.shell.steps = {
      open_table("FICA EE"),
      [&] {
        // The boxes start at field 2, so field f has control kFirstSubtract + f - 2. Field 4 gives
        // kFirstSubtract + 2, the box clicked below.
        for (int f = 2; f <= 10; ++f) {
          const int box = ids::kFirstSubtract + f - 2;
          // An entry is the field number and the box text, with " x" added when the box is
          // checked. The expected "2 FICA" therefore also says that the box is clear.
          if (visible(box)) shown.push_back(std::to_string(f) + " " + text(box) + (checked(box) ? " x" : ""));
        }
        Click(ids::kFirstSubtract + 2);  // FIT
        Snapshot("tax_table_subtract");
        Click(ids::kSave);
      },
      [] { Click(ids::kExit); },
  };
  TaxTable saved;
  // Added behind the Exit step, so it reads the record as stored and not what the dialog still
  // holds.
  run.shell.steps.push_back([&] { (void)zan::ReadTaxTable("FICA EE", &saved); });
  RunCommand(&run);
  EXPECT_TRUE(run.shell.boxes.empty());
  EXPECT_EQ(shown, (std::vector<std::string>{"2 FICA", "4 FIT", "10 Pension"}));
  // Flag 3 was set in the seed and has no visible box, so a save that took the flags from the
  // visible boxes alone would lose it.
  EXPECT_TRUE(saved.subtract(3));
  EXPECT_TRUE(saved.subtract(4));
  EXPECT_FALSE(saved.subtract(2));
}

// FICA EE made a withholding table and CASIT S an Other table: each save writes its new
// type's body and zeroes the rest, as an independent reader of the records sees them.
TEST(TaxTableEntry, ATypeSwitchAndSaveLeavesZerosBeyondTheNewTypesBody) {
  // The type is switched in a step of its own, so that the fields of the new type are filled in by
  // the step after it.
  MasterRun run;
  run.command = zan::kCmdTaxTables;
  std::vector<std::string> lines;
  run.shell.steps = {
      open_table("FICA EE"),
      [] { Click(ids::kWithholding); },
      [] {
        Click(ids::kMarried);
        // Only the first floor is entered. The other six must come out as 0.00, with nothing left
        // of the old Other body.
        Fill(ids::kFirstFloor, "1000.00");
        Click(ids::kSave);
      },
      open_table("CASIT S"),
      [] { Click(ids::kOther); },
      [] {
        Fill(ids::kGrossPercent, "7.00");
        Fill(ids::kLimit, "9000.00");
        Click(ids::kSave);
      },
      [] { Click(ids::kExit); },
      [&] { lines = reader_lines({"FICA EE", "CASIT S", "FIT S"}); },
  };
  RunCommand(&run);
  EXPECT_TRUE(run.shell.boxes.empty());
  // The second column is the stored type, 12 for withholding and 10 for Other. FIT S was not
  // touched and shows that the two saves left a neighbouring table as it was.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "FICA EE|12|zero|which 1 status 1 floors 1000.00,0.00,0.00,0.00,0.00,0.00,0.00",
                       "CASIT S|10|zero|which 0 gross 7.00% limit 9000.00 flags 000000000",
                       "FIT S|12|zero|which 1 status 0 floors 1100.00,19650.00,46000.00,105430.00,0.00,0.00,0.00"}));
}

// The tables of the load tests: the 1990 file of two tables, and files that are refused.
void write_load_files() {
  // Both tables keep Tax IDs that are already on file and get new names, so the load tests cover
  // tables that share an ID with an existing one.
  TaxTable fica = zan::testing::DefaultTaxTable("FICA EE");
  fica.set_name("FICA EE 90");
  fica.set_gross_percent(7.65);
  fica.set_limit(51300);
  TaxTable fit = zan::testing::DefaultTaxTable("FIT S");
  fit.set_name("FIT 90");
  ASSERT_TRUE(zan::testing::WriteTaxTableFile("NEW90.DAT", {fica, fit}));
  // The bad table comes second, behind a good one. A load that stored tables while still checking
  // them would leave the good one behind.
  TaxTable seven = fit;
  seven.set_type(7);
  ASSERT_TRUE(zan::testing::WriteTaxTableFile("TYPE7.DAT", {fica, seven}));
  ASSERT_TRUE(zan::testing::WriteTaxTableFile("EMPTY.DAT", {}));
  // Keeping the first 5000 bytes of a real table file leaves its start intact, so it is refused as
  // damaged and not as some other kind of file. The source must be longer than that for this to
  // shorten it.
  std::vector<uint8_t> cut = zan::testing::ReadFileBytes("TAXTABLE.DAT");
  cut.resize(5000);
  ASSERT_TRUE(zan::testing::WriteFileBytes("CUT.DAT", cut));
}

TEST(LoadTaxTables, EachBadFileIsNamedAndTheDialogStaysOnTheFileName) {
  MasterRun run;
  run.command = zan::kCmdLoadTaxTables;
  std::vector<TaxTable> before, after;
  run.seed = [&] {
    write_load_files();
    // Taken after the extra files are written and before the command starts, as the state that
    // every refusal must preserve.
    before = zan::testing::ReadTaxTables("TAXTABLE.DAT");
  };
  // The order matters: each file produces one message, and the expected texts below are compared
  // in the same order.
  const std::vector<std::string> files = {"C:\\ZAN\\TEST\\NONE.DAT", "C:\\ZAN\\TEST\\GENERAL.DAT",
                                          "C:\\ZAN\\TEST\\EMPTY.DAT", "C:\\ZAN\\TEST\\CUT.DAT",
                                          "C:\\ZAN\\TEST\\TYPE7.DAT"};
  std::vector<bool> stayed;
  std::string proposed;
  // This step has to come first, because the next one overwrites the proposed file name.
  run.shell.steps.push_back([&] {
    proposed = text(11);
    Snapshot("load_tax_tables");
  });
  for (const std::string& file : files) {
    // The file name is captured by value because the loop variable is gone by the time the step
    // runs.
    run.shell.steps.push_back([file] {
      Fill(11, file);
      Click(1);
    });
    // A separate step, so the refusal has been shown and answered before the focus is looked at.
    run.shell.steps.push_back([&] { stayed.push_back(GetFocus() == ui_test::ActiveItem(11)); });
  }
  // The dialog is still open after the last refusal, so it has to be cancelled for the command to
  // end.
  run.shell.steps.push_back([] { Click(2); });
  run.shell.steps.push_back([&] { after = zan::testing::ReadTaxTables("TAXTABLE.DAT"); });
  RunCommand(&run);
  EXPECT_EQ(proposed, "A:\\TAXTABLE.DAT");
  EXPECT_EQ(Texts(run), (std::vector<std::string>{
                            "Cannot open file 'C:\\ZAN\\TEST\\NONE.DAT'.  File not found.",
                            "C:\\ZAN\\TEST\\GENERAL.DAT is not a tax table file.",
                            "C:\\ZAN\\TEST\\EMPTY.DAT holds no tax tables.",
                            "C:\\ZAN\\TEST\\CUT.DAT is damaged at table 1.  Nothing was loaded.",
                            "C:\\ZAN\\TEST\\TYPE7.DAT holds a bad tax table at place 2, Tax ID \"FIT S\": its type is "
                            "neither 10 nor 12.  Nothing was loaded."}));
  // Comparing with five true values also proves that the focus step ran once for each file.
  EXPECT_EQ(stayed, std::vector<bool>(files.size(), true));
  ASSERT_EQ(before.size(), 12u);
  // Equal sizes are required before the loop, which uses one index for both lists.
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i].bytes, before[i].bytes) << i;
}

TEST(LoadTaxTables, ALoadSaysWhatItDidAndAReloadChangesNothing) {
  MasterRun run;
  run.command = zan::kCmdLoadTaxTables;
  run.seed = [] { write_load_files(); };
  std::vector<TaxTable> first, second;
  run.shell.steps = {
      [] {
        Fill(11, "C:\\ZAN\\TEST\\NEW90.DAT");
        Click(1);
      },
      [&] {
        first = zan::testing::ReadTaxTables("TAXTABLE.DAT");
        // The second load is handed to the message loop instead of being run here, so this step
        // can finish and the next one can fill in the new dialog.
        zan::testing::RunFromLoop([] { DispatchCommand(zan::App().main_window, zan::kCmdLoadTaxTables); });
      },
      [] {
        Fill(11, "C:\\ZAN\\TEST\\NEW90.DAT");
        Click(1);
      },
      [&] { second = zan::testing::ReadTaxTables("TAXTABLE.DAT"); },
  };
  RunCommand(&run);
  EXPECT_EQ(Texts(run), (std::vector<std::string>{"2 tax tables were loaded; 0 were already there.",
                                                   "0 tax tables were loaded; 2 were already there."}));
  // The 12 default tables and the 2 loaded ones make 14: FICA EE 90 was added beside FICA EE 89
  // and did not replace it.
  ASSERT_EQ(first.size(), 14u);
  ASSERT_EQ(second.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(second[i].bytes, first[i].bytes) << i;
}

// Another copy has the company's tax tables open: the load needs them to itself, says so,
// and after Cancel asks for no file and changes nothing.
TEST(LoadTaxTables, TablesAnotherCopyHasOpenAreNotLoadedInto) {
  MasterRun run;
  run.command = zan::kCmdLoadTaxTables;
  // Declared outside the seed because the handle must stay open while the command runs. The step
  // closes it.
  zan::FileHandle other = zan::kNoFileHandle;
  run.seed = [&] { ASSERT_TRUE(zan::DbOpen(&other, "TAXTABLE.DAT", zan::OpenMode::kShared)); };
  // The one answer is for the message that the file is in use.
  run.shell.answers = {IDCANCEL};
  std::string front;
  run.shell.steps = {[&] {
    char caption[64] = {};
    GetWindowText(GetActiveWindow(), caption, sizeof caption);
    front = caption;
    zan::DbClose(&other);
  }};
  RunCommand(&run);
  ASSERT_EQ(run.shell.boxes.size(), 1u);
  // Only this part of the message is compared, so the rest of its wording is not fixed by the
  // test.
  EXPECT_NE(run.shell.boxes[0].text.find("is currently in use"), std::string::npos) << run.shell.boxes[0].text;
  // The active window is not the load dialog, which shows that the command ended without asking
  // for a file.
  EXPECT_NE(front, "Load New Payroll Tax Tables");
}

// Cancel in the dialog, and Cancel in the progress box while the load runs.
TEST(LoadTaxTables, CancelChangesNothing) {
  MasterRun run;
  run.command = zan::kCmdLoadTaxTables;
  std::vector<uint8_t> before;
  std::vector<TaxTable> before_tables, after_dialog, after_progress;
  run.seed = [&] {
    write_load_files();
    before_tables = zan::testing::ReadTaxTables("TAXTABLE.DAT");
  };
  run.shell.steps = {
      [] {
        // A valid file is entered first, so it is Cancel and not a missing name that prevents the
        // load.
        Fill(11, "C:\\ZAN\\TEST\\NEW90.DAT");
        Click(2);
      },
      [&] {
        after_dialog = zan::testing::ReadTaxTables("TAXTABLE.DAT");
        zan::testing::RunFromLoop([] { DispatchCommand(zan::App().main_window, zan::kCmdLoadTaxTables); });
      },
      [] {
        Fill(11, "C:\\ZAN\\TEST\\NEW90.DAT");
        // The Escape below is sent in the same step as this click. A step of its own could come
        // only after the load had finished.
        Click(1);
        // Reaches the progress box while the load lets messages through.
        ui_test::PressKey(VK_ESCAPE, '\x1b');
      },
      [&] { after_progress = zan::testing::ReadTaxTables("TAXTABLE.DAT"); },
  };
  RunCommand(&run);
  // The streamed text is evaluated only when the check fails, and then the list has a first entry.
  EXPECT_TRUE(Texts(run).empty()) << Texts(run).front();
  ASSERT_EQ(after_dialog.size(), before_tables.size());
  ASSERT_EQ(after_progress.size(), before_tables.size());
  for (size_t i = 0; i < before_tables.size(); ++i) {
    EXPECT_EQ(after_dialog[i].bytes, before_tables[i].bytes) << i;
    EXPECT_EQ(after_progress[i].bytes, before_tables[i].bytes) << i;
  }
}

}  // namespace
