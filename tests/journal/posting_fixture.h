// A small company for posting tests in drive C:'s root: 1987's periods (current period
// January), a short chart, two customers, two vendors (one a "Misc" 1099 vendor), one
// employee and payroll fields 1 (Gross) and 2 (FIT), 3 a memo field (employer tax).
#pragma once
#include <gtest/gtest.h>

#include "company/party_records.h"
#include "foundation/amounts.h"
#include "journal/posting.h"
#include "tests/support/company_files.h"
#include "tests/support/data_root_fixture.h"
#include "tests/support/posting_books.h"

namespace zan::testing {

constexpr Date kJan15 = MakeDate(1, 15, 1987);
constexpr Date kJan20 = MakeDate(1, 20, 1987);
constexpr Date kFeb15 = MakeDate(2, 15, 1987);
constexpr int kJanuary = 15;

class PostingTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    ASSERT_TRUE(MakeCompanyDataFiles("Acme Tools"));
    ASSERT_TRUE(SetPeriods1987());
    for (const char* number : {"1000", "1100", "2000", "2100", "2200", "3000", "4000", "4100",
                               "5000", "5100", "6000", "6100"})
      ASSERT_TRUE(AddAccount(number));
    ASSERT_TRUE(AddCustomer("C100", "Smith Hardware", 6));
    ASSERT_TRUE(AddCustomer("C200", "Jones Supply"));
    ASSERT_TRUE(AddVendor("V100", "Misc Services", 2));
    ASSERT_TRUE(AddVendor("V200", "Paper Mill"));
    ASSERT_TRUE(AddEmployee("E1", "Pat Doe"));
    ASSERT_TRUE(DefinePayrollField(1, "Gross", false, "6000"));
    ASSERT_TRUE(DefinePayrollField(2, "FIT", false, "2200"));
    ASSERT_TRUE(DefinePayrollField(3, "FUTA", true, "6100"));
  }

  // Posts the selection as the Post menu does, answering the question Yes.
  bool Post(const JournalSelection& selection) {
    answers_.push_back(IDYES);
    const bool all = selection.count() == kJournalKindCount;
    const bool posted = all ? PostAllJournals(0) : PostJournal(0, first_kind(selection));
    answers_.clear();
    return posted;
  }
  bool Post(JournalKind kind) { return Post(JournalSelection::One(kind)); }

  static double Amount(const Bytes& record, int offset) { return LoadAmount(record.data() + offset); }

  // A sales invoice for C100: taxable items of 100.00 and 50.00 and the 9.00 tax.
  static JournalEntry SalesInvoice(const std::string& number, Date date = kJan15) {
    JournalEntry e = NewEntry(JournalKind::kSales, date, "C100", number, "1100", 159.00);
    AddLine(e, "4000", -100.00, "WIDGET", 1);
    AddLine(e, "4000", -50.00, "GADGET", 1);
    AddLine(e, "2100", -9.00);
    return e;
  }

 private:
  static JournalKind first_kind(const JournalSelection& s) {
    for (int j = 0; j < kJournalKindCount; ++j)
      if (s.kinds[static_cast<size_t>(j)]) return static_cast<JournalKind>(j);
    return JournalKind::kGeneral;
  }
};

}  // namespace zan::testing
