/*
 * Building walks the whole journal in key order and writes one small record for each account an
 * accepted entry touches, into a temporary keyed file; reading walks that file and fetches the
 * entry behind each record from the journal. The state between calls lives in a global memory
 * block named by the sort handle: the file's name, its handle while open, and the accounts noted
 * for the entry being indexed. A build closes the finished file, the first read opens it again,
 * later reads continue from its position, and the closing call removes both file and block. The
 * journal handle is the application's shared one, opened on demand and left open.
 */
#include "journal/account_sort.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "company/chart_records.h"
#include "company/chart_services.h"
#include "foundation/amounts.h"
#include "foundation/messages.h"
#include "platform/dos/dos.h"
#include "platform/win/memory.h"
#include "shell/app_state.h"
#include "storage/data_access.h"
#include "storage/data_access_status.h"
#include "storage/recmgr_status.h"
#include "ui/progress.h"

namespace zan {
namespace {

using namespace account_sort;

// The block, locked for the length of one call.
class SortBlock {
 public:
  // A handle of 0 or a failed lock leaves the pointer null, so valid() must be asked before any
  // accessor, since they all go straight to the bytes.
  explicit SortBlock(SortHandle handle)
      : handle_(handle), bytes_(handle == 0 ? nullptr : static_cast<uint8_t*>(GlobalLock(handle))) {}
  ~SortBlock() {
    if (bytes_ != nullptr) GlobalUnlock(handle_);
  }
  // A copy would unlock the same handle a second time when it is destroyed.
  SortBlock(const SortBlock&) = delete;
  SortBlock& operator=(const SortBlock&) = delete;

  [[nodiscard]] bool valid() const { return bytes_ != nullptr; }
  FileHandle file() const { return GetLe16(bytes_ + kFileHandle); }
  void set_file(FileHandle f) { PutLe16(bytes_ + kFileHandle, f); }
  std::string name() const {
    const char* p = reinterpret_cast<const char*>(bytes_ + kFileName);
    return std::string(p, strnlen(p, kFileNameSize));
  }
  void set_name(const std::string& name) {
    std::memset(bytes_ + kFileName, 0, kFileNameSize);
    // At most 60 characters are copied, so the last of the 61 bytes stays zero and ends the name.
    std::memcpy(bytes_ + kFileName, name.data(), std::min<size_t>(name.size(), kFileNameSize - 1));
  }
  // Resetting the count is enough: the old texts stay in the block, but the search stops at the
  // count.
  void clear_accounts() { PutLe16(bytes_ + kAccountCount, 0); }
  // True when `account` was not yet in the entry's list (and it is noted while there is room).
  bool note_account(const std::string& account) {
    // The count comes from raw block bytes and is held to the table size, so the search stays
    // within the 102 slots.
    const int count = std::min<int>(GetLe16(bytes_ + kAccountCount), kMaxAccounts);
    for (int i = 0; i < count; ++i) {
      const char* held = reinterpret_cast<const char*>(bytes_ + kAccounts + i * journal::kAccountSize);
      if (strncmp(held, account.c_str(), journal::kAccountSize) == 0) return false;
    }
    if (count < kMaxAccounts) {
      uint8_t* slot = bytes_ + kAccounts + count * journal::kAccountSize;
      std::memset(slot, 0, journal::kAccountSize);
      std::memcpy(slot, account.data(), std::min<size_t>(account.size(), journal::kAccountSize - 1));
      PutLe16(bytes_ + kAccountCount, static_cast<uint16_t>(count + 1));
    }
    return true;
  }

