// A termination signal (SIGTERM, SIGHUP, SIGINT) ends the program without the quit
// question, within a few seconds and with exit code 0: on the headless display, on the
// browser display with no tab and with a tab open, and in the middle of a long
// transaction, which is rolled back (the books as before, no DONOTUSE.TRN left).
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>  // before asio: its coroutine header needs std::exchange
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <filesystem>
#include <functional>
#include <regex>
#include <thread>

#include "company/general_records.h"
#include "journal/journal_records.h"
#include "platform/dos/dos.h"
#include "platform/robot/robot_process.h"
#include "platform/win/message_box.h"
#include "storage/data_access.h"
#include "tests/support/company_files.h"

namespace {

namespace fs = std::filesystem;
using zan::robot::ProgramFolders;
using zan::robot::ProgramProcess;
using Clock = std::chrono::steady_clock;

constexpr auto kEndWithin = std::chrono::seconds(5);

bool wait_until(const std::function<bool()>& ready, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto deadline = Clock::now() + limit;
  while (!ready()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Sends `signal` and waits for the end: the exit code, and whether it came in time.
struct Ending {
  int code = -1;
  std::chrono::milliseconds took{0};
};
Ending end_with(ProgramProcess& program, int signal) {
  const auto sent = Clock::now();
  kill(program.pid(), signal);
  Ending e;
  e.code = program.Wait();
  e.took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
  return e;
}

TEST(SessionEnd, EverySignalEndsTheProgramWithoutTheQuitQuestion) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    auto folders = zan::robot::MakeFolders("session");
    ProgramProcess program;
    // A question would stay unanswered: the script answers nothing and waits for the end.
    ASSERT_TRUE(program.Start(zan::robot::ProgramPath(), folders,
                              {"expect caption Zantrel", "touch ready", "await exit 60", "expect exit 0"}));
    ASSERT_TRUE(wait_until([&] { return fs::exists(fs::path(folders.work) / "ready"); }));
    const Ending e = end_with(program, signal);
    EXPECT_EQ(e.code, 0) << program.output();
    EXPECT_LT(e.took, kEndWithin);
    EXPECT_NE(program.output().find("script done: every expectation held"), std::string::npos) << program.output();
    EXPECT_EQ(program.output().find("QUIT"), std::string::npos) << program.output();
    zan::robot::RemoveFolders(folders);
  }
}

TEST(SessionEnd, AwaitingTheEndFailsTheScriptInTimeWithoutASignal) {
  auto folders = zan::robot::MakeFolders("session");
  ProgramProcess program;
  ASSERT_TRUE(program.Start(zan::robot::ProgramPath(), folders, {"expect caption Zantrel", "await exit 0.2"}));
  EXPECT_NE(program.Wait(), 0);
  EXPECT_NE(program.output().find("the program still runs after waiting"), std::string::npos) << program.output();
  zan::robot::RemoveFolders(folders);
}

// ---- The browser display ------------------------------------------------------------

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

int free_port() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) == 0)
    port = ntohs(a.sin_port);
  close(s);
  return port;
}

// The program on the browser display at a port of its own; `token` is read from the
// address it prints.
struct BrowserRun {
  ProgramFolders folders = zan::robot::MakeFolders("session_web");
  ProgramProcess program;
  int port = free_port();
  std::string token;

  bool Start() {
    if (!program.StartWithArguments(zan::robot::ProgramPath(), folders,
                                    {"--listen", "127.0.0.1:" + std::to_string(port)}))
      return false;
    const std::regex address("Open Zantrel at http://[^/]+/\\?token=([0-9a-f]+)");
    return wait_until([&] {
      std::smatch m;
      const std::string out = program.OutputSoFar();
      if (!std::regex_search(out, m, address)) return false;
      token = m[1];
      return true;
    });
  }
  ~BrowserRun() { zan::robot::RemoveFolders(folders); }
};

