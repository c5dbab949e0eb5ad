// The data version update and the journal conversion of data older than version 1.06.
#include "company/version_update.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "company/general_records.h"
#include "foundation/messages.h"
#include "journal/journal_records.h"
#include "platform/dos/dos.h"
#include "storage/data_access.h"
#include "storage/recmgr_status.h"
#include "ui/progress.h"

namespace zan {

namespace {

constexpr char kCurrentVersion[] = "02.00";
constexpr char kConvertedVersion[] = "01.06";  // data from here on needs no conversion
constexpr char kShortVersion[] = "1.06";       // written without its leading zero
constexpr int kVersionCompared = 5;

namespace invoice_index {
constexpr int kKind = 0;
constexpr int kParty = 1;    // 9
constexpr int kInvoice = 10;  // 9
constexpr int kRecordLength = 19;
constexpr uint16_t kPageSize = 512;
static_assert(kParty + journal::kPartyNumberSize == kInvoice);
static_assert(kInvoice + journal::kReferenceSize == kRecordLength);
}  // namespace invoice_index

using IndexRecord = std::array<uint8_t, invoice_index::kRecordLength>;

FileSpec invoice_index_spec() {
  return MakeFileSpec(invoice_index::kRecordLength, invoice_index::kPageSize, 1,
                      {KeySegment{invoice_index::kKind + 1, 1, kSegmentContinued, 0},
                       ZStringSegment(invoice_index::kParty, journal::kPartyNumberSize,
                                      kSegmentContinued),
                       ZStringSegment(invoice_index::kInvoice, journal::kReferenceSize)});
}

void delete_invoice_index() {
  if (dos::FileExists(kInvoiceIndexFileName)) (void)dos::Delete(kInvoiceIndexFileName);
}

// The next candidate for an invoice number already taken: "A" appended while it is
// shorter than 8 characters, else its last character below code 125 raised by one.
// False when every character is 125 or above.
bool next_invoice_number(std::string& invoice) {
  if (invoice.size() < static_cast<size_t>(journal::kReferenceSize - 1)) {
    invoice += 'A';
    return true;
  }
  for (size_t i = invoice.size(); i-- > 0;) {
    if (static_cast<uint8_t>(invoice[i]) < 125) {
      invoice[i] = static_cast<char>(invoice[i] + 1);
      return true;
    }
  }
  return false;
}

// Makes the entry's invoice number unique among the sales or purchase invoices of its
// party seen so far, recording it in the index.
bool record_invoice(FileHandle index, JournalEntry& entry) {
  std::string invoice = entry.text(journal::kReference, journal::kReferenceSize);
  if (invoice.empty()) return true;
  // A field without its NUL (damaged) is read as the 8 characters it can hold.
  invoice.resize(std::min(invoice.size(), size_t{journal::kReferenceSize - 1}));
  IndexRecord record{};
  record[invoice_index::kKind] = entry.kind();
  const uint8_t letter = entry.bytes[journal::kPartyLetter];
  if (letter == 'R' || letter == 'P') {
    const std::string party = entry.text(journal::kPartyNumber, journal::kPartyNumberSize);
    std::copy(party.begin(), party.end(), record.begin() + invoice_index::kParty);
  }
  for (;;) {
    std::fill(record.begin() + invoice_index::kInvoice, record.end(), uint8_t{0});
    std::copy(invoice.begin(), invoice.end(), record.begin() + invoice_index::kInvoice);
    if (DbInsert(index, record)) break;
    if (DbLastStatus(index) != kStatusDuplicateKey) return false;
    if (!next_invoice_number(invoice)) return false;
  }
  entry.set_text(journal::kReference, journal::kReferenceSize, invoice);
  return true;
}

// Cash entries: the lines after the last used one, up to line 5, become zero.
void clear_unused_cash_lines(JournalEntry& entry) {
  constexpr int kClearedLines = 5;
  for (int line = entry.line_count() + 1; line <= kClearedLines; ++line) {
    const int offset = JournalLineOffset(entry.kind(), line);
    std::fill_n(entry.bytes.begin() + offset, journal_line::kCashLineSize, uint8_t{0});
  }
}

bool convert_entries(FileHandle journal_file, FileHandle index, HWND box) {
  JournalEntry entry;
  bool more = DbGet(journal_file, GetOp::kFirst, kNoLock, 0, entry.bytes);
  while (more) {
    const JournalEntry before = entry;
    const auto kind = static_cast<JournalKind>(entry.kind());
    if (kind == JournalKind::kSales || kind == JournalKind::kPurchase) {
      if (!record_invoice(index, entry)) return false;
    } else if (kind == JournalKind::kCashReceipts || kind == JournalKind::kCashDisbursements) {
      clear_unused_cash_lines(entry);
    }
    if (entry.bytes != before.bytes && !WriteBackJournalEntry(journal_file, entry)) return false;
    if (!AdvanceProgressBox(box)) return false;
    entry.bytes.fill(0);
    more = DbGet(journal_file, GetOp::kNext, kNoLock, 0, entry.bytes);
  }
  return DbLastStatus(journal_file) == kStatusEndOfFile;
}

// The conversion of the journal into version 1.06 data, inside one transaction over
// JOURNAL.DAT (opened exclusively, so that it is the one file enlisted).
bool convert_journal(HWND owner) {
  FileHandle journal_file = kNoFileHandle;
  if (!DbOpen(&journal_file, kJournalFileName, OpenMode::kExclusive)) return false;
  delete_invoice_index();
  FileHandle index = kNoFileHandle;
  if (!DbCreate(kInvoiceIndexFileName, invoice_index_spec()) ||
      !DbOpen(&index, kInvoiceIndexFileName, OpenMode::kShared)) {
    DbClose(&journal_file);
    delete_invoice_index();
    return false;
  }
  bool converted = DbBeginTransaction();
  if (converted) {
    const HWND box = OpenProgressBox(owner, LoadText(Msg(5120)),
                                     static_cast<long>(DbRecordCount(journal_file)),
                                     CancelAllowed::kYes, ProgressKind::kProgress);
    converted = box != 0 && convert_entries(journal_file, index, box);
    if (box != 0) CloseProgressBox(box);
    if (converted) {
      converted = DbEndTransaction();
    } else {
      (void)DbAbortTransaction();
    }
  }
  DbClose(&index);
  DbClose(&journal_file);
  delete_invoice_index();
  return converted;
}

}  // namespace

bool UpdateDataVersion(HWND owner) {
  GeneralRecord record{};
  if (!ReadModuleDefaultsForChange(record, static_cast<uint16_t>(GeneralModule::kLedger))) {
    (void)WriteModuleDefaultsBack(record, RecordChanged::kUnchanged);
    return false;
  }
  // The field as stored, NUL-terminated within its 6 bytes.
  std::array<char, ledger::kVersionSize + 1> version{};
  std::copy_n(record.begin() + ledger::kVersion, ledger::kVersionSize, version.begin());
  bool updated = true;
  RecordChanged changed = RecordChanged::kUnchanged;
  if (std::strncmp(version.data(), kConvertedVersion, kVersionCompared) < 0) {
    updated = convert_journal(owner);
    if (updated) changed = RecordChanged::kChanged;
  } else if (std::strcmp(version.data(), kShortVersion) == 0) {
    changed = RecordChanged::kChanged;
  }
  if (changed == RecordChanged::kChanged) {
    PutGeneralText(record, ledger::kVersion, ledger::kVersionSize, kCurrentVersion);
  }
  // Written after the journal's transaction has ended: a crash in between leaves the old
  // version, and converting again changes nothing more (every number is unique already).
  const bool written = WriteModuleDefaultsBack(record, changed);
  return updated && written;
}

}  // namespace zan
