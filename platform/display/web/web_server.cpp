/*
 * Accepts connections on one io_context thread and carries each through an HttpSession, which
 * reads a request header, has DecideRequest choose the answer, and either responds or hands its
 * socket to a SocketSession. The sessions share WebServer::Impl: the current driver, the list of
 * open sockets, the offered documents and the counters. Because a single thread runs the handlers,
 * that state has no locks; calls from other threads post their work to the io_context and read
 * only atomics or values fixed before the thread starts. Frames and text queue in the driving
 * session, which writes one message at a time. Start must load the assets, bind and queue the
 * first accept before the thread runs, and the destructor must join that thread before Impl goes.
 */
#include "platform/display/web/web_server.h"

#include <cairo.h>

#include <atomic>
#include <utility>  // before asio: its coroutine header needs std::exchange
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/display/web/token.h"
#include "platform/win/resources.h"

namespace zan::web {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// Set anew by each HttpSession::Read, so it also ends a kept-alive connection on which no further
// request arrives in time.
constexpr auto kRequestTimeout = std::chrono::seconds(30);
// Start copies each of these resources into memory and fails if one is missing, so a name added
// here must also exist as an RT_ASSET resource.
constexpr const char* kAssetNames[] = {"index.html", "zantrel.js", "zantrel.css", "favicon.svg"};

// The result borrows the characters of its argument, so it is valid only while the request that
// holds them is.
std::string_view View(beast::string_view s) { return {s.data(), s.size()}; }

// A template because it serves both the ordinary HTTP responses and the WebSocket handshake
// response, which Run decorates with it.
template <class Fields>
void AddSecurityHeaders(Fields& fields) {
  fields.set(http::field::server, "Zantrel");
  fields.set("Content-Security-Policy", std::string(kContentSecurityPolicy));
  fields.set("X-Content-Type-Options", "nosniff");
  fields.set(http::field::cache_control, "no-store");
  fields.set("X-Frame-Options", "DENY");
  fields.set("Referrer-Policy", "no-referrer");
  fields.set("Cross-Origin-Resource-Policy", "same-origin");
}

// Appends the lowest byte first whatever the machine's byte order: 1920 is 0x780 and becomes 80 07
// 00 00. A negative int cast to uint32_t keeps its two's complement bits, so -1 becomes FF FF FF
// FF.
void PutU32(std::string* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Cairo calls this repeatedly with successive pieces of the PNG; the closure is the string that
// EncodePng is filling.
cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

class SocketSession;

// Counts a live connection for as long as it is held.
class ConnectionSlot {
 public:
  explicit ConnectionSlot(std::atomic<int>* count) : count_(count) {}
  // Emptying the source makes sure the count falls once per connection, although the slot moves
  // from Accept into an HttpSession and perhaps on into a SocketSession.
  ConnectionSlot(ConnectionSlot&& other) noexcept : count_(std::exchange(other.count_, nullptr)) {}
  ConnectionSlot(const ConnectionSlot&) = delete;
  ConnectionSlot& operator=(const ConnectionSlot&) = delete;
  ~ConnectionSlot() {
    if (count_) count_->fetch_sub(1);
  }

 private:
  std::atomic<int>* count_;
};

// One queued message. The bytes must stay in place until the asynchronous write completes, so the
// entry remains at the front of the queue until then.
struct Outgoing {
  std::shared_ptr<const std::string> data;
  bool binary = false;
  // Counted in pending_frames, so whoever removes the entry has to lower that counter.
  bool frame = false;
};

}  // namespace

// Members the sessions use are declared before the io_context, so that they outlive the
// handlers (and sessions) the io_context destroys when it goes.
struct WebServer::Impl {
  ServerIdentity identity;
  std::string shown_host;
  ServerCallbacks callbacks;
  std::map<std::string, std::string> assets;
  std::map<std::string, std::string> documents;  // id -> path; server thread only
  std::vector<std::string> unsent_offers;        // document messages made while no tab drove
  std::atomic<int> connections{0};
  std::atomic<int> pending_frames{0};
  // Mirrors whether driver is set, for HasDriver on other threads; the weak_ptr itself belongs to
  // the server's thread.
  std::atomic<bool> has_driver{false};
  // Sockets past their handshake and not yet dropped. The destructor polls it to learn when the
  // pages have closed.
  std::atomic<int> live_sockets{0};
  std::weak_ptr<SocketSession> driver;
  std::vector<std::weak_ptr<SocketSession>> sockets;  // every open socket, oldest first
  asio::io_context ioc{1};
  tcp::acceptor acceptor{ioc};
  std::thread thread;

