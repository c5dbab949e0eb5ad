#include "tests/locking/model_crash.h"

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <set>

#include "platform/dos/dos.h"
#include "platform/dos/fault_injection.h"
#include "platform/win/message_box.h"
#include "storage/file_spec_text.h"
#include "storage/keyed_file_check.h"
#include "storage/page_check.h"
#include "storage/recmgr.h"
#include "storage/transaction_recovery.h"

namespace zan::crash_model {
namespace {

using Record = std::vector<uint8_t>;
using Records = std::vector<Record>;  // kept sorted: the order of equal keys is no concern
using Model = std::vector<Records>;   // per file

struct FileShape {
  const char* name;
  const char* spec;
};

// LEDGER: unique key 0, a unique modifiable code, two keys with duplicates. NOTES:
// variable-length records. LINES: key 0 with duplicates and modifiable.
const FileShape kFiles[] = {
    {"C:\\LEDGER.DAT", "reclen=48 keys=1:8:z,9:12:z:dup:mod,21:4:u:dup:mod,25:8:z:mod"},
    {"C:\\NOTES.DAT", "reclen=0 var=1 keys=1:8:z,9:6:z:dup:mod"},
    {"C:\\LINES.DAT", "reclen=24 keys=1:6:z:dup:mod,7:4:u:dup"},
};
constexpr size_t kFileCount = std::size(kFiles);
constexpr int kLedgerKeys = 400, kNoteKeys = 400, kLineKeys = 60, kCodes = 900;

using Random = std::mt19937;

int below(Random& r, int n) { return static_cast<int>(r() % static_cast<uint32_t>(n)); }

void put_text(Record& r, size_t at, const char* format, int n) {
  char text[32];
  const int length = std::snprintf(text, sizeof text, format, n);
  std::memcpy(r.data() + at, text, static_cast<size_t>(length));
}

void fill(Random& random, Record& r, size_t from) {
  for (size_t i = from; i < r.size(); ++i) r[i] = static_cast<uint8_t>('a' + below(random, 26));
}

// A record of file f: key 0 from its pool, the other keys drawn.
Record make_record(Random& random, size_t f, int key0, int code) {
  switch (f) {
    case 0: {
      Record r(48, 0);
      put_text(r, 0, "L%05d", key0);
      put_text(r, 8, "name%02d", below(random, 30));
      const uint32_t group = static_cast<uint32_t>(below(random, 10));
      std::memcpy(r.data() + 20, &group, 4);
      put_text(r, 24, "C%05d", code);
      fill(random, r, 33);
      return r;
    }
    case 1: {
      Record r(static_cast<size_t>(16 + below(random, 580)), 0);
      put_text(r, 0, "T%05d", key0);
      put_text(r, 8, "g%02d", below(random, 12));
      fill(random, r, 14);
      return r;
    }
    default: {
      Record r(24, 0);
      put_text(r, 0, "K%03d", key0);
      const uint32_t group = static_cast<uint32_t>(below(random, 8));
      std::memcpy(r.data() + 6, &group, 4);
      fill(random, r, 10);
      return r;
    }
  }
}

int pool_of(size_t f) { return f == 0 ? kLedgerKeys : f == 1 ? kNoteKeys : kLineKeys; }

bool open_file(PositionBlock& block, size_t f, int mode) {
  if (!SetFileName(block, kFiles[f].name)) return false;
  uint8_t identity[2] = {1, 0};
  return RECMGR(kOpOpen, block, identity, 2, static_cast<int16_t>(mode)) == kStatusSuccess;
}

uint16_t call(uint16_t op, PositionBlock& block, Record& buffer, int key = 0) {
  return RECMGR(op, block, buffer.data(), static_cast<uint16_t>(std::min<size_t>(buffer.size(), 0xFFFF)),
                static_cast<int16_t>(key));
}

// ---- the model and the files ------------------------------------------------------------

// Builds a new model and its files: the records of the model, inserted in random order
// with others that are deleted again (freed space and merged nodes inside the files).
std::optional<Model> build(const std::filesystem::path& folder, Random& random, std::string* why) {
  Model model(kFileCount);
  for (size_t f = 0; f < kFileCount; ++f) {
    std::filesystem::remove(folder / (kFiles[f].name + 3));
    std::string error;
    std::optional<FileSpec> spec = ParseFileSpecText(kFiles[f].spec, &error);
    PositionBlock block;
    if (!spec || !SetFileName(block, kFiles[f].name)) {
      *why = "bad spec " + error;
      return std::nullopt;
    }
    block.spec = *spec;
    if (RECMGR(kOpCreate, block, nullptr, 0, 0) != kStatusSuccess || !open_file(block, f, kOpenExclusive)) {
      *why = std::string("cannot create ") + kFiles[f].name;
      return std::nullopt;
    }
    // Unique key 0 values (and codes) for the first two files, any for LINES.
    std::vector<int> keys(static_cast<size_t>(pool_of(f)));
    for (size_t i = 0; i < keys.size(); ++i) keys[i] = static_cast<int>(i);
    std::shuffle(keys.begin(), keys.end(), random);
    std::vector<int> codes(kCodes);
    for (size_t i = 0; i < codes.size(); ++i) codes[i] = static_cast<int>(i);
    std::shuffle(codes.begin(), codes.end(), random);
    const size_t kept = f == 2 ? 180 : 110 + static_cast<size_t>(below(random, 100));
    const size_t junk = 60 + static_cast<size_t>(below(random, 80));
    std::vector<std::pair<Record, bool>> inserts;  // record, stays
    for (size_t i = 0; i < kept + junk; ++i) {
      const int key0 = f == 2 ? below(random, kLineKeys) : keys[i % keys.size()];
      if (f != 2 && i >= keys.size()) break;
      inserts.emplace_back(make_record(random, f, key0, codes[i % codes.size()]), i < kept);
    }
    for (auto& [record, stays] : inserts) {
      if (call(kOpInsert, block, record) != kStatusSuccess) {
        *why = std::string("model insert failed in ") + kFiles[f].name;
        return std::nullopt;
      }
    }
    for (auto& [record, stays] : inserts) {
      if (stays) {
        model[f].push_back(record);
        continue;
      }
      // Delete this very record: the first of its key 0 group that equals it.
      Record buffer(0xFFFF, 0);
      std::copy(record.begin(), record.end(), buffer.begin());
      uint16_t s = call(kOpGetEqual, block, buffer);
      while (s == kStatusSuccess && !std::equal(record.begin(), record.end(), buffer.begin()))
        s = call(kOpGetNext, block, buffer);
      if (s != kStatusSuccess || RECMGR(kOpDelete, block, nullptr, 0, 0) != kStatusSuccess) {
        *why = std::string("model delete failed in ") + kFiles[f].name;
        return std::nullopt;
      }
    }
    std::sort(model[f].begin(), model[f].end());
    if (RECMGR(kOpClose, block, nullptr, 0, 0) != kStatusSuccess) {
      *why = "close failed";
      return std::nullopt;
    }
  }
  return model;
}

// The files' records (read-only opens); nothing when one cannot be opened.
std::optional<Model> read_files() {
  Model now(kFileCount);
  for (size_t f = 0; f < kFileCount; ++f) {
    PositionBlock block;
    if (!open_file(block, f, kOpenReadOnly)) return std::nullopt;
    Record buffer(0xFFFF, 0);
    for (uint16_t op = kOpGetFirst; call(op, block, buffer) == kStatusSuccess; op = kOpGetNext)
      now[f].emplace_back(buffer.begin(), buffer.begin() + block.data_length);
    (void)RECMGR(kOpClose, block, nullptr, 0, 0);
    std::sort(now[f].begin(), now[f].end());
  }
  return now;
}

// Every file passes the structural check with its own key orders.
std::string unsound(const std::filesystem::path& folder) {
  for (size_t f = 0; f < kFileCount; ++f) {
    FileSpec spec{};
    if (ReadKeyedFileSpec(kFiles[f].name, &spec) != kStatusSuccess)
      return std::string(kFiles[f].name) + ": specification unreadable";
    const pf::CheckResult r =
        pf::CheckPhysicalFile((folder / (kFiles[f].name + 3)).string(), KeyedFileCompares(spec));
    if (!r.readable) return std::string(kFiles[f].name) + ": unreadable";
    if (!r.faults.empty()) return std::string(kFiles[f].name) + ": " + r.faults[0];
  }
  return "";
}

// ---- the transaction ------------------------------------------------------------------------

// Random operations over the three open files: every keyed get, inserts (some under a
// taken key, some with a taken code), updates in place and of every key (some refused),
// deletes (some without a current record), bursts on one key.
class Workload {
 public:
  Workload(uint32_t seed, std::vector<PositionBlock*> blocks)
      : random_(seed), blocks_(std::move(blocks)), last_(kFileCount) {}

