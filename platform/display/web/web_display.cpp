#include "platform/display/web/web_display.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/web/accessibility.h"
#include "platform/display/web/token.h"
#include "platform/display/web/web_server.h"
#include "platform/gdi/cp1252.h"
#include "platform/win/window.h"

namespace zan::web {
namespace {

// More frames than this waiting for the network: drop the area and send the whole
// desktop once the page has caught up, rather than queue without end.
constexpr int kMaxPendingFrames = 8;
// A loop that stays busy (a long report) still shows its progress this often.
constexpr auto kBusyFrameInterval = std::chrono::milliseconds(100);

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Union(const RECT& a, const RECT& b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

class WebDisplay final : public Display {
 public:
  bool Start(const std::string& host, int port, std::string* error) {
    const std::string token = MakeToken();
    if (token.empty()) {
      *error = "the system's random source gave no token";
      return false;
    }
    ServerCallbacks callbacks;
    callbacks.on_input = [](const ClientMessage& message) {
      for (const InputEvent& event : message.events) PostInputEvent(event);
    };
    callbacks.on_driver = [this] { need_whole_.store(true); };
    server_ = WebServer::Start(host, port, token, std::move(callbacks), error);
    return server_ != nullptr;
  }

  std::string address() const { return server_->address(); }

  void DesktopChanged(const RECT& area) override {
    dirty_ = Union(dirty_, area);
    // Painting while the loop never goes idle: keep the page up to date anyway.
    const auto now = std::chrono::steady_clock::now();
    if (now - last_flush_ > kBusyFrameInterval) Flush();
  }

  void OfferDocument(const std::string& path, const std::string& title) override {
    server_->OfferDocument(path, Cp1252ToUtf8(title));
  }

  void Idle() {
    FollowDesktopSize();
    Flush();
    const std::string tree = DescribeWindowTree();
    if (tree != last_tree_) {
      last_tree_ = tree;
      server_->SendTree(tree);
    }
  }

 private:
  // The page changed the desktop's size (a Resize event): maximised windows follow it.
  void FollowDesktopSize() {
    const POINT size = GetDesktopSize();
    if (size.x == known_size_.x && size.y == known_size_.y) return;
    known_size_ = size;
    std::vector<HWND> zoomed;
    EnumWindows(
        [](HWND hwnd, LPARAM data) -> BOOL {
          if (IsZoomed(hwnd)) reinterpret_cast<std::vector<HWND>*>(data)->push_back(hwnd);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&zoomed));
    for (HWND hwnd : zoomed) MoveWindow(hwnd, 0, 0, size.x, size.y, TRUE);
    need_whole_.store(true);
  }

  void Flush() {
    last_flush_ = std::chrono::steady_clock::now();
    const POINT size = GetDesktopSize();
    if (need_whole_.exchange(false)) {
      dirty_ = RECT{0, 0, size.x, size.y};
      last_tree_.clear();
    }
    const RECT area{std::max(dirty_.left, 0), std::max(dirty_.top, 0), std::min(dirty_.right, size.x),
                    std::min(dirty_.bottom, size.y)};
    dirty_ = RECT{};
    if (IsEmpty(area)) return;
    if (server_->PendingFrames() > kMaxPendingFrames) {
      need_whole_.store(true);
      return;
    }
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    cairo_surface_t* pixels = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_surface_set_device_offset(pixels, -area.left, -area.top);
    ComposeDesktop(pixels, area);
    cairo_surface_set_device_offset(pixels, 0, 0);
    server_->SendFrame(FrameHeader{area.left, area.top, width, height, size.x, size.y}, pixels);
    cairo_surface_destroy(pixels);
  }

  std::unique_ptr<WebServer> server_;
  std::atomic<bool> need_whole_{true};
  RECT dirty_{};
  POINT known_size_{-1, -1};
  std::string last_tree_;
  std::chrono::steady_clock::time_point last_flush_{};
};

std::unique_ptr<WebDisplay>& Installed() {
  static std::unique_ptr<WebDisplay> display;
  return display;
}

bool IsLoopbackName(const std::string& host) {
  return host == "127.0.0.1" || host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

}  // namespace

bool StartWebDisplay(const std::string& listen, std::string* address, std::string* error) {
  std::string host = "127.0.0.1";
  int port = 0;
  if (!listen.empty() && !SplitListenAddress(listen, &host, &port)) {
    *error = "--listen wants ADDR:PORT, not " + listen;
    return false;
  }
  auto display = std::make_unique<WebDisplay>();
  if (!display->Start(host, port, error)) return false;
  if (!IsLoopbackName(host)) {
    std::fprintf(stderr,
                 "zantrel: warning: listening on %s, not only on this machine; anyone who learns the address "
                 "and its token can use the program\n",
                 host.c_str());
  }
  *address = display->address();
  StopWebDisplay();
  Installed() = std::move(display);
  SetActiveDisplay(Installed().get());
  SetIdleHook([] { RunWebDisplayIdleWork(); });
  return true;
}

bool StartWebDisplay(const ProgramOptions& options, std::string* address, std::string* error) {
  return StartWebDisplay(options.listen, address, error);
}

void StopWebDisplay() {
  if (!Installed()) return;
  SetIdleHook(nullptr);
  SetActiveDisplay(nullptr);
  Installed().reset();
}

void RunWebDisplayIdleWork() {
  if (Installed()) Installed()->Idle();
}

}  // namespace zan::web
