// The page file layer against SQLite on the same work: 100,000 records shaped like the
// customer file (852 bytes, a 9-byte unique number key at offset 0 and a 31-byte name
// key with duplicates at offset 9): inserts, keyed gets, next and previous walks in key
// order, a walk in physical order, updates and deletes.
//
// Both engines write through to the operating system without forcing the disk: the
// layer by design, SQLite with synchronous=OFF, its journal in memory and each phase in
// one transaction (its fastest safe-for-the-test setting). Run with
//   bench_page_file_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/win/message_box.h"
#include "storage/page_file.h"

namespace {

using namespace zan;

// Runs the same record workload through the page file layer and then through SQLite, as a chain of
// phases that share state. Each engine keeps one open file or connection in a function-local
// static, its insert phase creates the file, the following phases read and change it, and its
// delete phase empties and closes it. The phases therefore work only in the order in which main
// registers them. Seeded shuffles give both engines the same record order in matching phases, and
// a missing record or a wrong count marks the run as failed.
constexpr int kRecords = 100000;
constexpr uint16_t kLength = 852;

// Builds record i, the same bytes for the same arguments. For i = 5042 the number key is
// "C0005042" with its terminating zero, nine bytes in all, and the name is "Customer name 00042".
// Names repeat every 5000 records, so 100,000 records put 20 under each name. Only the bytes from
// 40 on take the fill value, which is how an update differs from the inserted record.
std::vector<uint8_t> MakeRecord(int i, uint8_t fill) {
  std::vector<uint8_t> r(kLength, fill);
  // Clears both key fields (9 + 31 = 40 bytes), so that the bytes after the name text are zero and
  // equal names are equal over the full key length.
  std::memset(r.data(), 0, 40);
  std::snprintf(reinterpret_cast<char*>(r.data()), 9, "C%07d", i);
  std::snprintf(reinterpret_cast<char*>(r.data() + 9), 31, "Customer name %05d", i % 5000);
  return r;
}

// Returns the numbers 0 to kRecords - 1 in an order fixed by the seed. Insert, get, update and
// delete use seeds 1 to 4, so no phase repeats the order of an earlier one on the same engine.
std::vector<int> Shuffled(unsigned seed) {
  std::vector<int> order(kRecords);
  for (int i = 0; i < kRecords; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(seed));
  return order;
}

// Creates the temporary folder on the first call and returns the same path afterwards. Main makes
// that first call when it maps drive C.
std::string& Folder() {
  static std::string folder = [] {
    // A writable array, since mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/zan_bench_XXXXXX";
    return std::string(mkdtemp(pattern));
  }();
  return folder;
}

// ---- the page file layer ---------------------------------------------------------------

struct Layer {
  pf::FHandle file;
  pf::IHandle data, number, name;

  // Opens or creates the file and its three parts with one create mode. The data part comes before
  // the indexes because both are opened with its handle.
  void Open(pf::Access access, pf::CreateMode create) {
    pf::OpenFileReason reason;
    // Drive C is mapped to Folder() in main, so this is the CUSTOMER.DAT that LayerInsert removes
    // there.
    file = pf::OpenFile("C:\\CUSTOMER.DAT", 8, pf::RecordKind::kFixedOnly, access,
                        pf::Sharing::kExclusive, create, &reason);
    data = pf::OpenDataPart(file, 3, kLength, create);
    auto field = [](uint16_t offset, uint16_t length) {
      // Copies one key out of a record. Offset and length are captured by value because the
      // returned function is used after field has returned.
      return [offset, length](const uint8_t* r, uint16_t, uint8_t* k) { std::memcpy(k, r + offset, length); };
    };
    // Bytes 0 to 8, the number; the name index below takes bytes 9 to 39. Both must agree with the
    // layout in MakeRecord.
    number = pf::OpenIndexPart(file, 4, data, pf::CompareBytes, field(0, 9), 9,
                               pf::Duplicates::kUnique, create);
    name = pf::OpenIndexPart(file, 5, data, pf::CompareBytes, field(9, 31), 31,
                             pf::Duplicates::kAllowed, create);
  }
};

// The one set of handles for all layer phases; LayerStep and LayerDelete change its state for
// whatever runs after them.
Layer& layer() {
  static Layer l;
  return l;
}

// Creating the file and shuffling are kept out of the timing. Building each record is inside it,
// as it is in SqliteInsert, so both figures carry that cost.
void LayerInsert(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(Folder() + "/CUSTOMER.DAT");
    layer().Open(pf::Access::kReadWrite, pf::CreateMode::kCreate);
    std::vector<int> order = Shuffled(1);
    state.ResumeTiming();
    for (int i : order) benchmark::DoNotOptimize(pf::InsertRecord(layer().data, MakeRecord(i, 'x')));
    // Still inside the timed part, so the flush counts towards the insert figure.
    pf::FlushFile(layer().file);
  }
  state.SetItemsProcessed(kRecords);
}

