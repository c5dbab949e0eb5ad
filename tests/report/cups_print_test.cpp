// The CUPS driver against a CUPS server of the test's own: cupsd with its own folders,
// listening only on a socket in the test's folder, stopped by its process id. Its queue
// writes what it receives to a file (a raw file: queue), so the job can be read back and
// matched with what the PDF driver printed. No printing of the machine is touched.
// The queue's backend is a small script of the test's own ("capture:PATH" writes the job
// to PATH), found through a ServerBin folder that links the rest to the installed CUPS.
// (The cups-pdf backend is no use here: given its folders in the queue's PPD it crashes,
// and without them it writes into the machine's own spool and home folders.)
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/report/company_report_fixture.h"
#include "tests/support/posted_book.h"
#include "tests/support/posting_generator.h"

extern char** environ;

namespace zan::testing {
namespace {

constexpr char kCupsd[] = "/usr/sbin/cupsd";

// Both outputs without their first line per page ("Printed on" with the time).
std::string WithoutPrintedOn(const std::string& text) {
  std::istringstream in(text);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    if (line.find("Printed on") == std::string::npos) out += line + "\n";
  }
  return out;
}

class CupsPrintTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    if (!std::filesystem::exists(kCupsd)) {
      GTEST_SKIP() << "cupsd is not installed (scripts/setup.sh installs cups-daemon): the CUPS driver is not tested";
    }
    cups_ = folder_ / "cups";
    for (const char* dir : {"etc", "spool", "cache", "state", "log", "out", "bin/backend"}) {
      std::filesystem::create_directories(cups_ / dir);
    }
    std::filesystem::permissions(cups_ / "out", std::filesystem::perms::all);
    for (const char* dir : {"filter", "cgi-bin", "daemon", "monitor", "notifier", "driver"}) {
      std::error_code ignored;
      std::filesystem::create_symlink(std::filesystem::path("/usr/lib/cups") / dir, cups_ / "bin" / dir, ignored);
    }
    const auto backend = cups_ / "bin" / "backend" / "capture";
    std::ofstream(backend) << "#!/bin/sh\n"
                              "if [ $# -eq 0 ]; then echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; fi\n"
                              "out=\"${DEVICE_URI#capture:}\"\n"
                              "if [ -n \"$6\" ]; then cat \"$6\" > \"$out.part\"; else cat > \"$out.part\"; fi\n"
                              "mv \"$out.part\" \"$out\"\n";
    using std::filesystem::perms;
    std::filesystem::permissions(backend, perms::owner_all | perms::group_read | perms::group_exec |
                                              perms::others_read | perms::others_exec);
    socket_ = (cups_ / "cups.sock").string();
    std::ofstream(cups_ / "etc" / "cupsd.conf") << "Listen " << socket_ << "\nBrowsing No\nWebInterface No\nLogLevel warn\n"
        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
        "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
        "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
    std::ofstream(cups_ / "etc" / "cups-files.conf")
        << "ServerRoot " << (cups_ / "etc").string() << "\nRequestRoot " << (cups_ / "spool").string()
        << "\nCacheDir " << (cups_ / "cache").string() << "\nStateDir " << (cups_ / "state").string()
        << "\nTempDir " << (cups_ / "spool").string() << "\nErrorLog " << (cups_ / "log" / "error_log").string()
 << "\nServerBin " << (cups_ / "bin").string()
        << "\nAccessLog " << (cups_ / "log" / "access_log").string() << "\nPageLog "
        << (cups_ / "log" / "page_log").string() << "\nSystemGroup root\n";
    setenv("CUPS_SERVER", socket_.c_str(), 1);
    const std::string conf = (cups_ / "etc" / "cupsd.conf").string();
    const std::string files = (cups_ / "etc" / "cups-files.conf").string();
    const char* argv[] = {kCupsd, "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr};
    ASSERT_EQ(posix_spawn(&cupsd_, kCupsd, nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    bool running = false;
    for (int i = 0; i < 100 && !running; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      running = CommandOutput("lpstat -r 2>&1").find("is running") != std::string::npos;
    }
    ASSERT_TRUE(running) << "the test's cupsd did not start";
    output_ = (cups_ / "out" / "job.pdf").string();
    const std::string added =
        CommandOutput("lpadmin -p zantest -E -v 'capture:" + output_ + "' -m raw 2>&1; lpstat -p zantest 2>&1");
    ASSERT_NE(added.find("printer zantest"), std::string::npos) << added;
  }

  void TearDown() override {
    if (cupsd_ > 0) {
      kill(cupsd_, SIGTERM);
      int status = 0;
      waitpid(cupsd_, &status, 0);
    }
    unsetenv("CUPS_SERVER");
    ReportTest::TearDown();
  }

  // Waits until the queue has written the whole job.
  bool JobArrived() const {
    for (int i = 0; i < 200; ++i) {
      if (std::filesystem::exists(output_) && CommandOutput("lpstat -o zantest 2>&1").empty() &&
          PageCount(output_) > 0) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  std::filesystem::path cups_;
  std::string socket_;
  std::string output_;
  pid_t cupsd_ = 0;
};

std::vector<std::string> Listing() {
  std::vector<std::string> lines;
  for (int i = 1; i <= 120; ++i) lines.push_back(std::to_string(1000 + i) + "         Account " + std::to_string(i));
  return lines;
}

TEST_F(CupsPrintTest, AJobSentToTheQueueReadsAsThePdfPrinterPrintsIt) {
  ASSERT_TRUE(WriteProfileString("windows", "Device", "zantest,CUPS,zantest"));
  ASSERT_EQ(Print(Listing()), ReportOutcome::kCompleted);
  EXPECT_TRUE(Texts().empty());
  ASSERT_TRUE(JobArrived()) << CommandOutput("lpstat -W completed -o; lpstat -o; ls -la '" + (cups_ / "out").string() + "'; tail -3 '" + (cups_ / "log" / "error_log").string() + "'");
  EXPECT_TRUE(LeftOvers().empty()) << "the job's temporary file is removed once submitted";
  ASSERT_TRUE(WriteProfileString("windows", "Device", "PDF,PDF,PDF:"));
  ASSERT_EQ(Print(Listing()), ReportOutcome::kCompleted);
  const auto files = PrintedFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(WithoutPrintedOn(LayoutText(output_)), WithoutPrintedOn(LayoutText(files[0])));
  EXPECT_EQ(PageCount(output_), PageCount(files[0]));
}

// The trial balance of a random posted book, printed through the queue and read back,
// equals ledger-cli's balance of every account.
TEST_F(CupsPrintTest, ATrialBalanceThroughTheQueueAgreesWithLedgerCli) {
  if (!LedgerInstalled()) GTEST_SKIP() << "ledger-cli is not installed (scripts/setup.sh installs Debian's ledger)";
  ASSERT_EQ(dos::MakeDirectory("C:\\ZAN"), dos::DosError::kOk);
  ASSERT_TRUE(MakeCompanyFiles("C:\\ZAN\\ACME", "Acme Tools"));
  LoadDataFileNames();
  App().company_open = true;
  const std::string file = (folder_ / "books.ledger").string();
  GeneratedBooks books;
  ASSERT_TRUE(WriteRandomPostedBook(file, &books));
  ASSERT_TRUE(WriteProfileString("windows", "Device", "zantest,CUPS,zantest"));
  ASSERT_EQ(PrintTrialBalance(0, Destination::kPrinter), ReportOutcome::kCompleted);
  App().company_open = false;
  ASSERT_TRUE(JobArrived());
  const std::set<std::string> accounts(books.accounts.begin(), books.accounts.end());
  auto trial = TrialBalanceFigures(LayoutText(output_), accounts);
  const auto balances = LedgerCli(file, "-e 1987/04/01");
  ASSERT_EQ(trial.size(), accounts.size());
  for (const std::string& a : accounts) EXPECT_NEAR(trial[a], Get(balances, "A" + a), 0.005) << a;
}

TEST_F(CupsPrintTest, AQueueTheServerDoesNotKnowCannotPrint) {
  ASSERT_TRUE(WriteProfileString("windows", "Device", "nosuch,CUPS,nosuch"));
  EXPECT_EQ(Print(Listing()), ReportOutcome::kCancelled);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Cannot print."});
  EXPECT_TRUE(LeftOvers().empty());
  EXPECT_FALSE(std::filesystem::exists(output_));
}

}  // namespace
}  // namespace zan::testing
