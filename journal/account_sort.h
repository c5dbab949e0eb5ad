// The journal entry sort by account: a temporary keyed file that indexes the posted
// entries of a date range by account and date, so that the general ledgers can walk
// them account by account. The entries' amounts are not copied: each sort record names
// its entry, which the reader reads again from JOURNAL.DAT.
//
// Sort block (a movable, zero-initialised memory block of 1187 bytes; its handle is the
// sort handle, 0 = no sort)
// | Offset | Size      | Content                                                     |
// |--------|-----------|-------------------------------------------------------------|
// | 0      | 2         | file handle of the sort file                                |
// | 2      | 61        | the sort file's full name                                   |
// | 63     | 2         | number of accounts already indexed for the entry at hand    |
// | 65     | 11 x 102  | those accounts                                              |
//
// Sort file ("~SRThhhh.TMP" in the root of the temporary drive): fixed records of 21
// bytes, page 512, one key: the account (11 bytes, string) then the date (4 bytes,
// unsigned), duplicates allowed, so records of one account and date keep the order of
// insertion, which is the journal's key-0 order (kind, period, sequence).
// | Offset | Size | Field                                                            |
// |--------|------|------------------------------------------------------------------|
// | 0      | 11   | account number, zero-padded                                      |
// | 11     | 4    | the entry's date                                                 |
// | 15     | 6    | the entry's key 0 in JOURNAL.DAT                                 |
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/dates.h"
#include "journal/journal_records.h"
#include "platform/win/window.h"

namespace zan {

using SortHandle = uint16_t;

namespace account_sort {
constexpr int kBlockSize = 1187;
constexpr int kFileHandle = 0;
constexpr int kFileName = 2;
constexpr int kFileNameSize = 61;
constexpr int kAccountCount = 63;
constexpr int kAccounts = 65;
constexpr int kMaxAccounts = 102;
static_assert(kFileName + kFileNameSize == kAccountCount);
static_assert(kAccounts + kMaxAccounts * journal::kAccountSize == kBlockSize);

constexpr int kRecordSize = 21;
constexpr int kPageSize = 512;
constexpr int kRecordAccount = 0;
constexpr int kRecordDate = 11;
constexpr int kRecordEntryKey = 15;
static_assert(kRecordEntryKey + journal::kKeyLength == kRecordSize);
}  // namespace account_sort

// What an account range and a mask select, as the sort compares them: an account is in
// range when it is not below `start` over `start_length` characters and not above `end`
// over `end_length` characters, and it matches the department mask (empty: every one).
struct AccountSelection {
  std::string start;
  int start_length = 0;
  std::string end;
  int end_length = 0;
  std::string mask;
};
[[nodiscard]] bool AccountSelected(std::string_view account, const AccountSelection& selection);

// Builds the sort of the posted entries dated from..to (inclusive), with the progress box
// "Sorting Journal Entries" (Cancel allowed). True with *sort set when the file is
// complete; on false nothing is left behind (no file, *sort 0) and every failure has been
// shown, except a Cancel.
[[nodiscard]] bool BuildAccountSort(HWND parent, SortHandle* sort, const AccountSelection& selection,
                                    Date from, Date to);

// Reading the sort: the next sort record's account and the entry it names (read by key 0
// into `entry`). kEnd after the last record or for a handle of 0. kFailed when the entry
// or the sort file cannot be read: the failure has been shown, and the caller must not
// take what it read so far for the whole.
enum class SortRead : uint8_t { kEntry, kEnd, kFailed };
// Opens the sort file read-only and reads its first record.
[[nodiscard]] SortRead FirstSortedEntry(SortHandle sort, JournalEntry& entry, std::string* account);
[[nodiscard]] SortRead NextSortedEntry(SortHandle sort, JournalEntry& entry, std::string* account);

// Closes and deletes the sort file, frees the block and sets *sort to 0; nothing for 0.
void CloseAccountSort(SortHandle* sort);

}  // namespace zan
