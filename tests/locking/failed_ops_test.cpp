// Operations that fail inside a transaction, then a kill of the program copy while it
// waits (every line answered) and a recovery by a new process: the files must be back
// as they were at Begin, record for record, and the recovery must say so only then.
// Each case is a data tool session, as a user would try it with `zantrel-db call`.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "tests/locking/copies.h"
#include "tests/locking/transaction_fixture.h"

namespace zan::testing {
namespace {

struct Line {
  const char* command;
  const char* status;  // the first word the tool must answer
};

struct FailedOpsCase {
  const char* name;
  std::vector<Line> lines;
};

// The party file holds N00000, N00002, ... N00018 (MakeFiles(10)); DUPS.DAT (key 0 with
// duplicates) holds two records under AA and one under BB.
const std::vector<FailedOpsCase>& Cases() {
  static const std::vector<FailedOpsCase> cases = {
      {"GetOfAMissingKeyThenDelete", {{"call p 5 0 text:N99999", "4"}, {"call p 4 0", "19"}}},
      {"GetOfAMissingKeyThenUpdate",
       {{"call p 5 0 text:N99999", "4"}, {"call p 3 0 text:N00002 text@9:changed", "19"}}},
      {"InsertOfAnExistingKey", {{"call p 2 0 text:N00002 text@9:other", "5"}}},
      {"DeleteWithoutACurrentRecordAfterAKeyWasReinserted",
       {{"call p 2 0 text:N00001 text@9:new", "0"},
        {"call p 5 0 text:N00001", "0"},
        {"call p 4 0", "0"},
        {"call p 2 0 text:N00001 text@9:again", "0"},
        {"call p 5 0 text:N00003", "4"},
        {"call p 4 0", "19"},
        {"call p 5 0 text:N00004", "0"},
        {"call p 4 0", "0"}}},
      {"UpdateWithoutACurrentRecordAfterAKeyWasReinserted",
       {{"call p 2 0 text:N00001 text@9:new", "0"},
        {"call p 5 0 text:N00001", "0"},
        {"call p 4 0", "0"},
        {"call p 2 0 text:N00001 text@9:again", "0"},
        {"call p 5 0 text:N00003", "4"},
        {"call p 3 0 text:N00001 text@9:changed", "19"},
        {"call p 5 0 text:N00004", "0"},
        {"call p 4 0", "0"}}},
      {"SeveralChangesOfOneKeyWithFailuresBetween",
       {{"call p 5 0 text:N00006", "0"},
        {"call p 3 0 text:N00006 text@9:first hex@40:06000000", "0"},
        {"call p 2 0 text:N00006 text@9:twice", "5"},
        {"call p 5 0 text:N00006", "0"},
        {"call p 3 0 text:N00006 text@9:second hex@40:06000000", "0"},
        {"call p 5 0 text:N00006", "0"},
        {"call p 4 0", "0"},
        {"call p 4 0", "19"},
        {"call p 2 0 text:N00006 text@9:back", "0"},
        {"call p 5 0 text:N00006", "0"},
        {"call p 4 0", "0"}}},
      {"KeyGroupsOfADuplicateKey0",
       {{"call d 2 0 text:AA text@4:three", "0"},
        {"call d 2 0 text:AA text@4:one", "5"},
        {"call d 5 0 text:AA", "0"},
        {"call d 3 0 text:AA text@4:four", "10"},
        {"call d 3 0 text:CC text@4:one", "0"},
        {"call d 5 0 text:BB", "0"},
        {"call d 4 0", "0"},
        {"call d 2 0 text:BB text@4:five", "0"},
        {"call d 5 0 text:ZZ", "4"},
        {"call d 4 0", "19"}}},
  };
  return cases;
}

class FailedOpsTest : public TransactionTest, public ::testing::WithParamInterface<FailedOpsCase> {};

TEST_P(FailedOpsTest, KilledWhileIdleThenRecoveredToTheFilesAtBegin) {
  MakeFiles(10);
  PositionBlock& dups = Make("C:\\DUPS.DAT", "reclen=20 keys=1:4:z:dup:mod,5:8:z", kOpenExclusive);
  for (const char* name : {"one", "two"}) {
    std::vector<uint8_t> r = Record(20, {{0, "AA"}, {4, name}});
    ASSERT_EQ(Call(kOpInsert, dups, r), kStatusSuccess);
  }
  std::vector<uint8_t> bb = Record(20, {{0, "BB"}, {4, "six"}});
  ASSERT_EQ(Call(kOpInsert, dups, bb), kStatusSuccess);
  ASSERT_EQ(RECMGR(kOpClose, dups, nullptr, 0, 0), kStatusSuccess);
  const Snapshot before = Take();
  const std::string dump_before = RunTool("dump " + (folder_ / "DUPS.DAT").string()).out;

  LiveTool tool(folder_.string());
  ASSERT_EQ(tool.Ask("open p C:\\PARTY.DAT exclusive"), "0");
  ASSERT_EQ(tool.Ask("open d C:\\DUPS.DAT exclusive"), "0");
  ASSERT_EQ(tool.Ask("begin"), "0");
  for (const Line& line : GetParam().lines) {
    const std::string answer = tool.Ask(line.command);
    EXPECT_EQ(answer.substr(0, answer.find(' ')), line.status) << line.command;
  }
  ASSERT_EQ(tool.Kill(), 128 + SIGKILL);
  ASSERT_TRUE(ControlFileExists());

  ToolRun recover = RunTool("call --answer OK", "recover\n", folder_.string());
  EXPECT_EQ(recover.out.substr(recover.out.rfind('\n', recover.out.size() - 2) + 1), "0\n")
      << recover.out;
  EXPECT_FALSE(ControlFileExists());
  EXPECT_EQ(Take(), before);
  EXPECT_EQ(RunTool("dump " + (folder_ / "DUPS.DAT").string()).out, dump_before);
  for (const char* name : {"PARTY.DAT", "DUPS.DAT"}) {
    ToolRun check = RunTool("check " + (folder_ / name).string());
    EXPECT_EQ(check.code, 0) << name << ": " << check.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedOpsTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zan::testing
