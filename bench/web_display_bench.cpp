// The browser display's latency: from a key event arriving at the server to the frame that
// shows its effect, over 1,000 keystrokes typed into an edit control. A WebSocket client
// on its own thread plays the page; this thread runs the message loop as the program does.
// The time is taken by the client from sending the key to receiving the frame, so it
// holds the server's whole path (parse, post, loop, paint, compose, PNG, send) plus two
// trips over loopback: an upper bound of what is asked.
#include <benchmark/benchmark.h>

#include <utility>  // before asio: its coroutine header needs std::exchange
#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/web/web_display.h"
#include "platform/win/controls_def.h"
#include "platform/win/window.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using Clock = std::chrono::steady_clock;

constexpr int kKeystrokes = 1000;

LRESULT FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return DefWindowProc(hwnd, msg, wParam, lParam); }

struct Typist {
  std::string port;
  std::string token;
  std::vector<double> latencies_ms;
  std::atomic<bool> done{false};
  int scale = 1;  // device pixels per desktop pixel the page asks for
  std::string error;

  void Run() {
    try {
      asio::io_context io;
      asio::ip::tcp::socket socket(io);
      socket.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(std::stoi(port))});
      socket.set_option(asio::ip::tcp::no_delay(true));
      websocket::stream<asio::ip::tcp::socket> ws(std::move(socket));
      ws.set_option(websocket::stream_base::decorator([this](websocket::request_type& request) {
        request.set(beast::http::field::origin, "http://127.0.0.1:" + port);
      }));
      ws.handshake("127.0.0.1:" + port, "/ws?token=" + token);
      ws.text(true);
      ws.write(asio::buffer("sz 800 600 " + std::to_string(scale)));
      beast::flat_buffer buffer;
      auto next_frame = [&] {
        while (true) {
          buffer.clear();
          ws.read(buffer);
          if (ws.got_binary()) return;
        }
      };
      // After its frames, each change brings the window tree (the edit's new value): read
      // up to it, so that every keystroke starts with nothing of the one before in flight.
      auto rest_of_change = [&] {
        while (true) {
          buffer.clear();
          ws.read(buffer);
          if (ws.got_text() && beast::buffers_to_string(buffer.data()).find("\"tree\"") != std::string::npos) return;
        }
      };
      next_frame();  // the whole desktop
      rest_of_change();
      for (int i = 0; i < kKeystrokes; ++i) {
        const int vk = 'A' + i % 26;
        const std::string down = "kd " + std::to_string(vk) + " " + std::to_string(vk + 32) + " 0";
        const Clock::time_point sent = Clock::now();
        ws.write(asio::buffer(down));
        next_frame();
        latencies_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        rest_of_change();
        ws.write(asio::buffer("ku " + std::to_string(vk) + " 0"));
      }
      done = true;
      ws.write(asio::buffer(std::string("mm 1 1 0")));  // wakes the loop to see `done`
      ws.close(websocket::close_code::normal);
    } catch (const std::exception& e) {
      error = e.what();
      done = true;
      InputEvent wake;
      wake.kind = InputEvent::Kind::MouseMove;
      PostInputEvent(wake);
    }
  }
};

void BM_KeyToFrame(benchmark::State& state) {
  WNDCLASS wc;
  wc.lpfnWndProc = FrameProc;
  wc.lpszClassName = "WebBenchFrame";
  RegisterClass(&wc);
  std::string address;
  std::string error;
  if (!zan::web::StartWebDisplay(std::string(), &address, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // A maximised window, as the program's main window is: the window manager reports the
  // whole of it after each paint, and the display has to find the few pixels that changed.
  HWND frame = CreateWindow("WebBenchFrame", "Typing", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0, 800, 600, 0, 0,
                            GetProgramInstance(), nullptr);
  ShowWindow(frame, SW_SHOWMAXIMIZED);
  HWND edit = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 400, 24, frame,
                           static_cast<HMENU>(1), GetProgramInstance(), nullptr);
  SetFocus(edit);

  for (auto _ : state) {
    Typist typist;
    typist.scale = static_cast<int>(state.range(0));
    const std::size_t colon = address.rfind(':');
    const std::size_t slash = address.find('/', colon);
    typist.port = address.substr(colon + 1, slash - colon - 1);
    typist.token = address.substr(address.find("token=") + 6);
    SetIdleHook([&typist] {
      zan::web::RunWebDisplayIdleWork();
      if (typist.done) PostQuitMessage(0);
    });
    std::thread client([&typist] { typist.Run(); });
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    client.join();
    if (!typist.error.empty()) {
      state.SkipWithError(typist.error.c_str());
      break;
    }
    std::vector<double> sorted = typist.latencies_ms;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    const double p95 = sorted[sorted.size() * 95 / 100];
    state.counters["median_ms"] = median;
    state.counters["p95_ms"] = p95;
    state.counters["max_ms"] = sorted.back();
    std::printf("key to frame over %zu keystrokes at scale %d: median %.3f ms, p95 %.3f ms, max %.3f ms\n",
                sorted.size(), typist.scale, median, p95, sorted.back());
  }
  DestroyWindow(frame);
  zan::web::StopWebDisplay();
}
// At scale 1 and at 2 (a high-density screen: four times the pixels to compose and send).
BENCHMARK(BM_KeyToFrame)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