TEST(SessionEnd, SigtermEndsTheProgramOnTheBrowserDisplayWithNoTabOpen) {
  BrowserRun run;
  ASSERT_TRUE(run.Start()) << run.program.OutputSoFar();
  const Ending e = end_with(run.program, SIGTERM);
  EXPECT_EQ(e.code, 0) << run.program.output();
  EXPECT_LT(e.took, kEndWithin);
}

TEST(SessionEnd, SigtermEndsTheProgramOnTheBrowserDisplayWithATabOpen) {
  BrowserRun run;
  ASSERT_TRUE(run.Start()) << run.program.OutputSoFar();
  // The tab: the page's socket, with the cookie the tokenised visit sets.
  asio::io_context io;
  websocket::stream<tcp::socket> tab(io);
  tab.next_layer().connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(run.port)));
  const std::string host = "127.0.0.1:" + std::to_string(run.port);
  tab.set_option(websocket::stream_base::decorator([&](websocket::request_type& request) {
    request.set(beast::http::field::origin, "http://" + host);
    request.set(beast::http::field::cookie, "zantrel_" + std::to_string(run.port) + "=" + run.token);
  }));
  tab.handshake(host, "/ws");
  beast::flat_buffer first;
  tab.read(first);  // the program drives the tab: it sends what it shows
  EXPECT_GT(first.size(), 0u);

  const Ending e = end_with(run.program, SIGTERM);
  EXPECT_EQ(e.code, 0) << run.program.output();
  EXPECT_LT(e.took, kEndWithin);
  // The tab learns of the end: its socket closes.
  beast::error_code ec;
  for (int i = 0; i < 1000 && !ec; ++i) {
    beast::flat_buffer more;
    tab.read(more, ec);
  }
  EXPECT_TRUE(ec);
}

// ---- In the middle of a long transaction --------------------------------------------

// Company ACME of an old data version, with a journal long enough that converting it (one
// transaction over JOURNAL.DAT, opened when the company is) takes a while.
constexpr int kEntries = 6000;

ProgramFolders old_company_folders() {
  ProgramFolders folders = zan::robot::MakeFolders("session_txn");
  ProgramProcess first;
  EXPECT_TRUE(first.Start(zan::robot::ProgramPath(), folders, {"menu File/Exit", "expect exit 0"}));
  EXPECT_EQ(first.Wait(), 0) << first.output();
  zan::dos::ResetDrives();
  EXPECT_FALSE(zan::dos::Failed(zan::dos::MapDrive('C', folders.root)));
  EXPECT_FALSE(zan::dos::Failed(zan::dos::SetCurrentDrive('C')));
  zan::DbInitialise();
  const MessageBoxPresenter previous = SetMessageBoxPresenter(StderrMessageBoxPresenter(IDOK));
  EXPECT_TRUE(zan::testing::MakeCompanyFiles("C:\\ZAN\\ACME", "Acme Tools"));
  zan::GeneralRecord ledger{};
  EXPECT_TRUE(zan::ReadModuleDefaultsForChange(ledger, static_cast<uint16_t>(zan::GeneralModule::kLedger)));
  zan::PutGeneralText(ledger, zan::ledger::kVersion, zan::ledger::kVersionSize, "01.05");
  EXPECT_TRUE(zan::WriteModuleDefaultsBack(ledger, zan::RecordChanged::kChanged));
  zan::FileHandle journal = zan::kNoFileHandle;
  EXPECT_TRUE(zan::DbOpen(&journal, zan::kJournalFileName, zan::OpenMode::kShared));
  for (int i = 0; i < kEntries; ++i) {
    zan::JournalEntry entry;
    entry.set_kind(zan::JournalKind::kSales);
    entry.set_sequence(static_cast<uint16_t>(i % 60000 + 1));
    entry.set_period(15);
    entry.bytes[zan::journal::kPartyLetter] = static_cast<uint8_t>(zan::PartyLetter(entry.kind()));
    entry.set_text(zan::journal::kPartyNumber, zan::journal::kPartyNumberSize, "C1");
    entry.set_date(zan::MakeDate(2, 10, 1990));
    entry.set_text(zan::journal::kReference, zan::journal::kReferenceSize, "1001");  // all alike: each converted
    EXPECT_TRUE(zan::InsertJournalEntry(journal, entry));
  }
  zan::DbClose(&journal);
  zan::DbCloseAllFiles();
  SetMessageBoxPresenter(previous);
  zan::dos::ResetDrives();
  return folders;
}

