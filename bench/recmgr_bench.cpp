// RECMGR against SQLite on the same work, in the same run: 100,000 records shaped like
// the customer file (852 bytes, a 9-byte unique number key and a 31-byte name key with
// duplicates) inserted, read by key, walked in both key orders and in physical order,
// updated and deleted. SQLite runs one statement per transaction (autocommit) with
// synchronous=OFF, a table of (number primary key, name, rest) with an index on name.
//
// ZAN_BENCH_RECORDS overrides the number of records. Each benchmark is one pass over all
// records; items_per_second is the figure to compare.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/win/message_box.h"
#include "storage/file_spec_text.h"
#include "storage/recmgr.h"

namespace {

using namespace zan;

// Sends one generated workload through RECMGR and then through SQLite, timing each kind of access
// as a single pass. A lazily built Workload holds the keys, names and lookup order that both
// engines use, so they see the same records in the same sequence. RECMGR passes share one position
// block and SQLite passes share one connection; each engine's insert pass creates its file and its
// delete pass closes it. Failures either abort the program during setup or mark the benchmark as
// failed.
constexpr size_t kRecordLength = 852;
// Key positions count from 1: 1:9 is bytes 0 to 8 and 10:31 is bytes 9 to 39, the places where
// Workload::record() puts number and name. reclen must equal kRecordLength.
constexpr const char* kSpec = "reclen=852 var=0 keys=1:9:z,10:31:z:dup:mod";

// Never less than 1: a value of 0, a negative one or text that is not a number (atoi gives 0)
// results in one record. Without the variable it is 100,000.
int record_count() {
  const char* env = std::getenv("ZAN_BENCH_RECORDS");
  return env ? std::max(1, std::atoi(env)) : 100000;
}

// The shared input of both engines. Entry i of numbers and names together describes record i, so
// the two lists must keep the same length. The folder belongs to this object and is removed with
// it.
struct Workload {
  std::filesystem::path folder;
  std::vector<std::string> numbers;  // insertion order
  std::vector<std::string> names;
  std::vector<int> lookup_order;     // a shuffled order for keyed reads and changes

