// Arbitrary file specifications and op sequences through RECMGR. The input's first byte
// chooses how the specification is made: taken as 96 raw bytes from the input (odd), or
// built from a few input bytes so that it always describes a keyed file (even: record
// length, record kind, one to five keys of one or two segments of every type, placed
// anywhere in the record). The rest is read as ops (insert, update, delete and every
// keyed get and step, with the lock bias and arbitrary key numbers, and Begin, End and
// Abort Transaction) with records and search keys cut from the input. Nothing may crash
// or read outside a buffer; an Abort must answer 0 and leave the records as they were at
// Begin; the file must pass the structural check with its own key orders afterwards.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/win/message_box.h"
#include "storage/keyed_file_check.h"
#include "storage/recmgr.h"

namespace {

using namespace zan;

// Kept for the whole run (never destroyed), and removed when the process ends.
std::string& Folder() {
  static std::string& folder = *new std::string([] {
    char pattern[] = "/tmp/zan_recmgr_fuzz_XXXXXX";
    std::string made = mkdtemp(pattern);
    SetMessageBoxPresenter([](HWND, const std::string&, const std::string&, UINT style) {
      return DefaultMessageBoxAnswer(style);
    });
    return made;
  }());
  static const bool removed_at_exit = std::atexit([] { std::filesystem::remove_all(Folder()); }) == 0;
  (void)removed_at_exit;
  return folder;
}

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::vector<uint8_t> bytes(size_t n) {
    std::vector<uint8_t> out(n, 0);
    for (size_t i = 0; i < n && at_ < size_; ++i) out[i] = data_[at_++];
    return out;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// A specification that always describes a keyed file, shaped by the input.
FileSpec built_spec(Input& in) {
  FileSpec spec{};
  const uint16_t record_length = static_cast<uint16_t>(8 + in.byte() % 120);
  PutLe16(spec.data() + file_spec::kRecordLength, record_length);
  PutLe16(spec.data() + file_spec::kFileFlags, in.byte() & 1);
  const int keys = 1 + in.byte() % kMaxKeys;
  int segment = 0;
  for (int k = 0; k < keys && segment < kMaxSegments; ++k) {
    const int parts = (in.byte() & 1) && segment + 2 <= kMaxSegments ? 2 : 1;
    const uint16_t key_flags = in.byte() & (kSegmentDuplicates | kSegmentModifiable);
    for (int i = 0; i < parts; ++i, ++segment) {
      uint8_t* p = spec.data() + file_spec::kSegments + segment * kKeySegmentSpecSize;
      const uint16_t length = static_cast<uint16_t>(1 + in.byte() % 32);
      const uint16_t position = static_cast<uint16_t>(1 + in.byte() % (record_length - 7));
      const uint16_t fit = std::min<uint16_t>(length, static_cast<uint16_t>(record_length - position + 1));
      uint16_t flags = key_flags | (i + 1 < parts ? kSegmentContinued : 0);
      const uint8_t type = in.byte() % 4;  // string, zero-terminated, unsigned, binary
      if (type == 1 || type == 3) flags |= kSegmentExtendedType;
      if (type == 2) flags |= kSegmentUnsigned;
      PutLe16(p + segment_spec::kPosition, position);
      PutLe16(p + segment_spec::kLength, fit);
      PutLe16(p + segment_spec::kFlags, flags);
      p[segment_spec::kExtendedType] = type == 1 ? kExtendedTypeZString : type == 3 ? kExtendedTypeUnsignedBinary : 0;
    }
    PutLe16(spec.data() + file_spec::kKeyCount, static_cast<uint16_t>(k + 1));
  }
  return spec;
}

// Every record of the file, in byte order (the order of equal keys is no concern).
std::vector<std::vector<uint8_t>> records_of(PositionBlock& block) {
  std::vector<std::vector<uint8_t>> records;
  std::vector<uint8_t> buffer(65535, 0);
  for (uint16_t op = kOpGetFirst;
       RECMGR(op, block, buffer.data(), static_cast<uint16_t>(buffer.size()), 0) == kStatusSuccess;
       op = kOpGetNext)
    records.emplace_back(buffer.begin(), buffer.begin() + block.data_length);
  std::sort(records.begin(), records.end());
  return records;
}

// The records at Begin Transaction, while one is open.
struct Transaction {
  bool open = false;
  std::vector<std::vector<uint8_t>> at_begin;
};

void abort_transaction(PositionBlock& block, Transaction& t) {
  PositionBlock scratch;
  const uint16_t status = RECMGR(kOpAbortTransaction, scratch, nullptr, 0, 0);
  if (!t.open) return;
  if (status != kStatusSuccess) {
    std::fprintf(stderr, "abort answered %u\n", status);
    std::abort();
  }
  t.open = false;
  if (records_of(block) != t.at_begin) {
    std::fprintf(stderr, "abort left other records than there were at begin\n");
    std::abort();
  }
}

void run(Input& in, PositionBlock& block, Transaction& t) {
  const uint16_t record_length = GetLe16(block.spec.data() + file_spec::kRecordLength);
  const bool variable = GetLe16(block.spec.data() + file_spec::kFileFlags) != 0;
  std::vector<uint8_t> buffer(65535, 0);
  for (int step = 0; step < 400 && !in.empty(); ++step) {
    const uint8_t what = in.byte();
    const uint16_t op = static_cast<uint16_t>(what % 40 + (what & 0x80 ? kLockBias : 0));
    const int16_t key = static_cast<int16_t>(static_cast<int8_t>(in.byte()) % 7);
    const size_t length = variable ? in.byte() * 2u : record_length;
    const std::vector<uint8_t> data = in.bytes(std::min<size_t>(length, in.byte() * 4u));
    std::fill(buffer.begin(), buffer.end(), 0);
    std::copy(data.begin(), data.end(), buffer.begin());
    const uint16_t size = DecodeOp(op).op == kOpInsert || DecodeOp(op).op == kOpUpdate
                              ? static_cast<uint16_t>(variable ? length : record_length)
                              : static_cast<uint16_t>(buffer.size());
    const uint16_t decoded = DecodeOp(op).op;
    if (decoded == kOpOpen || decoded == kOpCreate || decoded == kOpClose) continue;
    if (decoded == kOpAbortTransaction) {
      abort_transaction(block, t);
      continue;
    }
    const uint16_t status = RECMGR(op, block, buffer.data(), size, key);
    if (decoded == kOpBeginTransaction && status == kStatusSuccess) {
      t.open = true;
      t.at_begin = records_of(block);
    }
    if (decoded == kOpEndTransaction && status == kStatusSuccess) t.open = false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool mapped = [] {
    dos::ResetDrives();
    return dos::MapDrive('C', Folder()) == dos::DosError::kOk;
  }();
  if (!mapped || size < 2 || size > 1 << 16) return 0;
  const std::string host = Folder() + "/FUZZ.DAT";
  std::remove(host.c_str());
  Input in(data, size);
  PositionBlock block;
  if (!SetFileName(block, "C:\\FUZZ.DAT")) std::abort();
  if (in.byte() & 1) {
    const std::vector<uint8_t> spec = in.bytes(kFileSpecSize);
    std::copy(spec.begin(), spec.end(), block.spec.begin());
    if (RECMGR(kOpCreate, block, nullptr, 0, 0) != kStatusSuccess) return 0;
  } else {
    block.spec = built_spec(in);
    if (RECMGR(kOpCreate, block, nullptr, 0, 0) != kStatusSuccess) std::abort();
  }
  uint8_t identity[2] = {1, 0};
  if (RECMGR(kOpOpen, block, identity, 2, kOpenExclusive) != kStatusSuccess) std::abort();
  Transaction t;
  run(in, block, t);
  abort_transaction(block, t);
  if (RECMGR(kOpClose, block, nullptr, 0, 0) != kStatusSuccess) std::abort();
  FileSpec stored{};
  if (ReadKeyedFileSpec("C:\\FUZZ.DAT", &stored) != kStatusSuccess) std::abort();
  const pf::CheckResult check = pf::CheckPhysicalFile(host, KeyedFileCompares(stored));
  if (!check.faults.empty()) {
    for (const std::string& fault : check.faults) std::fprintf(stderr, "fault: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
