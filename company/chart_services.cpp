// The account services: validation, description, department masks, balances, list line.
#include "company/chart_services.h"

#include <algorithm>
#include <cstring>

#include "company/chart_internal.h"
#include "company/chart_records.h"
#include "foundation/amounts.h"
#include "foundation/messages.h"
#include "platform/win/dialog.h"
#include "shell/app_state.h"
#include "storage/data_access.h"
#include "storage/recmgr_status.h"

namespace zan {
namespace {

enum class Lookup { kFound, kNotFound, kFailed };

// An unlocked read of `number` into `record`.
Lookup look_up(std::string_view number, AccountRecord& record) {
  const FileHandle chart = chart_detail::OpenChartFile();
  if (chart == kNoFileHandle) return Lookup::kFailed;
  record.fill(0);
  SetAccountNumber(record.data(), number.substr(0, kAccountNumberLength));
  if (DbGet(chart, GetOp::kEqual, kNoLock, 0, record)) return Lookup::kFound;
  return DbLastStatus(chart) == kStatusKeyNotFound ? Lookup::kNotFound : Lookup::kFailed;
}

// The number typed in an item: at most 10 characters, trailing blanks removed (leading
// blanks belong to the number, as they do in the key).
std::string typed_number(HWND dialog, int item) {
  char buffer[kAccountNumberSize] = {};
  GetDlgItemText(dialog, item, buffer, sizeof buffer);
  std::string number(buffer);
  number.erase(number.find_last_not_of(' ') + 1);
  return number;
}

}  // namespace

namespace chart_detail {

FileHandle OpenChartFile() {
  WORD& slot = App().data_file_handles[static_cast<int>(DataFile::kChart)];
  if (slot == kNoFileHandle && !DbOpen(&slot, DataFileName(DataFile::kChart), OpenMode::kShared)) return kNoFileHandle;
  return slot;
}

}  // namespace chart_detail

bool ValidateAccount(std::string_view number) {
  AccountRecord record{};
  // A longer text is no account number, even when its first ten characters are one.
  const Lookup found = number.size() > kAccountNumberLength ? Lookup::kNotFound : look_up(number, record);
  if (found == Lookup::kFound) return true;
  if (found == Lookup::kNotFound) ShowMessageText(Msg(2203), number);
  return false;
}

bool AccountOnFile(std::string_view number) {
  AccountRecord record{};
  return !number.empty() && number.size() <= kAccountNumberLength && look_up(number, record) == Lookup::kFound;
}

bool ShowAccountDescription(HWND dialog, int number_control, int description_control) {
  const std::string number = typed_number(dialog, number_control);
  AccountRecord record{};
  const bool found = !number.empty() && look_up(number, record) == Lookup::kFound;
  const std::string shown = found ? AccountDescription(record.data()) : LoadText(Msg(2204));
  SetDlgItemText(dialog, description_control, shown.c_str());
  return found;
}

int DepartmentMaskMatch(std::string_view account, std::string_view mask) {
  if (mask.empty()) return 0;
  std::string completed(mask);
  for (size_t i = 0; i < completed.size(); ++i) {
    if (completed[i] == '*') completed[i] = i < account.size() ? account[i] : '\0';
  }
  // Byte-wise, unsigned, a proper prefix first; the NUL a "*" beyond the account's end
  // left is a character like any other, so that it never equals the shorter account.
  const size_t common = std::min(completed.size(), account.size());
  const int order = std::memcmp(completed.data(), account.data(), common);
  if (order != 0) return order < 0 ? -1 : 1;
  if (completed.size() == account.size()) return 0;
  return completed.size() < account.size() ? -1 : 1;
}

std::string BalanceThroughPeriod(const uint8_t* record, int period, int width) {
  double balance = 0;
  const int last = std::min(period, chart::kSlots - 1);
  for (int slot = 0; slot <= last; ++slot) balance += SlotAmount(record, slot, chart::kNetChange);
  std::string text;
  AmountText(text, RoundToCents(balance), width, AmountStyle::kSigned);
  return text;
}

std::string AccountListLine(const uint8_t* record) {
  std::string line = AccountNumber(record);
  line.resize(std::max<size_t>(line.size(), kAccountListNumberWidth), ' ');
  return line + AccountDescription(record);
}

}  // namespace zan