  // Prepares an empty folder for this process, maps drive C to it and then generates the keys.
  // Duplicate random numbers are dropped, so there can be fewer records than record_count() asks
  // for; loops and item counts must use numbers.size() instead.
  Workload() {
    folder = std::filesystem::temp_directory_path() / ("zan_bench_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    dos::ResetDrives();
    if (dos::Failed(dos::MapDrive('C', folder.string()))) std::abort();
    SetMessageBoxPresenter(StderrMessageBoxPresenter());
    const int n = record_count();
    // A fixed seed, so that repeated runs with the same record count work on the same data.
    std::mt19937 rng(7);
    for (int i = 0; i < n; ++i) {
      char number[16];
      // Always eight digits, 1234 becoming "00001234", which leaves the ninth key byte for a zero.
      std::snprintf(number, sizeof number, "%08d", static_cast<int>(rng() % 100000000));
      numbers.push_back(number);
      // Draws from n / 4 + 1 names: with 100,000 records that is 25,001, or about four records to
      // a name.
      names.push_back("Customer " + std::to_string(rng() % (n / 4 + 1)));
    }
    std::sort(numbers.begin(), numbers.end());
    // The number key takes no duplicates, so a repeated number would make an insert fail. unique
    // removes only neighbouring equals, hence the sort before it, and the shuffle after it undoes
    // the sorted order.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    std::shuffle(numbers.begin(), numbers.end(), rng);
    names.resize(numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i) lookup_order.push_back(static_cast<int>(i));
    // Shuffled separately from the numbers, so that keyed passes do not visit records in insertion
    // order.
    std::shuffle(lookup_order.begin(), lookup_order.end(), rng);
  }
  ~Workload() { std::filesystem::remove_all(folder); }

  // Lays out record i: number at 0, name at 9, body from 40. The buffer starts as zeros, so the
  // rest of each key field is zero.
  std::vector<uint8_t> record(size_t i) const {
    std::vector<uint8_t> r(kRecordLength, 0);
    std::memcpy(r.data(), numbers[i].data(), numbers[i].size());
    std::memcpy(r.data() + 9, names[i].data(), names[i].size());
    // Marks every sixteenth body byte with a value depending on i, so that neighbouring records
    // differ: byte 40 is 40 in record 0 and 41 in record 1.
    for (size_t b = 40; b < kRecordLength; b += 16) r[b] = static_cast<uint8_t>(i + b);
    return r;
  }
};

Workload& work() {
  // Built on the first call, which each pass makes before its timed loop, so generating the data
  // is not measured.
  static Workload w;
  return w;
}

// ---- RECMGR ------------------------------------------------------------------------

PositionBlock& customer_file() {
  // One block for all RECMGR passes: it carries the file name, the open file and the current
  // position from call to call. A file of pf::kNoFile means that it is closed.
  static PositionBlock block;
  return block;
}

// Reopens the customer file in another mode, closing it first if it is open. No name is passed:
// the block has it from SetFileName in BM_Recmgr_Insert, which therefore has to run first.
void open_customer(int mode) {
  PositionBlock& block = customer_file();
  if (block.file != pf::kNoFile) (void)RECMGR(kOpClose, block, nullptr, 0, 0);
  uint8_t identity[2] = {1, 0};
  if (RECMGR(kOpOpen, block, identity, 2, static_cast<int16_t>(mode)) != 0) std::abort();
}

// Marks the benchmark as failed on any status but success, with a message such as "get status 4".
// It does not stop the caller's loop over the records.
void check(uint16_t status, benchmark::State& state, const char* what) {
  if (status != kStatusSuccess) state.SkipWithError((std::string(what) + " status " + std::to_string(status)).c_str());
}

// Times only the insert calls. Creating and opening the file and building all the records happen
// while the timer is paused.
void BM_Recmgr_Insert(benchmark::State& state) {
  Workload& w = work();
  for (auto _ : state) {
    state.PauseTiming();
    PositionBlock& block = customer_file();
    if (block.file != pf::kNoFile) (void)RECMGR(kOpClose, block, nullptr, 0, 0);
    // The old file is closed above and removed here, so that the create starts without one.
    std::filesystem::remove(w.folder / "CUSTOMER.DAT");
    std::string error;
    if (!SetFileName(block, "C:\\CUSTOMER.DAT")) std::abort();
    // The create call gets no buffer, so the record layout has to be in the block beforehand.
    block.spec = *ParseFileSpecText(kSpec, &error);
    check(RECMGR(kOpCreate, block, nullptr, 0, 0), state, "create");
    open_customer(kOpenExclusive);
    std::vector<std::vector<uint8_t>> records;
    // Built in advance, as in BM_Sqlite_Insert, so neither engine is charged for making records.
    for (size_t i = 0; i < w.numbers.size(); ++i) records.push_back(w.record(i));
    state.ResumeTiming();
    for (auto& r : records) check(RECMGR(kOpInsert, block, r.data(), kRecordLength, 0), state, "insert");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * w.numbers.size()));
}

void BM_Recmgr_GetEqual(benchmark::State& state) {
  Workload& w = work();
  open_customer(0);  // shared, as master files are read
  std::vector<uint8_t> buffer(kRecordLength);
  for (auto _ : state) {
    for (int i : w.lookup_order) {
      // The buffer serves as both search key and result, so it holds the previous record by now.
      // Clearing all nine bytes matters because the number fills just eight of them.
      std::memset(buffer.data(), 0, 9);
      std::memcpy(buffer.data(), w.numbers[i].data(), w.numbers[i].size());
      check(RECMGR(kOpGetEqual, customer_file(), buffer.data(), kRecordLength, 0), state, "get");
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * w.numbers.size()));
}

// Calls first once and then next until a status other than success. The end of the file and a
// failure both stop the loop; the count against numbers.size() tells them apart. The key number is
// 0 for number and 1 for name, in the order of kSpec.
void walk(benchmark::State& state, uint16_t first, uint16_t next, int key) {
  Workload& w = work();
  std::vector<uint8_t> buffer(kRecordLength);
  for (auto _ : state) {
    size_t n = 0;
    uint16_t status = RECMGR(first, customer_file(), buffer.data(), kRecordLength, static_cast<int16_t>(key));
    while (status == kStatusSuccess) {
      ++n;
      status = RECMGR(next, customer_file(), buffer.data(), kRecordLength, static_cast<int16_t>(key));
    }
    if (n != w.numbers.size()) state.SkipWithError("walk count");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * w.numbers.size()));
}