 private:
  SortHandle handle_;
  uint8_t* bytes_;
};

FileSpec SortFileSpec() {
  // Both segments carry the duplicates flag, and the continued flag on the account joins the date
  // to the same key. Segment positions count from 1, so record offsets 0 and 11 become 1 and 12.
  constexpr uint16_t kDuplicates = kSegmentDuplicates;
  return MakeFileSpec(kRecordSize, kPageSize, 1,
                      {KeySegment{kRecordAccount + 1, journal::kAccountSize,
                                  static_cast<uint16_t>(kDuplicates | kSegmentContinued), 0},
                       KeySegment{kRecordDate + 1, kDateSize, static_cast<uint16_t>(kDuplicates | kSegmentUnsigned), 0}});
}

FileHandle& JournalSlot() { return App().data_file_handles[static_cast<size_t>(DataFile::kJournal)]; }

// Compares over the first `length` characters as the chart does (unsigned bytes, the
// end of a text below any character).
int CompareOver(std::string_view a, std::string_view b, int length) {
  for (int i = 0; i < length; ++i) {
    const auto x = static_cast<unsigned char>(i < static_cast<int>(a.size()) ? a[i] : 0);
    const auto y = static_cast<unsigned char>(i < static_cast<int>(b.size()) ? b[i] : 0);
    if (x != y) return x < y ? -1 : 1;
    // Both texts ended together here, so whatever length remains cannot make them differ.
    if (x == 0) return 0;
  }
  return 0;
}

// Decides whether an entry belongs in the sort: its posted byte must be exactly 1, it must not be
// a sales or purchase entry with a prepayment mark, and its date must lie in the range, both ends
// included.
bool Indexed(const JournalEntry& e, Date from, Date to) {
  if (e.bytes[journal::kPosted] != 1) return false;
  const uint8_t kind = e.kind();
  const bool open_invoice_of_prepayment =
      (kind == static_cast<uint8_t>(JournalKind::kSales) || kind == static_cast<uint8_t>(JournalKind::kPurchase)) &&
      e.bytes[journal::kPrepayment] != 0;
  if (open_invoice_of_prepayment) return false;
  const uint32_t date = DateKey(e.date());
  return date >= DateKey(from) && date <= DateKey(to);
}

// The amount sits at a different place in purchase and payroll lines; the other kinds share one
// offset.
int LineAmountOffset(uint8_t kind) {
  switch (static_cast<JournalKind>(kind)) {
    case JournalKind::kPurchase: return journal_line::kPurchaseAmount;
    case JournalKind::kPayroll: return journal_line::kPayrollAmount;
    default: return journal_line::kAmount;
  }
}

struct Builder {
  SortBlock& block;
  const AccountSelection& selection;
  FileHandle sort_file = kNoFileHandle;

  // Inserts one record for `account` unless the entry has indexed it already.
  bool take(const JournalEntry& e, const std::string& account) {
    // The account is noted before the selection is tested, so one outside the selection is also
    // passed over quickly when it comes again. Skipping counts as success; false means that the
    // insert failed.
    if (account.empty() || !block.note_account(account)) return true;
    if (!AccountSelected(account, selection)) return true;
    std::array<uint8_t, kRecordSize> record{};
    std::memcpy(record.data() + kRecordAccount, account.data(), std::min<size_t>(account.size(), 10));
    std::memcpy(record.data() + kRecordDate, e.bytes.data() + journal::kDate, kDateSize);
    std::memcpy(record.data() + kRecordEntryKey, e.bytes.data(), journal::kKeyLength);
    return DbInsert(sort_file, record);
  }

