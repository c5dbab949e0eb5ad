/*
 * Steps through the parties of a range or the journal entries of one party, one record per call of
 * Next. The first call puts the starting key into the buffer and asks for the first record at or
 * after it; later calls ask for the next one. Both walks end at the first record outside the range
 * or at a failed get, and failed() then tells a read error from a plain end. After false the
 * buffer may hold a record beyond the range, so it must not be used.
 */
#include "arap/party_walk.h"

#include "company/party_records.h"
#include "storage/recmgr_status.h"

namespace zan::arap {

namespace {

// A failed get that only says "no more".
bool is_end(FileHandle file) {
  // Ask this right after the failed get, before another call on the file can change the last
  // status.
  const uint16_t status = DbLastStatus(file);
  return status == kStatusEndOfFile || status == kStatusKeyNotFound;
}

}  // namespace

PartyWalk::PartyWalk(const SideDescription& side, FileHandle file, Order order, std::string start, std::string end)
    : file_(file), order_(order), start_(std::move(start)), end_(std::move(end)), record_(side.record_size) {}

std::string PartyWalk::number() const { return RecordText(record_.data(), party::kNumber, kPartyNumberSize); }

bool PartyWalk::within_end() const {
  // IDs are compared whole, unlike names: with the end "C100" the ID "C1001" is out, while the
  // ending name "Car" still takes "Carter".
  if (order_ == Order::kById) return number() <= end_;
  const std::string name = RecordText(record_.data(), party::kName, kPartyNameSize);
  return name.compare(0, end_.size(), end_) <= 0;
}

bool PartyWalk::Next() {
  const int key = order_ == Order::kById ? 0 : 1;
  bool found;
  if (!started_) {
    started_ = true;
    std::fill(record_.begin(), record_.end(), 0);
    if (order_ == Order::kById) {
      PutRecordText(record_.data(), party::kNumber, kPartyNumberSize, start_);
    } else {
      PutRecordText(record_.data(), party::kName, kPartyNameSize, start_);
    }
    found = DbGet(file_, GetOp::kGreaterOrEqual, kNoLock, key, record_);
  } else {
    found = DbGet(file_, GetOp::kNext, kNoLock, key, record_);
  }
  if (!found) {
    failed_ = !is_end(file_);
    return false;
  }
  return within_end();
}

PartyEntries::PartyEntries(FileHandle journal, char letter, const std::string& number)
    : journal_(journal), letter_(letter), number_(number) {}

bool PartyEntries::Next(JournalEntry& entry) {
  bool found;
  if (!started_) {
    started_ = true;
    // Clearing the entry leaves the date part of the key zero, so that the search starts ahead of
    // the party's dated entries. Whatever the caller had in the entry is lost.
    entry.bytes.fill(0);
    entry.bytes[journal::kPartyLetter] = static_cast<uint8_t>(letter_);
    entry.set_text(journal::kPartyNumber, journal::kPartyNumberSize, number_);
    found = DbGet(journal_, GetOp::kGreaterOrEqual, kNoLock, 1, entry.bytes);
  } else {
    found = DbGet(journal_, GetOp::kNext, kNoLock, 1, entry.bytes);
  }
  if (!found) {
    failed_ = !is_end(journal_);
    return false;
  }
  return entry.bytes[journal::kPartyLetter] == static_cast<uint8_t>(letter_) &&
         entry.text(journal::kPartyNumber, journal::kPartyNumberSize) == number_;
}

bool IsInvoice(const SideDescription& side, const JournalEntry& e) {
  return e.kind() == static_cast<uint8_t>(side.invoice_kind);
}
bool IsPayment(const SideDescription& side, const JournalEntry& e) {
  return e.kind() == static_cast<uint8_t>(side.payment_kind);
}
bool IsPrepayment(const JournalEntry& e) { return e.bytes[journal::kPrepayment] != 0; }
bool IsPosted(const JournalEntry& e) { return e.bytes[journal::kPosted] != 0; }

}  // namespace zan::arap
