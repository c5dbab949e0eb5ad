// The tax tables of a new company: the 1989 federal and California tables.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "foundation/amounts.h"
#include "payroll/taxtable.h"

namespace zan {

namespace {

namespace r = tax_table_record;

// A percentage of a gross up to a yearly limit; no payroll field is subtracted.
struct OtherTable {
  std::string_view tax_id;
  std::string_view name;
  uint8_t which_gross;
  double gross_percent;
  double limit;
};

// The tax on an amount inside a bracket is withhold + (amount - floor) * percent / 100. For the
// brackets to join without a jump, withhold has to equal the tax already reached at the floor, so
// a changed floor or rate means recomputing the fixed amounts of the brackets above it.
struct Bracket {
  double floor;     // gross more than
  double withhold;  // fixed amount
  double percent;   // of the excess over the floor
};

// A graduated withholding table; brackets after the last given stay zero.
struct WithholdingTable {
  std::string_view tax_id;
  std::string_view name;
  uint8_t which_gross;
  uint8_t filing_status;
  double allowance_deduction;
  std::array<Bracket, r::kBrackets> brackets;
  double minimum_taxable;
  double standard_deduction;
  double allowance_credit;
};

// At 9048 the second bracket has reached 38.18 + (9048 - 3818) * 2 % = 142.78, which is the fixed
// amount of the third. Six brackets are given; the seventh is zero.
constexpr std::array<Bracket, r::kBrackets> kCasitSingle = {{
    {0, 0, 1}, {3818, 38.18, 2}, {9048, 142.78, 4}, {14278, 351.98, 6},
    {19822, 684.62, 8}, {25052, 1103.02, 9.3}}};
constexpr std::array<Bracket, r::kBrackets> kCasitMarried = {{
    {0, 0, 1}, {7636, 76.36, 2}, {18096, 285.56, 4}, {28556, 703.96, 6},
    {39644, 1369.24, 8}, {50104, 2206.04, 9.3}}};
constexpr std::array<Bracket, r::kBrackets> kCasitHead = {{
    {0, 0, 1}, {7636, 76.36, 2}, {18096, 285.56, 4}, {23326, 494.76, 6},
    {28870, 827.40, 8}, {34100, 1245.80, 9.3}}};
// Head of household withholds federally by the single brackets.
constexpr std::array<Bracket, r::kBrackets> kFitSingle = {{
    {1100, 0, 15}, {19650, 2782.50, 28}, {46000, 10160.50, 33}, {105430, 29772.40, 28}}};
// The last rate drops back to 28 after 33, so rates cannot be assumed to rise with the floors.
constexpr std::array<Bracket, r::kBrackets> kFitMarried = {{
    {3200, 0, 15}, {34150, 4642.50, 28}, {78050, 16934.50, 33}, {192120, 54577.60, 28}}};

constexpr OtherTable kCasdi{"CASDI", "CASDI 89", kStateGross, 0.9, 21900.0};
constexpr OtherTable kCasett{"CASETT", "CASETT 89", kStateGross, 0.1, 7000.0};
constexpr OtherTable kCasui{"CASUI", "CASUI 89", kStateGross, 3.4, 7000.0};
constexpr OtherTable kFicaEe{"FICA EE", "FICA EE 89", kFederalGross, 7.51, 48000.0};
constexpr OtherTable kFicaEr{"FICA ER", "FICA ER 89", kFederalGross, 7.51, 48000.0};
constexpr OtherTable kFuta{"FUTA", "FUTA 89", kFederalGross, 0.8, 7000.0};

// The three state tables share one Name but need distinct Tax IDs, because the key admits no
// duplicates; the filing status tells them apart.
constexpr WithholdingTable kCasitS{"CASIT S", "CASIT 89", kStateGross, kFilingSingle, 0,
                                   kCasitSingle, 6110, 1966, 52};
constexpr WithholdingTable kCasitM{"CASIT M", "CASIT 89", kStateGross, kFilingMarried, 0,
                                   kCasitMarried, 12230, 1966, 52};
constexpr WithholdingTable kCasitH{"CASIT H", "CASIT 89", kStateGross, kFilingHeadOfHousehold, 0,
                                   kCasitHead, 12230, 3932, 52};
// The allowance lowers the wage here, where the state tables lower the tax: two allowances take 2
// * 2000 = 4000 off the yearly wage, against 2 * 52 = 104 off the state tax.
constexpr WithholdingTable kFitS{"FIT S", "FIT 89", kFederalGross, kFilingSingle, 2000,
                                 kFitSingle, 0, 0, 0};
constexpr WithholdingTable kFitH{"FIT H", "FIT 89", kFederalGross, kFilingHeadOfHousehold, 2000,
                                 kFitSingle, 0, 0, 0};
constexpr WithholdingTable kFitM{"FIT M", "FIT 89", kFederalGross, kFilingMarried, 2000,
                                 kFitMarried, 0, 0, 0};

// Both texts fit their fields with the terminating NUL.
void put_identity(TaxTableRecord& record, std::string_view tax_id, std::string_view name,
                  uint8_t which_gross, uint16_t type) {
  // Only the characters are copied; the terminating NUL is the zero already in the record, so the
  // caller must pass a zeroed one.
  std::copy(tax_id.begin(), tax_id.end(), record.begin() + r::kTaxId);
  std::copy(name.begin(), name.end(), record.begin() + r::kName);
  record[r::kWhichGross] = which_gross;
  PutLe16(record.data() + r::kType, type);
}

TaxTableRecord make(const OtherTable& t) {
  // Written against the longest texts given above, 7 and 10 characters plus the NUL; a longer one
  // has to be entered here too.
  static_assert(sizeof("FICA EE") <= r::kTaxIdSize && sizeof("FICA EE 89") <= r::kNameSize);
  TaxTableRecord record{};
  put_identity(record, t.tax_id, t.name, t.which_gross, kTaxTypeOther);
  StoreAmount(t.gross_percent, record.data() + r::kGrossPercent);
  StoreAmount(t.limit, record.data() + r::kLimit);
  return record;
}

TaxTableRecord make(const WithholdingTable& t) {
  TaxTableRecord record{};
  put_identity(record, t.tax_id, t.name, t.which_gross, kTaxTypeWithholding);
  record[r::kFilingStatus] = t.filing_status;
  StoreAmount(t.allowance_deduction, record.data() + r::kAllowanceDeduction);
  // The record keeps three columns, not seven triples: b = 2 puts its floor at 52 + 16 = 68, its
  // fixed amount at 124 and its rate at 180.
  for (int b = 0; b < r::kBrackets; ++b) {
    StoreAmount(t.brackets[b].floor, record.data() + r::kBracketFloor + b * 8);
    StoreAmount(t.brackets[b].withhold, record.data() + r::kBracketWithhold + b * 8);
    StoreAmount(t.brackets[b].percent, record.data() + r::kBracketPercent + b * 8);
  }
  StoreAmount(t.minimum_taxable, record.data() + r::kMinimumTaxable);
  StoreAmount(t.standard_deduction, record.data() + r::kStandardDeduction);
  StoreAmount(t.allowance_credit, record.data() + r::kAllowanceCredit);
  return record;
}

}  // namespace

// With fewer than twelve initializers this would still compile and end in an all-zero record, so
// removing a table means lowering kDefaultTaxTableCount as well.
std::array<TaxTableRecord, kDefaultTaxTableCount> DefaultTaxTables() {
  // The insertion order, which a new file keeps as its physical order.
  return {make(kCasdi), make(kCasett), make(kCasui), make(kCasitS), make(kCasitM),
          make(kCasitH), make(kFitS),  make(kFitH),  make(kFitM),   make(kFicaEe),
          make(kFicaEr), make(kFuta)};
}

}  // namespace zan
