// One transaction of 10,000 updates over two files (5,000 records each, 100-byte
// records with a 9-byte unique key 0 and a 31-byte name key with duplicates): every
// update is a locking Get Equal and an Update, logged in the transaction control file
// before it is made. Once with commits visible to other copies only, once with every
// commit forced to the disk (the profile's CommitToDisk). items_per_second counts
// updates.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/win/message_box.h"
#include "storage/file_spec_text.h"
#include "storage/recmgr.h"
#include "storage/shared_access.h"

namespace {

using namespace zan;

// Times a transaction of 10,000 updates spread over two record files, at two levels of commit
// durability. Each call of run builds fresh files and draws the order of records before timing
// starts. An iteration then begins the transaction, alternates between the files with a locking
// read and an update, and ends it. Each file has its own position block, and a separate one
// carries the begin and end calls.
constexpr int kRecordsPerFile = 5000;
constexpr int kUpdates = 10000;
constexpr uint16_t kRecordLength = 100;
// Key positions count from 1: the keys are bytes 0 to 8 and 9 to 39 of the buffer, where record()
// puts the number and the name.
constexpr const char* kSpec = "reclen=100 keys=1:9:z,10:31:z:dup:mod";
constexpr const char* kNames[2] = {"C:\\ONE.DAT", "C:\\TWO.DAT"};

std::vector<uint8_t> record(int n, int version) {
  std::vector<uint8_t> r(kRecordLength, 0);
  std::snprintf(reinterpret_cast<char*>(r.data()), 9, "%08d", n);
  // Only 300 names exist, so each is shared by 16 or 17 of the 5,000 records.
  std::snprintf(reinterpret_cast<char*>(r.data()) + 9, 31, "name %d", n % 300);
  // Offset 60 lies outside both keys, so a new version changes the data but no key value.
  std::memcpy(r.data() + 60, &version, sizeof version);
  return r;
}

struct Files {
  std::filesystem::path folder;
  PositionBlock blocks[2];

  Files() {
    folder = std::filesystem::temp_directory_path() / ("zan_txn_bench_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    dos::ResetDrives();
    if (dos::Failed(dos::MapDrive('C', folder.string()))) std::abort();
    SetMessageBoxPresenter(StderrMessageBoxPresenter());
    std::string error;
    for (int f = 0; f < 2; ++f) {
      PositionBlock& b = blocks[f];
      // The block needs its name and spec before Create, which receives no buffer to take them
      // from.
      if (!SetFileName(b, kNames[f])) std::abort();
      b.spec = ParseFileSpecText(kSpec, &error).value();
      if (RECMGR(kOpCreate, b, nullptr, 0, 0) != kStatusSuccess) std::abort();
      uint8_t identity[2] = {1, 0};
      if (RECMGR(kOpOpen, b, identity, 2, kOpenExclusive) != kStatusSuccess) std::abort();
      for (int n = 0; n < kRecordsPerFile; ++n) {
        std::vector<uint8_t> r = record(n, 0);
        if (RECMGR(kOpInsert, b, r.data(), kRecordLength, 0) != kStatusSuccess) std::abort();
      }
    }
  }
  ~Files() {
    // Closing comes before the folder is removed; its status is ignored because a destructor has
    // no way to report it.
    for (PositionBlock& b : blocks) (void)RECMGR(kOpClose, b, nullptr, 0, 0);
    std::filesystem::remove_all(folder);
  }
};

void run(benchmark::State& state, CommitDurability durability) {
  Files files;
  // Set only after the files are filled, so the inserts do not run under the durability being
  // measured.
  SetCommitDurability(durability);
  // The fixed seed gives both benchmarks the same order. With 10,000 draws from 5,000 records,
  // some records are updated more than once in a transaction.
  std::mt19937 rng(11);
  std::vector<int> order(kUpdates);
  for (int& n : order) n = static_cast<int>(rng() % kRecordsPerFile);
  int version = 1;
  for (auto _ : state) {
    PositionBlock t;
    if (RECMGR(kOpBeginTransaction, t, nullptr, 0, 0) != kStatusSuccess) std::abort();
    for (int i = 0; i < kUpdates; ++i) {
      PositionBlock& b = files.blocks[i % 2];
      std::vector<uint8_t> r = record(order[i], 0);
      // The buffer supplies the key to look up, and the read positions this block on the record
      // that the Update below changes.
      if (RECMGR(kLockBias + kOpGetEqual, b, r.data(), kRecordLength, 0) != kStatusSuccess)
        std::abort();
      r = record(order[i], version);
      if (RECMGR(kOpUpdate, b, r.data(), kRecordLength, 0) != kStatusSuccess) std::abort();
    }
    if (RECMGR(kOpEndTransaction, t, nullptr, 0, 0) != kStatusSuccess) std::abort();
    // The next iteration writes a different version, so it does not just store the bytes already
    // there.
    ++version;
  }
  // The setting outlives this call, so it is put back for whatever runs next.
  SetCommitDurability(CommitDurability::kVisible);
  state.SetItemsProcessed(state.iterations() * kUpdates);
}

void BM_TransactionOf10000Updates(benchmark::State& state) {
  run(state, CommitDurability::kVisible);
}
void BM_TransactionOf10000UpdatesCommitsToDisk(benchmark::State& state) {
  run(state, CommitDurability::kOnDisk);
}

BENCHMARK(BM_TransactionOf10000Updates)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TransactionOf10000UpdatesCommitsToDisk)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
BENCHMARK_MAIN();