  void Accept();
  void MakeDriver(const std::shared_ptr<SocketSession>& session);
  // The driving tab went away (closed or reloaded): the newest tab still open drives.
  void DriverGone();
};

namespace {

// One WebSocket connection. The pending read or write handler holds a shared_ptr to it, while Impl
// keeps only weak pointers, so a session disappears once no operation is outstanding.
class SocketSession : public std::enable_shared_from_this<SocketSession> {
 public:
  SocketSession(tcp::socket&& socket, WebServer::Impl& server, ConnectionSlot slot)
      : ws_(std::move(socket)), server_(server), slot_(std::move(slot)) {}

  void Run(http::request<http::empty_body> request) {
    // The HTTP deadline must not remain on the socket: the WebSocket stream has its own timeouts,
    // set on the next line, and the two would interfere.
    beast::get_lowest_layer(ws_).expires_never();
    ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    ws_.set_option(websocket::stream_base::decorator([](websocket::response_type& response) { AddSecurityHeaders(response); }));
    websocket::permessage_deflate no_deflate;
    no_deflate.server_enable = false;
    no_deflate.client_enable = false;
    ws_.set_option(no_deflate);
    // A larger message fails the read, and OnRead then drops the session.
    ws_.read_message_max(kMaxSocketMessageBytes);
    ws_.async_accept(request, beast::bind_front_handler(&SocketSession::OnAccept, shared_from_this()));
  }

  void SendText(std::string text) { Send(Outgoing{std::make_shared<const std::string>(std::move(text)), false, false}); }
  // The program ends: say so, then close once the queue is written.
  void End() {
    SendText(nlohmann::json{{"type", "ended"}}.dump());
    // Setting this after the send is still in time: Send merely starts an asynchronous write, and
    // OnWrite, which tests the flag, runs later on this same thread.
    ending_ = true;
  }

  void SendRole(const char* role) { SendText(nlohmann::json{{"type", "role"}, {"role", role}}.dump()); }
  void SendFrame(std::string bytes) { Send(Outgoing{std::make_shared<const std::string>(std::move(bytes)), true, true}); }

 private:
  void OnAccept(beast::error_code ec) {
    if (ec) return;
    // Registered only after a successful handshake, and at the end, which keeps the list oldest
    // first as DriverGone expects.
    server_.sockets.push_back(weak_from_this());
    server_.live_sockets.fetch_add(1);
    counted_ = true;
    if (server_.driver.lock()) {
      SendRole("busy");
    } else {
      server_.MakeDriver(shared_from_this());
    }
    Read();
  }

  void Read() { ws_.async_read(buffer_, beast::bind_front_handler(&SocketSession::OnRead, shared_from_this())); }

  void OnRead(beast::error_code ec, std::size_t) {
    if (ec) {  // closed, timed out, or a message over the size limit
      Dropped();
      return;
    }
    const std::string text = beast::buffers_to_string(buffer_.data());
    // Without this the next message would be appended to the one just handled and both would be
    // parsed together.
    buffer_.consume(buffer_.size());
    if (ws_.got_text()) {
      const ClientMessage message = ParseClientMessage(text);
      const bool driving = server_.driver.lock().get() == this;
      if (message.kind == ClientMessage::Kind::kTakeOver && !driving) {
        // The previous driver has to be told before MakeDriver overwrites the pointer to it.
        if (auto previous = server_.driver.lock()) previous->SendRole("taken");
        server_.MakeDriver(shared_from_this());
      } else if (message.kind == ClientMessage::Kind::kInput && driving && server_.callbacks.on_input) {
        server_.callbacks.on_input(message);
      }
    }
    // The next read starts only after this message is handled, so there is one read outstanding at
    // a time and input keeps its order.
    Read();
  }

