// The data tool as its users run it: info and check on files written by the layer.
#include <sys/wait.h>

#include <cstdio>

#include "raw_reader.h"
#include "storage_fixture.h"

namespace zan::test {
namespace {

struct ToolRun {
  int code;
  std::string out;
};

// Runs the tool through the shell with its error output merged into `out`, so the expectations see
// both streams. `arguments` goes in unquoted, so a path in it must not hold blanks.
ToolRun Tool(const std::string& arguments) {
  std::string command = std::string(ZAN_BINARY_DIR) + "/zantrel-db " + arguments + " 2>&1";
  FILE* p = popen(command.c_str(), "r");
  ToolRun r{-1, {}};
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) r.out.append(buffer, n);
  int status = pclose(p);
  // A tool ended by a signal has no exit code and gives -1, which matches none of the codes the
  // tests expect (0, 1 and 2).
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class ZantrelDbTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    pf::OpenFileReason reason;
    // The file has room for 8 parts, of which 1, 3, 4 and 5 are opened; the info test relies on
    // part 8 staying free.
    pf::FHandle f = pf::OpenFile("C:\\CUSTOMER.DAT", 8, pf::RecordKind::kFixedOnly,
                                 pf::Access::kReadWrite, pf::Sharing::kExclusive,
                                 pf::CreateMode::kCreate, &reason);
    pf::IHandle spec = pf::OpenDataPart(f, 1, 96, pf::CreateMode::kCreate);
    pf::IHandle data = pf::OpenDataPart(f, 3, 64, pf::CreateMode::kCreate);
    pf::OpenIndexPart(f, 4, data, pf::CompareBytes, FieldKey(0, 9), 9, pf::Duplicates::kUnique,
                      pf::CreateMode::kCreate);
    pf::OpenIndexPart(f, 5, data, pf::CompareBytes, FieldKey(9, 31), 31, pf::Duplicates::kAllowed,
                      pf::CreateMode::kCreate);
    (void)pf::InsertRecord(spec, std::vector<uint8_t>(96, 0));
    for (int i = 0; i < 200; ++i) {
      std::vector<uint8_t> r(64, 0);
      std::snprintf(reinterpret_cast<char*>(r.data()), 9, "C%05d", i);
      // 200 records share 17 names, so 13 names occur 12 times and 4 occur 11 times, and index 5
      // must allow duplicates. The numbers C00000 to C00199 differ, as the unique index 4 needs.
      std::snprintf(reinterpret_cast<char*>(r.data() + 9), 31, "Name %d", i % 17);
      ASSERT_NE(pf::InsertRecord(data, r), 0u);
    }
    // The file was opened exclusively, so it is closed before the tool, a separate process, opens
    // it.
    pf::CloseFile(f);
  }
};

TEST_F(ZantrelDbTest, InfoShowsPartsKindsLengthsHeightsAndCounts) {
  ToolRun r = Tool("info " + Host("CUSTOMER.DAT"));
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("header 2560 bytes, highest part 8, fixed-length records"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("part 3  data   record length 64  records 200"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("part 4  index  key length 9  unique  capacity 58  height 2"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("part 5  index  key length 31  duplicates  capacity 26"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("(over part 3)"), std::string::npos);
  EXPECT_NE(r.out.find("part 8  free"), std::string::npos);
}

TEST_F(ZantrelDbTest, CheckIsQuietOnSoundFilesAndListsEachFault) {
  ToolRun r = Tool("check " + Host("CUSTOMER.DAT"));
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("sound"), std::string::npos);

  std::vector<uint8_t> b = FileBytes("CUSTOMER.DAT");
  raw::P32(b, raw::Desc(3) + 35, 199);            // count off by one
  // This descriptor word is itself a file offset into the part's chain; the back link sits 5 bytes
  // beyond it.
  uint32_t first = raw::U32(b, raw::Desc(3) + 23);
  raw::P32(b, first + 5, 12345);                  // broken back link
  WriteFileBytes("CUSTOMER.DAT", b);
  r = Tool("check " + Host("CUSTOMER.DAT"));
  EXPECT_EQ(r.code, 1);
  // The one changed count shows up twice: against the 200 records of the chain here, and against
  // the 200 index entries below.
  EXPECT_NE(r.out.find("part 3: count 199 but the chain holds 200"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("links back to 12345"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("200 entries for 199 records"), std::string::npos) << r.out;

  // A missing file ends with 1, like a faulty one; an unknown command ends with 2.
  EXPECT_EQ(Tool("check " + Host("MISSING.DAT")).code, 1);
  EXPECT_EQ(Tool("frobnicate x").code, 2);
}

}  // namespace
}  // namespace zan::test
