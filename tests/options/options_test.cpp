// Options: OPTIONS.DAT created with its defaults, the old format refused, the data path
// check with dialog 154, and the global options dialog 193 as a user works it.
#include <deque>
#include <functional>

#include "foundation/messages.h"
#include "platform/display/display.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "report/opt.h"
#include "tests/data_access/data_access_fixture.h"

namespace zan::testing {
namespace {

class OptionsTest : public DataAccessTest {
 protected:
  void SetUp() override {
    DataAccessTest::SetUp();
    ASSERT_TRUE(WriteProfileString(kProfileSection, "DATAPATH", "C:\\ZAN"));
    ASSERT_FALSE(dos::Failed(dos::MakeDirectory("C:\\ZAN")));
  }
  void TearDown() override {
    SetIdleHook(nullptr);
    ReleaseOptions();
    Options() = DefaultOptions();
    DataAccessTest::TearDown();
  }

  static void PutHelpFile(const char* directory) {
    dos::DosHandle file = 0;
    ASSERT_FALSE(dos::Failed(dos::Create(std::string(directory) + "\\HELP.DAT", 0, &file)));
    ASSERT_FALSE(dos::Failed(dos::Close(file)));
  }

  // Runs `steps` one at a time while a modal loop is idle (the dialogs below).
  void SetSteps(std::deque<std::function<void()>> steps) {
    steps_ = std::move(steps);
    SetIdleHook([this] {
      MSG m;
      while (!steps_.empty()) {
        auto step = std::move(steps_.front());
        steps_.pop_front();
        step();
        if (PeekMessage(&m, 0, 0, 0, PM_NOREMOVE)) break;
      }
    });
  }

  std::string Profile(const char* key) {
    char value[100] = {};
    GetProfileString(kProfileSection, key, "", value, sizeof value);
    return value;
  }

  std::deque<std::function<void()>> steps_;
};

void press(WORD vk, char character = 0) {
  InputEvent e;
  e.virtual_key = vk;
  e.character = character;
  PostInputEvent(e);
  e.kind = InputEvent::Kind::KeyUp;
  e.character = 0;
  PostInputEvent(e);
}

void type(const std::string& text) {
  for (char c : text) {
    InputEvent e;
    e.kind = InputEvent::Kind::Char;
    e.character = c;
    PostInputEvent(e);
  }
}

TEST_F(OptionsTest, AMissingOptionsFileIsCreatedWithItsDefaults) {
  ASSERT_FALSE(dos::Failed(dos::ChangeDirectory("C:\\")));
  Options()[options_record::kForceW2] = 0;
  ASSERT_TRUE(LoadOptions(OptionsLock::kRelease));
  EXPECT_TRUE(boxes_.empty());
  EXPECT_TRUE(dos::FileExists("C:\\ZAN\\OPTIONS.DAT"));
  EXPECT_EQ(dos::CurrentDirectoryPath(), "C:\\");  // the data path was current only meanwhile
  const OptionsRecord& r = Options();
  for (int i = 0; i < options_record::kSize; ++i) {
    const bool one = (i >= 2 && i <= 6) || i == 82 || i == 83;
    EXPECT_EQ(r[i], one ? 1 : 0) << "offset " << i;
  }
  EXPECT_EQ(r[options_record::kPurgeChoice], kPurgeInPreviousYear);

  // The stored file: one record of 493 bytes, page size 1024.
  FileHandle handle = 0;
  ASSERT_TRUE(DbOpen(&handle, "C:\\ZAN\\OPTIONS.DAT", OpenMode::kReadOnly));
  EXPECT_EQ(DbRecordCount(handle), 1u);
  FileSpec spec{};
  ASSERT_TRUE(DbStat(handle, &spec));
  EXPECT_EQ(GetLe16(spec.data() + file_spec::kRecordLength), 493);
  EXPECT_EQ(GetLe16(spec.data() + file_spec::kPageSize), 1024);
  DbClose(&handle);

  // Loaded again, the stored record comes back (and no second record is made).
  Options()[options_record::kForceW2] = 0;
  ASSERT_TRUE(LoadOptions(OptionsLock::kRelease));
  EXPECT_EQ(Options(), DefaultOptions());
}

TEST_F(OptionsTest, AnOldFormatOptionsFileIsReported) {
  dos::DosHandle file = 0;
  ASSERT_FALSE(dos::Failed(dos::Create("C:\\ZAN\\OPTIONS.DAT", 0, &file)));
  const std::string old(600, 'x');
  size_t written = 0;
  ASSERT_FALSE(dos::Failed(dos::Write(file, old.data(), old.size(), &written)));
  ASSERT_FALSE(dos::Failed(dos::Close(file)));
  EXPECT_FALSE(LoadOptions(OptionsLock::kRelease));
  EXPECT_EQ(Texts(), std::vector<std::string>{"Old version of option file detected.  Run the conversion program!"});
}

TEST_F(OptionsTest, APathWithoutADriveGetsTheCurrentDrive) {
  EXPECT_EQ(WithDrive("\\DATA"), "C:\\DATA");
  EXPECT_EQ(WithDrive("D:\\DATA"), "D:\\DATA");
  ASSERT_TRUE(WriteProfileString(kProfileSection, "DATAPATH", "\\ZAN"));
  EXPECT_EQ(DataPath(), "C:\\ZAN");
  ASSERT_TRUE(WriteProfileString(kProfileSection, "DATAPATH", nullptr));
  EXPECT_EQ(DataPath(), "C:\\ZAN");  // the default "\ZAN"
}

TEST_F(OptionsTest, DataPathCheckAsksUntilThePathHoldsTheHelpFile) {
  PutHelpFile("C:\\ZAN");
  EXPECT_TRUE(CheckDataPath(0, 0));
  EXPECT_TRUE(boxes_.empty());

  // The configured folder is missing: 5201, then dialog 154, where the user enters a
  // folder without its drive that lacks HELP.DAT (5200, dialog again), then a good one.
  ASSERT_FALSE(dos::Failed(dos::MakeDirectory("C:\\EMPTY")));
  ASSERT_FALSE(dos::Failed(dos::MakeDirectory("C:\\DATA")));
  PutHelpFile("C:\\DATA");
  ASSERT_TRUE(WriteProfileString(kProfileSection, "DATAPATH", "C:\\GONE"));
  auto enter = [](const char* path) {
    return [path] {
      // The dialog opens with the path selected in the edit: typing replaces it.
      type(path);
      press(VK_RETURN, '\r');
    };
  };
  SetSteps({enter("\\EMPTY"), enter("\\DATA")});
  EXPECT_TRUE(CheckDataPath(0, 0));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Could not find the default data path.",
                                               "Could not find HELP.DAT in the default data path."}));
  EXPECT_EQ(Profile("DATAPATH"), "C:\\DATA");

  // Cancel in dialog 154 makes the check fail.
  boxes_.clear();
  ASSERT_TRUE(WriteProfileString(kProfileSection, "DATAPATH", "C:\\GONE"));
  SetSteps({[] { press(VK_ESCAPE); }});
  EXPECT_FALSE(CheckDataPath(0, 0));
  EXPECT_EQ(Texts(), std::vector<std::string>{"Could not find the default data path."});
  EXPECT_EQ(Profile("DATAPATH"), "C:\\GONE");
}

