/*
 * Fills a company with master records and then with random balanced transactions, mirroring those
 * of the posted months as ledger-cli text. One seeded generator feeds every choice, so the order
 * of the draws decides what the books hold. Each transaction builds its entries and passes them to
 * one routine that numbers them, inserts them, updates the counters and adds the text. Invoices of
 * the posted months go on open lists, from which cash entries later take them. The general-ledger
 * record is held for change from before the first entry until after the last.
 */
#include "tests/support/posting_generator.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <random>

#include "company/periods.h"
#include "journal/journal_records.h"
#include "shell/app_state.h"
#include "storage/data_access.h"
#include "tests/support/posting_books.h"

namespace zan::testing {

namespace {

// The fixed chart. Generated accounts run from 4000 and from 5000 upwards, so they stay clear of
// 4900 as long as the shape asks for at most 1808 accounts.
constexpr char kCash[] = "1000";
constexpr char kReceivable[] = "1100";
constexpr char kPayable[] = "2000";
constexpr char kWithholding[] = "2200";
constexpr char kDiscounts[] = "4900";
constexpr char kWages[] = "6000";
constexpr char kEmployerTax[] = "6100";
constexpr char kCapital[] = "3000";

// An invoice not yet paid. A sale of 150.00 is held as 150 and a purchase as -150, so the line
// that pays either one is the negated amount.
struct OpenInvoice {
  std::string party;
  std::string reference;
  double amount;  // signed as stored
};

class Generator {
 public:
  Generator(const BookShape& shape, GeneratedBooks* books)
      : shape_(shape), books_(*books), rng_(shape.seed) {}

  bool Run() {
    // Masters come first because the entries pick their accounts and parties from the lists filled
    // here.
    if (!make_masters()) return false;
    if (!DbOpen(&journal_, DataFileName(DataFile::kJournal), OpenMode::kShared)) return false;
    GeneralRecord ledger{};
    bool good = ReadModuleDefaultsForChange(ledger, static_cast<uint16_t>(GeneralModule::kLedger));
    ledger_ = &ledger;
    int written = 0;
    // A general pair adds 2 at once, so the total can pass the target by one: 1999 written and
    // then a pair gives 2001.
    while (good && written < shape_.entries) {
      const int month = 1 + static_cast<int>(pick(shape_.periods));
      const int made = one_transaction(month, true);
      if (made < 0) good = false;
      written += made;
    }
    // Entries of the month after the current period stay out of the ledger text and open no
    // invoices, but their cash entries may still pay invoices opened earlier.
    for (int i = 0; good && i < shape_.later_entries;) {
      const int made = one_transaction(shape_.periods + 1, false);
      if (made < 0) good = false;
      i += made;
      written += made;
    }
    books_.entries = written;
    DbClose(&journal_);
    // The write-back stands left of the && so that it runs after a failure too; the record is then
    // handed back as unchanged.
    return WriteModuleDefaultsBack(ledger, good ? RecordChanged::kChanged : RecordChanged::kUnchanged) && good;
  }

 private:
  // A number from 0 to n - 1. n must be at least 1, since 0 - 1 wraps to the largest size_t; the
  // shape therefore needs at least one customer, vendor and employee.
  uint32_t pick(size_t n) { return static_cast<uint32_t>(std::uniform_int_distribution<size_t>(0, n - 1)(rng_)); }
  double cents(double low, double high) {
    return std::round(std::uniform_real_distribution<double>(low, high)(rng_) * 100) / 100;
  }
  // The reference stays valid while an entry is built because these lists grow only in
  // make_masters.
  const std::string& any(const std::vector<std::string>& v) { return v[pick(v.size())]; }

