// RECMGR against SQLite on the same work, in the same run: 100,000 records shaped like
// the customer file (852 bytes, a 9-byte unique number key and a 31-byte name key with
// duplicates) inserted in random key order, read by key, walked in both key orders and
// in physical order, updated and deleted.
//
// RECMGR opens the file normal (shared), as the program opens company files; one walk
// runs on an exclusive open too, to show what the shared locking costs. SQLite is the
// yardstick in WAL mode with synchronous=OFF, a table of (number primary key, name,
// rest) with an index on name, in two variants on two databases: autocommit (one
// statement per transaction) and all of a pass in one transaction (for the reads, one
// read transaction).
//
// ZAN_BENCH_RECORDS overrides the number of records. Each benchmark is one pass over all
// records; items_per_second is the figure to compare, and the table printed at the end
// sets the figures side by side. peak_rss_MB is the process's peak resident set so far:
// the RECMGR passes run first, so their figure is the engine's alone. The records are
// made as they are needed and the orders are computed, not stored, so the figure does
// not grow with the workload.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <numeric>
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

size_t record_count() {
  const char* env = std::getenv("ZAN_BENCH_RECORDS");
  return env ? static_cast<size_t>(std::max(1, std::atoi(env))) : 100000;
}

uint64_t mix(uint64_t x) {  // splitmix64's finaliser
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Record i's number is i taken through a bijection of 0..10^8-1 (a multiplier prime to
// 10^8), so numbers are distinct and come in no key order; the lookup order is a second
// bijection, of 0..n-1.
struct Workload {
  std::filesystem::path folder;
  size_t n = 0;
  uint64_t lookup_step = 0;

  Workload() : n(record_count()) {
    folder = std::filesystem::temp_directory_path() / ("zan_bench_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    dos::ResetDrives();
    if (dos::Failed(dos::MapDrive('C', folder.string()))) std::abort();
    SetMessageBoxPresenter(StderrMessageBoxPresenter());
    lookup_step = n * 6 / 10 + 1;
    while (std::gcd(lookup_step, uint64_t{n}) != 1) ++lookup_step;
  }
  ~Workload() { std::filesystem::remove_all(folder); }

  std::string number(size_t i) const {
    char text[16];
    std::snprintf(text, sizeof text, "%08llu",
                  static_cast<unsigned long long>((i * 48'271'097ull + 12'345) % 100'000'000));
    return text;
  }
  std::string name(size_t i) const { return "Customer " + std::to_string(mix(i) % (n / 4 + 1)); }
  size_t lookup(size_t k) const { return static_cast<size_t>((k * lookup_step + 17) % n); }

  void record(size_t i, std::vector<uint8_t>* r) const {
    r->assign(kRecordLength, 0);
    std::string num = number(i), nm = name(i);
    std::memcpy(r->data(), num.data(), num.size());
    std::memcpy(r->data() + 9, nm.data(), nm.size());
    for (size_t b = 40; b < kRecordLength; b += 16) (*r)[b] = static_cast<uint8_t>(i + b);
  }
};

Workload& work() {
  // Built on the first call, which each pass makes before its timed loop, so generating the data
  // is not measured.
  static Workload w;
  return w;
}

void finish(benchmark::State& state) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * work().n));
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// ---- RECMGR ------------------------------------------------------------------------

PositionBlock& customer_file() {
  // One block for all RECMGR passes: it carries the file name, the open file and the current
  // position from call to call. A file of pf::kNoFile means that it is closed.
  static PositionBlock block;
  return block;
}

void open_file(PositionBlock& block, int mode) {
  if (block.file != pf::kNoFile) (void)RECMGR(kOpClose, block, nullptr, 0, 0);
  uint8_t identity[2] = {1, 0};
  if (RECMGR(kOpOpen, block, identity, 2, static_cast<int16_t>(mode)) != 0) std::abort();
}
void open_customer(int mode) { open_file(customer_file(), mode); }

// Marks the benchmark as failed on any status but success, with a message such as "get status 4".
// It does not stop the caller's loop over the records.
void check(uint16_t status, benchmark::State& state, const char* what) {
  if (status != kStatusSuccess) state.SkipWithError((std::string(what) + " status " + std::to_string(status)).c_str());
}

// Makes the file anew, opens it in `mode` and inserts every record.
void insert_all(benchmark::State& state, PositionBlock& block, const char* name, int mode) {
  Workload& w = work();
  std::vector<uint8_t> record;
  for (auto _ : state) {
    state.PauseTiming();
    if (block.file != pf::kNoFile) (void)RECMGR(kOpClose, block, nullptr, 0, 0);
    std::filesystem::remove(w.folder / name);
    std::string error;
    if (!SetFileName(block, std::string("C:\\") + name)) std::abort();
    block.spec = *ParseFileSpecText(kSpec, &error);
    check(RECMGR(kOpCreate, block, nullptr, 0, 0), state, "create");
    open_file(block, mode);
    state.ResumeTiming();
    for (size_t i = 0; i < w.n; ++i) {
      w.record(i, &record);
      check(RECMGR(kOpInsert, block, record.data(), kRecordLength, 0), state, "insert");
    }
  }
  finish(state);
}

void BM_Recmgr_Insert(benchmark::State& state) { insert_all(state, customer_file(), "CUSTOMER.DAT", 0); }
// Exclusive: no lock calls, but every operation is made atomic on the disk through its
// pre-images (storage/pre_image.h), which a shared open does not do.
void BM_Recmgr_InsertExclusive(benchmark::State& state) {
  PositionBlock block;
  insert_all(state, block, "EXCLUSIV.DAT", kOpenExclusive);
  (void)RECMGR(kOpClose, block, nullptr, 0, 0);
}

void put_number(std::vector<uint8_t>& buffer, size_t i) {
  std::string number = work().number(i);
  std::memset(buffer.data(), 0, 9);
  std::memcpy(buffer.data(), number.data(), number.size());
}

void BM_Recmgr_GetEqual(benchmark::State& state) {
  Workload& w = work();
  open_customer(0);
  std::vector<uint8_t> buffer(kRecordLength);
  for (auto _ : state) {
    for (size_t k = 0; k < w.n; ++k) {
      put_number(buffer, w.lookup(k));
      check(RECMGR(kOpGetEqual, customer_file(), buffer.data(), kRecordLength, 0), state, "get");
    }
  }
  finish(state);
}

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
    if (n != w.n) state.SkipWithError("walk count");
  }
  finish(state);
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

void BM_Recmgr_Update(benchmark::State& state) {
  Workload& w = work();
  open_customer(0);
  std::vector<uint8_t> buffer(kRecordLength);
  for (auto _ : state) {
    for (size_t k = 0; k < w.n; ++k) {
      put_number(buffer, w.lookup(k));
      check(RECMGR(kOpGetEqual + kLockBias, customer_file(), buffer.data(), kRecordLength, 0), state, "get");
      buffer[500] ^= 1;
      check(RECMGR(kOpUpdate, customer_file(), buffer.data(), kRecordLength, 0), state, "update");
    }
  }
  finish(state);
}

void BM_Recmgr_Delete(benchmark::State& state) {
  Workload& w = work();
  open_customer(0);
  std::vector<uint8_t> buffer(kRecordLength);
  for (auto _ : state) {
    for (size_t k = 0; k < w.n; ++k) {
      put_number(buffer, w.lookup(k));
      check(RECMGR(kOpGetEqual + kLockBias, customer_file(), buffer.data(), kRecordLength, 0), state, "get");
      check(RECMGR(kOpDelete, customer_file(), buffer.data(), kRecordLength, 0), state, "delete");
    }
  }
  finish(state);
  (void)RECMGR(kOpClose, customer_file(), nullptr, 0, 0);
}

// ---- SQLite ------------------------------------------------------------------------

enum Variant : int { kAutocommit = 0, kOneTransaction = 1 };
const char* const kDatabase[] = {"autocommit.db", "transaction.db"};

sqlite3*& db(Variant v) {
  static sqlite3* handles[2] = {nullptr, nullptr};
  return handles[v];
}

void exec(Variant v, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db(v), sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "sqlite: %s\n", error);
    std::abort();
  }
}

