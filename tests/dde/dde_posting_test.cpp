// Posting in a real headless program while clients on its DDE bridge read the accounts
// the posting changes. The books are a second company, BOOKS, beside ACME: 1987's
// months, entries written into JOURNAL.DAT by the test before the program starts. The
// robot posts once the test touches "go" and touches "posted" when the run is over.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "foundation/amounts.h"
#include "journal/journal_records.h"
#include "storage/data_access.h"
#include "tests/dde/bridge_fixture.h"
#include "tests/support/company_files.h"
#include "tests/support/posting_books.h"
#include "tests/support/posting_generator.h"

namespace dde_test {
namespace {

namespace zt = zan::testing;

constexpr char kBusy[] = "File CHART.DAT is busy.";
constexpr char kOpenBooks[] =
    "menu File/Open...\nselect 3 BOOKS\nkey ENTER\nexpect caption \"Zantrel: BOOKS\"\n";

// BOOKS with 1987's periods, `current` the current period; the test's current directory
// is BOOKS' afterwards, so the books' writers and readers work on it.
void MakeBooks(uint16_t current) {
  ASSERT_TRUE(zt::MakeCompanyFiles("C:\\ZAN\\BOOKS", "Books Ltd"));
  ASSERT_TRUE(zt::SetPeriods1987(current));
}

// The balance of `account` through `period` as CHART.DAT holds it, in the server's text.
std::string FileBalance(const std::string& account, int period) {
  double sum = 0;
  for (int slot = 0; slot <= period; ++slot) sum += zt::AccountSlot(account, slot).net;
  return zan::TrimmedAmountDigits(sum, zan::AmountStyle::kSigned);
}

// The robot's steps: BOOKS opened, the posting chosen once "go" exists, its question
// answered Yes, the main window back (no failure box) and then "posted" touched.
std::string PostingSteps(const std::string& base, const std::string& menu, const std::string& question) {
  return std::string(kOpenBooks) + "await file " + base + "/go 60\nmenu " + menu + "\nexpect box \"" + question +
         "\"\nanswer Yes\nexpect caption \"Zantrel: BOOKS\"\ntouch " + base + "/posted\n";
}

// One answer read from the connection: the conversation and the value without its line
// end, or (conversation 0) the line that came instead.
struct Reply {
  int conversation = 0;
  std::string value;
};

Reply ReadReply(RawConnection& c) {
  const std::string head = c.Line();
  int n = 0;
  size_t bytes = 0;
  if (std::sscanf(head.c_str(), "DATA %d %zu", &n, &bytes) != 2) return Reply{0, head};
  std::string value = c.Bytes(bytes);
  if (value.size() >= 2 && value.compare(value.size() - 2, 2, "\r\n") == 0) value.resize(value.size() - 2);
  return Reply{n, value};
}

std::string Request(int conversation, const std::string& item) {
  return "REQUEST " + std::to_string(conversation) + " " + item + "\n";
}

std::string BalanceItem(const std::string& account) { return "FILE=CHART,KEY=" + account + ",FIELD=BALANCE"; }

// Opens one conversation with BOOKS; its number, or 0.
int OpenBooks(RawConnection& c) {
  if (!c.Send("INITIATE ZAN BOOKS\n")) return 0;
  const std::vector<std::string> lines = c.UntilOk();
  int n = 0;
  if (lines.size() != 2 || lines.back() != "OK 1" || std::sscanf(lines.front().c_str(), "CONV %d BOOKS", &n) != 1)
    return 0;
  return n;
}

// A 2,000-entry book of all six journals posted with Post/All while four conversations
// ask for the balance of accounts the posting changes: one request out at a time before
// and after the run; while the answers are busy, 64 out on every conversation, each busy
// answer bringing the next request (a client that asks again the moment it is told
// busy, so that the program's queue never runs empty). Every answer is the figure
// before, the busy text or the figure after, in that order on the connection (answers
// leave the program in the order they are made), and the run ends and posts everything
// however fast the client asks: each step of the run lets a bounded number of messages
// through, never the stream that keeps coming.
TEST_F(BridgeTest, DuringAPostingEachAnswerIsTheBeforeOrAfterFigureOrBusy) {
  MakeBooks(17);
  zt::BookShape shape;
  shape.entries = 2000;
  shape.ledger_text = false;
  zt::GeneratedBooks books;
  ASSERT_TRUE(zt::GenerateBooks(shape, &books));
  zan::DbCloseAllFiles();
  const std::vector<std::string> watched{"1000", "1100", "2000", "4900"};
  std::map<std::string, std::string> before;
  for (const std::string& a : watched) before[a] = FileBalance(a, 17);

  ASSERT_TRUE(Start({}, {}, true,
                    PostingSteps(base_, "Post/All", "~The following journals will be posted: General journal")))
      << program_->Errors();
  RawConnection c(socket_);
  ASSERT_EQ(c.Line(), "ZANTREL-DDE 1");
  std::vector<int> conversations;
  std::map<int, std::string> account_of;
  for (const std::string& a : watched) {
    const int n = OpenBooks(c);
    ASSERT_NE(n, 0);
    conversations.push_back(n);
    account_of[n] = a;
  }
  auto ask = [&](int n) { return c.Send(Request(n, BalanceItem(account_of[n]))); };
  // Answered before the robot may post: the figures before.
  std::vector<Reply> replies;
  for (int n : conversations) {
    ASSERT_TRUE(ask(n));
    replies.push_back(ReadReply(c));
    ASSERT_EQ(replies.back().value, before[account_of[n]]);
  }
  std::ofstream(base_ + "/go") << "go\n";

  // Bounded in count and in time: a run that a client can hold up, or a program that
  // stops answering, fails here instead of hanging the test. The run's 2,000 steps,
  // each a few requests at most, answer far fewer than kMaxReplies.
  constexpr size_t kMaxReplies = 100000;
  constexpr int kDepth = 64;  // requests out per conversation while the answers are busy
  constexpr int kRepliesAfterRun = 5;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::map<int, int> out;  // requests out, by conversation
  int total_out = 0;
  auto send = [&](int n) {
    if (!ask(n)) return false;
    ++out[n];
    ++total_out;
    return true;
  };
  std::map<int, int> after_run;
  size_t next = 0;  // the conversation asked next while one request at a time is out
  bool flooding = false, flooded = false, posted = false;
  ASSERT_TRUE(send(conversations[next]));
  while (replies.size() < kMaxReplies && std::chrono::steady_clock::now() < give_up) {
    const Reply r = ReadReply(c);
    replies.push_back(r);
    if (r.conversation == 0) break;  // not an answer: the checks below show it
    --out[r.conversation];
    --total_out;
    const bool busy = r.value == kBusy;
    if (busy && !flooded) {
      // The run has begun: every conversation gets kDepth requests out, so the bridge
      // always has the next one to hand to the server.
      flooded = flooding = true;
      for (int n : conversations) {
        while (out[n] < kDepth) ASSERT_TRUE(send(n));
      }
      continue;
    }
    if (busy && flooding) {
      ASSERT_TRUE(send(r.conversation));
      continue;
    }
    flooding = false;  // an answer that is not busy: the run is over, what is out drains
    if (total_out > 0) continue;
    posted = posted || std::filesystem::exists(base_ + "/posted");
    if (posted && ++after_run[r.conversation] >= kRepliesAfterRun && after_run.size() == conversations.size()) break;
    next = (next + 1) % conversations.size();
    ASSERT_TRUE(send(conversations[next]));
  }
  ASSERT_TRUE(posted) << "the run did not end while the client asked: " << replies.size() << " answers";
  const zt::ProcessResult ended = Finish();
  ASSERT_EQ(ended.code, 0) << ended.out << ended.err;

  // The run posted everything: no entry of the three months is left unposted.
  for (const zan::JournalEntry& e : zt::JournalEntries()) ASSERT_EQ(e.bytes[zan::journal::kPosted], 1);
  std::map<std::string, std::string> after;
  for (const std::string& a : watched) {
    after[a] = FileBalance(a, 17);
    EXPECT_NE(after[a], before[a]) << a << " is not changed by the posting";
  }
  // Phases: 0 before, 1 busy, 2 after.
  int phase = 0;
  std::map<int, int> seen;
  for (size_t i = 0; i < replies.size(); ++i) {
    const Reply& r = replies[i];
    ASSERT_NE(r.conversation, 0) << "answer " << i << ": " << r.value;
    const std::string& a = account_of[r.conversation];
    int now = -1;
    if (r.value == before[a]) now = 0;
    else if (r.value == kBusy) now = 1;
    else if (r.value == after[a]) now = 2;
    ASSERT_NE(now, -1) << "answer " << i << " for " << a << ": '" << r.value << "' (before " << before[a]
                       << ", after " << after[a] << ")";
    ASSERT_GE(now, phase) << "answer " << i << " for " << a << " went back to '" << r.value << "'";
    phase = now;
    ++seen[now];
  }
  // The run is thousands of record updates, each letting waiting messages through: the
  // request out when it began is answered inside it.
  EXPECT_GT(seen[1], 0) << "no request was answered while the run was open";
  EXPECT_GE(seen[2], 4 * kRepliesAfterRun);
  std::printf("[ answers  ] %d before, %d busy, %d after\n", seen[0], seen[1], seen[2]);
}

// A conversation that sits idle (its current record account 1000) holds no file: the
// general journal posts through the robot, and the conversation then answers the new
// figures, SAME reading its account again.
TEST_F(BridgeTest, PostGeneralSucceedsWhileAConversationSitsIdle) {
  MakeBooks(15);
  for (const auto& [account, amount] : {std::pair{"1000", 500.00}, std::pair{"3000", -500.00}}) {
    ASSERT_TRUE(zt::AddAccount(account));
    ASSERT_TRUE(zt::WriteEntry(zt::NewEntry(zan::JournalKind::kGeneral, zan::MakeDate(1, 15, 1987), "", "", account,
                                            amount)));
  }
  zan::DbCloseAllFiles();
  const std::string question =
      "The General journal will be posted.  Once a journal entry is posted, it cannot be changed.  Do you still "
      "want to post the journal?";
  ASSERT_TRUE(Start({}, {}, true, PostingSteps(base_, "Post/General", question))) << program_->Errors();
  RawConnection c(socket_);
  ASSERT_EQ(c.Line(), "ZANTREL-DDE 1");
  const int n = OpenBooks(c);
  ASSERT_NE(n, 0);
  ASSERT_TRUE(c.Send(Request(n, BalanceItem("1000"))));
  EXPECT_EQ(ReadReply(c).value, "0.00");

  std::ofstream(base_ + "/go") << "go\n";
  ASSERT_TRUE(zt::WaitForPath(base_ + "/posted")) << program_->Output() << program_->Errors();
  ASSERT_TRUE(c.Send(Request(n, "FILE=CHART,SAME,FIELD=BALANCE") + Request(n, "FILE=CHART,NEXT,FIELD=BALANCE") +
                     Request(n, "FILE=CHART,SAME,FIELD=KEY")));
  EXPECT_EQ(ReadReply(c).value, "500.00");
  EXPECT_EQ(ReadReply(c).value, "-500.00");
  EXPECT_EQ(ReadReply(c).value, "3000");
  const zt::ProcessResult tool = Dde({"request", "--company", "BOOKS", "CHART", "1000", "BALANCE"});
  EXPECT_EQ(tool.out, "BALANCE\t500.00\n") << tool.err;
  const zt::ProcessResult ended = Finish();
  ASSERT_EQ(ended.code, 0) << ended.out << ended.err;
  EXPECT_EQ(zt::AccountSlot("1000", 15), (zt::SlotAmounts{500.00, 0.00, 500.00}));
  for (const zan::JournalEntry& e : zt::JournalEntries()) EXPECT_EQ(e.bytes[zan::journal::kPosted], 1);
}

}  // namespace
}  // namespace dde_test
