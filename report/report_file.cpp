// The report file of a screen report: fixed records of 255 bytes, record n at n x 255, on
// the temporary drive ("REP" prefix), deleted when the report ends.
//
// Record (255 bytes)
// | Offset | Size | Field                                                                |
// |--------|------|----------------------------------------------------------------------|
// | 0      | 240  | text, NUL-terminated                                                 |
// | 240    | 2    | font number (little-endian)                                          |
// | 242    | 2    | style bits                                                           |
// | 244    | 1    | kind: 'L' body, 'H' header, 'F' footer, '1' '2' '3' group level      |
// | 245    | 10   | 'L': five 2-byte list numbers in force: header, footer, levels 1-3   |
// |        |      | lists: 2 list number, 2 line count, 4 (signed) first record of the   |
// |        |      | previously written list of the kind (0 none); 253-254 not set        |
//
// Records go through a buffer of 8 (2,040 bytes) that knows its first record; it is
// written whole when full or before anything is read back, so empty slots of the last
// buffer are zero (kind 0). A list is consecutive records, one per line; each kind's lists
// form a backward chain from its chain head.
#include <cstring>

#include "foundation/messages.h"
#include "report/report_internal.h"

namespace zan::report_detail {
namespace {

constexpr int kKindOffset = 244;
constexpr int kPartOffset = 245;
constexpr char kKinds[kListKinds] = {'H', 'F', '1', '2', '3'};
static_assert(kKindOffset == sizeof(LineEntry) && kPartOffset + 10 == kRecordSize);

void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void Put32(uint8_t* p, int32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}
int32_t Get32(const uint8_t* p) {
  return static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

bool Flush(Report& r) {
  ReportFile& f = r.file;
  if (f.buffered == 0) return true;
  const dos::DosError error = dos::WriteAt(f.handle, f.buffer_first * kRecordSize, f.buffer.data(), f.buffer.size());
  if (error != dos::DosError::kOk) {
    ReportFileError(&r, error);
    return false;
  }
  f.buffer.fill(0);
  f.buffer_first += static_cast<uint32_t>(f.buffered);
  f.buffered = 0;
  return true;
}

// The next record slot of the buffer (flushing a full buffer first).
uint8_t* NextRecord(Report& r) {
  if (r.file.buffered == kBufferRecords && !Flush(r)) return nullptr;
  uint8_t* record = r.file.buffer.data() + r.file.buffered * kRecordSize;
  ++r.file.buffered;
  ++r.file.records;
  return record;
}

bool ReadRecord(Report& r, uint32_t number, uint8_t* record) {
  size_t read = 0;
  const dos::DosError error = dos::ReadAt(r.file.handle, number * kRecordSize, record, kRecordSize, &read);
  if (error != dos::DosError::kOk) {
    ReportFileError(&r, error);
    return false;
  }
  return read == kRecordSize;
}

// Reads list `number` of `kind` from the file into `out`, walking the kind's chain back
// from `from` (a list's first record).
bool ReadList(Report& r, int kind, uint16_t number, int32_t from, LineList* out) {
  uint8_t record[kRecordSize];
  for (int32_t at = from; at >= 0;) {
    if (!ReadRecord(r, static_cast<uint32_t>(at), record) || record[kKindOffset] != kKinds[kind]) return false;
    const uint16_t found = Get16(record + kPartOffset);
    if (found == number) {
      const uint16_t count = Get16(record + kPartOffset + 2);
      out->number = number;
      out->lines.clear();
      for (uint16_t i = 0; i < count; ++i) {
        if (i > 0 && !ReadRecord(r, static_cast<uint32_t>(at) + i, record)) return false;
        LineEntry entry;
        std::memcpy(&entry, record, sizeof entry);
        entry.text[kLineTextSize - 1] = '\0';
        out->lines.push_back(entry);
      }
      return true;
    }
    if (found < number) return false;  // chains run back to lower numbers only
    const int32_t previous = Get32(record + kPartOffset + 4);
    if (previous == 0 && at != 0) {
      at = 0;  // the first list of a kind may start at record 0
    } else if (previous == 0 || previous >= at) {
      return false;
    } else {
      at = previous;
    }
  }
  return false;
}

}  // namespace

void ReportFileError(Report* r, dos::DosError error) {
  if (r == nullptr) {
    ShowMessage(Msg(20316));
    return;
  }
  ShowMessageText(Msg(20322), r->file.name);
  if (error == dos::DosError::kDiskFull) {
    ShowMessage(Msg(20323));
  } else {
    ShowMessageNumber(Msg(20324), static_cast<long>(error));
  }
  r->cancelled = true;
}

bool CreateReportFile(Report& r) {
  std::string name;
  if (dos::GetTempFileName(0, "REP", 0, &name) == 0) {
    ReportFileError(&r, dos::DosError::kGeneralFailure);
    return false;
  }
  r.file.name = name;
  const dos::DosError error = dos::Open(name, dos::kOpenReadWrite, &r.file.handle);
  if (error != dos::DosError::kOk) {
    r.file.handle = 0;
    ReportFileError(&r, error);
    (void)dos::Delete(name);
    return false;
  }
  return true;
}

void DeleteReportFile(Report& r) {
  if (r.file.handle != 0) (void)dos::Close(r.file.handle);
  r.file.handle = 0;
  if (!r.file.name.empty()) (void)dos::Delete(r.file.name);
  r.file.name.clear();
}

bool WriteBodyRecord(Report& r, const LineEntry& entry) {
  uint8_t* record = NextRecord(r);
  if (record == nullptr) return false;
  std::memcpy(record, &entry, sizeof entry);
  record[kKindOffset] = 'L';
  for (int kind = 0; kind < kListKinds; ++kind) Put16(record + kPartOffset + 2 * kind, r.live[kind].number);
  return true;
}

bool WriteListRecords(Report& r, int kind, const LineList& list) {
  const auto start = static_cast<int32_t>(r.file.records);
  for (const LineEntry& entry : list.lines) {
    uint8_t* record = NextRecord(r);
    if (record == nullptr) return false;
    std::memcpy(record, &entry, sizeof entry);
    record[kKindOffset] = static_cast<uint8_t>(kKinds[kind]);
    Put16(record + kPartOffset, list.number);
    Put16(record + kPartOffset + 2, static_cast<uint16_t>(list.lines.size()));
    Put32(record + kPartOffset + 4, r.chain_heads[kind]);
  }
  if (!list.lines.empty()) r.chain_heads[kind] = start;
  return true;
}

bool ReadNextBodyLine(Report& r, uint32_t* position, LineEntry* entry, std::array<uint16_t, kListKinds>* lists) {
  if (!Flush(r)) return false;
  uint8_t record[kRecordSize];
  while (*position < r.file.records) {
    if (!ReadRecord(r, *position, record)) return false;
    ++*position;
    if (record[kKindOffset] != 'L') continue;
    std::memcpy(entry, record, sizeof *entry);
    entry->text[kLineTextSize - 1] = '\0';
    for (int kind = 0; kind < kListKinds; ++kind) (*lists)[kind] = Get16(record + kPartOffset + 2 * kind);
    return true;
  }
  return false;
}

void LoadShownLists(Report& r, const std::array<uint16_t, kListKinds>& lists) {
  for (int kind = 0; kind < kListKinds; ++kind) {
    LineList& shown = r.shown[kind];
    const uint16_t wanted = lists[kind];
    if (shown.number == wanted) continue;
    if (kind >= kGroup1) r.group_pending[kind - kGroup1] = true;
    if (wanted == 0) {
      shown = LineList{};
    } else if (r.live[kind].number == wanted) {
      shown = r.live[kind];
    } else {
      int32_t from = r.chain_heads[kind];
      if (kind >= kGroup1) {
        // The first indexed list at or above the wanted number bounds the walk to ten lists.
        for (const auto& [number, record] : r.group_index[kind - kGroup1]) {
          if (number >= wanted) {
            from = static_cast<int32_t>(record);
            break;
          }
        }
      }
      if (!ReadList(r, kind, wanted, from, &shown)) shown = LineList{};
    }
  }
}

}  // namespace zan::report_detail
