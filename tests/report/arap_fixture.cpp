/*
 * Builds a small company, writes balanced journal entries into it and turns the printed report
 * back into text that tests can search. Invoices and payments go through two shared writers that
 * choose accounts and signs by journal, and they stay unposted until PostAll runs. A test
 * therefore writes its entries, posts, and then calls Aging, which prints to PDF and hands the
 * text back through TakePrinted. LineWith and LineWords then pick out a line and its words.
 */
#include "tests/report/arap_fixture.h"

#include <filesystem>
#include <sstream>

#include "company/party_records.h"
#include "foundation/amounts.h"
#include "shell/app_state.h"
#include "storage/data_access.h"
#include "storage/recmgr_ops.h"

namespace zan::testing {

void ArapTest::SetUp() {
  ReportTest::SetUp();
  ASSERT_TRUE(MakeCompanyDataFiles("Acme Tools"));
  ASSERT_TRUE(SetPeriods1987());
  LoadDataFileNames();
  App().company_open = true;
  // The writers below book to five of these: 1000 for cash, 1100 and 2000 for what is owed, 4000
  // and 5000 for the other side.
  for (const char* number : {"1000", "1100", "1200", "2000", "4000", "5000"}) ASSERT_TRUE(AddAccount(number));
}

namespace {

// A positive amount means money owed on either side. A sale of 100.00 puts +100.00 on 1100 and
// -100.00 on 4000; a purchase puts -100.00 on 2000 and +100.00 on 5000. A failed ASSERT ends only
// this helper, and the calling test goes on.
void write_invoice(JournalKind kind, const std::string& party, const std::string& number, Date date, double amount,
                   Date due) {
  const bool sale = kind == JournalKind::kSales;
  JournalEntry e = NewEntry(kind, date, party, number, sale ? "1100" : "2000", sale ? amount : -amount);
  AddLine(e, sale ? "4000" : "5000", sale ? -amount : amount);
  StoreDate(IsNoDate(due) ? date : due, e.bytes.data() + (sale ? journal::kSalesDateDue : journal::kPurchaseDateDue));
  ASSERT_TRUE(WriteEntry(e));
}

// A receipt of 40.00 puts +40.00 on 1000 and -40.00 on 1100; a check turns both signs round. The
// cash amount is the sum of the applied amounts and the unapplied one, so the entry balances.
void write_payment(JournalKind kind, const std::string& party, const std::string& number, Date date,
                   const std::vector<std::pair<std::string, double>>& applied, double unapplied, bool prepayment) {
  const bool receipt = kind == JournalKind::kCashReceipts;
  const int sign = receipt ? 1 : -1;  // a receipt debits cash, a check credits it
  double total = unapplied;
  for (const auto& a : applied) total += a.second;
  JournalEntry e = NewEntry(kind, date, party, number, "1000", sign * total);
  e.bytes[journal::kPrepayment] = prepayment ? 1 : 0;
  // A prepayment puts the whole total on one line without an invoice number, so invoices passed in
  // `applied` would add to the total but not be named.
  if (prepayment) {
    AddLine(e, receipt ? "1100" : "2000", -sign * total);
  } else {
    for (const auto& [invoice, amount] : applied) AddLine(e, receipt ? "1100" : "2000", -sign * amount, invoice);
    if (unapplied != 0) AddLine(e, receipt ? "4000" : "5000", -sign * unapplied);
  }
  ASSERT_TRUE(WriteEntry(e));
}

}  // namespace

void ArapTest::Invoice(const std::string& party, const std::string& number, Date date, double amount, Date due) {
  write_invoice(JournalKind::kSales, party, number, date, amount, due);
}
void ArapTest::Purchase(const std::string& party, const std::string& number, Date date, double amount, Date due) {
  write_invoice(JournalKind::kPurchase, party, number, date, amount, due);
}
void ArapTest::Receipt(const std::string& party, const std::string& number, Date date,
                       const std::vector<std::pair<std::string, double>>& applied, double unapplied, bool prepayment) {
  write_payment(JournalKind::kCashReceipts, party, number, date, applied, unapplied, prepayment);
}
void ArapTest::Check(const std::string& party, const std::string& number, Date date,
                     const std::vector<std::pair<std::string, double>>& applied, double unapplied, bool prepayment) {
  write_payment(JournalKind::kCashDisbursements, party, number, date, applied, unapplied, prepayment);
}

void ArapTest::PostAll() {
  // The answer is queued before posting asks for it; clearing afterwards keeps an unused Yes from
  // answering a later question.
  answers_.push_back(IDYES);
  ASSERT_TRUE(PostAllJournals(0));
  answers_.clear();
}

void ArapTest::SetCreditLimit(const std::string& customer, double limit) {
  FileHandle file = kNoFileHandle;
  ASSERT_TRUE(DbOpen(&file, "CUSTOMER.DAT", OpenMode::kShared));
  std::vector<uint8_t> r(kCustomerRecordSize);
  PutRecordText(r.data(), party::kNumber, kPartyNumberSize, customer);
  ASSERT_TRUE(DbGet(file, GetOp::kEqual, kLockBias, 0, r));
  r[party::kUseStandard] = 0;
  StoreAmount(limit, r.data() + party::kCreditLimit);
  // EXPECT rather than ASSERT, so that the file is closed even when the update fails.
  EXPECT_TRUE(DbUpdate(file, r)) << DbLastStatus(file);
  DbClose(&file);
}

// Reads the module's whole record and writes it back with one byte changed, so the other defaults
// keep their values.
void ArapTest::SetDefaultsByte(GeneralModule module, int offset, uint8_t value) {
  GeneralRecord r{};
  ASSERT_TRUE(ReadModuleDefaultsForChange(r, static_cast<uint16_t>(module)));
  r[static_cast<size_t>(offset)] = value;
  ASSERT_TRUE(WriteModuleDefaultsBack(r, RecordChanged::kChanged));
}

std::string ArapTest::Aging(Date date, arap::AgingParams params, const arap::SideDescription& side) {
  params.date_of_report = date;
  // `params` is a copy, so the caller's range stays as it was. Only an end that was left unset is
  // filled in; one chosen by the test is kept.
  if (params.end[0] == 0) arap::SetEndId(params.end, "");
  EXPECT_EQ(arap::PrintAging(0, Destination::kPrinter, side, params), ReportOutcome::kCompleted);
  return TakePrinted();
}

std::string ArapTest::TakePrinted() {
  const auto files = PrintedFiles();
  if (files.empty()) return "";
  const std::string text = LayoutText(files.back());
  // Removes every PDF, not just the one read, so that the next call cannot pick up an old report.
  for (const auto& f : files) std::filesystem::remove(f);
  return text;
}

std::vector<std::string> LineWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) {
    std::string plain;
    // Turns "1,234.50" into "1234.50". Words are split at spaces, so a name of two words moves the
    // later ones along by one.
    for (char c : w) if (c != ',') plain += c;
    words.push_back(plain);
  }
  return words;
}

std::string LineWith(const std::string& text, const std::string& needle) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // A plain substring match: "100" would also find a line with 1001.
    if (line.find(needle) != std::string::npos) return line;
  }
  return "";
}

}  // namespace zan::testing