void LayerGet(benchmark::State& state) {
  std::vector<int> order = Shuffled(2);
  std::vector<uint8_t> buffer(kLength);
  uint16_t length;
  for (auto _ : state)
    for (int i : order) {
      // Exactly the key length: eight characters and the terminating zero, matching the first nine
      // bytes that MakeRecord writes.
      char key[9] = {};
      std::snprintf(key, sizeof key, "C%07d", i);
      if (!pf::GetByKey(layer().number, std::span(reinterpret_cast<uint8_t*>(key), 9),
                        pf::GetMode::kEqual, pf::LockFlag::kNoLock, buffer, &length))
        state.SkipWithError("record missing");
    }
  state.SetItemsProcessed(kRecords);
}

// Counts records through one index until a get returns false. A walk that stops early, for
// whatever reason, shows up as a count other than kRecords.
void LayerWalk(benchmark::State& state, bool forward, bool by_name) {
  std::vector<uint8_t> buffer(kLength);
  uint16_t length;
  pf::IHandle index = by_name ? layer().name : layer().number;
  for (auto _ : state) {
    // Earlier phases leave a position in the index; a walk that started from it would not cover
    // all the records.
    pf::ResetPosition(index);
    int n = 0;
    while (forward ? pf::GetNext(index, pf::LockFlag::kNoLock, buffer, &length)
                   : pf::GetPrevious(index, pf::LockFlag::kNoLock, buffer, &length))
      ++n;
    if (n != kRecords) state.SkipWithError("walk incomplete");
  }
  state.SetItemsProcessed(kRecords);
}

// Walks the data part without an index. The file is reopened read-only for the walk and then
// read-write again, because the update and delete phases that follow need to write.
void LayerStep(benchmark::State& state) {
  std::vector<uint8_t> buffer(kLength);
  uint16_t length;
  pf::CloseFile(layer().file);
  layer().Open(pf::Access::kReadOnly, pf::CreateMode::kOpenExisting);
  for (auto _ : state) {
    int n = 0;
    for (bool more = pf::StepFirst(layer().data, buffer, &length); more;
         more = pf::StepNext(layer().data, buffer, &length))
      ++n;
    if (n != kRecords) state.SkipWithError("step incomplete");
  }
  pf::CloseFile(layer().file);
  layer().Open(pf::Access::kReadWrite, pf::CreateMode::kOpenExisting);
  state.SetItemsProcessed(kRecords);
}

// The keyed read comes first because UpdateRecord is given no key, only the data part and the new
// bytes. The new record has the same number and name, so just the bytes from 40 on change from 'x'
// to 'u'.
void LayerUpdate(benchmark::State& state) {
  std::vector<int> order = Shuffled(3);
  std::vector<uint8_t> buffer(kLength);
  uint16_t length;
  for (auto _ : state)
    for (int i : order) {
      std::vector<uint8_t> r = MakeRecord(i, 'u');
      if (!pf::GetByKey(layer().number, std::span(r.data(), 9), pf::GetMode::kEqual,
                        pf::LockFlag::kNoLock, buffer, &length) ||
          !pf::UpdateRecord(layer().data, r))
        state.SkipWithError("update failed");
    }
  state.SetItemsProcessed(kRecords);
}

