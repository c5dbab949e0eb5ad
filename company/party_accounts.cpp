/*
 * Checks an account number against the chart of accounts and shows its description beside it. Both
 * entry points share one keyed read without a lock. They differ in what a failed read leads to:
 * validation shows a message, while the display writes a substitute text.
 */
#include "company/party_accounts.h"

#include <array>
#include <string>

#include "company/chart_records.h"
#include "company/party_maintenance.h"
#include "company/party_records.h"
#include "foundation/messages.h"
#include "storage/data_access.h"
#include "ui/dlgboxops.h"

namespace zan {

namespace {

constexpr int kDescription = 11;
constexpr int kDescriptionSize = 31;

// Reads the account from CHART.DAT, opening it into its slot when closed (the command
// closes it afterwards); false when the chart has no such account.
bool read_account(std::string_view account, std::array<uint8_t, kChartRecordSize>& record) {
  // A number that fills the field has no room for its zero. PutRecordText would shorten it, and
  // the shortened number might match a different account.
  if (account.empty() || account.size() >= kAccountNumberSize) return false;
  WORD& handle = DataFileHandle(DataFile::kChart);
  if (handle == 0 && !DbOpen(&handle, DataFileName(DataFile::kChart), OpenMode::kShared)) return false;
  PutRecordText(record.data(), 0, kAccountNumberSize, account);
  return DbGet(handle, GetOp::kEqual, kNoLock, 0, record);
}

}  // namespace

bool PartyAccountValid(std::string_view account) {
  std::array<uint8_t, kChartRecordSize> record{};
  if (read_account(account, record)) return true;
  ShowMessageText(Msg(2203), account);
  return false;
}

void ShowPartyAccountName(HWND dialog, int account_item, int name_item) {
  std::array<uint8_t, kChartRecordSize> record{};
  const std::string account = TrimmedItemText(dialog, account_item, kAccountNumberSize - 1);
  // An empty field, an unknown account and a chart that cannot be opened all show the same text.
  const std::string name = read_account(account, record)
                               ? RecordText(record.data(), kDescription, kDescriptionSize)
                               : LoadText(Msg(4210));
  SetDlgItemText(dialog, name_item, name.c_str());
}

}  // namespace zan