  int failures() const { return failures_; }

  void step() {
    const size_t f = static_cast<size_t>(below(random_, static_cast<int>(kFileCount)));
    const int what = below(random_, 100);
    if (what < 22) return get_key0(f);
    if (what < 30) return get_other(f);
    if (what < 50) return insert(f, make_record(random_, f, below(random_, pool_of(f)), below(random_, kCodes)));
    if (what < 70) return update(f);
    if (what < 84) return remove(f);
    if (what < 92) return burst(f);
    // A get of a missing key, then the change after it.
    Record key = make_record(random_, f, pool_of(f) + 5, 0);
    (void)get(f, kOpGetEqual, key, 0);
    if (below(random_, 2)) remove(f); else update(f);
  }

 private:
  uint16_t get(size_t f, uint16_t op, const Record& key, int key_number) {
    Record buffer(0xFFFF, 0);
    std::copy(key.begin(), key.end(), buffer.begin());
    const uint16_t s = call(op, *blocks_[f], buffer, key_number);
    if (s == kStatusSuccess) last_[f].assign(buffer.begin(), buffer.begin() + blocks_[f]->data_length);
    return s;
  }
  void get_key0(size_t f) {
    static const uint16_t ops[] = {kOpGetEqual, kOpGetEqual, kOpGetGreaterOrEqual, kOpGetLess,
                                   kOpGetLessOrEqual, kOpGetGreater};
    const uint16_t op = ops[below(random_, 6)];
    (void)get(f, op + (below(random_, 4) == 0 ? kLockBias : 0),
              make_record(random_, f, below(random_, pool_of(f) + 20), 0), 0);
  }
  void get_other(size_t f) {
    static const uint16_t ops[] = {kOpGetNext, kOpGetPrevious, kOpGetFirst, kOpGetLast};
    const int key_number = below(random_, f == 0 ? 4 : 2);
    if (below(random_, 2)) {
      (void)get(f, ops[below(random_, 4)], {}, key_number);
    } else {
      Record r = make_record(random_, f, below(random_, pool_of(f)), below(random_, kCodes));
      (void)get(f, kOpGetEqual, r, key_number);
    }
  }
  void count(uint16_t s) {
    if (s != kStatusSuccess) ++failures_;
  }
  void insert(size_t f, Record r) {
    count(RECMGR(kOpInsert, *blocks_[f], r.data(), static_cast<uint16_t>(r.size()), 0));
  }
  void update(size_t f) {
    Record r = last_[f].empty() ? make_record(random_, f, 0, 0) : last_[f];
    switch (below(random_, 6)) {
      case 0: fill(random_, r, r.size() - 4); break;  // in place
      case 1:                                         // a key with duplicates
        if (f == 0) put_text(r, 8, "name%02d", below(random_, 30));
        else if (f == 1) put_text(r, 8, "g%02d", below(random_, 12));
        else r[6] = static_cast<uint8_t>(below(random_, 8));
        break;
      case 2:  // the unique code, LINES' key 0 (both modifiable), NOTES' length
        if (f == 0) put_text(r, 24, "C%05d", below(random_, kCodes));
        else if (f == 1) r.resize(static_cast<size_t>(16 + below(random_, 580)), 'x');
        else put_text(r, 0, "K%03d", below(random_, kLineKeys));
        break;
      case 3:  // key 0 of LEDGER and NOTES may not change: refused
        if (f != 2) put_text(r, 0, f == 0 ? "L%05d" : "T%05d", below(random_, pool_of(f)));
        break;
      default: fill(random_, r, r.size() / 2); break;
    }
    const uint16_t s = RECMGR(kOpUpdate, *blocks_[f], r.data(), static_cast<uint16_t>(r.size()), 0);
    count(s);
    if (s == kStatusSuccess) last_[f] = r;
  }
  void remove(size_t f) { count(RECMGR(kOpDelete, *blocks_[f], nullptr, 0, 0)); }
  // One key changed several times: insert, delete, insert again, update twice.
  void burst(size_t f) {
    const int key0 = below(random_, pool_of(f));
    Record r = make_record(random_, f, key0, below(random_, kCodes));
    insert(f, r);
    if (get(f, kOpGetEqual, r, 0) == kStatusSuccess) remove(f);
    insert(f, make_record(random_, f, key0, below(random_, kCodes)));
    for (int i = 0; i < 2; ++i)
      if (get(f, kOpGetEqual, r, 0) == kStatusSuccess) update(f);
  }