// As in LayerUpdate, the keyed read picks the record, since DeleteRecord takes only the data part.
// The file is closed after the timed loop, so no other layer phase can follow without a new
// LayerInsert.
void LayerDelete(benchmark::State& state) {
  std::vector<int> order = Shuffled(4);
  std::vector<uint8_t> buffer(kLength);
  uint16_t length;
  for (auto _ : state) {
    for (int i : order) {
      char key[9] = {};
      std::snprintf(key, sizeof key, "C%07d", i);
      if (!pf::GetByKey(layer().number, std::span(reinterpret_cast<uint8_t*>(key), 9),
                        pf::GetMode::kEqual, pf::LockFlag::kNoLock, buffer, &length) ||
          !pf::DeleteRecord(layer().data))
        state.SkipWithError("delete failed");
    }
    pf::FlushFile(layer().file);
  }
  pf::CloseFile(layer().file);
  state.SetItemsProcessed(kRecords);
}

// ---- SQLite ------------------------------------------------------------------------------

sqlite3*& db() {
  // Returned by reference, so that sqlite3_open can store the connection through &db() and
  // SqliteDelete can set it back to null, which stands for no connection.
  static sqlite3* d = nullptr;
  return d;
}

// sqlite3_exec runs every statement in the text, so one call can hold several separated by
// semicolons.
void Exec(const char* sql) { sqlite3_exec(db(), sql, nullptr, nullptr, nullptr); }

// The caller owns the statement and must finalize it before the connection is closed.
sqlite3_stmt* Prepare(const char* sql) {
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db(), sql, -1, &s, nullptr);
  return s;
}

// Making the database and its schema is untimed; preparing the statement, the inserts and the
// commit are timed, all in one transaction.
void SqliteInsert(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    if (db()) sqlite3_close(db());
    std::string path = Folder() + "/customer.sqlite";
    std::filesystem::remove(path);
    sqlite3_open(path.c_str(), &db());
    Exec("PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY;");
    // UNIQUE makes SQLite keep an index on number; with customer_name that gives two indexes, as
    // the layer has.
    Exec("CREATE TABLE customer(number BLOB NOT NULL UNIQUE, name BLOB NOT NULL, record BLOB NOT NULL);"
         "CREATE INDEX customer_name ON customer(name);");
    std::vector<int> order = Shuffled(1);
    state.ResumeTiming();
    Exec("BEGIN");
    sqlite3_stmt* s = Prepare("INSERT INTO customer(number, name, record) VALUES(?, ?, ?)");
    for (int i : order) {
      std::vector<uint8_t> r = MakeRecord(i, 'x');
      // SQLITE_TRANSIENT makes SQLite take its own copy: a binding outlives the reset, but r is
      // gone at the end of each pass.
      sqlite3_bind_blob(s, 1, r.data(), 9, SQLITE_TRANSIENT);
      sqlite3_bind_blob(s, 2, r.data() + 9, 31, SQLITE_TRANSIENT);
      sqlite3_bind_blob(s, 3, r.data(), kLength, SQLITE_TRANSIENT);
      if (sqlite3_step(s) != SQLITE_DONE) state.SkipWithError("insert failed");
      // A statement must be reset before new values can be bound to it.
      sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    Exec("COMMIT");
  }
  state.SetItemsProcessed(kRecords);
}

void SqliteGet(benchmark::State& state) {
  std::vector<int> order = Shuffled(2);
  sqlite3_stmt* s = Prepare("SELECT record FROM customer WHERE number = ?");
  for (auto _ : state) {
    Exec("BEGIN");
    for (int i : order) {
      char key[9] = {};
      std::snprintf(key, sizeof key, "C%07d", i);
      // No copy is needed here: key outlives the step and the reset, and the next pass binds again
      // before it steps.
      sqlite3_bind_blob(s, 1, key, 9, SQLITE_STATIC);
      if (sqlite3_step(s) != SQLITE_ROW) state.SkipWithError("record missing");
      // Read before the reset, which ends the life of the column pointer.
      benchmark::DoNotOptimize(sqlite3_column_blob(s, 0));
      sqlite3_reset(s);
    }
    Exec("COMMIT");
  }
  sqlite3_finalize(s);
  state.SetItemsProcessed(kRecords);
}

// The ORDER BY in sql decides which walk is measured: by number, by name or by rowid. The count
// check is the same as in LayerWalk.
void SqliteWalk(benchmark::State& state, const char* sql) {
  sqlite3_stmt* s = Prepare(sql);
  for (auto _ : state) {
    int n = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
      benchmark::DoNotOptimize(sqlite3_column_blob(s, 0));
      ++n;
    }
    sqlite3_reset(s);
    if (n != kRecords) state.SkipWithError("walk incomplete");
  }
  sqlite3_finalize(s);
  state.SetItemsProcessed(kRecords);
}