// Opened with mode 0, the same shared mode as in BM_Recmgr_GetEqual.
void BM_Recmgr_WalkNumberNext(benchmark::State& state) {
  open_customer(0);
  walk(state, kOpGetFirst, kOpGetNext, 0);
}
// Not shared: no part lock (a byte-range lock call) around each read.
void BM_Recmgr_WalkNumberNextExclusive(benchmark::State& state) {
  open_customer(kOpenExclusive);
  walk(state, kOpGetFirst, kOpGetNext, 0);
}
// Runs from the last name to the first, through the key that allows duplicates.
void BM_Recmgr_WalkNamePrevious(benchmark::State& state) {
  open_customer(0);
  walk(state, kOpGetLast, kOpGetPrevious, 1);
}
// Uses the step operations, which follow physical order rather than a key.
void BM_Recmgr_StepWalk(benchmark::State& state) {
  open_customer(kOpenReadOnly);
  walk(state, kOpStepFirst, kOpStepNext, 0);
}

// Each record is read and then written back, so the figure covers a get and an update together.
// The SQLite pass does it in a single statement.
void BM_Recmgr_Update(benchmark::State& state) {
  Workload& w = work();
  open_customer(kOpenExclusive);
  std::vector<uint8_t> buffer(kRecordLength);
  for (auto _ : state) {
    for (int i : w.lookup_order) {
      std::memset(buffer.data(), 0, 9);
      std::memcpy(buffer.data(), w.numbers[i].data(), w.numbers[i].size());
      // Adding kLockBias to an operation code asks for the same get with a lock on the record.
      check(RECMGR(kOpGetEqual + kLockBias, customer_file(), buffer.data(), kRecordLength, 0), state, "get");
      // Flips one bit in the body, beyond the key fields that end at byte 39, so the record
      // changes but neither key does.
      buffer[500] ^= 1;
      check(RECMGR(kOpUpdate, customer_file(), buffer.data(), kRecordLength, 0), state, "update");
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * w.numbers.size()));
}

// Gets each record with a lock and then deletes it, which leaves the file empty. It is closed at
// the end, so another RECMGR pass would need BM_Recmgr_Insert again.
void BM_Recmgr_Delete(benchmark::State& state) {
  Workload& w = work();
  open_customer(kOpenExclusive);
  std::vector<uint8_t> buffer(kRecordLength);
  for (auto _ : state) {
    for (int i : w.lookup_order) {
      std::memset(buffer.data(), 0, 9);
      std::memcpy(buffer.data(), w.numbers[i].data(), w.numbers[i].size());
      check(RECMGR(kOpGetEqual + kLockBias, customer_file(), buffer.data(), kRecordLength, 0), state, "get");
      check(RECMGR(kOpDelete, customer_file(), buffer.data(), kRecordLength, 0), state, "delete");
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * w.numbers.size()));
  (void)RECMGR(kOpClose, customer_file(), nullptr, 0, 0);
}

// ---- SQLite ------------------------------------------------------------------------

sqlite3*& db() {
  // Null while no connection is open. BM_Sqlite_Insert opens it and BM_Sqlite_Delete closes it and
  // sets it back to null.
  static sqlite3* handle = nullptr;
  return handle;
}

