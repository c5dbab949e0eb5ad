// Records are read through a file opened for this request alone. NEXT and PREVIOUS step
// from the key of the conversation's copy of the current record (greater / less than
// it), so no position has to survive between requests; SAME reads that key again, so it
// answers today's figures.
#include <cstring>

#include "dde/company_files.h"
#include "dde/record_select.h"
#include "storage/recmgr_status.h"

namespace zan::dde {

namespace {

// A key buffer of a whole record with `key` at offset 0; false when the key cannot be
// one of the file's (too long): it is then never cut to a shorter key that exists.
bool key_buffer(const KeyedFile& file, const std::string& key, Record* buffer) {
  if (key.size() >= file.key_size || key.find('\0') != std::string::npos) return false;
  buffer->assign(file.record_size, 0);
  std::memcpy(buffer->data(), key.data(), key.size());
  return true;
}

bool not_found(uint16_t status) { return status == kStatusKeyNotFound || status == kStatusEndOfFile; }

std::string current_key(const Conversation& c, const KeyedFile& file) { return RecordKey(c.current, file.key_size); }

bool get_one(Conversation& c, const ItemRequest& request, const KeyedFile& file, RequestFile& f, Record* record,
             std::string* failure) {
  GetOp op = GetOp::kEqual;
  std::string key;
  switch (request.selector) {
    case Selector::kFirst: op = GetOp::kFirst; break;
    case Selector::kLast: op = GetOp::kLast; break;
    case Selector::kKey: op = GetOp::kEqual; key = request.value; break;
    case Selector::kNext: op = GetOp::kGreater; key = current_key(c, file); break;
    case Selector::kPrevious: op = GetOp::kLess; key = current_key(c, file); break;
    case Selector::kSame: op = GetOp::kEqual; key = current_key(c, file); break;
    default: break;
  }
  if (!key_buffer(file, key, record)) {
    *failure = ErrorText(kErrKeyMissing, key);
    return false;
  }
  if (DbGet(f.handle(), op, kNoLock, 0, *record)) {
    // Get Less answers the first record when none lies below the key: that is the end.
    if (request.selector != Selector::kPrevious || RecordKey(*record, file.key_size) < key) return true;
    *failure = ErrorText(kErrNoneBefore, key);
    return false;
  }
  const uint16_t status = f.last_status();
  if (!not_found(status)) {
    *failure = f.FailureText();
  } else if (request.selector == Selector::kNext) {
    *failure = ErrorText(kErrNoneAfter, key);
  } else if (request.selector == Selector::kPrevious) {
    *failure = ErrorText(kErrNoneBefore, key);
  } else if (request.selector == Selector::kFirst || request.selector == Selector::kLast) {
    *failure = ErrorText(kErrEmptyFile, DataFileName(file.file));
  } else {
    *failure = ErrorText(kErrKeyMissing, key);
  }
  return false;
}

// TOTAL: every record; RANGE: from the first key on while the key is not greater than the
// last key (byte order, as the file sorts).
bool get_run(const ItemRequest& request, const KeyedFile& file, RequestFile& f, std::vector<Record>* records,
             std::string* failure) {
  Record record;
  bool found = false;
  if (request.selector == Selector::kTotal) {
    record.assign(file.record_size, 0);
    found = DbGet(f.handle(), GetOp::kFirst, kNoLock, 0, record);
  } else {
    if (!key_buffer(file, request.value, &record)) return true;  // no key that long: nothing in the run
    found = DbGet(f.handle(), GetOp::kGreaterOrEqual, kNoLock, 0, record);
  }
  while (found) {
    if (request.selector == Selector::kRange && RecordKey(record, file.key_size) > request.last_value) return true;
    records->push_back(record);
    found = DbGet(f.handle(), GetOp::kNext, kNoLock, 0, record);
  }
  if (!not_found(f.last_status())) {
    *failure = f.FailureText();
    return false;
  }
  return true;
}

}  // namespace

std::string RecordKey(const Record& record, uint16_t key_size) {
  const size_t room = std::min<size_t>(record.size(), key_size);
  const char* text = reinterpret_cast<const char*>(record.data());
  return std::string(text, strnlen(text, room));
}

bool SelectRecords(Conversation& c, const ItemRequest& request, const KeyedFile& file, std::vector<Record>* records,
                   std::string* failure) {
  if (c.kind != request.file) {
    c.kind = request.file;
    c.has_current = false;
    c.current.clear();
  }
  if (request.selector == Selector::kName) {
    // Neither CHART.DAT nor EMPLOYEE.DAT has a name key.
    *failure = ErrorText(kErrNoNameKey);
    return false;
  }
  const bool steps = request.selector == Selector::kNext || request.selector == Selector::kPrevious ||
                     request.selector == Selector::kSame;
  if (steps && !c.has_current) {
    *failure = ErrorText(kErrKeyNotSet);
    return false;
  }
  RequestFile f(c.topic_name, file.file);
  if (!f.is_open()) {
    *failure = f.FailureText();
    return false;
  }
  if (request.selector == Selector::kTotal || request.selector == Selector::kRange) {
    return get_run(request, file, f, records, failure);
  }
  Record record;
  if (!get_one(c, request, file, f, &record, failure)) return false;
  c.current = record;
  c.has_current = true;
  records->push_back(std::move(record));
  return true;
}

}  // namespace zan::dde