// Sets only the record column, which no index covers, so both indexes stay as they are.
void SqliteUpdate(benchmark::State& state) {
  std::vector<int> order = Shuffled(3);
  sqlite3_stmt* s = Prepare("UPDATE customer SET record = ? WHERE number = ?");
  for (auto _ : state) {
    Exec("BEGIN");
    for (int i : order) {
      std::vector<uint8_t> r = MakeRecord(i, 'u');
      sqlite3_bind_blob(s, 1, r.data(), kLength, SQLITE_TRANSIENT);
      sqlite3_bind_blob(s, 2, r.data(), 9, SQLITE_TRANSIENT);
      // An UPDATE that matches no row still ends with SQLITE_DONE, so the change count is what
      // proves that the record was found.
      if (sqlite3_step(s) != SQLITE_DONE || sqlite3_changes(db()) != 1) state.SkipWithError("update failed");
      sqlite3_reset(s);
    }
    Exec("COMMIT");
  }
  sqlite3_finalize(s);
  state.SetItemsProcessed(kRecords);
}

void SqliteDelete(benchmark::State& state) {
  std::vector<int> order = Shuffled(4);
  sqlite3_stmt* s = Prepare("DELETE FROM customer WHERE number = ?");
  for (auto _ : state) {
    Exec("BEGIN");
    for (int i : order) {
      char key[9] = {};
      std::snprintf(key, sizeof key, "C%07d", i);
      sqlite3_bind_blob(s, 1, key, 9, SQLITE_STATIC);
      if (sqlite3_step(s) != SQLITE_DONE || sqlite3_changes(db()) != 1) state.SkipWithError("delete failed");
      sqlite3_reset(s);
    }
    Exec("COMMIT");
  }
  // Finalized before the close, because sqlite3_close refuses to close a connection that still has
  // statements.
  sqlite3_finalize(s);
  sqlite3_close(db());
  db() = nullptr;
  state.SetItemsProcessed(kRecords);
}

}  // namespace

int main(int argc, char** argv) {
  SetMessageBoxPresenter(StderrMessageBoxPresenter());
  dos::ResetDrives();
  // Must precede the run, since the layer opens its file by a drive C path.
  if (dos::Failed(dos::MapDrive('C', Folder()))) return 1;
  // Each phase runs once over all 100,000 records, in this order, on both engines.
  auto add = [](const char* name, auto fn) {
    // Exactly one iteration: a second pass of a delete phase would find its records already gone.
    // This is also why the phases report kRecords items without multiplying by the iterations.
    benchmark::RegisterBenchmark(name, fn)->Iterations(1)->Unit(benchmark::kMillisecond);
  };
  add("layer/insert", LayerInsert);
  add("layer/get_equal", LayerGet);
  add("layer/next_by_number", [](benchmark::State& s) { LayerWalk(s, true, false); });
  add("layer/previous_by_number", [](benchmark::State& s) { LayerWalk(s, false, false); });
  add("layer/next_by_name", [](benchmark::State& s) { LayerWalk(s, true, true); });
  add("layer/step_physical", LayerStep);
  add("layer/update", LayerUpdate);
  add("layer/delete", LayerDelete);
  add("sqlite/insert", SqliteInsert);
  add("sqlite/get_equal", SqliteGet);
  add("sqlite/next_by_number",
      [](benchmark::State& s) { SqliteWalk(s, "SELECT record FROM customer ORDER BY number"); });
  add("sqlite/previous_by_number",
      [](benchmark::State& s) { SqliteWalk(s, "SELECT record FROM customer ORDER BY number DESC"); });
  add("sqlite/next_by_name", [](benchmark::State& s) {
    // Adding rowid puts records with the same name in insertion order, so the order of the 20
    // duplicates is fixed.
    SqliteWalk(s, "SELECT record FROM customer ORDER BY name, rowid");
  });
  add("sqlite/step_physical",
      [](benchmark::State& s) { SqliteWalk(s, "SELECT record FROM customer ORDER BY rowid"); });
  add("sqlite/update", SqliteUpdate);
  add("sqlite/delete", SqliteDelete);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Runs after both delete phases have closed their files.
  std::filesystem::remove_all(Folder());
  return 0;
}