  bool make_masters() {
    const char* fixed[] = {kCash, kReceivable, kPayable, kWithholding, kDiscounts, kWages, kEmployerTax, kCapital};
    for (const char* a : fixed) books_.accounts.push_back(a);
    // Numbers alternate between revenue and expense: 4000, 5000, 4001, 5001. With 24 accounts, 16
    // are made here, ending at 4007 and 5007.
    for (int i = 0; static_cast<int>(books_.accounts.size()) < shape_.accounts; ++i) {
      char number[16];
      std::snprintf(number, sizeof number, i % 2 == 0 ? "4%03d" : "5%03d", i / 2);
      (i % 2 == 0 ? revenue_ : expense_).push_back(number);
      books_.accounts.push_back(number);
    }
    if (revenue_.empty()) revenue_.push_back(kCapital);
    if (expense_.empty()) expense_.push_back(kWages);
    for (const std::string& a : books_.accounts)
      if (!AddAccount(a)) return false;
    for (int i = 1; i <= shape_.customers; ++i) {
      books_.customers.push_back("C" + std::to_string(i));
      if (!AddCustomer(books_.customers.back(), "Customer " + std::to_string(i))) return false;
    }
    for (int i = 1; i <= shape_.vendors; ++i) {
      books_.vendors.push_back("V" + std::to_string(i));
      if (!AddVendor(books_.vendors.back(), "Vendor " + std::to_string(i), static_cast<uint8_t>(i % 3)))
        return false;
    }
    for (int i = 1; i <= shape_.employees; ++i) {
      employees_.push_back("E" + std::to_string(i));
      if (!AddEmployee(employees_.back(), "Employee " + std::to_string(i))) return false;
    }
    // The field numbers must match those pay_check gives its lines: 1 gross, 2 withholding, 3 the
    // memo field.
    return DefinePayrollField(1, "Gross", false, kWages) &&
           DefinePayrollField(2, "FIT", false, kWithholding) &&
           DefinePayrollField(3, "FUTA", true, kEmployerTax);
  }

  // Days stop at 28 so that every month has the date. The month must stay within 1 to 12, so a
  // shape with later entries can have at most 11 periods.
  Date date_in(int month) { return MakeDate(month, 1 + static_cast<int>(pick(28)), 1987); }

  // Inserts under the next sequence of its kind and period, keeps the counters, and adds
  // the ledger-cli transaction when `in_ledger`.
  bool put(JournalEntry& e, bool in_ledger, const std::string& postings) {
    // A new key starts at 0, so the first entry of each kind and period gets sequence 1, whatever
    // JOURNAL.DAT already holds.
    uint16_t& last = sequences_[{e.kind(), e.period()}];
    e.set_sequence(++last);
    if (!InsertJournalEntry(journal_, e)) return false;
    // Counted only once the insert has succeeded, and only in the held record; Run writes it back
    // at the end.
    NoteEntryInCounters(*ledger_, e);
    if (in_ledger && shape_.ledger_text) {
      char head[64];
      std::snprintf(head, sizeof head, "1987/%02d/%02d kind %d\n", e.date().month, e.date().day, e.kind());
      books_.ledger_text += head + postings + "\n";
    }
    return true;
  }

  // Parentheses make a ledger-cli posting virtual, which leaves it out of the transaction's
  // balance check. The two spaces before the amount are what ends the account name.
  static std::string posting(const std::string& account, double amount, bool virtual_posting = false) {
    char line[96];
    std::snprintf(line, sizeof line, virtual_posting ? "    (%s)  %.2f\n" : "    %s  %.2f\n", account.c_str(),
                  amount);
    return line;
  }
  static std::string chart(const std::string& account, double amount) { return posting("A" + account, amount); }

  // One transaction in `month`; answers the entries it wrote, -1 on failure.
  int one_transaction(int month, bool in_ledger) {
    switch (pick(6)) {
      case 0: return general(month, in_ledger);
      case 1: return cash(JournalKind::kCashReceipts, month, in_ledger);
      case 2: return cash(JournalKind::kCashDisbursements, month, in_ledger);
      case 3: return invoice(JournalKind::kSales, month, in_ledger);
      case 4: return invoice(JournalKind::kPurchase, month, in_ledger);
      default: return pay_check(month, in_ledger);
    }
  }