  Random random_;
  std::vector<PositionBlock*> blocks_;
  std::vector<Record> last_;
  int failures_ = 0;
};

// The copy: opens the files exclusive, begins, works, tells the parent ('B' after
// Begin, 'D', its failure count and how long its work took after the last operation)
// and waits to be killed.
// With a stop plan it is stopped by the seam instead; a copy that gets to the end then
// leaves its transaction open as a crash would.
[[noreturn]] void run_copy(uint32_t seed, int ops, int report_fd, const dos::FaultPlan* plan) {
  std::vector<std::unique_ptr<PositionBlock>> owned;
  std::vector<PositionBlock*> blocks;
  for (size_t f = 0; f < kFileCount; ++f) {
    owned.push_back(std::make_unique<PositionBlock>());
    if (!open_file(*owned.back(), f, kOpenExclusive)) ::_exit(10);
    blocks.push_back(owned.back().get());
  }
  if (plan) dos::SetFaultPlan(*plan);
  PositionBlock t;
  if (RECMGR(kOpBeginTransaction, t, nullptr, 0, 0) != kStatusSuccess) ::_exit(11);
  (void)!::write(report_fd, "B", 1);
  const auto start = std::chrono::steady_clock::now();
  Workload work(seed, blocks);
  for (int i = 0; i < ops; ++i) work.step();
  const int failures = work.failures();
  const int64_t took = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::steady_clock::now() - start).count();
  (void)!::write(report_fd, "D", 1);
  (void)!::write(report_fd, &failures, sizeof failures);
  (void)!::write(report_fd, &took, sizeof took);
  if (plan) {
    ::_exit(0);
  }
  for (;;) ::pause();
}

struct Child {
  pid_t pid = -1;
  int from = -1;
};

Child start_copy(uint32_t seed, int ops, const dos::FaultPlan* plan) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    run_copy(seed, ops, fds[1], plan);
  }
  ::close(fds[1]);
  return {pid, fds[0]};
}

