// zantrel-db check and salvage on a damaged chart, as a user runs them from the command
// line when Repair company does not reach the file.
#include <sys/wait.h>

#include <cstdio>

#include "tests/repair/repair_fixture.h"

namespace zan::testing {
namespace {

struct ToolRun {
  int code;
  std::string out;
};

ToolRun Tool(const std::string& arguments) {
  const std::string command = std::string(ZAN_BINARY_DIR) + "/zantrel-db " + arguments + " 2>&1";
  FILE* p = popen(command.c_str(), "r");
  ToolRun r{-1, {}};
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) r.out.append(buffer, n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class SalvageToolTest : public CompanyFilesTest {
 protected:
  // The chart with three accounts, its first `lost` bytes zeroed, as CHART.OLD.
  void DamagedChart(size_t lost) {
    for (const char* number : {"1000", "4000", "3900"}) Insert("CHART.DAT", Record(kChartRecordSize, 0, number));
    Bytes bytes = FileBytes("CHART.DAT");
    std::fill(bytes.begin(), bytes.begin() + static_cast<long>(lost), uint8_t{0});
    std::ofstream(HostPath("CHART.OLD"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::string Host(const char* name) const { return HostPath(name).string(); }
};

TEST_F(SalvageToolTest, CheckNamesTheRecordsSalvageWouldTake) {
  DamagedChart(512);
  const ToolRun r = Tool("check " + Host("CHART.OLD"));
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("salvage would take 3 of the 3 records found:\n"), std::string::npos) << r.out;
  for (const char* key : {": key 1000\n", ": key 4000\n", ": key 3900\n"})
    EXPECT_NE(r.out.find(key), std::string::npos) << r.out;
}

// Salvage makes a sound new file of the records, in physical order, and says how many
// came back; it never writes over a file, and a copy that lost its specification is
// judged by the company file it is named after.
TEST_F(SalvageToolTest, SalvageMakesANewFileOfTheRecords) {
  DamagedChart(512);
  ToolRun r = Tool("salvage " + Host("CHART.OLD") + " " + Host("NEW.DAT"));
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("3 records read, 3 salvaged into " + Host("NEW.DAT") + ", 0 skipped as damaged; the file held 3"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(Tool("check " + Host("NEW.DAT")).code, 0);
  r = Tool("dump " + Host("NEW.DAT"));
  const size_t first = r.out.find("rec 31303030"), second = r.out.find("rec 34303030"), third = r.out.find("rec 33393030");
  EXPECT_TRUE(first < second && second < third && third != std::string::npos) << r.out;

  r = Tool("salvage " + Host("CHART.OLD") + " " + Host("NEW.DAT"));
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("exists; salvage makes a new file"), std::string::npos) << r.out;

  // Header, descriptors, the first pages and the specification's block all gone.
  TearDown();
  SetUp();
  DamagedChart(5700);
  r = Tool("check " + Host("CHART.OLD"));
  EXPECT_NE(r.out.find("salvage would take 3 of the 3 records found (judged by the company file's specification)"),
            std::string::npos)
      << r.out;
  r = Tool("salvage " + Host("CHART.OLD") + " " + Host("NEW.DAT"));
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("3 salvaged"), std::string::npos) << r.out;
  std::filesystem::rename(HostPath("CHART.OLD"), HostPath("LOST.BIN"));
  r = Tool("salvage " + Host("LOST.BIN") + " " + Host("OTHER.DAT"));
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("has lost its specification; name"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace zan::testing
