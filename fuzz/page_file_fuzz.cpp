// Opens arbitrary bytes as a physical keyed file and walks every part and index: keyed
// reads forwards and backwards, a keyed search, the chain both ways, the structural
// check, and one insert and delete. Damage must be reported, never crash or read
// outside a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/win/message_box.h"
#include "storage/page_check.h"
#include "storage/page_file.h"
#include "storage/page_format.h"

namespace {

using namespace zan;

// The folder is made once per process, and the same step installs a presenter that answers each
// message box with its style's default, so a box raised by a damaged file cannot stop the run
// waiting for a user.
std::string& Folder() {
  static std::string folder = [] {
    char pattern[] = "/tmp/zan_fuzz_XXXXXX";
    std::string made = mkdtemp(pattern);
    SetMessageBoxPresenter([](HWND, const std::string&, const std::string&, UINT style) {
      return DefaultMessageBoxAnswer(style);
    });
    return made;
  }();
  return folder;
}

// The key is simply the record's first `length` bytes. The copy also stops at the record's end, so
// a record shorter than the key leaves the remaining key bytes as the caller set them.
pf::KeyExtract Prefix(uint16_t length) {
  return [length](const uint8_t* record, uint16_t size, uint8_t* key) {
    for (uint16_t i = 0; i < length && i < size; ++i) key[i] = record[i];
  };
}

// Opens the file with the part count and record kind that its own header bytes claim, so that the
// open gets past these arguments and reaches the damaged parts. The size test comes first because
// bytes 501 to 503 are read directly from the input.
void Walk(const uint8_t* data, size_t size, pf::Access access) {
  if (size < 512) return;
  uint16_t highest = static_cast<uint16_t>(data[501] | data[502] << 8);
  if (highest > 20) return;
  pf::RecordKind kind = data[503] ? pf::RecordKind::kVariableAllowed : pf::RecordKind::kFixedOnly;
  pf::OpenFileReason reason;
  pf::FHandle f = pf::OpenFile("C:\\FUZZ.DAT", highest, kind, access, pf::Sharing::kExclusive,
                               pf::CreateMode::kOpenExisting, &reason);
  if (f == pf::kNoFile) return;
  std::vector<uint8_t> buffer(70000);
  uint16_t length = 0;
  // Indexed by part number, which starts at 1; slot 0 and parts that are not data or fail to open
  // stay nil.
  std::vector<pf::IHandle> datas(highest + 1u, pf::kNilIHandle), indexes;
  for (uint16_t k = 1; k <= highest; ++k) {
    size_t d = pf::format::DescriptorOffset(k);
    if (d + pf::format::kDescriptorSize > size) break;
    if (data[d + pf::format::kDescKind] == pf::format::kDataKind)
      datas[k] = pf::OpenDataPart(f, k, static_cast<uint16_t>(data[d + 20] | data[d + 21] << 8),
                                  pf::CreateMode::kOpenExisting);
  }
  for (uint16_t k = 1; k <= highest; ++k) {
    size_t d = pf::format::DescriptorOffset(k);
    if (d + pf::format::kDescriptorSize > size || data[d + pf::format::kDescKind] != pf::format::kIndexKind)
      continue;
    // An index is opened over the nearest lower-numbered data part that opened: with data in part
    // 1 and indexes in parts 2 and 3, both go over part 1. With none below, the open gets the nil
    // handle.
    pf::IHandle over = pf::kNilIHandle;
    for (int below = k - 1; below >= 1; --below)
      if (datas[below] != pf::kNilIHandle) {
        over = datas[below];
        break;
      }
    uint16_t key_length = static_cast<uint16_t>(data[d + 34] | data[d + 35] << 8);
    pf::IHandle index = pf::OpenIndexPart(
        f, k, over, pf::CompareBytes, Prefix(key_length), key_length,
        data[d + 42] ? pf::Duplicates::kAllowed : pf::Duplicates::kUnique,
        pf::CreateMode::kOpenExisting);
    if (index != pf::kNilIHandle) indexes.push_back(index);
  }
  for (pf::IHandle index : indexes) {
    // The cap of 3000 steps ends the walk even when damaged links form a ring.
    for (int i = 0; i < 3000 && pf::GetNext(index, pf::LockFlag::kNoLock, buffer, &length); ++i) {
    }
    pf::ResetPosition(index);
    for (int i = 0; i < 3000 && pf::GetPrevious(index, pf::LockFlag::kNoLock, buffer, &length); ++i) {
    }
    std::vector<uint8_t> key(data + 600 < data + size ? data + 512 : data, data + 512 + 8);
    (void)pf::GetByKey(index, key, pf::GetMode::kGreaterOrEqual, pf::LockFlag::kNoLock, buffer,
                       &length);
    (void)pf::GetNext(index, pf::LockFlag::kNoLock, buffer, &length);
  }
  for (pf::IHandle part : datas) {
    if (part == pf::kNilIHandle) continue;
    if (access == pf::Access::kReadOnly) {
      bool more = pf::StepFirst(part, buffer, &length);
      for (int i = 0; i < 3000 && more; ++i) more = pf::StepNext(part, buffer, &length);
      more = pf::StepLast(part, buffer, &length);
      for (int i = 0; i < 3000 && more; ++i) more = pf::StepPrevious(part, buffer, &length);
    } else {
      // The inserted record is the input's own start, cut to 300 bytes.
      std::vector<uint8_t> record(data, data + std::min<size_t>(size, 300));
      (void)pf::InsertRecord(part, record);
      // Finds a record to delete through the first index that yields one, then stops, so each data
      // part sees at most one delete.
      for (pf::IHandle index : indexes) {
        pf::ResetPosition(index);
        if (pf::GetNext(index, pf::LockFlag::kNoLock, buffer, &length)) {
          if (!pf::DeleteRecord(part)) {
          }
          break;
        }
      }
    }
  }
  pf::CloseFile(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Runs once per process, so that C:\FUZZ.DAT in Walk and the host path below name the same file.
  static bool mapped = [] {
    dos::ResetDrives();
    return dos::MapDrive('C', Folder()) == dos::DosError::kOk;
  }();
  if (!mapped || size > 1 << 20) return 0;
  std::string host = Folder() + "/FUZZ.DAT";
  auto write = [&] {
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  };
  write();
  (void)pf::CheckPhysicalFile(host);
  Walk(data, size, pf::Access::kReadOnly);
  // The input is written afresh so that the read-write walk starts from exactly these bytes; its
  // insert and delete change the file, and the next input truncates it again.
  write();
  Walk(data, size, pf::Access::kReadWrite);
  return 0;
}
