// The web display's server: HTTP for the page, its assets and offered documents, and one
// WebSocket path for frames, the window tree and input. It runs its own thread (one
// io_context); everything it shares with the message-loop thread goes through the
// thread-safe calls below or through the callbacks, which run on the server's thread.
//
// Frames on the socket are binary messages:
//   OFFSET SIZE DESCRIPTION
//        0    4 x of the area, desktop pixels (u32 little-endian)
//        4    4 y
//        8    4 width
//       12    4 height
//       16    4 desktop width (the page sizes its canvas to it)
//       20    4 desktop height
//       24    - the area's pixels as PNG
// Text messages to the page are JSON objects with a "type": "tree" (accessibility.h),
// "role" ({"role":"driver"|"busy"|"taken"}), "document" ({"title","href"}), "cursor"
// ({"shape":"default"|"text"|"wait"}: the pointer the program set), and "ended"
// when the program ends (the page then stops reconnecting).
//
// Driving: the first tab to connect drives the program; a later tab is told "busy" and
// may send "take", which makes it the driver and tells the previous one "taken". Input
// from a tab that does not drive is dropped.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/display/web/input_protocol.h"
#include "platform/display/web/request_policy.h"

struct _cairo_surface;

namespace zan::web {

// A frame message: seven little-endian 32-bit numbers, then the PNG. Positions and sizes
// are device pixels of the desktop image; `scale` is device pixels per desktop pixel.
struct FrameHeader {
  int x = 0, y = 0, width = 0, height = 0, desktop_width = 0, desktop_height = 0, scale = 1;
};
inline constexpr std::size_t kFrameHeaderBytes = 28;

struct ServerCallbacks {
  // Input from the driving tab (already parsed; never kInvalid).
  std::function<void(const ClientMessage&)> on_input;
  // A tab started driving: it needs the whole desktop and the window tree.
  std::function<void()> on_driver;
};

class WebServer {
 public:
  // Binds `host`:`port` (port 0: a free one), reads the page's assets, starts the thread.
  // nullptr with *error set when it cannot.
  static std::unique_ptr<WebServer> Start(const std::string& host, int port, std::string token,
                                          ServerCallbacks callbacks, std::string* error);
  ~WebServer();  // tells the pages "ended", stops the thread and closes every connection
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  int port() const;
  // The address to open: http://HOST:PORT/?token=TOKEN
  std::string address() const;

  // Thread-safe. `pixels` is an image surface of the area (referenced, then released on
  // the server's thread after encoding).
  void SendFrame(const FrameHeader& header, _cairo_surface* pixels);
  // A text message (JSON) to the driving tab: the window tree, the pointer's shape.
  void SendText(std::string json);
  // Registers `path` for /doc/ID and tells the driving tab; answers the href.
  std::string OfferDocument(const std::string& path, const std::string& utf8_title);
  // Frames queued for the driver but not yet written (for back-pressure).
  int PendingFrames() const;
  // A tab drives the program (frames and trees have someone to go to).
  bool HasDriver() const;

  struct Impl;

 private:
  explicit WebServer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// PNG of a cairo image surface, written into memory (empty on failure).
std::string EncodePng(_cairo_surface* pixels);
std::string EncodeFrame(const FrameHeader& header, const std::string& png);

}  // namespace zan::web
