// CHART: account number, description and the amount fields by period and modifier.
//
// With period p and s = 15 when p >= 15 (else 0), the slots summed:
// | Field    | PTD                 | YTD       | BAL, ALLTIME |
// |----------|---------------------|-----------|--------------|
// | BALANCE  | net change 0..p (no modifier is read)            |
// | BUDGET   | budget p            | budgets s..p | budgets s..p |
// | ACTIVITY | net change p        | s..p      | s..p         |
// | DEBITS   | debits p            | s..p      | 0..p         |
// | CREDITS  | credits p           | s..p      | 0..p         |
// TOTAL and RANGE sum the amounts of every record in the run; KEY and NAME then answer
// the run's first record (nothing when the run is empty).
#include "company/chart_records.h"
#include "dde/company_files.h"
#include "dde/file_answers.h"
#include "dde/record_select.h"

namespace zan::dde {

namespace {

constexpr uint16_t kFieldBalance = 6060;
constexpr uint16_t kFieldBudget = 6061;
constexpr uint16_t kFieldActivity = 6062;
constexpr uint16_t kFieldDebits = 6063;
constexpr uint16_t kFieldCredits = 6064;

enum ChartField { kKey, kName, kBalance, kBudget, kActivity, kDebits, kCredits };

constexpr KeyedFile kChart{DataFile::kChart, kChartRecordSize, kAccountNumberSize};

double chart_amount(const Record& r, ChartField field, Modifier modifier, int p) {
  const int year_start = p >= chart::kFirstCurrentPeriodSlot ? chart::kFirstCurrentPeriodSlot : 0;
  int from = p;
  if (field == kBalance) from = 0;
  else if (modifier != Modifier::kPtd) from = (field == kDebits || field == kCredits) && modifier != Modifier::kYtd ? 0 : year_start;
  double sum = 0;
  for (int slot = from; slot <= p; ++slot) {
    switch (field) {
      case kBudget: sum += SlotBudget(r.data(), slot); break;
      case kDebits: sum += SlotAmount(r.data(), slot, chart::kDebits); break;
      case kCredits: sum += SlotAmount(r.data(), slot, chart::kCredits); break;
      default: sum += SlotAmount(r.data(), slot, chart::kNetChange); break;
    }
  }
  return sum;
}

}  // namespace

std::string AnswerChart(Conversation& c, const ItemRequest& request) {
  const std::initializer_list<uint16_t> names{kWordKey, kWordName, kFieldBalance, kFieldBudget,
                                              kFieldActivity, kFieldDebits, kFieldCredits};
  int field = -1;
  if (!request.field_list) {
    field = FieldIndex(request.field, names);
    if (field < 0) return ErrorText(kErrNotField, request.field);
  }
  std::vector<Record> records;
  std::string failure;
  if ((!request.field_list || request.selector_given) && !SelectRecords(c, request, kChart, &records, &failure)) {
    return failure;
  }
  if (request.field_list) return KeywordList(names);
  if (field == kKey) return records.empty() ? std::string() : AccountNumber(records.front().data());
  if (field == kName) return records.empty() ? std::string() : AccountDescription(records.front().data());

  GeneralRecord ledger{};
  int period = 0;
  if ((!request.period && !ReadGeneralRecord(c.topic_name, GeneralModule::kLedger, &ledger, &failure)) ||
      !ResolvePeriod(request, ledger, &period, &failure)) {
    return failure;
  }
  double sum = 0;
  for (const Record& r : records) sum += chart_amount(r, static_cast<ChartField>(field), request.modifier, period);
  return AmountValue(sum);
}

}  // namespace zan::dde