int join(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool read_byte(int fd, char* c) { return ::read(fd, c, 1) == 1; }

// ---- recovery ----------------------------------------------------------------------------

struct Recovered {
  bool answered_success = false;
  bool trashed_shown = false;
  std::string output;
};

// The data tool's `recover` in the company folder, a process of its own.
Recovered recover_with_tool(const Options& o) {
  const std::string command = "cd '" + o.folder.string() + "' && printf 'recover\\n' | '" + o.tool +
                              "' call --answer OK 2>&1";
  Recovered r;
  FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return r;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) r.output.append(buffer, n);
  (void)::pclose(p);
  std::string last = r.output;
  while (!last.empty() && last.back() == '\n') last.pop_back();
  last = last.substr(last.rfind('\n') == std::string::npos ? 0 : last.rfind('\n') + 1);
  r.answered_success = last == "0";
  r.trashed_shown = r.output.find("Transaction file trashed") != std::string::npos;
  return r;
}

// A recovery in a child stopped by the seam at its mutating call `at`; answers whether
// it was stopped.
bool stopped_recovery(uint64_t at) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    dos::SetFaultPlan({dos::FaultKind::kStop, at, 0});
    ::_exit(RecoverInterruptedTransaction() ? 0 : 1);
  }
  return join(pid) == 128 + SIGKILL;
}