// For setup statements only: an error is printed and ends the program, as the later passes would
// have no table to work on.
void exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db(), sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "sqlite: %s\n", error);
    std::abort();
  }
}

// Ends the program if the SQL does not compile. The caller must finalize the result.
sqlite3_stmt* prepare(const char* sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db(), sql, -1, &s, nullptr) != SQLITE_OK) std::abort();
  return s;
}

// Times binding, stepping and resetting. There is no BEGIN, so every insert is a transaction of
// its own.
void BM_Sqlite_Insert(benchmark::State& state) {
  Workload& w = work();
  for (auto _ : state) {
    state.PauseTiming();
    if (db()) sqlite3_close(db());
    std::filesystem::remove(w.folder / "customer.db");
    if (sqlite3_open((w.folder / "customer.db").c_str(), &db()) != SQLITE_OK) std::abort();
    exec("PRAGMA synchronous=OFF");
    // A text primary key gets its own index while the rows stay in rowid order, so
    // BM_Sqlite_StepWalk can still follow insertion order.
    exec("CREATE TABLE customer(number TEXT PRIMARY KEY, name TEXT, rest BLOB)");
    exec("CREATE INDEX customer_name ON customer(name)");
    sqlite3_stmt* insert = prepare("INSERT INTO customer VALUES(?1, ?2, ?3)");
    std::vector<std::vector<uint8_t>> records;
    for (size_t i = 0; i < w.numbers.size(); ++i) records.push_back(w.record(i));
    state.ResumeTiming();
    for (size_t i = 0; i < records.size(); ++i) {
      // SQLITE_STATIC means no copy is made: the strings belong to the workload, which outlives
      // the statement.
      sqlite3_bind_text(insert, 1, w.numbers[i].c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(insert, 2, w.names[i].c_str(), -1, SQLITE_STATIC);
      // The body without the key fields: 852 - 40 = 812 bytes from offset 40.
      sqlite3_bind_blob(insert, 3, records[i].data() + 40, kRecordLength - 40, SQLITE_STATIC);
      if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError("insert");
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * w.numbers.size()));
}

// Copies a row into a record buffer, as a get does.
void read_row(sqlite3_stmt* s, std::vector<uint8_t>& buffer) {
  // Offsets 0, 9 and 40 repeat the layout of Workload::record(). The copies must be made before
  // the statement is stepped or reset, since that ends the column pointers.
  std::memcpy(buffer.data(), sqlite3_column_text(s, 0), sqlite3_column_bytes(s, 0));
  std::memcpy(buffer.data() + 9, sqlite3_column_text(s, 1), sqlite3_column_bytes(s, 1));
  std::memcpy(buffer.data() + 40, sqlite3_column_blob(s, 2), sqlite3_column_bytes(s, 2));
}

// Looks numbers up in the same order as BM_Recmgr_GetEqual and copies each row out, so both passes
// end with a filled record buffer.
void BM_Sqlite_GetEqual(benchmark::State& state) {
  Workload& w = work();
  sqlite3_stmt* get = prepare("SELECT number, name, rest FROM customer WHERE number = ?1");
  std::vector<uint8_t> buffer(kRecordLength);
  for (auto _ : state) {
    for (int i : w.lookup_order) {
      sqlite3_bind_text(get, 1, w.numbers[i].c_str(), -1, SQLITE_STATIC);
      if (sqlite3_step(get) != SQLITE_ROW) state.SkipWithError("get");
      read_row(get, buffer);
      sqlite3_reset(get);
    }
  }
  sqlite3_finalize(get);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * w.numbers.size()));
}

// The counterpart of walk(): the SQL gives the order, each row is copied into the buffer, and the
// count must match the number of records.
void sqlite_walk(benchmark::State& state, const char* sql) {
  Workload& w = work();
  sqlite3_stmt* s = prepare(sql);
  std::vector<uint8_t> buffer(kRecordLength);
  for (auto _ : state) {
    size_t n = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
      read_row(s, buffer);
      ++n;
    }
    sqlite3_reset(s);
    if (n != w.numbers.size()) state.SkipWithError("walk count");
  }
  sqlite3_finalize(s);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * w.numbers.size()));
}

