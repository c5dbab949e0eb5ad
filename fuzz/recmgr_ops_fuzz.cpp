// Arbitrary file specifications and op sequences through RECMGR. The input's first 96
// bytes are a file specification; the rest is read as ops (insert, update, delete and
// every keyed get and step, with the lock bias and arbitrary key numbers) with records
// and search keys cut from the input. Nothing may crash or read outside a buffer, and
// the file must pass the structural check with its own key orders afterwards.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/win/message_box.h"
#include "storage/keyed_file_check.h"
#include "storage/recmgr.h"

namespace {

using namespace zan;

std::string& Folder() {
  static std::string folder = [] {
    char pattern[] = "/tmp/zan_recmgr_fuzz_XXXXXX";
    std::string made = mkdtemp(pattern);
    SetMessageBoxPresenter([](HWND, const std::string&, const std::string&, UINT style) {
      return DefaultMessageBoxAnswer(style);
    });
    return made;
  }();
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

void run(Input& in, PositionBlock& block) {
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
    if (DecodeOp(op).op == kOpOpen || DecodeOp(op).op == kOpCreate || DecodeOp(op).op == kOpClose) continue;
    (void)RECMGR(op, block, buffer.data(), size, key);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool mapped = [] {
    dos::ResetDrives();
    return dos::MapDrive('C', Folder()) == dos::DosError::kOk;
  }();
  if (!mapped || size < kFileSpecSize || size > 1 << 16) return 0;
  const std::string host = Folder() + "/FUZZ.DAT";
  std::remove(host.c_str());
  Input in(data, size);
  PositionBlock block;
  if (!SetFileName(block, "C:\\FUZZ.DAT")) std::abort();
  const std::vector<uint8_t> spec = in.bytes(kFileSpecSize);
  std::copy(spec.begin(), spec.end(), block.spec.begin());
  if (RECMGR(kOpCreate, block, nullptr, 0, 0) != kStatusSuccess) return 0;
  uint8_t identity[2] = {1, 0};
  if (RECMGR(kOpOpen, block, identity, 2, kOpenExclusive) != kStatusSuccess) std::abort();
  run(in, block);
  PositionBlock scratch;
  (void)RECMGR(kOpAbortTransaction, scratch, nullptr, 0, 0);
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