class Trials {
 public:
  explicit Trials(const Options& o) : o_(o), random_(o.seed) {}

  Tally run() {
    if (!rebuild()) return tally_;
    calibrate();
    for (int i = 0; i < o_.kill_trials; ++i) {
      if (i > 0 && o_.new_model_every > 0 && i % o_.new_model_every == 0 && !rebuild()) break;
      kill_trial();
    }
    for (int i = 0; i < o_.stop_transactions; ++i) {
      if (!rebuild()) break;
      stop_trials();
    }
    return tally_;
  }

 private:
  bool rebuild() {
    std::string why;
    std::optional<Model> m = build(o_.folder, random_, &why);
    if (!m) {
      fault("cannot build the model: " + why);
      return false;
    }
    model_ = *m;
    return true;
  }

  void fault(const std::string& what) {
    if (tally_.faults.size() < 20) tally_.faults.push_back(what);
    if (o_.verbose) std::fprintf(stderr, "[ model    ] %s\n", what.c_str());
  }

  // The length of one transaction's work, for the kill times.
  void calibrate() {
    const uint32_t seed = random_();
    const auto start = std::chrono::steady_clock::now();
    Child c = start_copy(seed, o_.ops_per_transaction, nullptr);
    char b = 0;
    while (read_byte(c.from, &b) && b != 'D') {
    }
    work_ = std::chrono::steady_clock::now() - start;
    ::kill(c.pid, SIGKILL);
    (void)join(c.pid);
    ::close(c.from);
    judge("calibration", false);
  }

  void kill_trial() {
    const uint32_t seed = random_();
    const int ops = o_.ops_per_transaction * (40 + below(random_, 121)) / 100;
    // Kill times spread over the work and a little beyond it (idle).
    const auto delay = std::chrono::duration_cast<std::chrono::microseconds>(
        work_ * (static_cast<double>(ops) / o_.ops_per_transaction) *
        (below(random_, 1250) / 1000.0));
    Child c = start_copy(seed, ops, nullptr);
    char b = 0;
    if (!read_byte(c.from, &b) || b != 'B') {
      ::kill(c.pid, SIGKILL);
      fault("copy did not begin: exit " + std::to_string(join(c.pid)));
      ::close(c.from);
      return;
    }
    timespec ts{static_cast<time_t>(delay.count() / 1000000), static_cast<long>(delay.count() % 1000000) * 1000};
    ::nanosleep(&ts, nullptr);
    ::kill(c.pid, SIGKILL);
    (void)join(c.pid);
    int failures = 0;
    int64_t took = 0;
    const bool idle = read_byte(c.from, &b) && b == 'D' &&
                      ::read(c.from, &failures, sizeof failures) == sizeof failures &&
                      ::read(c.from, &took, sizeof took) == sizeof took;
    // The machine's pace changes (other work on it): the kill times follow the work as
    // it was last measured.
    if (idle && ops > 0)
      work_ = (work_ + std::chrono::microseconds(took * o_.ops_per_transaction / ops)) / 2;
    ::close(c.from);
    ++(idle ? tally_.killed_idle : tally_.killed_working);
    tally_.failed_ops += failures;
    judge("kill seed " + std::to_string(seed) + " ops " + std::to_string(ops), true);
  }