  // Takes the session out of the shared state. Both a failed read and a failed write can lead
  // here, hence the flag that makes a second call do nothing.
  void Dropped() {
    if (dropped_) return;
    dropped_ = true;
    if (counted_) server_.live_sockets.fetch_sub(1);
    // The first in the queue may be being written: its handler pops it; the rest go now.
    while (queue_.size() > 1) {
      if (queue_.back().frame) server_.pending_frames.fetch_sub(1);
      queue_.pop_back();
    }
    // Must come before DriverGone, which would otherwise find this closing session in the list and
    // could make it the driver again.
    std::erase_if(server_.sockets, [this](const std::weak_ptr<SocketSession>& s) {
      auto live = s.lock();
      return !live || live.get() == this;
    });
    if (server_.driver.lock().get() == this) {
      server_.driver.reset();
      server_.has_driver.store(false);
      server_.DriverGone();
    }
  }

  // Starts a write only when the queue was empty; otherwise OnWrite continues with the next entry.
  // The stream permits one asynchronous write at a time, so with two messages queued the second
  // waits for the first one's handler.
  void Send(Outgoing outgoing) {
    if (dropped_) {
      if (outgoing.frame) server_.pending_frames.fetch_sub(1);
      return;
    }
    queue_.push_back(std::move(outgoing));
    if (queue_.size() == 1) Write();
  }

  void Write() {
    ws_.binary(queue_.front().binary);
    ws_.async_write(asio::buffer(*queue_.front().data), beast::bind_front_handler(&SocketSession::OnWrite, shared_from_this()));
  }

  void OnWrite(beast::error_code ec, std::size_t) {
    if (queue_.empty()) return;
    if (queue_.front().frame) server_.pending_frames.fetch_sub(1);
    queue_.pop_front();
    if (ec) {
      Dropped();
      return;
    }
    if (!queue_.empty() && !dropped_) {
      Write();
    } else if (queue_.empty() && ending_ && !dropped_) {
      // Closing makes the pending read fail, which runs Dropped and lowers live_sockets, the count
      // the destructor waits on. The captured pointer keeps the session alive until the close
      // completes.
      ws_.async_close(websocket::close_code::going_away, [self = shared_from_this()](beast::error_code) {});
    }
  }

  websocket::stream<beast::tcp_stream> ws_;
  beast::flat_buffer buffer_;
  std::deque<Outgoing> queue_;
  WebServer::Impl& server_;
  ConnectionSlot slot_;
  bool dropped_ = false;
  bool ending_ = false;
  bool counted_ = false;  // in live_sockets
};

class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(tcp::socket&& socket, WebServer::Impl& server, ConnectionSlot slot)
      : stream_(std::move(socket)), server_(server), slot_(std::move(slot)) {}

  void Read() {
    // A parser handles a single message, so each request on a kept-alive connection gets a new
    // one. The buffer stays, since it may already hold bytes of the next request.
    parser_.emplace();
    parser_->header_limit(kMaxHeaderBytes);
    stream_.expires_after(kRequestTimeout);
    http::async_read_header(stream_, buffer_, *parser_, beast::bind_front_handler(&HttpSession::OnHeader, shared_from_this()));
  }