sqlite3_stmt* prepare(Variant v, const char* sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db(v), sql, -1, &s, nullptr) != SQLITE_OK) std::abort();
  return s;
}

// Brackets a pass in one transaction for the one-transaction variant.
void begin(Variant v) {
  if (v == kOneTransaction) exec(v, "BEGIN");
}
void commit(Variant v) {
  if (v == kOneTransaction) exec(v, "COMMIT");
}

void BM_Sqlite_Insert(benchmark::State& state, Variant v) {
  Workload& w = work();
  std::vector<uint8_t> record;
  for (auto _ : state) {
    state.PauseTiming();
    if (db(v)) sqlite3_close(db(v));
    std::filesystem::path file = w.folder / kDatabase[v];
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
    if (sqlite3_open(file.c_str(), &db(v)) != SQLITE_OK) std::abort();
    exec(v, "PRAGMA journal_mode=WAL");
    exec(v, "PRAGMA synchronous=OFF");
    exec(v, "CREATE TABLE customer(number TEXT PRIMARY KEY, name TEXT, rest BLOB)");
    exec(v, "CREATE INDEX customer_name ON customer(name)");
    sqlite3_stmt* insert = prepare(v, "INSERT INTO customer VALUES(?1, ?2, ?3)");
    state.ResumeTiming();
    begin(v);
    for (size_t i = 0; i < w.n; ++i) {
      w.record(i, &record);
      std::string number = w.number(i), name = w.name(i);
      sqlite3_bind_text(insert, 1, number.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_blob(insert, 3, record.data() + 40, kRecordLength - 40, SQLITE_STATIC);
      if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError("insert");
      sqlite3_reset(insert);
    }
    commit(v);
    sqlite3_finalize(insert);
  }
  finish(state);
}

// Copies a row into a record buffer, as a get does.
void read_row(sqlite3_stmt* s, std::vector<uint8_t>& buffer) {
  // Offsets 0, 9 and 40 repeat the layout of Workload::record(). The copies must be made before
  // the statement is stepped or reset, since that ends the column pointers.
  std::memcpy(buffer.data(), sqlite3_column_text(s, 0), sqlite3_column_bytes(s, 0));
  std::memcpy(buffer.data() + 9, sqlite3_column_text(s, 1), sqlite3_column_bytes(s, 1));
  std::memcpy(buffer.data() + 40, sqlite3_column_blob(s, 2), sqlite3_column_bytes(s, 2));
}

void BM_Sqlite_GetEqual(benchmark::State& state, Variant v) {
  Workload& w = work();
  sqlite3_stmt* get = prepare(v, "SELECT number, name, rest FROM customer WHERE number = ?1");
  std::vector<uint8_t> buffer(kRecordLength);
  for (auto _ : state) {
    begin(v);
    for (size_t k = 0; k < w.n; ++k) {
      std::string number = w.number(w.lookup(k));
      sqlite3_bind_text(get, 1, number.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(get) != SQLITE_ROW) state.SkipWithError("get");
      read_row(get, buffer);
      sqlite3_reset(get);
    }
    commit(v);
  }
  sqlite3_finalize(get);
  finish(state);
}

void sqlite_walk(benchmark::State& state, const char* sql) {
  Workload& w = work();
  sqlite3_stmt* s = prepare(kAutocommit, sql);
  std::vector<uint8_t> buffer(kRecordLength);
  for (auto _ : state) {
    size_t n = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
      read_row(s, buffer);
      ++n;
    }
    sqlite3_reset(s);
    if (n != w.n) state.SkipWithError("walk count");
  }
  sqlite3_finalize(s);
  finish(state);
}