  // Each entry of the pair is one-sided and only the two together balance. The first is therefore
  // put without text and the second carries both postings as one transaction. Both picks may give
  // the same account, and the pair then nets to zero.
  int general(int month, bool in_ledger) {
    const Date date = date_in(month);
    const double amount = cents(0.01, 900);
    const std::string& debit = any(books_.accounts);
    const std::string& credit = any(books_.accounts);
    JournalEntry a = NewEntry(JournalKind::kGeneral, date, "", "", debit, amount);
    JournalEntry b = NewEntry(JournalKind::kGeneral, date, "", "", credit, -amount);
    if (!put(a, false, "") || !put(b, in_ledger, chart(debit, amount) + chart(credit, -amount))) return -1;
    return 2;
  }

  // Lines of 100 and 50 on a sale are stored as -100 and -50 under a header of 150 on receivables;
  // a purchase stores 100 and 50 under -150 on payables. The party's virtual posting is +150 in
  // both cases, as either balance grows.
  int invoice(JournalKind kind, int month, bool in_ledger) {
    const bool sale = kind == JournalKind::kSales;
    const std::string& party = any(sale ? books_.customers : books_.vendors);
    const std::string reference = (sale ? "S" : "P") + std::to_string(++references_);
    JournalEntry e = NewEntry(kind, date_in(month), party, reference, sale ? kReceivable : kPayable, 0);
    std::string postings;
    double total = 0;
    const int lines = 1 + static_cast<int>(pick(3));
    for (int i = 0; i < lines; ++i) {
      const double amount = cents(0.01, 500);
      const std::string& account = any(sale ? revenue_ : expense_);
      AddLine(e, account, sale ? -amount : amount);
      postings += chart(account, sale ? -amount : amount);
      total += amount;
    }
    const double header = sale ? total : -total;
    e.set_amount_at(journal::kAmount, header);
    postings = chart(sale ? kReceivable : kPayable, header) + postings +
               posting((sale ? "C:" : "V:") + party, total, true);
    if (!put(e, in_ledger, postings)) return -1;
    if (in_ledger) (sale ? open_sales_ : open_purchases_).push_back({party, reference, header});
    return 1;
  }

  // A receipt (kind 1) or disbursement (kind 2). Signs of a receipt: cash debit, lines
  // credit, discounts debit; a disbursement mirrors them.
  int cash(JournalKind kind, int month, bool in_ledger) {
    const bool receipt = kind == JournalKind::kCashReceipts;
    const double sign = receipt ? 1 : -1;  // of the cash
    std::vector<OpenInvoice>& open = receipt ? open_sales_ : open_purchases_;
    const std::string party_prefix = receipt ? "C:" : "V:";
    std::string party;
    // Seven times in ten, the party is taken from an open invoice so that there is something to
    // pay; parties with more open invoices come up more often.
    if (!open.empty() && pick(10) < 7) {
      party = open[pick(open.size())].party;
    } else if (receipt || pick(10) < 8) {
      party = any(receipt ? books_.customers : books_.vendors);
    }  // else: a disbursement without a vendor
    JournalEntry e = NewEntry(kind, date_in(month), party, std::to_string(++references_), kCash, 0);
    e.set_text(journal::kCashDiscountAccount, journal::kAccountSize, kDiscounts);
    std::string postings;
    double cash_amount = 0;
    // The draw comes before the flag, so turning prepayments off leaves the random sequence
    // unchanged up to the first entry that would have been one.
    if (!party.empty() && pick(10) == 0 && shape_.prepayments) {  // a prepayment
      const double amount = cents(1, 400);
      e.bytes[journal::kPrepayment] = 1;
      AddLine(e, receipt ? kReceivable : kPayable, -sign * amount);
      e.set_amount_at(journal::kAmount, sign * amount);
      postings = chart(kCash, sign * amount) + chart(receipt ? kReceivable : kPayable, -sign * amount) +
                 posting(party_prefix + party, -amount, true);
      ++books_.prepayments;
      return put(e, in_ledger, postings) ? 1 : -1;
    }
    // Without a party no invoice can be paid, so the direct line is then the entry's only one.
    if (pick(3) == 0 || party.empty()) {  // a direct distribution (on the first line)
      const double amount = cents(0.01, 300);
      const std::string& account = any(receipt ? revenue_ : expense_);
      AddLine(e, account, -sign * amount);
      postings += chart(account, -sign * amount);
      cash_amount += amount;
    }
    double applied = 0;
    // Pays up to two invoices of the party, oldest first, since invoices are appended as they are
    // made and erasing keeps their order.
    for (int paid = 0; !party.empty() && paid < 2; ++paid) {
      size_t i = 0;
      while (i < open.size() && open[i].party != party) ++i;
      if (i == open.size()) break;
      // Copied because the erase below destroys the element.
      const OpenInvoice inv = open[i];
      open.erase(open.begin() + static_cast<long>(i));
      const double line = -inv.amount;  // pays the whole invoice
      // Half of the payments take 2 percent off. A receipt for an invoice of 150 has a line of
      // -150, a discount of 3 and cash of 147, which balance; amounts below 0.25 round to no
      // discount.
      const double discount = pick(2) == 0 ? std::round(std::fabs(line) * 2) / 100 : 0;
      AddLine(e, receipt ? kReceivable : kPayable, line, inv.reference, discount == 0 ? 0 : sign * discount);
      postings += chart(receipt ? kReceivable : kPayable, line);
      if (discount != 0) postings += chart(kDiscounts, sign * discount);
      cash_amount += std::fabs(line) - discount;
      applied += line;
    }
    // The party had nothing open and no direct line was drawn, so an invoice is written instead
    // and the call still yields an entry. The reference already taken is skipped.
    if (e.line_count() == 0) return invoice(receipt ? JournalKind::kSales : JournalKind::kPurchase, month, in_ledger);
    e.set_amount_at(journal::kAmount, sign * cash_amount);
    postings = chart(kCash, sign * cash_amount) + postings;
    // The party's balance falls by what was applied, before discount, whichever way the cash went:
    // -150 for a receipt and for a disbursement alike.
    if (applied != 0) postings += posting(party_prefix + party, receipt ? applied : -applied, true);
    return put(e, in_ledger, postings) ? 1 : -1;
  }