 private:
  void OnHeader(beast::error_code ec, std::size_t) {
    if (ec) return;  // malformed, too large or timed out: the socket closes
    const http::request<http::empty_body>& request = parser_->get();
    // These facts are views into the parser's request and must be used before parser_->release()
    // moves it away.
    RequestFacts facts;
    facts.method = View(request.method_string());
    facts.target = View(request.target());
    // A missing or repeated Host header both become an empty host, so DecideRequest never sees one
    // picked from several.
    facts.host = request.count(http::field::host) == 1 ? View(request[http::field::host]) : std::string_view{};
    facts.origin = request.count(http::field::origin) <= 1 ? View(request[http::field::origin]) : "duplicate";
    facts.cookie = View(request[http::field::cookie]);
    facts.websocket_upgrade = websocket::is_upgrade(request);
    // Only the header is read here; this tells DecideRequest that a body was announced, by length
    // or by transfer encoding.
    facts.has_body = parser_->chunked() || parser_->content_length().value_or(0) > 0 ||
                     request.count(http::field::transfer_encoding) > 0;
    const RequestDecision decision = DecideRequest(server_.identity, facts);

    if (decision.kind == RequestKind::kSocket) {
      // The socket and the connection slot both move on, so the connection stays counted once.
      // This HttpSession starts no further operation and ends when the handler returns.
      auto socket = std::make_shared<SocketSession>(stream_.release_socket(), server_, std::move(slot_));
      socket->Run(parser_->release());
      return;
    }
    auto response = std::make_shared<http::response<http::string_body>>();
    response->version(request.version());
    AddSecurityHeaders(*response);
    bool keep_alive = request.keep_alive();
    switch (decision.kind) {
      case RequestKind::kEnter:
        // A redirect to "/" with the cookie set, so the page that opens no longer has the token in
        // its address.
        response->result(http::status::see_other);
        response->set(http::field::location, "/");
        response->set(http::field::set_cookie, SetCookieValue(server_.identity));
        break;
      case RequestKind::kAsset:
        Serve(response.get(), decision.name, server_.assets[decision.name]);
        break;
      case RequestKind::kDocument:
        // The comma puts both actions under the if: a document that is unknown or cannot be opened
        // gives 404 and closes the connection.
        if (!ServeDocument(response.get(), decision.name)) Refuse(response.get(), 404), keep_alive = false;
        break;
      default:
        Refuse(response.get(), decision.status);
        keep_alive = false;
        break;
    }
    response->keep_alive(keep_alive);
    response->prepare_payload();
    http::async_write(stream_, *response,
                      [self = shared_from_this(), response, keep_alive](beast::error_code write_ec, std::size_t) {
                        if (write_ec || !keep_alive) {
                          beast::error_code ignored;
                          self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
                          return;
                        }
                        self->Read();
                      });
  }

  static void Serve(http::response<http::string_body>* response, const std::string& name, const std::string& bytes) {
    response->result(http::status::ok);
    response->set(http::field::content_type, std::string(ContentTypeOf(name)));
    response->body() = bytes;
  }

  static void Refuse(http::response<http::string_body>* response, int status) {
    // 404 keeps its own status; any other value is answered with 403.
    response->result(status == 404 ? http::status::not_found : http::status::forbidden);
    response->set(http::field::content_type, "text/plain; charset=utf-8");
    response->body() = status == 404 ? "Not found\n" : "Forbidden\n";
  }

  // Reads the file anew for each request, so the page gets its current contents. False means the
  // id is unknown or the file cannot be opened, and the response is then still untouched.
  bool ServeDocument(http::response<http::string_body>* response, const std::string& id) {
    const auto found = server_.documents.find(id);
    if (found == server_.documents.end()) return false;
    std::ifstream file(found->second, std::ios::binary);
    if (!file) return false;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    // The name passed here serves only to choose the content type.
    Serve(response, ".pdf", bytes.str());
    response->set(http::field::content_disposition, "inline");
    return true;
  }

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::empty_body>> parser_;
  WebServer::Impl& server_;
  ConnectionSlot slot_;
};

}  // namespace