  // A small transaction stopped at each of its mutating calls; every third point also
  // stops the recovery once.
  void stop_trials() {
    const uint32_t seed = random_();
    for (uint64_t at = 1;; ++at) {
      const dos::FaultPlan plan{dos::FaultKind::kStop, at, 0};
      Child c = start_copy(seed, o_.stop_ops, &plan);
      const int code = join(c.pid);
      ::close(c.from);
      if (code == 0) {
        judge("stop past the end at " + std::to_string(at), true);
        break;
      }
      if (code != 128 + SIGKILL && code != 11) {
        fault("stopped copy exited " + std::to_string(code));
        break;
      }
      ++tally_.stopped_at_call;
      if (at % 3 == 0 && std::filesystem::exists(o_.folder / "DONOTUSE.TRN") &&
          stopped_recovery(1 + at % 17))
        ++tally_.recovery_stops;
      judge("stop at " + std::to_string(at) + " seed " + std::to_string(seed), true);
      if (at > 20000) break;
    }
  }

  // Recovers (when a control file is left) and compares with the model.
  void judge(const std::string& what, bool counted) {
    if (counted) ++tally_.trials;
    const bool left = std::filesystem::exists(o_.folder / "DONOTUSE.TRN");
    Recovered r;
    if (left) r = recover_with_tool(o_);
    const bool still_left = std::filesystem::exists(o_.folder / "DONOTUSE.TRN");
    std::optional<Model> now = still_left ? std::nullopt : read_files();
    const std::string faults = still_left ? "" : unsound(o_.folder);
    const bool same = now && *now == model_ && faults.empty();
    if (!left || r.answered_success) {
      if (same) {
        if (counted) ++tally_.restored;
        return;
      }
      if (counted) {
        ++tally_.damaged;
        if (left) ++tally_.reported_wrongly;
      }
      fault(what + ": files differ from the model after a recovery that answered success" +
            (faults.empty() ? "" : " (" + faults + ")"));
    } else {
      if (counted) ++tally_.reported;
      if (!r.trashed_shown || !still_left)
        fault(what + ": recovery answered failure without its message or left no control file");
      else
        fault(what + ": recovery reported a failure: " + r.output.substr(0, 300));
    }
    // Whatever happened, go on from a fresh model.
    std::filesystem::remove(o_.folder / "DONOTUSE.TRN");
    (void)rebuild();
  }

  const Options& o_;
  Random random_;
  Model model_;
  Tally tally_;
  std::chrono::steady_clock::duration work_{};
};

}  // namespace

Tally RunTrials(const Options& options) {
  std::filesystem::remove_all(options.folder);
  std::filesystem::create_directories(options.folder);
  dos::ResetDrives();
  if (dos::Failed(dos::MapDrive('C', options.folder.string()))) {
    Tally t;
    t.faults.push_back("cannot map drive C:");
    return t;
  }
  MessageBoxPresenter previous = SetMessageBoxPresenter(
      [](HWND, const std::string&, const std::string&, UINT style) { return DefaultMessageBoxAnswer(style); });
  Tally tally = Trials(options).run();
  SetMessageBoxPresenter(previous);
  return tally;
}

std::string Describe(const Tally& t) {
  char line[400];
  std::snprintf(line, sizeof line,
                "%d trials (%d killed working, %d killed idle, %d stopped at a call, %d recovery "
                "stops; %d failed operations in idle-killed transactions): %d restored, %d reported, "
                "%d damaged, %d reported wrongly",
                t.trials, t.killed_working, t.killed_idle, t.stopped_at_call, t.recovery_stops,
                t.failed_ops, t.restored, t.reported, t.damaged, t.reported_wrongly);
  return line;
}

}  // namespace zan::crash_model
