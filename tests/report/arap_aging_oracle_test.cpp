// A random book of 300 invoices, credit memos and partial payments over 20 customers,
// posted, aged as of two dates with columns of 7, 14, 21 and 28 days, and compared with
// what this test's own plain rule gives for each customer: the balance is every invoice
// less every payment dated on or before the date, an invoice is open for its amount less
// what payments dated on or before the date paid of it, and it lies in the first column
// whose days are not fewer than its age (none when older than 28 days).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <random>

#include "foundation/amounts.h"
#include "tests/report/arap_fixture.h"

namespace zan::testing {
namespace {

struct BookInvoice {
  std::string number;
  Date date;
  int64_t cents;
};
struct BookPayment {
  std::string invoice;
  Date date;
  int64_t cents;
};
struct BookCustomer {
  std::vector<BookInvoice> invoices;
  std::vector<BookPayment> payments;
};

std::string Cents(int64_t c) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%lld.%02lld", c < 0 ? "-" : "", static_cast<long long>(std::llabs(c) / 100),
                static_cast<long long>(std::llabs(c) % 100));
  return text;
}

class AgingOracleTest : public ArapTest {};

TEST_F(AgingOracleTest, EveryCustomersColumnsMatchThePlainRule) {
  GeneralRecord defaults{};
  ASSERT_TRUE(ReadModuleDefaultsForChange(defaults, static_cast<uint16_t>(GeneralModule::kReceivables)));
  const int days[4] = {7, 14, 21, 28};
  for (int c = 1; c <= 4; ++c) {
    PutGeneralWord(defaults, receivables::AgingDays(c), static_cast<uint16_t>(days[c - 1]));
    PutGeneralText(defaults, receivables::AgingHeading(c), general::kHeadingSize, "Col" + std::to_string(c));
  }
  ASSERT_TRUE(WriteModuleDefaultsBack(defaults, RecordChanged::kChanged));

  std::mt19937 random(1987);
  std::map<std::string, BookCustomer> book;
  std::vector<std::string> ids;
  for (int i = 0; i < 20; ++i) {
    char id[8];
    std::snprintf(id, sizeof id, "C%02d", i);
    ids.push_back(id);
    ASSERT_TRUE(AddCustomer(id, std::string("Name") + id));
  }
  std::map<std::string, int64_t> open;  // by customer/invoice, while the book is made
  int next_invoice = 5000;
  for (int n = 0; n < 300; ++n) {
    const std::string& id = ids[random() % ids.size()];
    BookCustomer& customer = book[id];
    const Date date = D87(1, 1 + static_cast<int>(random() % 31));
    const int kind = static_cast<int>(random() % 10);
    if (kind < 6 || customer.invoices.empty()) {
      const int64_t cents = (kind == 5 ? -1 : 1) * (1 + static_cast<int64_t>(random() % 50000));
      BookInvoice inv{std::to_string(next_invoice++), date, cents};
      Invoice(id, inv.number, inv.date, static_cast<double>(cents) / 100.0);
      customer.invoices.push_back(inv);
      open[id + "/" + inv.number] = cents;
      continue;
    }
    // A partial payment of a positive invoice not paid in full, dated on or after it.
    const BookInvoice& inv = customer.invoices[random() % customer.invoices.size()];
    int64_t& left = open[id + "/" + inv.number];
    if (left <= 1) continue;
    const int64_t cents = 1 + static_cast<int64_t>(random() % static_cast<uint64_t>(left - 1));
    left -= cents;
    const Date paid_on = AddDays(inv.date, static_cast<int>(random() % 10));
    if (paid_on.month != 1) continue;
    Receipt(id, "R" + std::to_string(n), paid_on, {{inv.number, static_cast<double>(cents) / 100.0}});
    customer.payments.push_back({inv.number, paid_on, cents});
  }
  PostAll();

  for (const Date report : {D87(1, 31), D87(1, 18)}) {
    const std::string text = Aging(report);
    int compared = 0;
    for (const auto& [id, customer] : book) {
      int64_t balance = 0;
      std::array<int64_t, 4> columns{};
      bool any_open = false;
      for (const BookInvoice& inv : customer.invoices) {
        if (CompareDates(inv.date, report) > 0) continue;
        int64_t paid = 0;
        for (const BookPayment& p : customer.payments) {
          if (p.invoice == inv.number && CompareDates(p.date, report) <= 0) paid += p.cents;
        }
        balance += inv.cents - paid;
        const int64_t left = inv.cents - paid;
        if (left == 0) continue;
        any_open = true;
        const int age = DayNumber(report) - DayNumber(inv.date);
        for (int c = 0; c < 4; ++c) {
          if (age <= days[c]) {
            columns[static_cast<size_t>(c)] += left;
            break;
          }
        }
      }
      const auto words = LineWords(LineWith(text, "Name" + id));
      if (!any_open) {
        EXPECT_TRUE(words.empty()) << id << " has nothing open";
        continue;
      }
      ASSERT_GE(words.size(), 7u) << id << "\n" << text;
      EXPECT_EQ(words[2], Cents(balance)) << id;
      for (int c = 0; c < 4; ++c) EXPECT_EQ(words[3 + c], Cents(columns[static_cast<size_t>(c)])) << id << " column " << c;
      ++compared;
    }
    EXPECT_GE(compared, 15);
  }
}

}  // namespace
}  // namespace zan::testing