// Each completed accept queues the next one. Closing the acceptor completes the pending accept
// with operation_aborted, which ends the chain.
void WebServer::Impl::Accept() {
  acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
    if (ec) {
      if (ec == asio::error::operation_aborted) return;
    } else if (connections.fetch_add(1) >= kMaxConnections) {
      connections.fetch_sub(1);
      beast::error_code ignored;
      socket.close(ignored);
    } else {
      // Frames and keys are small and answer each other: Nagle's delay would add tens of
      // milliseconds to every keystroke.
      beast::error_code ignored;
      socket.set_option(tcp::no_delay(true), ignored);
      std::make_shared<HttpSession>(std::move(socket), *this, ConnectionSlot(&connections))->Read();
    }
    Accept();
  });
}

// The role message is queued first, then the offers held while no tab drove, then on_driver asks
// for the full desktop. The pointer is set before the callback so that frames sent in response
// find this session.
void WebServer::Impl::MakeDriver(const std::shared_ptr<SocketSession>& session) {
  driver = session;
  has_driver.store(true);
  session->SendRole("driver");
  for (std::string& offer : unsent_offers) session->SendText(std::move(offer));
  unsent_offers.clear();
  if (callbacks.on_driver) callbacks.on_driver();
}

// If no socket is left, driver stays empty and has_driver stays false until another tab connects.
void WebServer::Impl::DriverGone() {
  for (auto it = sockets.rbegin(); it != sockets.rend(); ++it) {
    if (auto next = it->lock()) {
      MakeDriver(next);
      return;
    }
  }
}

WebServer::WebServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

WebServer::~WebServer() {
  // Tell the pages the program has ended (so they stop reconnecting), briefly.
  asio::post(impl_->ioc, [impl = impl_.get()] {
    beast::error_code ignored;
    impl->acceptor.close(ignored);
    for (const auto& weak : impl->sockets) {
      if (auto socket = weak.lock()) socket->End();
    }
  });
  // Waits at most 50 times 10 ms, half a second, so a page that does not answer the close cannot
  // hold up the exit. Callbacks can still run until the join below, so what they use must outlive
  // this destructor.
  for (int i = 0; i < 50 && impl_->live_sockets.load() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  impl_->ioc.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

std::unique_ptr<WebServer> WebServer::Start(const std::string& host, int port, std::string token,
                                            ServerCallbacks callbacks, std::string* error) {
  auto impl = std::make_unique<Impl>();
  impl->callbacks = std::move(callbacks);
  for (const char* name : kAssetNames) {
    std::size_t size = 0;
    const char* bytes = ResourceBytes(RT_ASSET, name, &size);
    if (bytes == nullptr) {
      *error = std::string("the page's file ") + name + " is missing from the program";
      return nullptr;
    }
    impl->assets[name] = std::string(bytes, size);
  }
  beast::error_code ec;
  // make_address parses numeric addresses and does not resolve names, so this one name is
  // translated by hand.
  const std::string bind_host = host == "localhost" ? "127.0.0.1" : host;
  const asio::ip::address address = asio::ip::make_address(bind_host, ec);
  if (ec) {
    *error = "cannot listen on " + host + ": not an IP address";
    return nullptr;
  }
  const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
  impl->acceptor.open(endpoint.protocol(), ec);
  if (!ec) impl->acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) impl->acceptor.bind(endpoint, ec);
  if (!ec) impl->acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    *error = "cannot listen on " + host + ":" + std::to_string(port) + ": " + ec.message();
    return nullptr;
  }
  // Asked of the socket rather than taken from the argument: with port 0 the system has chosen the
  // number.
  impl->identity.port = impl->acceptor.local_endpoint().port();
  impl->identity.token = std::move(token);
  if (!address.is_loopback() && !address.is_unspecified()) {
    impl->identity.listen_host = address.to_string();
    // An IPv6 address needs brackets in a URL, or its colons would run into the one before the
    // port.
    impl->shown_host = address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
  } else {
    impl->shown_host = address.is_v6() && address.is_loopback() ? "[::1]" : "127.0.0.1";
  }
  // Must precede the thread: run() returns as soon as there is no work, and this pending accept is
  // the first work.
  impl->Accept();
  // The thread keeps a plain pointer; it stays valid because moving the unique_ptr leaves the Impl
  // itself where it is.
  Impl* raw = impl.get();
  impl->thread = std::thread([raw] { raw->ioc.run(); });
  return std::unique_ptr<WebServer>(new WebServer(std::move(impl)));
}

