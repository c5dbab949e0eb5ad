// The deletion rules of customers, vendors and line items: records that journal entries
// still name, or that carry a balance, stay.
#include <cstring>
#include <string>

#include "company/line_item.h"
#include "company/party_maintenance.h"
#include "foundation/amounts.h"
#include "foundation/messages.h"
#include "journal/journal_records.h"
#include "platform/win/message_box.h"
#include "storage/data_access.h"

namespace zan {

namespace {

constexpr int kJournalPartyKey = 1;

void refuse(const PartyLayout& layout, const std::string& number, MessageNumber text) {
  std::string caption = LoadText(layout.cannot_delete);
  PutText(caption, number);
  MessageBox(GetFocus(), LoadText(text).c_str(), caption.c_str(), MB_OK | MB_ICONINFORMATION);
}

// JOURNAL.DAT through its slot, opened when closed; `opened` tells the caller to close it.
bool open_journal(WORD*& handle, bool* opened) {
  handle = &DataFileHandle(DataFile::kJournal);
  *opened = false;
  if (*handle != 0) return true;
  if (!DbOpen(handle, DataFileName(DataFile::kJournal), OpenMode::kShared)) return false;
  *opened = true;
  return true;
}

void close_journal(WORD* handle, bool opened) {
  if (opened) DbClose(handle);
}

}  // namespace

// The first entry at or after (letter, number, no date) by the party key names the
// party exactly when its letter and number are these. A journal that cannot be read
// counts as naming it: a record is never deleted unchecked.
bool JournalNamesParty(char letter, const std::string& number) {
  WORD* handle = nullptr;
  bool opened = false;
  if (!open_journal(handle, &opened)) return true;
  JournalEntry entry;
  entry.bytes[journal::kPartyLetter] = static_cast<uint8_t>(letter);
  entry.set_text(journal::kPartyNumber, journal::kPartyNumberSize, number);
  bool named = false;
  if (DbGet(*handle, GetOp::kGreaterOrEqual, kNoLock, kJournalPartyKey, entry.bytes)) {
    named = entry.bytes[journal::kPartyLetter] == static_cast<uint8_t>(letter) &&
            entry.text(journal::kPartyNumber, journal::kPartyNumberSize) == number;
  } else {
    const uint16_t status = DbLastStatus(*handle);
    named = status != kStatusNotFound && status != 9;  // 9: end of file
  }
  close_journal(handle, opened);
  return named;
}

bool PartyMayBeDeleted(const PartyLayout& layout, const uint8_t* record) {
  const std::string number = RecordText(record, party::kNumber, kPartyNumberSize);
  if (!IsZeroAmount(LoadAmount(record + party::kBalance))) {
    refuse(layout, number, layout.non_zero_balance);
    return false;
  }
  if (JournalNamesParty(layout.party_letter, number)) {
    refuse(layout, number, layout.ledger_entry);
    return false;
  }
  return true;
}

bool LineItemInSalesJournal(std::string_view number) {
  WORD* handle = nullptr;
  bool opened = false;
  if (!open_journal(handle, &opened)) return true;
  // Key 0 reads (sequence, period, kind, 0) as one little-endian number: the kind is its
  // most significant part, so the sales entries lie together from (0, 0, 3, 0).
  JournalEntry entry;
  entry.set_kind(JournalKind::kSales);
  bool used = false;
  bool more = DbGet(*handle, GetOp::kGreaterOrEqual, kNoLock, 0, entry.bytes);
  while (more && !used && entry.kind() == static_cast<uint8_t>(JournalKind::kSales)) {
    const int lines = std::min<int>(entry.line_count(), kMaxJournalLines);
    for (int i = 1; i <= lines && !used; ++i) {
      const int line = JournalLineOffset(entry.kind(), i);
      used = entry.text(line + journal_line::kSalesItem, journal::kPartyNumberSize) == number;
    }
    more = DbGet(*handle, GetOp::kNext, kNoLock, 0, entry.bytes);
  }
  if (!more && !used) {
    const uint16_t status = DbLastStatus(*handle);
    used = status != 0 && status != kStatusNotFound && status != 9;
  }
  close_journal(handle, opened);
  return used;
}

}  // namespace zan
