// The merge of new tax tables into the company's file; the rules are in the header.
//
// The company's tables are read once into memory (a few hundred records at most) and
// kept in step with every change the merge makes, so that each new table is compared
// with the file as it stands without reading the file again.
#include "payroll/taxtable_merge.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace zan {

namespace {

namespace r = tax_table_record;

constexpr char kOldPrefix[] = "old-";

bool is_old(const std::string& tax_id) { return tax_id.rfind(kOldPrefix, 0) == 0; }

// The company's tables by Tax ID; std::string orders as the key does, by unsigned bytes.
using CompanyTables = std::map<std::string, TaxTable>;

bool read_company(FileHandle file, CompanyTables* tables) {
  TaxTable table;
  bool more = DbGet(file, GetOp::kFirst, kNoLock, 0, table.bytes);
  while (more) {
    (*tables)[table.tax_id()] = table;
    more = DbGet(file, GetOp::kNext, kNoLock, 0, table.bytes);
  }
  const uint16_t status = DbLastStatus(file);
  return status == 9 || status == 4;  // end of file; an empty file answers 4 or 9
}

bool same_kind(const TaxTable& e, const TaxTable& n) {
  return e.type() == n.type() && (n.type() == kTaxTypeOther || e.filing_status() == n.filing_status());
}

struct Match {
  const TaxTable* exact = nullptr;
  const TaxTable* family = nullptr;
};

Match find_match(const CompanyTables& tables, const TaxTable& n) {
  const std::string full = TaxTableFullName(n);
  const std::string family = TaxTableFamily(full);
  Match match;
  for (const bool old_pass : {true, false}) {
    for (const auto& [tax_id, e] : tables) {
      if (is_old(tax_id) != old_pass || !same_kind(e, n)) continue;
      const std::string e_full = TaxTableFullName(e);
      if (e_full == full) {
        match.exact = &e;
        return match;
      }
      if (TaxTableFamily(e_full) == family) {
        match.family = &e;
      }
    }
  }
  return match;
}

class Counter {
 public:
  // The next number as four digits; false past 9999.
  bool next(std::string* digits) {
    if (value_ > kMaxRenameCounter) return false;
    char text[12];
    std::snprintf(text, sizeof text, "%04d", value_++);
    *digits = text;
    return true;
  }

 private:
  int value_ = 0;
};

enum class Insert { kDone, kFailed, kExhausted };

// Inserts `table` under `stem` and the counter's numbers until one is free.
Insert insert_renamed(FileHandle file, TaxTable& table, const std::string& stem, Counter& counter) {
  std::string digits;
  while (counter.next(&digits)) {
    table.set_tax_id(stem + digits);
    if (DbInsert(file, table.bytes)) return Insert::kDone;
    if (DbLastStatus(file) != 5) return Insert::kFailed;
  }
  return Insert::kExhausted;
}

std::string rename_stem(const std::string& tax_id) {
  std::string id = tax_id;
  id.erase(0, id.find_first_not_of(' '));
  id = id.substr(0, 4);
  while (!id.empty() && id.back() == ' ') id.pop_back();
  return id;
}

TaxTableMergeResult result_of(Insert insert) {
  return insert == Insert::kExhausted ? TaxTableMergeResult::kCounterExhausted : TaxTableMergeResult::kFailed;
}

// Sets the company's table E aside under "old-" and the counter. E is found by its key
// exactly as stored: a Tax ID from a loaded file may end in a blank, which a lookup of a
// typed ID would drop.
Insert set_aside(FileHandle file, CompanyTables& tables, TaxTable e, Counter& counter) {
  const std::string tax_id = e.tax_id();
  if (!DbGet(file, GetOp::kEqual, kNoLock, 0, e.bytes) || !DbDelete(file)) return Insert::kFailed;
  tables.erase(tax_id);
  const Insert inserted = insert_renamed(file, e, kOldPrefix, counter);
  if (inserted == Insert::kDone) tables[e.tax_id()] = e;
  return inserted;
}

}  // namespace

TaxTableMergeResult MergeTaxTables(FileHandle company, const std::vector<TaxTable>& incoming,
                                   const TaxTableMergeProgress& progress, TaxTableMergeCounts* counts) {
  *counts = {};
  CompanyTables tables;
  if (!read_company(company, &tables)) return TaxTableMergeResult::kFailed;
  Counter counter;
  for (const TaxTable& table : incoming) {
    TaxTable n = table;
    const Match match = find_match(tables, n);
    if (match.exact != nullptr) {
      ++counts->already_there;
    } else {
      if (match.family != nullptr) {
        const TaxTable& e = *match.family;
        n.set_which_gross(e.which_gross());
        if (n.type() == kTaxTypeOther) {
          for (int f = 2; f < 2 + r::kSubtractFlagCount; ++f) n.set_subtract(f, e.subtract(f));
        }
        std::copy_n(e.bytes.begin() + r::kTaxId, r::kTaxIdSize, n.bytes.begin() + r::kTaxId);
        const Insert aside = set_aside(company, tables, e, counter);
        if (aside != Insert::kDone) return result_of(aside);
      }
      n.zero_unused();
      if (!DbInsert(company, n.bytes)) {
        if (DbLastStatus(company) != 5) return TaxTableMergeResult::kFailed;
        const Insert renamed = insert_renamed(company, n, rename_stem(n.tax_id()), counter);
        if (renamed != Insert::kDone) return result_of(renamed);
      }
      tables[n.tax_id()] = n;
      ++counts->loaded;
    }
    if (progress && !progress()) return TaxTableMergeResult::kCancelled;
  }
  return TaxTableMergeResult::kMerged;
}

}  // namespace zan