void BM_Sqlite_WalkNumberNext(benchmark::State& state) {
  sqlite_walk(state, "SELECT number, name, rest FROM customer ORDER BY number");
}
void BM_Sqlite_WalkNamePrevious(benchmark::State& state) {
  // rowid DESC reverses the records within one name as well, making this the exact reverse of name
  // and insertion order.
  sqlite_walk(state, "SELECT number, name, rest FROM customer ORDER BY name DESC, rowid DESC");
}
void BM_Sqlite_StepWalk(benchmark::State& state) {
  sqlite_walk(state, "SELECT number, name, rest FROM customer ORDER BY rowid");
}

// Replaces the whole body with 812 bytes of 1. The rest column is in no index, so the indexes on
// number and name are untouched.
void BM_Sqlite_Update(benchmark::State& state) {
  Workload& w = work();
  sqlite3_stmt* update = prepare("UPDATE customer SET rest = ?2 WHERE number = ?1");
  std::vector<uint8_t> rest(kRecordLength - 40, 1);
  for (auto _ : state) {
    for (int i : w.lookup_order) {
      sqlite3_bind_text(update, 1, w.numbers[i].c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_blob(update, 2, rest.data(), static_cast<int>(rest.size()), SQLITE_STATIC);
      if (sqlite3_step(update) != SQLITE_DONE) state.SkipWithError("update");
      sqlite3_reset(update);
    }
  }
  sqlite3_finalize(update);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * w.numbers.size()));
}

// Removes each row by number, then finalizes the statement before closing, as a connection with
// live statements will not close. Clearing db() lets BM_Sqlite_Insert see that nothing is open.
void BM_Sqlite_Delete(benchmark::State& state) {
  Workload& w = work();
  sqlite3_stmt* erase = prepare("DELETE FROM customer WHERE number = ?1");
  for (auto _ : state) {
    for (int i : w.lookup_order) {
      sqlite3_bind_text(erase, 1, w.numbers[i].c_str(), -1, SQLITE_STATIC);
      if (sqlite3_step(erase) != SQLITE_DONE) state.SkipWithError("delete");
      sqlite3_reset(erase);
    }
  }
  sqlite3_finalize(erase);
  sqlite3_close(db());
  db() = nullptr;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * w.numbers.size()));
}

// Registered in workload order: each pass leaves the file the next one reads.
#define ZAN_PASS(name) BENCHMARK(name)->Iterations(1)->Unit(benchmark::kMillisecond)
// Comes first because it creates the file and fills in the position block that the RECMGR passes
// below depend on.
ZAN_PASS(BM_Recmgr_Insert);
ZAN_PASS(BM_Recmgr_GetEqual);
ZAN_PASS(BM_Recmgr_WalkNumberNext);
ZAN_PASS(BM_Recmgr_WalkNumberNextExclusive);
ZAN_PASS(BM_Recmgr_WalkNamePrevious);
ZAN_PASS(BM_Recmgr_StepWalk);
ZAN_PASS(BM_Recmgr_Update);
// Has to be the last RECMGR pass, as it leaves no records and a closed file.
ZAN_PASS(BM_Recmgr_Delete);
// Starts the SQLite group, which has its own file in the same folder and needs nothing from the
// RECMGR passes except the shared workload.
ZAN_PASS(BM_Sqlite_Insert);
ZAN_PASS(BM_Sqlite_GetEqual);
ZAN_PASS(BM_Sqlite_WalkNumberNext);
ZAN_PASS(BM_Sqlite_WalkNamePrevious);
ZAN_PASS(BM_Sqlite_StepWalk);
ZAN_PASS(BM_Sqlite_Update);
ZAN_PASS(BM_Sqlite_Delete);

}  // namespace

BENCHMARK_MAIN();