// What the books hold: the ledger's data version and every journal entry in key order.
struct Books {
  std::string version;
  std::vector<std::array<uint8_t, sizeof(zan::JournalEntry::bytes)>> entries;
  bool operator==(const Books&) const = default;
};

Books read_books(const ProgramFolders& folders) {
  Books books;
  zan::dos::ResetDrives();
  EXPECT_FALSE(zan::dos::Failed(zan::dos::MapDrive('C', folders.root)));
  EXPECT_FALSE(zan::dos::Failed(zan::dos::SetCurrentDrive('C')));
  EXPECT_FALSE(zan::dos::Failed(zan::dos::ChangeDirectory("C:\\ZAN\\ACME")));
  zan::DbInitialise();
  const MessageBoxPresenter previous = SetMessageBoxPresenter(StderrMessageBoxPresenter(IDOK));
  zan::GeneralRecord ledger{};
  if (zan::ReadModuleDefaults(ledger, static_cast<uint16_t>(zan::GeneralModule::kLedger)))
    books.version = zan::GetGeneralText(ledger, zan::ledger::kVersion, zan::ledger::kVersionSize);
  zan::FileHandle journal = zan::kNoFileHandle;
  EXPECT_TRUE(zan::DbOpen(&journal, zan::kJournalFileName, zan::OpenMode::kShared));
  zan::JournalEntry entry;
  for (bool found = zan::DbGet(journal, zan::GetOp::kFirst, zan::kNoLock, 0, entry.bytes); found;
       found = zan::DbGet(journal, zan::GetOp::kNext, zan::kNoLock, 0, entry.bytes))
    books.entries.push_back(entry.bytes);
  zan::DbClose(&journal);
  zan::DbCloseAllFiles();
  SetMessageBoxPresenter(previous);
  zan::dos::ResetDrives();
  return books;
}

TEST(SessionEnd, SigtermDuringALongTransactionRollsItBackAndEnds) {
  const ProgramFolders folders = old_company_folders();
  const fs::path company = fs::path(folders.root) / "ZAN" / "ACME";
  const Books before = read_books(folders);
  ASSERT_EQ(before.version, "01.05");
  ASSERT_EQ(before.entries.size(), static_cast<size_t>(kEntries));

  ProgramProcess program;
  ASSERT_TRUE(program.Start(zan::robot::ProgramPath(), folders,
                            {"menu File/Open...", "select 3 ACME", "click 1", "await exit 120", "expect exit 0",
                             "expect nofile C:\\ZAN\\ACME\\DONOTUSE.TRN"}));
  // The conversion's scratch index and the transaction file: the transaction runs.
  ASSERT_TRUE(wait_until([&] { return fs::exists(company / "JRNL-INV.TMP") && fs::exists(company / "DONOTUSE.TRN"); },
                         std::chrono::seconds(60)))
      << program.OutputSoFar();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // well inside it
  ASSERT_TRUE(fs::exists(company / "DONOTUSE.TRN")) << "the conversion ended before the signal: make it longer";
  const Ending e = end_with(program, SIGTERM);
  EXPECT_EQ(e.code, 0) << program.output();
  EXPECT_LT(e.took, kEndWithin);
  EXPECT_FALSE(fs::exists(company / "DONOTUSE.TRN"));
  EXPECT_TRUE(read_books(folders) == before) << "the conversion was not rolled back";
  zan::robot::RemoveFolders(folders);
}

}  // namespace
