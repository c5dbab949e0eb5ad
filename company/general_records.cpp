// The field helpers of the GENERAL.DAT records and their initial contents.
#include "company/general_records.h"

#include <algorithm>
#include <cstring>

#include "foundation/amounts.h"
#include "storage/file_spec.h"

namespace zan {

// Moves typed values in and out of a record's raw bytes and builds the records a new company
// starts with. The helpers check neither the offset nor the module: the caller must pass an offset
// that belongs to the record's own module and leaves room for the whole value.
// InitialGeneralRecord uses the same helpers on a zeroed record.
uint16_t GetGeneralWord(const GeneralRecord& r, int offset) { return GetLe16(r.data() + offset); }
void PutGeneralWord(GeneralRecord& r, int offset, uint16_t value) {
  PutLe16(r.data() + offset, value);
}
double GetGeneralAmount(const GeneralRecord& r, int offset) {
  return LoadAmount(r.data() + offset);
}
void PutGeneralAmount(GeneralRecord& r, int offset, double value) {
  StoreAmount(value, r.data() + offset);
}
Date GetGeneralDate(const GeneralRecord& r, int offset) { return LoadDate(r.data() + offset); }
void PutGeneralDate(GeneralRecord& r, int offset, Date value) {
  StoreDate(value, r.data() + offset);
}

std::string GetGeneralText(const GeneralRecord& r, int offset, int width) {
  const char* begin = reinterpret_cast<const char*>(r.data() + offset);
  // The search stops at the field's end, so a field without a zero gives all its width and never
  // runs into the next one.
  const char* end = std::find(begin, begin + width, '\0');
  return std::string(begin, end);
}

void PutGeneralText(GeneralRecord& r, int offset, int width, std::string_view text) {
  // Needs a width of at least 1, as width - 1 would otherwise wrap to a huge size.
  const size_t n = std::min(text.size(), static_cast<size_t>(width - 1));
  // Clearing the whole field first removes the tail of a longer old text. The text must therefore
  // not point into this same field.
  std::memset(r.data() + offset, 0, static_cast<size_t>(width));
  std::memcpy(r.data() + offset, text.data(), n);
}

StandardTerms GetStandardTerms(const GeneralRecord& r, int offset) {
  StandardTerms t;
  t.net_days = GetGeneralWord(r, offset + general::terms::kNetDays);
  t.discount_days = GetGeneralWord(r, offset + general::terms::kDiscountDays);
  t.discount_percent = GetGeneralAmount(r, offset + general::terms::kDiscountPercent);
  t.credit_limit = GetGeneralAmount(r, offset + general::terms::kCreditLimit);
  return t;
}

namespace {

// Thirteen consecutive calendar months from January of `year`, periods first..first + 12.
void PutCalendarYear(GeneralRecord& r, int first, int year) {
  Date start = MakeDate(1, 1, year);
  // The thirteenth pass reaches January of the following year: from 1986, period 13 is January
  // 1987.
  for (int p = first; p < first + 13; ++p) {
    PutGeneralDate(r, ledger::PeriodStart(p), start);
    PutGeneralDate(r, ledger::PeriodEnd(p), EndOfMonth(start));
    start = NextMonth(start);
  }
}

}  // namespace

GeneralRecord InitialGeneralRecord(GeneralModule module) {
  // Starts all zero, so whatever a module does not set below reads as 0, off or empty.
  GeneralRecord r{};
  PutGeneralWord(r, general::kModule, static_cast<uint16_t>(module));
  switch (module) {
    case GeneralModule::kLedger:
      PutGeneralText(r, ledger::kVersion, ledger::kVersionSize, "02.00");
      // Period 15 is the first of the current year; with 12 periods that year ends at 26, although
      // dates are stored up to 27.
      PutGeneralWord(r, ledger::kCurrentPeriod, 15);
      PutGeneralWord(r, ledger::kPeriodCount, 12);
      PutGeneralText(r, ledger::kRetainedEarnings, general::kAccountSize, "399");
      PutGeneralWord(r, ledger::kCreatedOrClosed, 1);
      PutCalendarYear(r, 1, 1986);
      // Period 14, between the two runs, keeps zero dates.
      PutCalendarYear(r, 15, 1987);
      break;
    case GeneralModule::kPayroll:
      PutGeneralText(r, payroll::Field(1) + payroll::field::kDescription,
                     payroll::field::kDescriptionSize, "Gross");
      break;
    case GeneralModule::kReceivables:
    case GeneralModule::kPayables:
    case GeneralModule::kW2:
      break;
  }
  return r;
}

}  // namespace zan