// A walk is one statement, so one read transaction: one database serves both variants.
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

void BM_Sqlite_Update(benchmark::State& state, Variant v) {
  Workload& w = work();
  sqlite3_stmt* update = prepare(v, "UPDATE customer SET rest = ?2 WHERE number = ?1");
  std::vector<uint8_t> rest(kRecordLength - 40, 1);
  for (auto _ : state) {
    begin(v);
    for (size_t k = 0; k < w.n; ++k) {
      std::string number = w.number(w.lookup(k));
      sqlite3_bind_text(update, 1, number.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_blob(update, 2, rest.data(), static_cast<int>(rest.size()), SQLITE_STATIC);
      if (sqlite3_step(update) != SQLITE_DONE || sqlite3_changes(db(v)) != 1) state.SkipWithError("update");
      sqlite3_reset(update);
    }
    commit(v);
  }
  sqlite3_finalize(update);
  finish(state);
}

void BM_Sqlite_Delete(benchmark::State& state, Variant v) {
  Workload& w = work();
  sqlite3_stmt* erase = prepare(v, "DELETE FROM customer WHERE number = ?1");
  for (auto _ : state) {
    begin(v);
    for (size_t k = 0; k < w.n; ++k) {
      std::string number = w.number(w.lookup(k));
      sqlite3_bind_text(erase, 1, number.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(erase) != SQLITE_DONE || sqlite3_changes(db(v)) != 1) state.SkipWithError("delete");
      sqlite3_reset(erase);
    }
    commit(v);
  }
  sqlite3_finalize(erase);
  sqlite3_close(db(v));
  db(v) = nullptr;
  finish(state);
}

// Registered in workload order: each pass leaves the file the next one reads.
#define ZAN_PASS(name) BENCHMARK(name)->Iterations(1)->Unit(benchmark::kMillisecond)
#define ZAN_SQLITE_PASS(name, variant) \
  BENCHMARK_CAPTURE(name, variant, variant)->Iterations(1)->Unit(benchmark::kMillisecond)
ZAN_PASS(BM_Recmgr_InsertExclusive);
ZAN_PASS(BM_Recmgr_Insert);
ZAN_PASS(BM_Recmgr_GetEqual);
ZAN_PASS(BM_Recmgr_WalkNumberNext);
ZAN_PASS(BM_Recmgr_WalkNumberNextExclusive);
ZAN_PASS(BM_Recmgr_WalkNamePrevious);
ZAN_PASS(BM_Recmgr_StepWalk);
ZAN_PASS(BM_Recmgr_Update);
ZAN_PASS(BM_Recmgr_Delete);
ZAN_SQLITE_PASS(BM_Sqlite_Insert, kAutocommit);
ZAN_SQLITE_PASS(BM_Sqlite_GetEqual, kAutocommit);
ZAN_PASS(BM_Sqlite_WalkNumberNext);
ZAN_PASS(BM_Sqlite_WalkNamePrevious);
ZAN_PASS(BM_Sqlite_StepWalk);
ZAN_SQLITE_PASS(BM_Sqlite_Update, kAutocommit);
ZAN_SQLITE_PASS(BM_Sqlite_Delete, kAutocommit);
ZAN_SQLITE_PASS(BM_Sqlite_Insert, kOneTransaction);
ZAN_SQLITE_PASS(BM_Sqlite_GetEqual, kOneTransaction);
ZAN_SQLITE_PASS(BM_Sqlite_Update, kOneTransaction);
ZAN_SQLITE_PASS(BM_Sqlite_Delete, kOneTransaction);

// Keeps each run's rate and prints the comparison table after the console report.
class ComparingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      auto rate = run.counters.find("items_per_second");
      std::string name = run.benchmark_name();
      name = name.substr(0, name.find("/iterations:"));
      if (rate != run.counters.end()) rates_[name] = rate->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintComparison() const {
    struct Line {
      const char* what;
      const char* ours;
      const char* autocommit;
      const char* transaction;
      double goal;  // times the yardstick (the autocommit or, for reads, the one-transaction figure)
    };
    static constexpr Line kLines[] = {
        {"insert", "BM_Recmgr_Insert", "BM_Sqlite_Insert/kAutocommit", "BM_Sqlite_Insert/kOneTransaction", 4.0},
        {"update", "BM_Recmgr_Update", "BM_Sqlite_Update/kAutocommit", "BM_Sqlite_Update/kOneTransaction", 4.0},
        {"delete", "BM_Recmgr_Delete", "BM_Sqlite_Delete/kAutocommit", "BM_Sqlite_Delete/kOneTransaction", 4.0},
        {"get equal", "BM_Recmgr_GetEqual", "BM_Sqlite_GetEqual/kAutocommit", "BM_Sqlite_GetEqual/kOneTransaction", 1.0},
        {"walk by number", "BM_Recmgr_WalkNumberNext", "BM_Sqlite_WalkNumberNext", "BM_Sqlite_WalkNumberNext", 1.5},
        {"walk by name, back", "BM_Recmgr_WalkNamePrevious", "BM_Sqlite_WalkNamePrevious", "BM_Sqlite_WalkNamePrevious", 1.5},
    };
    std::printf("\n%-20s %12s %14s %14s %8s %6s\n", "records/s", "RECMGR", "SQLite auto", "SQLite 1 txn",
                "ratio", "goal");
    for (const Line& line : kLines) {
      double ours = rate(line.ours), autocommit = rate(line.autocommit), transaction = rate(line.transaction);
      const bool read = line.goal < 4.0;
      double yardstick = read ? transaction : autocommit;
      double ratio = yardstick > 0 ? ours / yardstick : 0;
      std::printf("%-20s %12.0f %14.0f %14.0f %7.2fx %5.1fx %s\n", line.what, ours, autocommit, transaction,
                  ratio, line.goal, ratio >= line.goal ? "met" : "NOT MET");
    }
    std::fflush(stdout);
  }

 private:
  double rate(const std::string& name) const {
    auto it = rates_.find(name);
    return it == rates_.end() ? 0 : it->second;
  }
  std::map<std::string, double> rates_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ComparingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintComparison();
  benchmark::Shutdown();
  return 0;
}
