// GENERAL: the period data of the general-ledger record, read for each request.
//
// | Field     | Value                                                              |
// |-----------|--------------------------------------------------------------------|
// | DATE      | the program's date (today), 18-character long text                 |
// | STARTDATE | first date of the chosen period (PER=n, else the current period)   |
// | ENDDATE   | last date of the chosen period                                     |
// | PERIOD    | the chosen period's number, 0..27 (the current period by default)  |
// | NUMPERIOD | the number of periods in the fiscal year, 1..13                    |
// | YEAR      | the payroll (calendar) year                                        |
// The file has one ledger record; a record selector is not part of these items.
//
// COMPANY: the company record's name, address lines and the two employer numbers, read
// for each request as "Read a company field" reads them.
#include "company/company.h"
#include "company/periods.h"
#include "dde/company_files.h"
#include "dde/file_answers.h"
#include "foundation/date_text.h"
#include "shell/app_state.h"
#include "storage/recmgr_status.h"
#include "foundation/messages.h"

namespace zan::dde {

namespace {

enum GeneralField { kDate, kEndDate, kStartDate, kPeriod, kNumPeriod, kYear };
const std::initializer_list<uint16_t> kGeneralWords{6070, 6071, 6072, 6073, 6074, 6075};
const std::initializer_list<uint16_t> kCompanyWords{kWordName, 6080, 6081, 6082, 6083, 6084};
constexpr int kCompanyFields[] = {kCompanyName, kCompanyAddress1, kCompanyAddress2, kCompanyAddress3,
                                  kCompanyFederalEin, kCompanyStateEin};

std::string date_value(Date date) { return FullDateText(date); }

// The common part of the files of one record: no selector, the field list, the field's
// index; the current record of another file is forgotten. False with the early answer.
bool single_record_field(Conversation& c, const ItemRequest& request, std::initializer_list<uint16_t> words,
                         int* field, std::string* answer) {
  if (request.selector_given) *answer = ErrorText(kErrUnexpected, request.file_word);
  else if (request.field_list) *answer = KeywordList(words);
  else if ((*field = FieldIndex(request.field, words)) < 0) *answer = ErrorText(kErrNotField, request.field);
  else {
    if (c.kind != request.file) {
      c.kind = request.file;
      c.has_current = false;
    }
    return true;
  }
  return false;
}

}  // namespace

std::string AnswerGeneral(Conversation& c, const ItemRequest& request) {
  int field = 0;
  if (std::string early; !single_record_field(c, request, kGeneralWords, &field, &early)) return early;
  GeneralRecord ledger{};
  std::string failure;
  if (!ReadGeneralRecord(c.topic_name, GeneralModule::kLedger, &ledger, &failure)) return failure;
  switch (field) {
    case kDate: return date_value(App().today);
    case kNumPeriod: return std::to_string(PeriodCount(ledger));
    case kYear: return std::to_string(PayrollYear(ledger));
    default: break;
  }
  int period = 0;
  if (!ResolvePeriod(request, ledger, &period, &failure)) return failure;
  if (field == kPeriod) return std::to_string(period);
  return date_value(field == kStartDate ? PeriodFirstDate(ledger, period) : PeriodLastDate(ledger, period));
}

std::string AnswerCompany(Conversation& c, const ItemRequest& request) {
  int field = 0;
  if (std::string early; !single_record_field(c, request, kCompanyWords, &field, &early)) return early;
  if (DbTransactionActive()) return FileFailureText(kStatusFileInUse, DataFileName(DataFile::kCompany));
  char text[company_record::kTextSize + 1] = {};
  uint16_t status = 0;
  if (!ReadCompanyFieldOf(CompanyDirectory(c.topic_name), kCompanyFields[field], text, sizeof text, &status)) {
    return FileFailureText(status, DataFileName(DataFile::kCompany));
  }
  return text;
}

}  // namespace zan::dde
