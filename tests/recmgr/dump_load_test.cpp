// zantrel-db dump and load: a 50,000-record file through the text form and back.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "storage/keyed_file_check.h"
#include "tests/recmgr/recmgr_fixture.h"

namespace zan::testing {
namespace {

// Takes a keyed file through zantrel-db dump and load and checks that nothing changes on the way,
// then that damaged dumps are refused. Tool runs the program in the fixture's folder, which the
// engine sees as drive C:, so both reach the same files under different names. The round trip
// compares the text of two dumps rather than the files' bytes, and ExpectSound checks the
// structure of both files.
std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class DumpLoad : public RecmgrTest {
 protected:
  int Tool(const std::string& words) {
    // The error redirection comes after the words, so a caller can put its own < and > into them.
    const std::string command = "cd '" + folder_.string() + "' && '" + std::string(ZAN_BINARY_DIR) +
                                "/zantrel-db' " + words + " 2> err.txt";
    const int status = std::system(command.c_str());
    errors_ = read_file(folder_ / "err.txt");
    // A tool ended by a signal gives -1, which matches none of the exit codes the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void ExpectSound(const std::string& name) {
    FileSpec spec{};
    // A failed ASSERT returns from this helper alone; the calling test goes on.
    ASSERT_EQ(ReadKeyedFileSpec("C:\\" + name, &spec), kStatusSuccess);
    const pf::CheckResult check = pf::CheckPhysicalFile((folder_ / name).string(), KeyedFileCompares(spec));
    EXPECT_TRUE(check.readable);
    for (const std::string& fault : check.faults) ADD_FAILURE() << name << ": " << fault;
  }
  std::string errors_;
};

TEST_F(DumpLoad, FiftyThousandRecordsRoundTripExactly) {
  // journal-like: variable-length records, a unique binary key, a segmented key with
  // duplicates and a reference key
  PositionBlock& block =
      Make("C:\\JOURNAL.DAT", "reclen=30 var=1 keys=1:6:u,7:10:z+17:4:u:dup:mod,21:9:s:dup:mod",
           kOpenExclusive);
  // The fixed seed gives the same records on each run.
  std::mt19937 rng(5);
  for (uint32_t i = 0; i < 50000; ++i) {
    std::vector<uint8_t> r(30 + rng() % 120, 0);
    // 1000003 is prime and larger than the count, so the 50,000 keys are distinct though out of
    // order. The largest product, 49999 * 7919, still fits 32 bits.
    PutLe32(r.data(), i * 7919u % 1000003u);
    const std::string party = "C" + std::to_string(rng() % 300);
    std::memcpy(r.data() + 6, party.data(), party.size());
    PutLe32(r.data() + 16, 0x07D00000u + rng() % 400);
    // The random bytes start at offset 29, just behind the third key at offsets 20 to 28. That key
    // stays zero in all records, which makes one very long run of duplicates.
    for (size_t b = 29; b < r.size(); ++b) r[b] = static_cast<uint8_t>(rng());
    ASSERT_EQ(Call(kOpInsert, block, r), kStatusSuccess) << i;
  }
  // some holes in the chain, so that physical order is not key order
  for (uint32_t i = 0; i < 50000; i += 7) {
    // The buffer carries the key in and the whole record out, so it must hold the longest record,
    // 149 bytes. The delete then acts on the record just found.
    std::vector<uint8_t> key(200, 0);
    PutLe32(key.data(), i * 7919u % 1000003u);
    ASSERT_EQ(Call(kOpGetEqual, block, key, 0), kStatusSuccess);
    ASSERT_EQ(Call(kOpDelete, block, key), kStatusSuccess);
  }
  // The file was opened exclusively, so it is closed before the tool opens it.
  ASSERT_EQ(RECMGR(kOpClose, block, nullptr, 0, 0), kStatusSuccess);

  ASSERT_EQ(Tool("dump JOURNAL.DAT > first.txt"), 0) << errors_;
  ASSERT_EQ(Tool("load COPY.DAT < first.txt"), 0) << errors_;
  ASSERT_EQ(Tool("dump COPY.DAT > second.txt"), 0) << errors_;
  const std::string first = read_file(folder_ / "first.txt");
  EXPECT_EQ(first, read_file(folder_ / "second.txt"));
  // The loop removed records 0, 7, ... 49994, which is 7143 of them, and 50000 - 7143 = 42857.
  EXPECT_NE(first.find("\nend 42857\n"), std::string::npos);
  // Key 1 allows duplicates, so equal dumps also show that records with equal keys kept their
  // order.
  ASSERT_EQ(Tool("dump JOURNAL.DAT --key 1 > by_key.txt"), 0) << errors_;
  ASSERT_EQ(Tool("dump COPY.DAT --key 1 > by_key_copy.txt"), 0) << errors_;
  EXPECT_EQ(read_file(folder_ / "by_key.txt"), read_file(folder_ / "by_key_copy.txt"));
  ExpectSound("JOURNAL.DAT");
  ExpectSound("COPY.DAT");
  EXPECT_EQ(Tool("check COPY.DAT > check.txt"), 0) << read_file(folder_ / "check.txt");
}

TEST_F(DumpLoad, LoadRefusesABadDumpAndLeavesNoFile) {
  ASSERT_EQ(Create("C:\\KEEP.DAT", "reclen=10 keys=1:9:z"), kStatusSuccess);
  // Built by the same parser as real files, so a case below fails for its own flaw and not for its
  // specification.
  const std::string spec_line = [] {
    std::string error;
    const FileSpec spec = *ParseFileSpecText("reclen=10 keys=1:9:z", &error);
    std::string s = "spec ";
    static const char* d = "0123456789abcdef";
    for (uint8_t b : spec) {
      s += d[b >> 4];
      s += d[b & 15];
    }
    return s;
  }();
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"duplicate key", spec_line + "\nrec 41000000000000000000\nrec 41000000000000000000\nend 2\n"},
      {"count differs", spec_line + "\nrec 41000000000000000000\nend 3\n"},
      {"cut short", spec_line + "\nrec 41000000000000000000\n"},
      {"bad hex", spec_line + "\nrec 4x\nend 1\n"},
      {"no specification", "rec 41000000000000000000\nend 1\n"},
  };
  for (const Case& c : cases) {
    std::ofstream(folder_ / "bad.txt") << c.text;
    EXPECT_EQ(Tool("load NEW.DAT < bad.txt"), 1) << c.what;
    EXPECT_FALSE(errors_.empty()) << c.what;
    // A leftover file would also make the next case fail for the wrong reason, as load does not
    // write over an existing file.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "NEW.DAT")) << c.what;
  }
  // A valid dump with no records: it is refused for KEEP.DAT because that file exists, and
  // accepted for NEW.DAT.
  std::ofstream(folder_ / "good.txt") << spec_line << "\nend 0\n";
  const auto size = std::filesystem::file_size(folder_ / "KEEP.DAT");
  EXPECT_EQ(Tool("load KEEP.DAT < good.txt"), 1);  // never over an existing file
  EXPECT_EQ(std::filesystem::file_size(folder_ / "KEEP.DAT"), size);
  EXPECT_EQ(Tool("load NEW.DAT < good.txt"), 0) << errors_;
}

}  // namespace
}  // namespace zan::testing
