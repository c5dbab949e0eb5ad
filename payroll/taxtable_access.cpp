// Field access of tax table records, their well-formedness and the lookup by Tax ID.
#include "payroll/taxtable_access.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "company/party_maintenance.h"
#include "company/party_records.h"
#include "foundation/amounts.h"
#include "shell/app_state.h"

namespace zan {

namespace {

namespace r = tax_table_record;

// Reads and writes tax table fields directly in the record's bytes at the offsets of
// tax_table_record, so the byte array is the one state and no decoded copy can disagree with it.
// CheckTaxTable judges raw bytes before their values are relied on. GetTaxTable puts the key into
// a scratch record, reads over it and hands the result out on success; ReadTaxTable supplies the
// file handle for it. The Name helpers trim and cut a stored Name into its search forms.
std::string_view trimmed_right(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return trimmed_right(text);
}

// The search stops at the field's end, so a NUL in the next field cannot vouch for a text that
// fills its own.
bool has_nul(const TaxTableRecord& bytes, int offset, int size) {
  return std::memchr(bytes.data() + offset, 0, static_cast<size_t>(size)) != nullptr;
}

bool valid_bracket(int b) { return b >= 0 && b < r::kBrackets; }
// Nine flags for fields 2 to 10: field 2 is byte 59, field 10 is byte 67.
bool valid_field(int f) { return f >= 2 && f < 2 + r::kSubtractFlagCount; }

}  // namespace

std::string TaxTable::tax_id() const { return RecordText(bytes.data(), r::kTaxId, r::kTaxIdSize); }
void TaxTable::set_tax_id(std::string_view v) { PutRecordText(bytes.data(), r::kTaxId, r::kTaxIdSize, v); }
std::string TaxTable::name() const { return RecordText(bytes.data(), r::kName, r::kNameSize); }
void TaxTable::set_name(std::string_view v) { PutRecordText(bytes.data(), r::kName, r::kNameSize, v); }
uint16_t TaxTable::type() const { return GetLe16(bytes.data() + r::kType); }
void TaxTable::set_type(uint16_t v) { PutLe16(bytes.data() + r::kType, v); }

double TaxTable::gross_percent() const { return LoadAmount(bytes.data() + r::kGrossPercent); }
void TaxTable::set_gross_percent(double v) { StoreAmount(v, bytes.data() + r::kGrossPercent); }
double TaxTable::limit() const { return LoadAmount(bytes.data() + r::kLimit); }
void TaxTable::set_limit(double v) { StoreAmount(v, bytes.data() + r::kLimit); }
// The range test comes first, so a field outside 2..10 never becomes an index.
bool TaxTable::subtract(int f) const { return valid_field(f) && bytes[r::kSubtractFlags + f - 2] != 0; }
void TaxTable::set_subtract(int f, bool v) {
  if (valid_field(f)) bytes[r::kSubtractFlags + f - 2] = v ? 1 : 0;
}

double TaxTable::allowance_deduction() const { return LoadAmount(bytes.data() + r::kAllowanceDeduction); }
void TaxTable::set_allowance_deduction(double v) { StoreAmount(v, bytes.data() + r::kAllowanceDeduction); }

TaxBracket TaxTable::bracket(int b) const {
  if (!valid_bracket(b)) return {};
  // The three figures of a bracket lie in three parallel arrays: bracket 2 reads bytes 68, 124 and
  // 180.
  return {LoadAmount(bytes.data() + r::kBracketFloor + 8 * b), LoadAmount(bytes.data() + r::kBracketWithhold + 8 * b),
          LoadAmount(bytes.data() + r::kBracketPercent + 8 * b)};
}
void TaxTable::set_bracket(int b, const TaxBracket& v) {
  if (!valid_bracket(b)) return;
  StoreAmount(v.floor, bytes.data() + r::kBracketFloor + 8 * b);
  StoreAmount(v.withhold, bytes.data() + r::kBracketWithhold + 8 * b);
  StoreAmount(v.percent, bytes.data() + r::kBracketPercent + 8 * b);
}

double TaxTable::minimum_taxable() const { return LoadAmount(bytes.data() + r::kMinimumTaxable); }
void TaxTable::set_minimum_taxable(double v) { StoreAmount(v, bytes.data() + r::kMinimumTaxable); }
double TaxTable::standard_deduction() const { return LoadAmount(bytes.data() + r::kStandardDeduction); }
void TaxTable::set_standard_deduction(double v) { StoreAmount(v, bytes.data() + r::kStandardDeduction); }
double TaxTable::allowance_credit() const { return LoadAmount(bytes.data() + r::kAllowanceCredit); }
void TaxTable::set_allowance_credit(double v) { StoreAmount(v, bytes.data() + r::kAllowanceCredit); }

void TaxTable::zero_unused() {
  // Starting at the record's end leaves an empty range when neither type matches. The type must be
  // set before this runs.
  int from = r::kSize;
  if (type() == kTaxTypeOther) from = r::kOtherUnused;
  if (type() == kTaxTypeWithholding) from = r::kWithholdingUnused;
  std::fill(bytes.begin() + from, bytes.end(), uint8_t{0});
}

TaxTableFault CheckTaxTable(const TaxTable& t) {
  const uint16_t type = t.type();
  // The type is tested first because it decides how the body is read; the first fault found is the
  // one returned.
  if (type != kTaxTypeOther && type != kTaxTypeWithholding) return TaxTableFault::kType;
  if (t.bytes[r::kTaxId] == 0 || !has_nul(t.bytes, r::kTaxId, r::kTaxIdSize)) return TaxTableFault::kTaxId;
  if (!has_nul(t.bytes, r::kName, r::kNameSize)) return TaxTableFault::kName;
  if (type == kTaxTypeOther) {
    if (!std::isfinite(t.gross_percent()) || !std::isfinite(t.limit())) return TaxTableFault::kAmount;
    for (int f = 2; f < 2 + r::kSubtractFlagCount; ++f) {
      // The raw byte is tested, since subtract() would turn a 2 into a plain true.
      if (t.bytes[r::kSubtractFlags + f - 2] > 1) return TaxTableFault::kSubtractFlag;
    }
    return TaxTableFault::kNone;
  }
  if (t.filing_status() > kFilingHeadOfHousehold) return TaxTableFault::kFilingStatus;
  // Steps through 25 adjacent doubles, bytes 44 to 243: the allowance deduction, 21 bracket
  // figures and three closing amounts.
  for (int at = r::kAllowanceDeduction; at < r::kWithholdingUnused; at += 8) {
    if (!std::isfinite(LoadAmount(t.bytes.data() + at))) return TaxTableFault::kAmount;
  }
  return TaxTableFault::kNone;
}

std::string TaxTableFullName(const TaxTable& table) { return std::string(trimmed(table.name())); }

std::string TaxTableFamily(std::string_view full_name) {
  // Digits are stripped from the very end, so a trailing blank would keep the year in; pass a
  // trimmed name. A name of digits alone yields an empty family.
  std::string_view family = full_name;
  while (!family.empty() && family.back() >= '0' && family.back() <= '9') family.remove_suffix(1);
  return std::string(trimmed(family));
}

bool GetTaxTable(FileHandle file, std::string_view tax_id, uint16_t bias, TaxTable* table) {
  tax_id = trimmed_right(tax_id);
  // A longer ID is refused because the setter would cut it: "FIT 12345" would look up "FIT 1234".
  if (tax_id.empty() || tax_id.size() >= static_cast<size_t>(r::kTaxIdSize)) return false;
  TaxTable found;
  found.set_tax_id(tax_id);
  if (!DbGet(file, GetOp::kEqual, bias, 0, found.bytes)) return false;
  // The caller's table is written on success alone; a null pointer makes this a plain existence
  // test.
  if (table != nullptr) *table = found;
  return true;
}

bool ReadTaxTable(std::string_view tax_id, TaxTable* table) {
  WORD& slot = DataFileHandle(DataFile::kTaxTable);
  if (slot != kNoFileHandle) return GetTaxTable(slot, tax_id, kNoLock, table);
  // A local handle keeps the company's slot closed, as it was found.
  FileHandle own = kNoFileHandle;
  if (!DbOpen(&own, DataFileName(DataFile::kTaxTable), OpenMode::kShared)) return false;
  const bool found = GetTaxTable(own, tax_id, kNoLock, table);
  DbClose(&own);
  return found;
}

}  // namespace zan