TEST_F(OptionsTest, GlobalOptionsDialogShowsAndStoresTheOptions) {
  ASSERT_TRUE(LoadOptions(OptionsLock::kRelease));
  struct Seen {
    UINT journals = 9, w2 = 9, previous_year = 9, shared = 9, warn = 9;
  } seen;
  auto click = [](int id) {
    return [id] {
      POINT p{2, 2};
      ClientToScreen(GetDlgItem(GetActiveWindow(), id), &p);
      InputEvent e;
      e.kind = InputEvent::Kind::MouseDown;
      e.button = InputEvent::Button::Left;
      e.x = p.x;
      e.y = p.y;
      PostInputEvent(e);
      e.kind = InputEvent::Kind::MouseUp;
      PostInputEvent(e);
    };
  };
  SetSteps({[&seen] {
              HWND d = GetActiveWindow();
              seen = {IsDlgButtonChecked(d, kOptForceJournals), IsDlgButtonChecked(d, kOptForceW2),
                      IsDlgButtonChecked(d, kOptPurgeInPreviousYear), IsDlgButtonChecked(d, kOptSharedAccess),
                      IsDlgButtonChecked(d, kOptWarnUnsaved)};
            },
            click(kOptForceW2), click(kOptPurgeInYearClosed), click(kOptSingleUser), click(kOptWarnUnsaved),
            [] { press(VK_RETURN, '\r'); }});
  EXPECT_TRUE(RunGlobalOptions(0, 0));
  EXPECT_EQ(seen.journals, 1u);
  EXPECT_EQ(seen.w2, 1u);
  EXPECT_EQ(seen.previous_year, 1u);
  EXPECT_EQ(seen.shared, 1u);  // no "Share" key: shared access
  EXPECT_EQ(seen.warn, 1u);
  EXPECT_EQ(Profile("Share"), "No");

  // What was stored is what a later start loads.
  Options() = DefaultOptions();
  ASSERT_TRUE(LoadOptions(OptionsLock::kRelease));
  EXPECT_EQ(Options()[options_record::kForceW2], 0);
  EXPECT_EQ(Options()[options_record::kForceJournals], 1);
  EXPECT_EQ(Options()[options_record::kPurgeChoice], kPurgeInYearClosed);
  EXPECT_EQ(Options()[options_record::kWarnUnsaved], 0);

  // Cancel changes nothing, in memory or stored.
  SetSteps({click(kOptForceJournals), [] { press(VK_ESCAPE); }});
  EXPECT_FALSE(RunGlobalOptions(0, 0));
  EXPECT_EQ(Options()[options_record::kForceJournals], 1);
  ASSERT_TRUE(LoadOptions(OptionsLock::kRelease));
  EXPECT_EQ(Options()[options_record::kForceJournals], 1);
  EXPECT_EQ(Profile("Share"), "No");
  EXPECT_TRUE(boxes_.empty()) << boxes_.front().text;
}

}  // namespace
}  // namespace zan::testing