  // Offers the entry's own account, then each line's, then the cash discount account. A zero
  // amount is passed over without noting its account, so a later line with a real amount can still
  // bring that account in.
  bool index(const JournalEntry& e) {
    block.clear_accounts();
    if (!IsZeroAmount(e.amount_at(journal::kAmount)) &&
        !take(e, e.text(journal::kAccount, journal::kAccountSize))) {
      return false;
    }
    const uint8_t kind = e.kind();
    const bool cash = kind == static_cast<uint8_t>(JournalKind::kCashReceipts) ||
                      kind == static_cast<uint8_t>(JournalKind::kCashDisbursements);
    // A damaged count is never read past the last line a buffer can hold.
    const int lines = JournalLineSize(kind) == 0 ? 0 : std::min<int>(e.line_count(), kMaxJournalLines);
    for (int i = 1; i <= lines; ++i) {
      const int line = JournalLineOffset(kind, i);
      // The line count alone does not bound the offset, as line sizes differ by kind; a line that
      // would run past the entry buffer ends the walk.
      if (line + JournalLineSize(kind) > kJournalEntryMaxLength) break;
      if (!IsZeroAmount(e.amount_at(line + LineAmountOffset(kind))) &&
          !take(e, e.text(line + journal_line::kAccount, journal::kAccountSize))) {
        return false;
      }
      // The line says whether there is a discount, but the account comes from the entry's header,
      // so several discounted lines still give one record.
      if (cash && !IsZeroAmount(e.amount_at(line + journal_line::kCashDiscount)) &&
          !take(e, e.text(journal::kCashDiscountAccount, journal::kAccountSize))) {
        return false;
      }
    }
    return true;
  }
};

bool MakeSortFile(SortBlock& block) {
  std::string name;
  if (dos::GetTempFileName(0, "SRT", 0, &name) == 0) {
    ShowMessageText(Msg(20322), "~SRT");
    return false;
  }
  // The name is reserved by the empty file; the keyed file is created in its place.
  (void)dos::Delete(name);
  // The name goes into the block before the file is made, because later reads and the final delete
  // find the file through it.
  block.set_name(name);
  FileHandle file = kNoFileHandle;
  if (!DbCreate(name, SortFileSpec())) {
    (void)dos::Delete(name);
    return false;
  }
  if (!DbOpen(&file, name, OpenMode::kExclusive)) {
    // A status the layer passes over silently still needs telling here.
    if (HandlingOf(DbLastOpenStatus()) == StatusHandling::kSilent) ShowMessage(Msg(20316));
    (void)dos::Delete(name);
    return false;
  }
  block.set_file(file);
  return true;
}

SortRead ReadEntryOf(const std::array<uint8_t, kRecordSize>& record, JournalEntry& entry, std::string* account) {
  FileHandle& journal = JournalSlot();
  if (journal == kNoFileHandle && !DbOpen(&journal, DataFileName(DataFile::kJournal), OpenMode::kShared)) {
    return SortRead::kFailed;
  }
  // The buffer is cleared and the six key bytes are put at its front, where the equal get looks
  // for the key and then puts the entry.
  entry.bytes.fill(0);
  std::memcpy(entry.bytes.data(), record.data() + kRecordEntryKey, journal::kKeyLength);
  if (!DbGet(journal, GetOp::kEqual, kNoLock, 0, entry.bytes)) {
    // A status the layer shows was shown; an entry that is simply gone is told here.
    if (HandlingOf(DbLastStatus(journal)) == StatusHandling::kSilent) {
      ShowMessageText(Msg(3602), DataFileName(DataFile::kJournal));
    }
    return SortRead::kFailed;
  }
  const char* text = reinterpret_cast<const char*>(record.data() + kRecordAccount);
  account->assign(text, strnlen(text, kAccountNumberLength));
  return SortRead::kEntry;
}

SortRead ReadSorted(SortHandle sort, GetOp op, JournalEntry& entry, std::string* account) {
  if (sort == 0) return SortRead::kEnd;
  SortBlock block(sort);
  if (!block.valid()) return SortRead::kEnd;
  // A build leaves no open handle in the block, so the first read opens the file; a repeated first
  // read uses the handle already there. A next read does not open anything and must follow a
  // successful first one.
  if (op == GetOp::kFirst && block.file() == kNoFileHandle) {
    FileHandle file = kNoFileHandle;
    if (!DbOpen(&file, block.name(), OpenMode::kReadOnly)) return SortRead::kFailed;
    block.set_file(file);
  }
  std::array<uint8_t, kRecordSize> record{};
  if (!DbGet(block.file(), op, kNoLock, 0, record)) {
    const uint16_t status = DbLastStatus(block.file());
    return status == kStatusEndOfFile || status == kStatusKeyNotFound ? SortRead::kEnd : SortRead::kFailed;
  }
  return ReadEntryOf(record, entry, account);
}

}  // namespace

// Each bound is compared over its own length: an end of "12" with length 2 admits "1299", as only
// "12" is compared, while with length 4 the third character "9" is above the ended text and shuts
// it out.
bool AccountSelected(std::string_view account, const AccountSelection& selection) {
  return CompareOver(account, selection.start, selection.start_length) >= 0 &&
         CompareOver(account, selection.end, selection.end_length) <= 0 &&
         DepartmentMaskMatch(account, selection.mask) == 0;
}

bool BuildAccountSort(HWND parent, SortHandle* sort, const AccountSelection& selection, Date from, Date to) {
  *sort = 0;
  FileHandle& journal = JournalSlot();
  if (journal == kNoFileHandle && !DbOpen(&journal, DataFileName(DataFile::kJournal), OpenMode::kShared)) {
    return false;
  }
  auto entry = std::make_unique<JournalEntry>();
  const SortHandle handle = GlobalAlloc(GHND, kBlockSize);
  if (handle == 0) {
    ShowMessage(Msg(20301));
    return false;
  }
  bool good = false;
  {
    // The inner scope ends the lock before the block is freed below.
    SortBlock block(handle);
    // The record count is unsigned and is capped at the largest signed 32-bit value before it
    // becomes the scale.
    const long scale = static_cast<long>(std::min<uint32_t>(DbRecordCount(journal), 0x7FFFFFFF));
    const HWND box = OpenProgressBox(parent, LoadText(Msg(3601)), scale, CancelAllowed::kYes,
                                     ProgressKind::kProgress);
    good = block.valid() && box != 0 && MakeSortFile(block);
    if (good) {
      Builder builder{block, selection, block.file()};
      for (bool more = DbGet(journal, GetOp::kFirst, kNoLock, 0, entry->bytes); more && good;
           more = DbGet(journal, GetOp::kNext, kNoLock, 0, entry->bytes)) {
        // Entries left out still advance the box, since the scale counts every journal record. A
        // false from the box ends the walk just as a failed insert does.
        good = (!Indexed(*entry, from, to) || builder.index(*entry)) && AdvanceProgressBox(box);
        entry->bytes.fill(0);
      }
      // The walk ends at the end of the journal; any other failure of a get was shown.
      const uint16_t status = DbLastStatus(journal);
      // Checked only while all is well: after a cancel or a failed insert the loop has already
      // made one more get, whose status says nothing about the outcome. A journal without entries
      // gives a good, empty sort.
      if (good && status != kStatusEndOfFile && status != kStatusKeyNotFound) good = false;
      // Closing writes what the cache still holds: a failure there is a failed sort too.
      FileHandle file = block.file();
      if (!DbClose(&file) && good) {
        good = false;
        ShowMessageText(Msg(20322), block.name());
      }
      // Clearing the stored handle makes the first read open the file anew, read-only.
      block.set_file(kNoFileHandle);
      if (!good) (void)dos::Delete(block.name());
    }
    if (box != 0) CloseProgressBox(box);
  }
  if (!good) {
    (void)GlobalFree(handle);
    return false;
  }
  *sort = handle;
  return true;
}

SortRead FirstSortedEntry(SortHandle sort, JournalEntry& entry, std::string* account) {
  return ReadSorted(sort, GetOp::kFirst, entry, account);
}

SortRead NextSortedEntry(SortHandle sort, JournalEntry& entry, std::string* account) {
  return ReadSorted(sort, GetOp::kNext, entry, account);
}

void CloseAccountSort(SortHandle* sort) {
  // The handle is set to 0 at the end, so a second call returns here.
  if (*sort == 0) return;
  {
    SortBlock block(*sort);
    if (block.valid()) {
      FileHandle file = block.file();
      // A sort that was built but not read has no open file, just one to delete; an open one is
      // closed before the delete.
      if (file != kNoFileHandle) (void)DbClose(&file);
      (void)dos::Delete(block.name());
    }
  }
  (void)GlobalFree(*sort);
  *sort = 0;
}

}  // namespace zan
