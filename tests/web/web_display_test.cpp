// The display in a running message loop with a page played by a socket client: the whole
// desktop on connect, a maximised window following the page's size, only the changed
// pixels after a keystroke, and the window tree after changes.
#include "platform/display/web/web_display.h"
#include "platform/gdi/surface.h"

#include <gtest/gtest.h>

#include <utility>  // before asio: its coroutine header needs std::exchange
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/display/display.h"
#include "platform/display/web/web_server.h"
#include "platform/win/controls_def.h"
#include "platform/win/window.h"

namespace zan::web {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;

LRESULT TopProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return DefWindowProc(hwnd, msg, wParam, lParam); }

uint32_t U32(const std::string& s, int offset) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(s[offset + i]);
  return v;
}

// The page: connects with the token from the address, then runs `script` on its own thread.
struct Page {
  websocket::stream<asio::ip::tcp::socket>* ws = nullptr;
  beast::flat_buffer buffer;

  // Reads until a message of the wanted kind: a frame's header, or a tree's JSON.
  FrameHeader Frame() {
    while (true) {
      buffer.clear();
      ws->read(buffer);
      if (ws->got_binary()) {
        const std::string m = beast::buffers_to_string(buffer.data());
        return FrameHeader{static_cast<int>(U32(m, 0)),  static_cast<int>(U32(m, 4)),  static_cast<int>(U32(m, 8)),
                           static_cast<int>(U32(m, 12)), static_cast<int>(U32(m, 16)), static_cast<int>(U32(m, 20)),
                           static_cast<int>(U32(m, 24))};
      }
    }
  }
  nlohmann::json Tree() {
    while (true) {
      buffer.clear();
      ws->read(buffer);
      if (ws->got_text()) {
        nlohmann::json j = nlohmann::json::parse(beast::buffers_to_string(buffer.data()));
        if (j["type"] == "tree") return j;
      }
    }
  }
  void Send(const std::string& text) { ws->write(asio::buffer(text)); }
};

// Runs the message loop on this thread while `script` plays the page.
void RunWithPage(const std::string& address, const std::function<void(Page&)>& script, std::string* failure) {
  std::atomic<bool> done{false};
  SetIdleHook([&done] {
    RunWebDisplayIdleWork();
    if (done) PostQuitMessage(0);
  });
  std::thread client([&] {
    try {
      const std::size_t colon = address.rfind(':');
      const std::string port = address.substr(colon + 1, address.find('/', colon) - colon - 1);
      asio::io_context io;
      asio::ip::tcp::socket socket(io);
      socket.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(std::stoi(port))});
      websocket::stream<asio::ip::tcp::socket> ws(std::move(socket));
      ws.set_option(websocket::stream_base::decorator(
          [&](websocket::request_type& r) { r.set(beast::http::field::origin, "http://127.0.0.1:" + port); }));
      ws.handshake("127.0.0.1:" + port, "/ws?token=" + address.substr(address.find("token=") + 6));
      ws.text(true);
      Page page;
      page.ws = &ws;
      script(page);
      ws.close(websocket::close_code::normal);
    } catch (const std::exception& e) {
      *failure = e.what();
    }
    done = true;
    InputEvent wake;
    wake.kind = InputEvent::Kind::MouseMove;
    PostInputEvent(wake);
  });
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  client.join();
  SetIdleHook([] { RunWebDisplayIdleWork(); });
}

TEST(WebDisplay, ThePageGetsTheDesktopItsSizeAndOnlyWhatChanged) {
  WNDCLASS wc;
  wc.lpfnWndProc = TopProc;
  wc.lpszClassName = "WebDisplayTop";
  RegisterClass(&wc);
  std::string address, error;
  ASSERT_TRUE(StartWebDisplay(std::string(), &address, &error)) << error;
  EXPECT_EQ(address.rfind("http://127.0.0.1:", 0), 0u);
  HWND top = CreateWindow("WebDisplayTop", "Main", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0, 300, 200, 0, 0,
                          GetProgramInstance(), nullptr);
  ShowWindow(top, SW_SHOWMAXIMIZED);
  HWND edit = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 200, 22, top,
                           static_cast<HMENU>(1), GetProgramInstance(), nullptr);
  SetFocus(edit);

  std::string failure;
  FrameHeader first, after_key;
  nlohmann::json tree;
  RunWithPage(address, [&](Page& page) {
    page.Send("sz 640 480");
    do first = page.Frame(); while (first.desktop_width != 640 || first.width != 640);
    page.Tree();  // the end of that change
    page.Send("kd 65 97 0");
    page.Send("ku 65 0");
    after_key = page.Frame();
    do tree = page.Tree(); while (tree.dump().find("\"value\":\"a\"") == std::string::npos);
  }, &failure);
  ASSERT_EQ(failure, "");

  EXPECT_EQ(first.x, 0);
  EXPECT_EQ(first.y, 0);
  EXPECT_EQ(first.height, 480) << "the page gets the whole desktop";
  RECT r{};
  GetWindowRect(top, &r);
  EXPECT_EQ(r.right - r.left, 640) << "the maximised window follows the page's size";
  EXPECT_EQ(r.bottom - r.top, 480);
  char text[8] = {};
  GetWindowText(edit, text, sizeof text);
  EXPECT_STREQ(text, "a");
  EXPECT_LT(after_key.width * after_key.height, 640 * 480 / 20) << "a keystroke sends only the pixels it changed";
  RECT edit_rect{};
  GetWindowRect(edit, &edit_rect);
  EXPECT_GE(after_key.x, edit_rect.left);
  EXPECT_LE(after_key.x + after_key.width, edit_rect.right);

  // The page lost its connection and comes back: it gets the whole desktop again.
  FrameHeader again;
  RunWithPage(address, [&](Page& page) {
    page.Send("sz 640 480");
    again = page.Frame();
  }, &failure);
  ASSERT_EQ(failure, "");
  EXPECT_EQ(again.width, 640);
  EXPECT_EQ(again.height, 480);

  // A high-density screen: the page asks for two device pixels per desktop pixel. The
  // desktop keeps its size in desktop pixels; the frames come at twice the detail.
  FrameHeader sharp, sharp_key;
  RunWithPage(address, [&](Page& page) {
    page.Send("sz 640 480 2");
    do sharp = page.Frame(); while (sharp.scale != 2 || sharp.width != 1280);
    page.Tree();
    page.Send("kd 66 98 0");
    page.Send("ku 66 0");
    sharp_key = page.Frame();
  }, &failure);
  ASSERT_EQ(failure, "");
  EXPECT_EQ(sharp.desktop_width, 1280);
  EXPECT_EQ(sharp.desktop_height, 960);
  EXPECT_EQ(sharp.height, 960);
  GetWindowRect(top, &r);
  EXPECT_EQ(r.right - r.left, 640) << "windows keep their size in desktop pixels";
  GetWindowText(edit, text, sizeof text);
  EXPECT_STREQ(text, "ab") << "input still reaches the program in desktop pixels";
  EXPECT_EQ(sharp_key.scale, 2);
  EXPECT_GE(sharp_key.x, edit_rect.left * 2);
  EXPECT_LE(sharp_key.x + sharp_key.width, edit_rect.right * 2);
  EXPECT_TRUE(SetFrameScale(1));

  DestroyWindow(top);
  StopWebDisplay();
}

}  // namespace
}  // namespace zan::web
