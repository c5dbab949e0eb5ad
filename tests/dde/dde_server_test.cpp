// The DDE server in the program's own process: a client window of the test speaks DDE to
// the main window of the running shell, with real atoms and blocks.
#include <gtest/gtest.h>

#include <strings.h>

#include <algorithm>

#include "dde/dde.h"
#include "platform/dos/dos.h"
#include "platform/robot/robot_view.h"
#include "platform/win/atoms.h"
#include "platform/win/dde.h"
#include "platform/win/memory.h"
#include "shell/app_state.h"
#include "shell/zanmain.h"
#include "storage/data_access.h"
#include "company/general_records.h"
#include "tests/dde/dde_test_client.h"
#include "tests/support/acme_company.h"
#include "tests/support/shell_fixture.h"

namespace {

using dde_test::Answer;
using dde_test::Client;
using dde_test::Opened;
using zan::testing::RunFromLoop;
using zan::testing::ShellRun;

// Tests the DDE server inside the test's own process. WithProgram starts the shell and runs each
// test body from its message loop, with the ACME company made. There a client window sends
// INITIATE to the main window and gets back a server window for each conversation, to which all
// later requests go; data_of turns an answer into text to compare. A conversation remembers its
// current record between requests, so their order matters in the walk. Other tests change
// settings, lock or spoil files and watch how the next request is answered.
constexpr char kAcme[] = "C:\\ZAN\\ACME";

// Runs `body` from the message loop of a running program with ACME made.
void WithProgram(std::function<void()> body, ShellRun* run = nullptr) {
  // Stands in when the caller does not want to see the run's record afterwards.
  ShellRun local;
  ShellRun& r = run != nullptr ? *run : local;
  // The step has to be in place before RunShell starts the program. A failed assertion leaves only
  // the inner function, so the body is skipped when ACME cannot be made, and the shell run itself
  // goes on.
  r.steps.push_back([body] {
    RunFromLoop([body] {
      ASSERT_TRUE(zan::testing::MakeAcmeCompany(kAcme));
      body();
    });
  });
  zan::testing::RunShell(&r);
  // Holds for every test that comes through here: an error that shows a message box fails the test
  // even if its answer was correct.
  EXPECT_TRUE(r.boxes.empty()) << "a message box was shown: " << (r.boxes.empty() ? "" : r.boxes.front().text);
}

// The server window of the one conversation expected, or 0 when none opened. It uses EXPECT
// because gtest's ASSERT can return only from a void function.
HWND open_acme(Client& client) {
  const std::vector<Opened> opened = client.Initiate(zan::App().main_window, "ZAN", "ACME");
  EXPECT_EQ(opened.size(), 1u);
  return opened.empty() ? 0 : opened.front().server;
}

// Gives the value without its CR LF. An acknowledgement or silence becomes "<no data>" and a
// missing line end is marked in the text, so either shows up as a plain mismatch in the
// comparison.
std::string data_of(const Answer& a) {
  if (a.kind != Answer::Kind::kData) return "<no data>";
  std::string text = a.text;
  // The size is tested first because size() - 2 would wrap around for a shorter text, and compare
  // would then throw.
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
  else text += "<no line end>";
  return text;
}

// Writes through the DOS layer, so the same C: path that the program opens reaches the same file.
// An ASSERT failure in here returns to the caller, which goes on.
void overwrite(const char* path, const std::string& bytes) {
  zan::dos::DosHandle file{};
  ASSERT_FALSE(zan::dos::Failed(zan::dos::Create(path, 0, &file)));
  size_t written = 0;
  ASSERT_FALSE(zan::dos::Failed(zan::dos::Write(file, bytes.data(), bytes.size(), &written)));
  ASSERT_FALSE(zan::dos::Failed(zan::dos::Close(file)));
}

struct Case {
  const char* item;
  // The expected text as data_of gives it, without the line end.
  const char* reply;
};

// The figures of account 1000 check one another. Without PER the current period 20 counts:
// 6,250.00 through period 16 plus the activity of 125.50 gives the balance 6,375.50, and debits of
// 6,625.50 less credits of 250.00 give the same. For payroll, period 15 ends in January 2026, so
// period 14 falls outside the payroll year and is answered with an error.
TEST(DdeServer, ItemsOfTheAcmeCompany) {
  WithProgram([] {
    Client client;
    const HWND acme = open_acme(client);
    const Case cases[] = {
        {"FILE=CHART,KEY=1000,FIELD=BALANCE", "6,375.50"},
        {"FILE=CHART,KEY=1000,FIELD=DEBITS,YTD,PER=20", "1,625.50"},
        {"FILE=CHART,KEY=1000,FIELD=DEBITS,BAL", "6,625.50"},
        {"FILE=CHART,KEY=1000,FIELD=CREDITS,YTD", "-250.00"},
        {"FILE=CHART,KEY=1000,FIELD=ACTIVITY", "125.50"},
        {"FILE=CHART,KEY=1000,FIELD=BALANCE,PER=16", "6,250.00"},
        {"FILE=CHART,KEY=1000,FIELD=BUDGET,YTD", "6,000.00"},
        {"FILE=CHART,KEY=1000,FIELD=BUDGET", "1,000.00"},
        {"FILE=CHART,KEY=1000,FIELD=DEBITS,ALLTIME,PER=14", "5,000.00"},
        {"FILE=CHART,KEY=1000,FIELD=BALANCE,PER=28", "PERiod numbers must be from 0 to 27."},
        {"FILE=CHART,KEY=1000,FIELD=BALANCE,PER=123", "PERiod numbers must be from 0 to 27."},
        {"FILE=CHART,KEY=1000,FIELD=NAME", "Cash"},
        {"file=chart, key=1000, field=name", "Cash"},
        {"FILE=CHART,KEY=1000;FIELD=NAME", "1000 must be followed by a ,"},
        {"FILE=CHART,TOTAL,FIELD=DEBITS,BAL", "6,625.50"},
        {"FILE=CHART,RANGE=1000,4000,FIELD=BALANCE", "6,375.50"},
        {"FILE=CHART,RANGE=4000,99,FIELD=BALANCE", "0.00"},
        {"FILE=EMPLOYEE,KEY=E1,FIELD=FICA", "-488.15"},
        {"FILE=EMPLOYEE,KEY=E1,FIELD=FICA,YTD", "-976.30"},
        {"FILE=EMPLOYEE,KEY=E1,FIELD=FICA,PER=17", "-488.15"},
        {"FILE=EMPLOYEE,KEY=E1,FIELD=FICA,PER=24", "0.00"},
        {"FILE=EMPLOYEE,KEY=E1,FIELD=FREQUENCY", "Weekly"},
        {"FILE=EMPLOYEE,KEY=E1,FIELD=SALARY", "0.00"},
        {"FILE=EMPLOYEE,KEY=E1,FIELD=REGULARRATE", "12.50"},
        {"FILE=EMPLOYEE,KEY=E1,FIELD=PAYSTATUS", "Hourly"},
        {"FILE=EMPLOYEE,KEY=E1,FIELD=FILINGSTATUS", "Single"},
        {"FILE=EMPLOYEE,KEY=E1,FIELD=PENSION", "No"},
        {"FILE=EMPLOYEE,KEY=E1,FIELD=ALLOWANCES", "0"},
        {"FILE=EMPLOYEE,KEY=E1,FIELD=WEEKS,YTD", "26"},
        {"FILE=EMPLOYEE,KEY=E1,FIELD=\"State Tax\"", "-65.00"},
        {"FILE=EMPLOYEE,KEY=E1,FIELD=GROSS,YTD", "13,000.00"},
        {"FILE=GENERAL,FIELD=PERIOD", "20"},
        {"FILE=GENERAL,FIELD=NUMPERIOD", "12"},
        {"FILE=GENERAL,FIELD=YEAR", "2026"},
        {"FILE=GENERAL,FIELD=STARTDATE", "June 1, 2026"},
        {"FILE=GENERAL,FIELD=ENDDATE,PER=15", "January 31, 2026"},
        {"FILE=COMPANY,FIELD=NAME", "Acme Supply Co."},
        {"ITEMLIST", "ITEMLIST\tFILE\tFILELIST"},
        {"FILELIST", "CHART\tCUSTOMER\tVENDOR\tLINEITEM\tEMPLOYEE\tGENERAL\tJOURNAL\tCOMPANY"},
        {"FILE=CHART,FIELDLIST", "KEY\tNAME\tBALANCE\tBUDGET\tACTIVITY\tDEBITS\tCREDITS"},
        {"FILE=CUSTOMER,KEY=C1,FIELD=NAME", "CUSTOMER not yet implemented."},
        {"FILE=VENDOR", "VENDOR not yet implemented."},
        {"FILE=LINEITEM", "LINEITEM not yet implemented."},
        {"FILE=JOURNAL", "JOURNAL not yet implemented."},
        // Errors answered as data.
        {"BALANCE", "'BALANCE' is not a valid ITEM."},
        {"FILE=LEDGER,FIELD=KEY", "'LEDGER' is not a valid FILE."},
        {"FILE CHART", "FILE must be followed by a ="},
        {"FILE=CHART KEY=1000", "CHART must be followed by a ,"},
        {"FILE=CHART,KEY=1000", "FIELD is required."},
        {"FILE=CHART,KEY=1000,FIELD=SIZE", "'SIZE' is not a valid FIELD."},
        {"FILE=CHART,NAME=Cash,FIELD=KEY", "Key by NAME is not supported for this file."},
        // A value is one word or a quoted text: a key never answers for a shorter one.
        {"FILE=CHART,KEY=1000-01,FIELD=BALANCE", "1000 must be followed by a ,"},
        {"FILE=CHART,KEY=1000,FIELD=BALANCE-01", "'01' was not expected here."},
        {"FILE=CHART,KEY=\"1000-01\",FIELD=BALANCE", "KEY '1000-01' was not found."},
        {"FILE=CHART,KEY=\"1000\",FIELD=BALANCE", "6,375.50"},
        {"FILE=CHART,KEY=10000000001,FIELD=BALANCE", "KEY '10000000001' was not found."},
        {"FILE=CHART,KEY=1000,FIELD=BALANCE,YESTERDAY", "'YESTERDAY' was not expected here."},
        {"FILE=EMPLOYEE,KEY=E1,FIELD=STATE TAX", "'TAX' was not expected here."},
        {"FILE=EMPLOYEE,KEY=e1,FIELD=FICA", "-488.15"},
        {"FILE=EMPLOYEE,KEY=\"e1\",FIELD=FICA", "KEY 'e1' was not found."},
        {"FILE=EMPLOYEE,KEY=E1,FIELD=FICA,PER=5", "Period 5 does not end in the payroll year 2026."},
        {"FILE=EMPLOYEE,KEY=E1,FIELD=FICA,PER=14", "Period 14 does not end in the payroll year 2026."},
        {"FILE=CHART,KEY=\"1000,FIELD=BALANCE", "A quoted value has no closing quote."},
        {"FILE=GENERAL,FIRST,FIELD=YEAR", "'GENERAL' was not expected here."},
    };
    // All rows share one conversation, and a row that fails answers with its error text as data,
    // so values and errors are compared alike. Since one error follows another here, the rows also
    // show that an error does not end the conversation.
    for (const Case& c : cases) EXPECT_EQ(data_of(client.Request(acme, c.item)), c.reply) << c.item;
    // The item alone has 33 characters and is valid; 200 blanks make it 233. Trailing blanks count
    // towards the limit of 213.
    const std::string long_item = "FILE=CHART,KEY=1000,FIELD=BALANCE" + std::string(200, ' ');
    EXPECT_EQ(data_of(client.Request(acme, long_item)), "The item is longer than 213 characters.");
    EXPECT_TRUE(client.Terminate(acme));
  });
}

// A company topic puts its errors into the data, but this topic refuses an unknown item with a
// negative acknowledgement. ITEMLIST shows the difference, being a valid item of a company.
TEST(DdeServer, SystemTopicAnswersItsThreeItemsAndRefusesTheRest) {
  WithProgram([] {
    Client client;
    const std::vector<Opened> opened = client.Initiate(zan::App().main_window, "ZAN", "SYSTEM");
    ASSERT_EQ(opened.size(), 1u);
    const HWND system = opened.front().server;
    EXPECT_EQ(data_of(client.Request(system, "SYSITEMS")), "SYSITEMS\tTOPICS\tFORMATS");
    EXPECT_EQ(data_of(client.Request(system, "topics")), "SYSTEM\tACME");
    EXPECT_EQ(data_of(client.Request(system, "FORMATS")), "1");
    const Answer other = client.Request(system, "ITEMLIST");
    EXPECT_EQ(other.kind, Answer::Kind::kAck);
    // The positive bit is clear, which makes the acknowledgement a refusal.
    EXPECT_EQ(other.status & kDdeAckPositive, 0);
    EXPECT_TRUE(client.Terminate(system));
  });
}

TEST(DdeServer, InitiateOpensExactlyTheChoosersCompanies) {
  WithProgram([] {
    // A short name with a dot is a company like any other.
    ASSERT_FALSE(zan::dos::Failed(zan::dos::MakeDirectory("C:\\ZAN\\A.B")));
    // As are short names of 9 to 12 characters, held whole.
    ASSERT_FALSE(zan::dos::Failed(zan::dos::MakeDirectory("C:\\ZAN\\WESTERN.CO")));
    Client client;
    const HWND main = zan::App().main_window;
    // An empty application and an empty topic match everything, so one INITIATE opens a
    // conversation for each company and one for SYSTEM.
    const std::vector<Opened> all = client.Initiate(main, "", "");
    std::vector<std::string> topics;
    for (const Opened& o : all) topics.push_back(o.topic);
    // Sorts the copied names only. The order among the companies is left open, while the unsorted
    // list still shows below that SYSTEM answers first.
    std::sort(topics.begin(), topics.end());
    EXPECT_EQ(topics, (std::vector<std::string>{"A.B", "ACME", "SYSTEM", "WESTERN.CO"}));
    EXPECT_EQ(all.front().topic, "SYSTEM");
    EXPECT_EQ(all.back().application, "ZAN");
    for (const Opened& o : all) EXPECT_TRUE(client.Terminate(o.server));

    struct Refused {
      const char* application;
      const char* topic;
    };
    // Topics are matched whole against the companies. Beginnings of real names (ACM, A,
    // WESTERN.C), file names, dots and paths open nothing, and neither does an application name
    // cut short.
    for (const Refused& r : {Refused{"XYZ", "ACME"}, Refused{"ZAN", ".."}, Refused{"ZAN", "..\\ACME"},
                             Refused{"ZAN", "ACM"}, Refused{"ZAN", "ACME.DAT"}, Refused{"ZAN", "HELP.DAT"},
                             Refused{"ZAN", "."}, Refused{"ZA", "ACME"},
                             Refused{"ZAN", "A"}, Refused{"ZAN", "C:\\ZAN\\ACME"}, Refused{"ZAN", "WESTERN"},
                             Refused{"ZAN", "WESTERN.C"}}) {
      EXPECT_TRUE(client.Initiate(main, r.application, r.topic).empty()) << r.application << " " << r.topic;
    }
    // The longer application name is accepted too, and case does not matter in either name.
    const std::vector<Opened> lower = client.Initiate(main, "zantrel", "acme");
    ASSERT_EQ(lower.size(), 1u);
    EXPECT_EQ(strcasecmp(lower.front().topic.c_str(), "ACME"), 0);  // atoms keep the case first added
    EXPECT_TRUE(client.Terminate(lower.front().server));
    const std::vector<Opened> western = client.Initiate(main, "ZAN", "WESTERN.CO");
    ASSERT_EQ(western.size(), 1u);
    // A second client window sends its request to a conversation that belongs to the first. The
    // server window exists, so only the sender is wrong.
    Client again;
    EXPECT_EQ(data_of(again.Request(western.front().server, "ITEMLIST")), "<no data>");  // not its client
    EXPECT_TRUE(client.Terminate(western.front().server));
  });
}

TEST(DdeServer, WalkOfTheChartSeesItsEnd) {
  WithProgram([] {
    Client client;
    const HWND acme = open_acme(client);
    // In a new conversation no record is current yet, so NEXT and SAME have nothing to start from
    // and answer with an error instead of the first account.
    EXPECT_EQ(data_of(client.Request(acme, "FILE=CHART,NEXT,FIELD=NAME")), "KEY was not set previously.");
    EXPECT_EQ(data_of(client.Request(acme, "FILE=CHART,SAME,FIELD=NAME")), "KEY was not set previously.");
    std::vector<std::string> walk{data_of(client.Request(acme, "FILE=CHART,FIRST,FIELD=KEY"))};
    // Four accounts need three NEXT after FIRST; the fourth runs past the end. The keys are
    // ordered as text, which puts 99 last.
    for (int i = 0; i < 4; ++i) walk.push_back(data_of(client.Request(acme, "FILE=CHART,NEXT,FIELD=KEY")));
    EXPECT_EQ(walk, (std::vector<std::string>{"100", "1000", "4000", "99", "There is no record after KEY '99'."}));
    // The failed NEXT left 99 as the current record, so PREVIOUS gives 4000. Had it cleared the
    // record, this would answer that KEY was not set.
    EXPECT_EQ(data_of(client.Request(acme, "FILE=CHART,PREVIOUS,FIELD=KEY")), "4000");
    EXPECT_EQ(data_of(client.Request(acme, "FILE=CHART,LAST,FIELD=KEY")), "99");
    EXPECT_EQ(data_of(client.Request(acme, "FILE=CHART,FIRST,FIELD=KEY")), "100");
    EXPECT_EQ(data_of(client.Request(acme, "FILE=CHART,PREVIOUS,FIELD=KEY")), "There is no record before KEY '100'.");
    // Another file forgets the current record.
    EXPECT_EQ(data_of(client.Request(acme, "FILE=EMPLOYEE,FIRST,FIELD=KEY")), "E1");
    // The request to EMPLOYEE replaced the chart's current record; going back to CHART does not
    // bring it back.
    EXPECT_EQ(data_of(client.Request(acme, "FILE=CHART,SAME,FIELD=KEY")), "KEY was not set previously.");
    EXPECT_TRUE(client.Terminate(acme));
  });
}

TEST(DdeServer, RefusalsAndTheBaselineOfAtomsAndBlocks) {
  WithProgram([] {
    // Counted before the client exists, so that everything the conversation adds has to be gone
    // again at the end.
    const size_t atoms = GlobalAtomCount();
    const size_t blocks = GlobalBlockCount();
    {
      Client client;
      const HWND acme = open_acme(client);
      // The same item is answered with data in the loop below, so the format passed here is the
      // sole reason for the refusal.
      const Answer bitmap = client.Request(acme, "FILE=CHART,KEY=1000,FIELD=BALANCE", 2);
      EXPECT_EQ(bitmap.kind, Answer::Kind::kAck);
      EXPECT_EQ(bitmap.status & kDdeAckPositive, 0);
      const Answer poke = client.Poke(acme, "FILE=CHART,KEY=1000,FIELD=NAME", "Stolen");
      EXPECT_EQ(poke.kind, Answer::Kind::kAck);
      EXPECT_EQ(poke.status & kDdeAckPositive, 0);
      const Answer execute = client.Execute(acme, "[DELETE]");
      EXPECT_EQ(execute.kind, Answer::Kind::kAck);
      EXPECT_EQ(execute.status & kDdeAckPositive, 0);
      const Answer empty = client.Request(acme, "");
      EXPECT_EQ(empty.kind, Answer::Kind::kAck);
      const Answer advise = client.Advise(acme, "FILE=CHART,KEY=1000,FIELD=BALANCE");
      // The advise is answered at once with the present value.
      EXPECT_EQ(data_of(advise), "6,375.50");
      EXPECT_EQ(advise.flags & kDdeResponse, 0);  // an advise's data answers no request
      client.Unadvise(acme, "FILE=CHART,KEY=1000,FIELD=BALANCE");
      // Odd turns ask for a valid balance and even turns for a field that does not exist; both
      // come back as data. A single atom or block lost on each request of either kind would leave
      // the counts 500 too high.
      for (int i = 0; i < 1000; ++i) {
        const Answer a = client.Request(acme, i % 2 ? "FILE=CHART,KEY=1000,FIELD=BALANCE" : "FILE=CHART,NEXT,FIELD=X");
        ASSERT_EQ(a.kind, Answer::Kind::kData) << i;
        // The counterpart of the advise above: data that answers a request carries the response
        // flag.
        ASSERT_NE(a.flags & kDdeResponse, 0);
      }
      EXPECT_TRUE(client.Terminate(acme));
      // Lets messages still waiting be handled while the client window exists; the end of the
      // block then destroys the client before the counts are compared.
      dde_test::Pump();
    }
    EXPECT_EQ(GlobalAtomCount(), atoms);
    EXPECT_EQ(GlobalBlockCount(), blocks);
  });
}

TEST(DdeServer, ConversationWindowShowsItsLastFourteenExchanges) {
  WithProgram([] {
    Client client;
    const HWND acme = open_acme(client);
    ASSERT_NE(acme, 0);
    EXPECT_TRUE(IsIconic(acme));
    EXPECT_EQ(zan::robot::WindowTextOf(acme), "ZAN-DDE");
    // The answers are not looked at here; the requests only fill the window. The period in each
    // item tells the exchanges apart.
    for (int i = 0; i < 20; ++i) (void)client.Request(acme, "FILE=CHART,KEY=1000,FIELD=BALANCE,PER=" + std::to_string(i));
    std::vector<std::string> lines;
    ASSERT_TRUE(zan::robot::ListLines(acme, &lines));
    // Two heading lines and two lines for each exchange make 30. Of the requests for periods 0 to
    // 19 the first six have dropped out, so the list begins with period 6 and ends with period 19.
    ASSERT_EQ(lines.size(), 2u + 2 * 14);
    EXPECT_EQ(lines[0], "Conversation With: testclient 42");
    EXPECT_EQ(lines[1], "Topic: ACME");
    EXPECT_EQ(lines[2], "Received: DDE_REQUEST: FILE=CHART,KEY=1000,FIELD=BALANCE,PER=6.");
    EXPECT_EQ(lines[3], " Replied: DDE_DATA: 0.00.");  // period 6 of the prior year
    EXPECT_EQ(lines.back(), " Replied: DDE_DATA: 6,250.00.");
    // Closing the window terminates the conversation; the client's answer ends it.
    SendMessage(acme, WM_CLOSE, 0, 0);
    dde_test::Pump();
    // The server has sent its terminate and now waits for the client's. Until that comes the
    // window stays, but a request sent to it gets no answer at all.
    EXPECT_EQ(client.terminates_received(), 1);
    EXPECT_TRUE(IsWindow(acme));
    const Answer late = client.Request(acme, "FILE=CHART,KEY=1000,FIELD=BALANCE");
    EXPECT_EQ(late.kind, Answer::Kind::kNone);  // discarded after our terminate
    // The test posts the client's terminate by hand, with the client's window as the sender, and
    // only this lets the server window go.
    PostMessage(acme, WM_DDE_TERMINATE, client.window(), 0);
    dde_test::Pump();
    EXPECT_FALSE(IsWindow(acme));
  });
}

// Files are opened for each request alone: an idle conversation blocks no exclusive run;
// settings are read for each request, so CURRENT follows a moved period; a file that
// cannot be read is answered as text, with no message box and nothing written.
TEST(DdeServer, FilesOpenPerRequestAndFailuresAnswerAsText) {
  WithProgram([] {
    Client client;
    const HWND acme = open_acme(client);
    EXPECT_EQ(data_of(client.Request(acme, "FILE=CHART,KEY=1000,FIELD=BALANCE")), "6,375.50");
    {
      zan::FileHandle chart = zan::kNoFileHandle;
      // The exclusive open succeeds right after a request in the same conversation, which proves
      // that the conversation kept no file open. While it is held, a request answers busy instead
      // of waiting.
      ASSERT_TRUE(zan::DbOpen(&chart, std::string(kAcme) + "\\CHART.DAT", zan::OpenMode::kExclusive));
      EXPECT_EQ(data_of(client.Request(acme, "FILE=CHART,KEY=1000,FIELD=BALANCE")), "File CHART.DAT is busy.");
      // Has to be closed again before the next block, where a busy answer must come from the
      // transaction alone.
      zan::DbClose(&chart);
    }
    {
      // A run of this program copy inside its transaction (a posting's progress box lets
      // the request in): the request never reads through it, it answers busy.
      ASSERT_TRUE(zan::DbBeginTransaction());
      EXPECT_EQ(data_of(client.Request(acme, "FILE=CHART,KEY=1000,FIELD=BALANCE")), "File CHART.DAT is busy.");
      // The transaction holds back requests for other files as well, not just the chart.
      EXPECT_EQ(data_of(client.Request(acme, "FILE=COMPANY,FIELD=NAME")), "File COMPANY.DAT is busy.");
      ASSERT_TRUE(zan::DbAbortTransaction());
      // The same conversation reads again as soon as the transaction is gone; the busy answers
      // left nothing behind in it.
      EXPECT_EQ(data_of(client.Request(acme, "FILE=CHART,KEY=1000,FIELD=BALANCE")), "6,375.50");
    }
    {
      zan::GeneralRecord ledger{};
      ASSERT_TRUE(zan::ReadModuleDefaultsForChange(ledger, 4));
      // Moves the current period from 20 back to 16 while the conversation stays open. The balance
      // falls from 6,375.50 to the 6,250.00 of period 16, and FICA for the year from -976.30 to
      // -488.15, as the later amount now lies ahead.
      zan::PutGeneralWord(ledger, zan::ledger::kCurrentPeriod, 16);
      ASSERT_TRUE(zan::WriteModuleDefaultsBack(ledger, zan::RecordChanged::kChanged));
      EXPECT_EQ(data_of(client.Request(acme, "FILE=CHART,KEY=1000,FIELD=BALANCE")), "6,250.00");
      EXPECT_EQ(data_of(client.Request(acme, "FILE=GENERAL,FIELD=PERIOD,CURRENT")), "16");
      EXPECT_EQ(data_of(client.Request(acme, "FILE=EMPLOYEE,KEY=E1,FIELD=FICA,YTD")), "-488.15");
    }
    // The rename works because no request is under way and so no file is open. The answer then
    // names the missing file without its folder.
    ASSERT_FALSE(zan::dos::Failed(zan::dos::Rename("C:\\ZAN\\ACME\\EMPLOYEE.DAT", "C:\\ZAN\\ACME\\EMPLOYEE.OLD")));
    EXPECT_EQ(data_of(client.Request(acme, "FILE=EMPLOYEE,KEY=E1,FIELD=NAME")), "File EMPLOYEE.DAT could not be found.");
    // The file still exists and can be opened, but its content is no database, so this reaches a
    // different error from the missing file above.
    overwrite("C:\\ZAN\\ACME\\CHART.DAT", std::string(4096, 'x'));
    EXPECT_EQ(data_of(client.Request(acme, "FILE=CHART,KEY=1000,FIELD=BALANCE")), "CHART.DAT is an invalid file.");
    // Moving through the records meets the damaged file by another way than a search by key, and
    // has to give the same text.
    EXPECT_EQ(data_of(client.Request(acme, "FILE=CHART,FIRST,FIELD=KEY")), "CHART.DAT is an invalid file.");
    EXPECT_TRUE(client.Terminate(acme));
  });
}

}  // namespace
