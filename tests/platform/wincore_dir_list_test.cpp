// DlgDirList and DlgDirSelect over a drive mapped to a scratch folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/dos/dos.h"
#include "tests/platform/wincore_fixture.h"

using namespace wincore_test;

namespace {

class WincoreDirList : public WincoreTest {
 protected:
  void SetUp() override {
    WincoreTest::SetUp();
    // mkdtemp writes the unique name over the X characters, so this has to be a writable array and
    // not a string literal.
    char tmpl[] = "/tmp/wincore_dirXXXXXX";
    root_ = mkdtemp(tmpl);
    std::filesystem::create_directory(root_ + "/ZAN");
    std::filesystem::create_directory(root_ + "/ZAN/ACME");
    for (const char* name : {"ZAN/CHART.DAT", "ZAN/README", "ZAN/NOTES.TXT"}) std::ofstream(root_ + "/" + name) << "x";
    // Clears any drive mapped earlier, so that C is the sole drive and the list ends with "[-c-]"
    // alone.
    zan::dos::ResetDrives();
    ASSERT_EQ(zan::dos::MapDrive('C', root_), zan::dos::DosError::kOk);
    DialogTemplate t;
    t.style = WS_POPUP;
    t.cx = 100;
    t.cy = 100;
    // Control 6 is the list that gets filled and control 5 the text that shows the path. The tests
    // use these ids throughout.
    t.items = {{"LISTBOX", "", 6, 0, 0, 80, 60, WS_TABSTOP}, {"STATIC", "", 5, 0, 70, 80, 10, 0}};
    dialog_ = CreateDialogIndirectParam(0, &t, 0, nullptr, 0);
    ASSERT_TRUE(dialog_);
  }
  void TearDown() override {
    // The drive is unmapped before its folder is deleted, so no mapping is left pointing at a
    // directory that is gone.
    zan::dos::ResetDrives();
    std::filesystem::remove_all(root_);
    WincoreTest::TearDown();
  }
  // Reads the entries back in the list box's own order. LB_GETTEXT is given no buffer size, so the
  // entries must stay shorter than 64 bytes.
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    int n = static_cast<int>(SendDlgItemMessage(dialog_, 6, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      char buffer[64];
      SendDlgItemMessage(dialog_, 6, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
      out.push_back(buffer);
    }
    return out;
  }
  std::string root_;
  HWND dialog_ = 0;
};

TEST_F(WincoreDirList, ListsFilesDirectoriesAndDrivesAndShowsThePath) {
  // An array, because DlgDirList writes to it: the path is taken off and "*.*" remains. The call
  // also makes C:\ZAN the current directory.
  char spec[] = "C:\\ZAN\\*.*";
  ASSERT_TRUE(DlgDirList(dialog_, spec, 6, 5, DDL_DIRECTORY | DDL_DRIVES));
  EXPECT_STREQ(spec, "*.*");
  // Names come in lower case, with the files first, then directories in brackets, then drives
  // between dashes.
  EXPECT_EQ(lines(), (std::vector<std::string>{"chart.dat", "notes.txt", "readme", "[..]", "[acme]", "[-c-]"}));
  char path[64];
  GetDlgItemText(dialog_, 5, path, sizeof path);
  EXPECT_STREQ(path, "C:\\ZAN");
  char pattern[] = "*.DAT";
  // This pattern has no path, so it is searched in the directory that the first call moved to. The
  // 0 means that no control shows the path.
  ASSERT_TRUE(DlgDirList(dialog_, pattern, 6, 0, 0));
  EXPECT_EQ(lines(), (std::vector<std::string>{"chart.dat"}));
  char missing[] = "C:\\NOPE\\*.*";
  EXPECT_FALSE(DlgDirList(dialog_, missing, 6, 5, 0));
  // The failed call has not moved the current directory.
  EXPECT_EQ(zan::dos::CurrentDirectoryPath(), "C:\\ZAN");
}

TEST_F(WincoreDirList, SelectTellsDirectoriesAndDrivesFromFiles) {
  char spec[] = "C:\\ZAN\\*.*";
  ASSERT_TRUE(DlgDirList(dialog_, spec, 6, 0, DDL_DIRECTORY | DDL_DRIVES));
  struct Case {
    int line;
    const char* text;
    BOOL is_directory;
  };
  // The ending tells what was chosen: a directory loses its brackets and gains a backslash, and a
  // drive becomes "c:". Either can have a pattern appended for the next listing. A file without an
  // extension gets a final dot, so "readme" comes back as "readme.".
  for (const Case& c : std::vector<Case>{{0, "chart.dat", FALSE}, {2, "readme.", FALSE}, {4, "acme\\", TRUE},
                                         {5, "c:", TRUE}}) {
    SendDlgItemMessage(dialog_, 6, LB_SETCURSEL, static_cast<WPARAM>(c.line), 0);
    char buffer[128];
    EXPECT_EQ(DlgDirSelect(dialog_, buffer, 6), c.is_directory) << c.text;
    EXPECT_STREQ(buffer, c.text);
  }
}

}  // namespace
