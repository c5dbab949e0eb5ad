#include "platform/display/web/web_display.h"
#include "platform/gdi/surface.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/web/accessibility.h"
#include "platform/display/web/browser_launch.h"
#include "platform/display/web/frame_diff.h"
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
  WebDisplay() = default;
  WebDisplay(const WebDisplay&) = delete;
  WebDisplay& operator=(const WebDisplay&) = delete;
  ~WebDisplay() override {
    server_.reset();
    if (shown_) cairo_surface_destroy(shown_);
  }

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
    tree_may_differ_ = true;
    // Painting while the loop does not get idle (a long report): keep the page up to date
    // anyway, counting from the first change since the loop was last idle.
    const auto now = std::chrono::steady_clock::now();
    if (!busy_) {
      busy_ = true;
      busy_since_ = now;
    } else if (now - busy_since_ > kBusyFrameInterval && now - last_flush_ > kBusyFrameInterval) {
      Flush();
      SendCursorShape();
    }
  }

  void OfferDocument(const std::string& path, const std::string& title) override {
    server_->OfferDocument(path, Cp1252ToUtf8(title));
  }

  void Idle() {
    busy_ = false;
    if (!server_->HasDriver()) {
      // Nobody looks: the tab that connects next gets the whole desktop and tree anyway.
      dirty_ = RECT{};
      return;
    }
    FollowDesktopSize();
    Flush();
    SendCursorShape();
    // Every change of state the tree shows is painted too, so a quiet desktop keeps its tree.
    if (!tree_may_differ_) return;
    tree_may_differ_ = false;
    const std::string tree = DescribeWindowTree();
    if (tree != last_tree_) {
      last_tree_ = tree;
      server_->SendText(tree);
    }
  }

 private:
  // The pointer follows the program's cursor (an I-beam over edits, the hourglass while
  // it works); the window manager only remembers the handle.
  void SendCursorShape() {
    const HCURSOR cursor = GetCursor();
    const char* shape = cursor != 0 && cursor == LoadCursor(0, IDC_IBEAM) ? "text"
                        : cursor != 0 && cursor == LoadCursor(0, IDC_WAIT) ? "wait"
                                                                             : "default";
    if (shape == last_cursor_) return;
    last_cursor_ = shape;
    server_->SendText(std::string(R"({"type":"cursor","shape":")") + shape + R"("})");
  }

  // The page changed the desktop's size (a Resize event; the window manager has made the
  // maximised windows follow it): the page gets the whole desktop at its new size.
  void FollowDesktopSize() {
    const POINT size = GetDesktopSize();
    if (size.x == known_size_.x && size.y == known_size_.y) return;
    known_size_ = size;
    need_whole_.store(true);
  }

  // The desktop is composed at the frame scale: `shown_`, the bands and the frame headers
  // are in device pixels, which the page draws one to one on its canvas.
  void Flush() {
    last_flush_ = std::chrono::steady_clock::now();
    if (!server_->HasDriver()) return;
    const POINT size = GetDesktopSize();
    const int scale = FrameScale();
    bool whole = need_whole_.exchange(false);
    if (shown_ == nullptr || cairo_image_surface_get_width(shown_) != size.x * scale ||
        cairo_image_surface_get_height(shown_) != size.y * scale) {
      if (shown_) cairo_surface_destroy(shown_);
      shown_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.x * scale, size.y * scale);
      whole = true;
    }
    if (whole) {
      dirty_ = RECT{0, 0, size.x, size.y};
      last_tree_.clear();
      last_cursor_ = nullptr;
      tree_may_differ_ = true;
    }
    const RECT area{std::max(dirty_.left, 0), std::max(dirty_.top, 0), std::min(dirty_.right, size.x),
                    std::min(dirty_.bottom, size.y)};
    dirty_ = RECT{};
    if (IsEmpty(area)) return;
    if (server_->PendingFrames() > kMaxPendingFrames) {
      need_whole_.store(true);
      return;
    }
    const int width = (area.right - area.left) * scale;
    const int height = (area.bottom - area.top) * scale;
    const int left = area.left * scale;
    const int top = area.top * scale;
    cairo_surface_t* pixels = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_surface_set_device_scale(pixels, scale, scale);
    cairo_surface_set_device_offset(pixels, -left, -top);
    ComposeDesktop(pixels, area);
    cairo_surface_set_device_offset(pixels, 0, 0);
    cairo_surface_flush(pixels);
    cairo_surface_flush(shown_);

    const PixelView now{cairo_image_surface_get_data(pixels), cairo_image_surface_get_stride(pixels)};
    const int shown_stride = cairo_image_surface_get_stride(shown_);
    uint8_t* shown_at = cairo_image_surface_get_data(shown_) + static_cast<std::ptrdiff_t>(top) * shown_stride + left * 4;
    const std::vector<RECT> bands =
        whole ? std::vector<RECT>{RECT{0, 0, width, height}} : ChangedBands(now, PixelView{shown_at, shown_stride}, width, height);
    for (const RECT& band : bands) {
      const int w = band.right - band.left;
      const int h = band.bottom - band.top;
      cairo_surface_t* part = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
      uint8_t* part_data = cairo_image_surface_get_data(part);
      const int part_stride = cairo_image_surface_get_stride(part);
      for (int y = 0; y < h; ++y) {
        const uint8_t* from = now.data + static_cast<std::ptrdiff_t>(band.top + y) * now.stride + band.left * 4;
        std::memcpy(part_data + static_cast<std::ptrdiff_t>(y) * part_stride, from, static_cast<std::size_t>(w) * 4);
        std::memcpy(shown_at + static_cast<std::ptrdiff_t>(band.top + y) * shown_stride + band.left * 4, from,
                    static_cast<std::size_t>(w) * 4);
      }
      cairo_surface_mark_dirty(part);
      server_->SendFrame(FrameHeader{left + band.left, top + band.top, w, h, size.x * scale, size.y * scale, scale},
                         part);
      cairo_surface_destroy(part);
    }
    cairo_surface_mark_dirty(shown_);
    cairo_surface_destroy(pixels);
  }

  std::unique_ptr<WebServer> server_;
  std::atomic<bool> need_whole_{true};
  RECT dirty_{};
  POINT known_size_{-1, -1};
  std::string last_tree_;
  bool tree_may_differ_ = true;
  const char* last_cursor_ = nullptr;  // the shape last sent
  std::chrono::steady_clock::time_point last_flush_{};
  bool busy_ = false;  // changes came since the loop was last idle
  std::chrono::steady_clock::time_point busy_since_{};
  cairo_surface_t* shown_ = nullptr;  // what the page shows (as sent), the desktop's size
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

void AnnounceWebDisplay(const std::string& address, OpenBrowser open) {
  std::printf("Open Zantrel at %s\n", address.c_str());
  if (open == OpenBrowser::kYes) {
    switch (OpenInDefaultBrowser(address)) {
      case BrowserLaunch::kOpened:
        std::printf("Opening it in your default browser.\n");
        break;
      case BrowserLaunch::kNoBrowser:
        std::printf("No browser can be opened here: open the address above in one.\n");
        break;
      case BrowserLaunch::kFailed:
        std::printf("The browser could not be started: open the address above in one.\n");
        break;
    }
  }
  std::fflush(stdout);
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
