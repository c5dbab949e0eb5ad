// Creation of the chart of accounts file and the fields of its records.
#include <algorithm>
#include <cstring>

#include "company/chart_records.h"
#include "foundation/amounts.h"
#include "foundation/messages.h"
#include "storage/data_access.h"

namespace zan {
namespace {

// Reads and writes the fields of a chart record in a raw buffer the caller owns, and describes and
// creates the file that holds such records. Text reads stop at the first NUL or the field's end,
// so an unterminated field never runs into the next. Amounts and budgets pass a slot check before
// their offset is computed.
std::string text_field(const uint8_t* record, int offset, int size) {
  const char* p = reinterpret_cast<const char*>(record + offset);
  return std::string(p, strnlen(p, static_cast<size_t>(size)));
}

// Clearing first guarantees a closing NUL: a 12-character number keeps its first 10. `text` must
// not point into this field, which is zeroed before the copy.
void put_text_field(uint8_t* record, int offset, int size, std::string_view text) {
  std::memset(record + offset, 0, static_cast<size_t>(size));
  std::memcpy(record + offset, text.data(), std::min(text.size(), static_cast<size_t>(size - 1)));
}

// Slot 28 would put activity at 42 + 24 * 28 = 714, the first budget.
bool slot_in_range(int slot) { return slot >= 0 && slot < chart::kSlots; }

}  // namespace

std::string AccountNumber(const uint8_t* record) { return text_field(record, chart::kNumber, kAccountNumberSize); }

std::string AccountDescription(const uint8_t* record) {
  return text_field(record, chart::kDescription, chart::kDescriptionSize);
}

void SetAccountNumber(uint8_t* record, std::string_view number) {
  put_text_field(record, chart::kNumber, kAccountNumberSize, number);
}

void SetAccountDescription(uint8_t* record, std::string_view description) {
  put_text_field(record, chart::kDescription, chart::kDescriptionSize, description);
}

double SlotAmount(const uint8_t* record, int slot, int field) {
  return slot_in_range(slot) ? LoadAmount(record + chart::ActivitySlot(slot) + field) : 0.0;
}

// A slot outside 0..27 is ignored without notice.
void SetSlotAmount(uint8_t* record, int slot, int field, double amount) {
  if (slot_in_range(slot)) StoreAmount(amount, record + chart::ActivitySlot(slot) + field);
}

double SlotBudget(const uint8_t* record, int slot) {
  return slot_in_range(slot) ? LoadAmount(record + chart::BudgetSlot(slot)) : 0.0;
}

void SetSlotBudget(uint8_t* record, int slot, double amount) {
  if (slot_in_range(slot)) StoreAmount(amount, record + chart::BudgetSlot(slot));
}

// The key segment must keep covering the account number field at chart::kNumber.
FileSpec ChartFileSpec() {
  return MakeFileSpec(kChartRecordSize, kChartPageSize, 1, {ZStringSegment(0, kAccountNumberSize)});
}

bool CreateChartFile() {
  if (DbCreate(LoadText(Msg(51)), ChartFileSpec())) return true;
  ShowMessage(Msg(2200));
  return false;
}

}  // namespace zan
