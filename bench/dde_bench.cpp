// DDE: BALANCE of one account by key over a chart of 1,000 accounts.
//  - InProcess: a client window of this process and the server's conversation window, as
//    the program's own message loop delivers them (no socket).
//  - Bridge/N: N connections to a real headless program's local bridge, one request at a
//    time on each; p50 and p99 are the request latencies in microseconds.
// Run: build/bench/bench_dde_bench (it makes its data under the temporary folder).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "dde/dde.h"
#include "platform/dde_bridge/local_socket.h"
#include "platform/dos/dos.h"
#include "platform/win/atoms.h"
#include "platform/win/dde.h"
#include "platform/win/memory.h"
#include "platform/win/profile.h"
#include "platform/win/window.h"
#include "shell/app_state.h"
#include "shell/first_run.h"
#include "storage/data_access.h"
#include "tests/support/acme_company.h"
#include "tests/support/program_process.h"

namespace {

// The key cycle in account() depends on this count: the 996 made accounts come first, and the last
// four indexes stand for ACME's own.
constexpr int kAccounts = 1000;  // ACME's four and 996 more
// Set once the headless program is up, so that main can tell whether there is one to stop; asking
// program() instead would start it when only InProcess was chosen.
bool g_program_started = false;

// Root, config and the bridge's socket all lie under base, so removing base clears up the whole
// run.
struct Data {
  std::string base, root, config;
};

// Made on the first call and shared by both benchmarks. The static's initialisation runs once even
// when several Bridge threads arrive together; the others wait for it.
const Data& data() {
  static Data d = [] {
    Data made;
    // The process id keeps two benches running at once out of each other's folder.
    made.base = (std::filesystem::temp_directory_path() / ("zan-dde-bench-" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(made.base);
    made.root = made.base + "/root";
    made.config = made.base + "/config";
    std::string error;
    if (!zan::PrepareFirstRun(made.root, made.config, &error)) std::abort();
    SetProfileFolder(made.config);
    zan::DbInitialise();
    zan::dos::ResetDrives();
    (void)zan::dos::MapDrive('C', made.root);
    (void)zan::dos::SetCurrentDrive('C');
    if (!zan::testing::MakeAcmeCompany("C:\\ZAN\\ACME", kAccounts - 4)) std::abort();
    (void)zan::dos::ChangeDirectory("C:\\");
    return made;
  }();
  return d;
}

// Index to account key: 0 gives "5000", 995 gives "5995", and 996 to 999 all give "1000".
std::string account(int i) { return i < 996 ? std::to_string(5000 + i) : "1000"; }

// ---- in process ------------------------------------------------------------------------

std::string g_reply;
bool g_answered = false;

// Passes the DDE message range to the program's own handler, so this bare window can stand in for
// the main window when the conversation is opened.
LRESULT server_main(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg >= WM_DDE_INITIATE && msg <= WM_DDE_EXECUTE) return zan::DdeMainWindowMessage(hwnd, msg, wParam, lParam);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND g_server = 0;
// The client's half of the conversation. It takes the server window from the first
// acknowledgement, then turns each answer into g_reply and g_answered, which the loop in InProcess
// waits on. The receiver of an answer owns its atoms and its data block, so every branch releases
// them; otherwise they would pile up over the iterations.
LRESULT client(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const DdeParams p = UnpackDdeParams(lParam);
  // Must come before the other WM_DDE_ACK branch: while g_server is 0 the message answers
  // INITIATE, and its two halves are the application and topic atoms.
  if (msg == WM_DDE_ACK && g_server == 0) {
    g_server = static_cast<HWND>(wParam);
    GlobalDeleteAtom(p.low);
    GlobalDeleteAtom(p.high);
    return 0;
  }
  if (msg == WM_DDE_DATA) {
    DdeData d;
    // The text is copied out before the block is freed on the next line.
    if (ReadDdeDataBlock(p.low, &d)) g_reply = d.value;
    GlobalFree(p.low);
    GlobalDeleteAtom(p.high);
    g_answered = true;
    return 0;
  }
  // An acknowledgement in place of data also ends the wait, but leaves g_reply empty, which the
  // check after the loop reports.
  if (msg == WM_DDE_ACK) {
    GlobalDeleteAtom(p.high);
    g_answered = true;
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void InProcess(benchmark::State& state) {
  (void)data();
  zan::LoadDataFileNames();
  WriteProfileString("ZAN", "DATAPATH", "C:\\ZAN");
  zan::FileHandle options = zan::kNoFileHandle;  // a shared open: shared access is then active
  if (!zan::DbOpen(&options, "C:\\ZAN\\ACME\\GENERAL.DAT", zan::OpenMode::kShared)) std::abort();
  zan::DbClose(&options);
  if (!zan::StartDdeServer(GetProgramInstance())) std::abort();
  WNDCLASS wc;
  wc.lpfnWndProc = server_main;
  wc.lpszClassName = "BenchMain";
  RegisterClass(&wc);
  WNDCLASS wk;
  wk.lpfnWndProc = client;
  wk.lpszClassName = "BenchClient";
  RegisterClass(&wk);
  const HWND main = CreateWindow("BenchMain", "main", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
  const HWND me = CreateWindow("BenchClient", "bench", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
  g_server = 0;  // each run of the benchmark opens its own conversation
  const ATOM app = GlobalAddAtom("ZAN"), topic = GlobalAddAtom("ACME");
  // Sent, not posted: the client must have had the acknowledgement and set g_server by the time
  // this returns, as the check below requires.
  SendMessage(main, WM_DDE_INITIATE, me, PackDdeParams(app, topic));
  GlobalDeleteAtom(app);
  GlobalDeleteAtom(topic);
  if (g_server == 0) std::abort();
  int i = 0;
  for (auto _ : state) {
    g_reply.clear();
    const std::string item = "FILE=CHART,KEY=" + account(i++ % kAccounts) + ",FIELD=BALANCE";
    g_answered = false;
    // The item atom is added anew for each request; the client deletes it when the answer brings
    // it back.
    PostMessage(g_server, WM_DDE_REQUEST, me, PackDdeParams(kCfText, GlobalAddAtom(item.c_str())));
    // PeekMessage does not block, so the loop ends either with the answer or with an empty queue,
    // which counts as no answer.
    for (MSG m; !g_answered && PeekMessage(&m, 0, 0, 0, PM_REMOVE);) DispatchMessage(&m);
    if (!g_answered) {
      state.SkipWithError("no answer");
      break;
    }
    benchmark::DoNotOptimize(g_reply);
  }
  // g_reply is cleared before each request, so this looks at the last reply. Its final two
  // characters are left off before the error test.
  if (g_reply.empty() || zan::IsDdeErrorText(g_reply.substr(0, g_reply.size() - 2))) state.SkipWithError(g_reply.c_str());
  state.SetItemsProcessed(state.iterations());
  PostMessage(g_server, WM_DDE_TERMINATE, me, 0);
  // Lets the server's window handle the terminate before the two windows are destroyed.
  for (MSG m; PeekMessage(&m, 0, 0, 0, PM_REMOVE);) DispatchMessage(&m);
  DestroyWindow(me);
  DestroyWindow(main);
}
BENCHMARK(InProcess)->Unit(benchmark::kMicrosecond);

// ---- through the bridge ---------------------------------------------------------------

struct Program {
  std::unique_ptr<zan::testing::RunningProgram> running;
  std::string socket;
  std::string quit;
};

Program& program() {
  static Program p = [] {
    Program made;
    const Data& d = data();
    std::filesystem::create_directories(d.base + "/run");
    std::filesystem::permissions(d.base + "/run", std::filesystem::perms::owner_all);
    made.socket = d.base + "/run/dde.sock";
    made.quit = d.base + "/quit";
    // The plain headless program (no robot in its idle loop), as a user's would run.
    made.running = std::make_unique<zan::testing::RunningProgram>(std::vector<std::string>{
        zan::testing::BuiltProgram("zantrel"), "--headless", "--root", d.root, "--config", d.config,
        "--dde-socket", made.socket});
    // The socket's path appears only once the program has started its bridge; connecting earlier
    // would fail.
    if (!zan::testing::WaitForPath(made.socket)) std::abort();
    g_program_started = true;
    return made;
  }();
  return p;
}

struct Connection {
  int fd = -1;
  std::unique_ptr<zan::bridge::LineReader> reader;
  bool open(const std::string& socket) {
    std::string error, line;
    fd = zan::bridge::ConnectLocal(socket, &error);
    if (fd < 0) return false;
    reader = std::make_unique<zan::bridge::LineReader>(fd);
    // The bridge speaks first: its opening line is read before INITIATE is sent.
    if (!reader->ReadLine(&line) || !zan::bridge::WriteAll(fd, "INITIATE ZAN ACME\n")) return false;
    while (reader->ReadLine(&line) && line.rfind("OK", 0) != 0) {
    }
    return true;
  }
  bool request(const std::string& key) {
    std::string line, bytes;
    if (!zan::bridge::WriteAll(fd, "REQUEST 1 FILE=CHART,KEY=" + key + ",FIELD=BALANCE\n")) return false;
    if (!reader->ReadLine(&line) || line.rfind("DATA 1 ", 0) != 0) return false;
    // "DATA 1 " is seven characters, so "DATA 1 12" announces 12 bytes. They are read though not
    // used, so that the next ReadLine starts at the next reply.
    return reader->ReadBytes(std::stoul(line.substr(7)), &bytes);
  }
  ~Connection() {
    if (fd >= 0) close(fd);
  }
};

// Guards g_latencies, which the benchmark's threads share; each gathers its own times in a local
// vector, so no lock falls inside the timed loop.
std::mutex g_latency_mutex;
std::vector<double> g_latencies;

void Bridge(benchmark::State& state) {
  const Program& p = program();
  Connection c;
  if (!c.open(p.socket)) {
    state.SkipWithError("no connection");
    return;
  }
  std::vector<double> mine;
  // Spreads the threads over the chart: four of them start at indexes 0, 97, 194 and 291.
  int i = static_cast<int>(state.thread_index()) * 97;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!c.request(account(i++ % kAccounts))) {
      state.SkipWithError("request failed");
      break;
    }
    mine.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  state.SetItemsProcessed(state.iterations());
  std::lock_guard<std::mutex> lock(g_latency_mutex);
  if (state.thread_index() == 0) g_latencies.clear();
  g_latencies.insert(g_latencies.end(), mine.begin(), mine.end());
  // The library adds up the counters of all threads, so only one thread may set the percentiles.
  if (!g_latencies.empty() && state.thread_index() == 0) {
    std::vector<double> sorted = g_latencies;
    std::sort(sorted.begin(), sorted.end());
    // With 1,000 sorted samples these are indexes 500 and 990; a single sample serves as both.
    state.counters["p50_us"] = sorted[sorted.size() / 2];
    state.counters["p99_us"] = sorted[sorted.size() * 99 / 100];
  }
}
// Real time, because a request is mostly spent waiting for another process, which this one's CPU
// time would not show.
BENCHMARK(Bridge)->Threads(1)->Threads(4)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The headless program would ask before a session end; the bench has no one to answer.
  if (g_program_started) program().running->Stop(SIGKILL);
  // Comes after the program is stopped, since its root, config and socket are in this folder.
  std::filesystem::remove_all(data().base);
  return 0;
}
