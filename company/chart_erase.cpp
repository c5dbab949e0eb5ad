// The rules that keep an account from being deleted while anything refers to it.
#include <algorithm>
#include <string>

#include "company/chart_internal.h"
#include "company/chart_records.h"
#include "foundation/messages.h"
#include "journal/journal_records.h"
#include "platform/win/message_box.h"
#include "shell/app_state.h"
#include "storage/recmgr_status.h"

namespace zan::chart_detail {
namespace {

// Activity is compared with zero exactly: any amount ever posted, even one that rounds
// away, is history the account still carries.
bool has_activity(const uint8_t* record) {
  for (int slot = 0; slot < chart::kSlots; ++slot) {
    for (const int field : {chart::kDebits, chart::kCredits, chart::kNetChange}) {
      if (SlotAmount(record, slot, field) != 0.0) return true;
    }
  }
  return false;
}

// The first ten characters of the account field at `offset` of an entry.
std::string account_at(const JournalEntry& entry, int offset) {
  return entry.text(offset, kAccountNumberSize);
}

bool entry_uses(const JournalEntry& entry, const std::string& account) {
  if (account_at(entry, journal::kAccount) == account) return true;
  // A damaged count never reads beyond the largest entry.
  const int lines = std::min<int>(entry.line_count(), kMaxJournalLines);
  for (int i = 1; i <= lines; ++i) {
    const int offset = JournalLineOffset(entry.kind(), i);
    if (offset <= 0 || offset + kAccountNumberSize > kJournalEntryMaxLength) break;
    if (account_at(entry, offset) == account) return true;
  }
  return false;
}

enum class Scan { kUnused, kUsed, kFailed };

Scan scan_journal(const std::string& account) {
  WORD& slot = App().data_file_handles[static_cast<int>(DataFile::kJournal)];
  if (slot == kNoFileHandle && !DbOpen(&slot, DataFileName(DataFile::kJournal), OpenMode::kShared)) return Scan::kFailed;
  JournalEntry entry;
  bool read = DbGet(slot, GetOp::kFirst, kNoLock, 0, entry.bytes);
  while (read) {
    if (entry_uses(entry, account)) return Scan::kUsed;
    read = DbGet(slot, GetOp::kNext, kNoLock, 0, entry.bytes);
  }
  const uint16_t status = DbLastStatus(slot);
  return status == kStatusEndOfFile || status == kStatusKeyNotFound ? Scan::kUnused : Scan::kFailed;
}

void refuse(HWND owner, const std::string& account, MessageNumber reason) {
  std::string caption = LoadText(Msg(2201));
  PutText(caption, account);
  const std::string text = LoadText(reason);
  MessageBox(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONINFORMATION);
}

}  // namespace

bool AccountMayBeDeleted(HWND owner, const uint8_t* record) {
  const std::string account = AccountNumber(record);
  if (has_activity(record)) {
    refuse(owner, account, Msg(2202));
    return false;
  }
  switch (scan_journal(account)) {
    case Scan::kUnused: return true;
    case Scan::kUsed: refuse(owner, account, Msg(2205)); return false;
    case Scan::kFailed: return false;
  }
  return false;
}

}  // namespace zan::chart_detail
