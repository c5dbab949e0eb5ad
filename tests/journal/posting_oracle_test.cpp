// Posting checked against ledger-cli: 2,000 seeded entries of all six kinds over three
// periods are posted by Post/All; every account's debits, credits and net change per
// period, and every customer's and vendor's balance, must equal what ledger-cli computes
// from the same transactions, to the cent.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>

#include "tests/journal/posting_fixture.h"
#include "tests/support/posting_generator.h"

namespace zan::testing {
namespace {

// Account -> amount, from `ledger bal --flat` over the file with the extra arguments.
std::map<std::string, double> LedgerBalances(const std::string& file, const std::string& arguments) {
  std::map<std::string, double> balances;
  // The doubled backslashes leave \t and \n for ledger to expand, so each balance arrives as
  // account, tab, amount. Sending stderr into the pipe lets the loop below see ledger's complaints
  // as well.
  const std::string command = "ledger -f '" + file + "' bal --flat --no-total " + arguments +
                              " --format '%(account)\\t%(quantity(display_total))\\n' 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  // An empty map reads as zero everywhere through Get, so a pipe that fails to open shows up as
  // mismatches on every nonzero slot.
  if (pipe == nullptr) return balances;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::string text(line);
    const size_t tab = text.find('\t');
    // A line without a tab is a message, not a balance. It fails the test but reading goes on, so
    // the pipe is drained before pclose.
    if (tab == std::string::npos) {
      ADD_FAILURE() << "ledger: " << text;
      continue;
    }
    balances[text.substr(0, tab)] = std::strtod(text.c_str() + tab + 1, nullptr);
  }
  ::pclose(pipe);
  return balances;
}

bool LedgerInstalled() { return std::system("ledger --version >/dev/null 2>&1") == 0; }

// Ledger leaves accounts with a zero balance out of its report, so a missing key has to count as
// 0.
double Get(const std::map<std::string, double>& m, const std::string& key) {
  const auto it = m.find(key);
  return it == m.end() ? 0 : it->second;
}

// Valid for months 1 to 12. The caller also asks for the month after the last period, because
// ledger's -e date is exclusive: period 1 runs from 1987/01/01 up to, not including, 1987/02/01.
std::string Month(int month) {
  char text[24];
  std::snprintf(text, sizeof text, "1987/%02d/01", month);
  return text;
}

class PostingOracleTest : public DataRootTest {};

TEST_F(PostingOracleTest, PostAllAgreesWithLedgerCli) {
  if (!LedgerInstalled()) GTEST_SKIP() << "ledger-cli is not installed (scripts/setup.sh installs Debian's ledger)";
  ASSERT_TRUE(MakeCompanyDataFiles("Acme Tools"));
  BookShape shape;
  shape.later_entries = 30;
  // January is slot 15, so period p lives in slot 14 + p; three periods end at 17, March.
  ASSERT_TRUE(SetPeriods1987(static_cast<uint16_t>(14 + shape.periods)));
  GeneratedBooks books;
  ASSERT_TRUE(GenerateBooks(shape, &books));
  ASSERT_GE(books.entries, 2000);
  const std::string file = (folder_ / "books.ledger").string();
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before ledger reads it.
  std::ofstream(file) << books.ledger_text;

  answers_ = {IDYES};
  ASSERT_TRUE(PostAllJournals(0)) << ::testing::PrintToString(texts_);
  ASSERT_EQ(texts_.size(), 1u) << ::testing::PrintToString(texts_);

  int compared = 0;
  for (int p = 1; p <= shape.periods; ++p) {
    const std::string range = "-b " + Month(p) + " -e " + Month(p + 1);
    // The limit filters single postings before they are summed. Credits stay negative, as they are
    // in the slots.
    const auto debits = LedgerBalances(file, range + " -l 'amount > 0'");
    const auto credits = LedgerBalances(file, range + " -l 'amount < 0'");
    const auto net = LedgerBalances(file, range);
    for (const std::string& account : books.accounts) {
      SCOPED_TRACE(account + " period " + std::to_string(p));
      const SlotAmounts slot = AccountSlot(account, 14 + p);
      EXPECT_NEAR(slot.debits, Get(debits, "A" + account), 0.005);
      EXPECT_NEAR(slot.credits, Get(credits, "A" + account), 0.005);
      EXPECT_NEAR(slot.net, Get(net, "A" + account), 0.005);
      ++compared;
    }
  }
  const auto parties = LedgerBalances(file, "");
  for (const std::string& c : books.customers)
    EXPECT_NEAR(LoadAmount(CustomerRecord(c).data() + party::kBalance), Get(parties, "C:" + c), 0.005) << c;
  for (const std::string& v : books.vendors)
    EXPECT_NEAR(LoadAmount(VendorRecord(v).data() + party::kBalance), Get(parties, "V:" + v), 0.005) << v;
  // Guards against an empty account list, with which the loops above would pass without comparing
  // anything.
  EXPECT_EQ(compared, 3 * shape.accounts);

  // The later month's entries wait, counted; every other entry is posted.
  const GeneralRecord ledger = LedgerRecord();
  int waiting = 0;
  for (int j = 0; j < kJournalKindCount; ++j) waiting += GetGeneralWord(ledger, ledger::UnpostedEntries(j));
  int unposted = 0;
  for (const JournalEntry& e : JournalEntries()) unposted += e.bytes[journal::kPosted] == 0 ? 1 : 0;
  EXPECT_EQ(waiting, unposted);
  EXPECT_GE(unposted, shape.later_entries);
  // Bit p stands for period p: periods 1 to 3 set bits 1 to 3, and bit 0 stays clear.
  EXPECT_EQ(GetGeneralWord(ledger, ledger::kPostedPeriods), 0b1110);
  std::printf("[ oracle   ] %d entries, %d prepayments, %d account-periods compared\n", books.entries,
              books.prepayments, compared);
}

}  // namespace
}  // namespace zan::testing