int WebServer::port() const { return impl_->identity.port; }

std::string WebServer::address() const {
  return "http://" + impl_->shown_host + ":" + std::to_string(impl_->identity.port) + "/?token=" + impl_->identity.token;
}

void WebServer::SendFrame(const FrameHeader& header, _cairo_surface* pixels) {
  // Taken before posting so that the surface outlives the caller's own reference. Encoding happens
  // later on the other thread, so the caller must not draw into the surface after this call.
  cairo_surface_reference(pixels);
  // Raised on the calling thread, so PendingFrames includes this frame at once. It is lowered
  // after the write, when a dropped session discards the frame, or below when no tab drives.
  impl_->pending_frames.fetch_add(1);
  asio::post(impl_->ioc, [impl = impl_.get(), header, pixels] {
    auto driver = impl->driver.lock();
    if (!driver) {
      cairo_surface_destroy(pixels);
      impl->pending_frames.fetch_sub(1);
      return;
    }
    const std::string png = EncodePng(pixels);
    cairo_surface_destroy(pixels);
    driver->SendFrame(EncodeFrame(header, png));
  });
}

void WebServer::SendText(std::string json) {
  asio::post(impl_->ioc, [impl = impl_.get(), json = std::move(json)]() mutable {
    // With no driver the text is discarded, unlike a document offer, which is kept for the next
    // one.
    if (auto driver = impl->driver.lock()) driver->SendText(std::move(json));
  });
}

std::string WebServer::OfferDocument(const std::string& path, const std::string& utf8_title) {
  const std::string id = MakeToken();
  const std::string href = std::string(kDocumentPrefix) + id;
  std::string message = nlohmann::json{{"type", "document"}, {"title", utf8_title}, {"href", href}}.dump(
      -1, ' ', false, nlohmann::json::error_handler_t::replace);
  asio::post(impl_->ioc, [impl = impl_.get(), id, path, message = std::move(message)]() mutable {
    // Registered before the page is told, so a request for the href finds the entry. Entries are
    // not removed, so the href works for as long as the server runs.
    impl->documents[id] = path;
    if (auto driver = impl->driver.lock()) {
      driver->SendText(std::move(message));
    } else {
      impl->unsent_offers.push_back(std::move(message));
    }
  });
  return href;
}

int WebServer::PendingFrames() const { return impl_->pending_frames.load(); }

bool WebServer::HasDriver() const { return impl_->has_driver.load(); }

std::string EncodePng(_cairo_surface* pixels) {
  std::string png;
  // Completes any pending drawing so that the PNG has the final pixels.
  cairo_surface_flush(pixels);
  if (cairo_surface_write_to_png_stream(pixels, AppendPng, &png) != CAIRO_STATUS_SUCCESS) png.clear();
  return png;
}

// Seven numbers of four bytes make the 28 of kFrameHeaderBytes, so scale is at offset 24 and the
// PNG begins at 28. An empty PNG, which EncodePng gives on failure, leaves a message of the header
// alone.
std::string EncodeFrame(const FrameHeader& header, const std::string& png) {
  std::string out;
  out.reserve(kFrameHeaderBytes + png.size());
  for (int v : {header.x, header.y, header.width, header.height, header.desktop_width, header.desktop_height,
                header.scale}) {
    PutU32(&out, static_cast<uint32_t>(v));
  }
  out += png;
  return out;
}

}  // namespace zan::web