  // A gross of 1000 gives 150 withheld and a header of -850 on cash. The memo line goes into the
  // entry but not into the ledger text, whose three postings balance without it.
  int pay_check(int month, bool in_ledger) {
    const std::string& employee = any(employees_);
    const double gross = cents(100, 2000);
    const double withheld = std::round(gross * 15) / 100;
    const double employer_tax = std::round(gross * 8) / 1000;
    JournalEntry e = NewEntry(JournalKind::kPayroll, date_in(month), employee, std::to_string(++references_),
                              kCash, -(gross - withheld));
    PutLe16(e.bytes.data() + journal::kPayrollWeeks, 1);
    AddLine(e, kWages, gross, "", 0, 1);
    AddLine(e, kWithholding, -withheld, "", 0, 2);
    AddLine(e, kEmployerTax, -employer_tax, "", 0, 3);
    const std::string postings =
        chart(kCash, -(gross - withheld)) + chart(kWages, gross) + chart(kWithholding, -withheld);
    return put(e, in_ledger, postings) ? 1 : -1;
  }

  const BookShape& shape_;
  GeneratedBooks& books_;
  std::mt19937 rng_;
  FileHandle journal_ = kNoFileHandle;
  // Points at a local of Run, so it is valid only while Run is working.
  GeneralRecord* ledger_ = nullptr;
  std::vector<std::string> revenue_;
  std::vector<std::string> expense_;
  std::vector<std::string> employees_;
  std::vector<OpenInvoice> open_sales_;
  std::vector<OpenInvoice> open_purchases_;
  std::map<std::pair<int, int>, uint16_t> sequences_;
  // Raised before use and shared by all kinds that carry a reference, so no number repeats: S1001,
  // P1002, then plain 1003 for cash or pay.
  int references_ = 1000;
};

}  // namespace

// The books should come in empty: lists and text are appended to, and accounts already listed
// count towards the number asked for.
bool GenerateBooks(const BookShape& shape, GeneratedBooks* books) {
  return Generator(shape, books).Run();
}

}  // namespace zan::testing
