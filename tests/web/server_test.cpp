// The server over real sockets on a free port: what is refused, the headers every
// response carries, the socket's driving tab, frames and offered documents.
#include "platform/display/web/web_server.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <utility>  // before asio: its coroutine header needs std::exchange
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

namespace zan::web {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

const std::string kToken = "0123456789abcdef0123456789abcdef";

// What the server's callbacks saw, waited for from the test's thread.
struct Seen {
  // Guards the events and the driver count, which the server's callbacks write while the test's
  // thread reads them.
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<InputEvent> events;
  // Counts how often a tab became the driving one, not how many tabs are open, so it rises again
  // when a tab takes over or gets the lead back.
  int drivers = 0;

  // Waits up to five seconds for the predicate and returns its last result, so false means the
  // time ran out. The predicate runs with the mutex held: it may read the members directly, but
  // must not lock the mutex itself.
  template <class Predicate>
  bool WaitFor(Predicate ready) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(5), ready);
  }
};

class WebServerTest : public ::testing::Test {
 protected:
  // Port 0 lets the system choose a free port, so tests can run side by side. The Host value and
  // the cookie name both contain the port and can be built only once the server has started.
  void SetUp() override {
    ServerCallbacks callbacks;
    // Appends under the lock and then wakes the waiting test. The callback captures the fixture,
    // which therefore has to outlive the server.
    callbacks.on_input = [this](const ClientMessage& m) {
      std::lock_guard lock(seen_.mutex);
      for (const InputEvent& e : m.events) seen_.events.push_back(e);
      seen_.changed.notify_all();
    };
    callbacks.on_driver = [this] {
      std::lock_guard lock(seen_.mutex);
      ++seen_.drivers;
      seen_.changed.notify_all();
    };
    std::string error;
    server_ = WebServer::Start("127.0.0.1", 0, kToken, std::move(callbacks), &error);
    ASSERT_NE(server_, nullptr) << error;
    host_ = "127.0.0.1:" + std::to_string(server_->port());
    cookie_ = "zantrel_" + std::to_string(server_->port()) + "=" + kToken;
  }

  tcp::socket Connect() {
    tcp::socket socket(io_);
    socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(server_->port())));
    return socket;
  }

  // Sends `request` as it stands and reads until the server closes (every refusal closes;
  // requests here say Connection: close).
  std::string Exchange(const std::string& request) {
    // Collects whatever arrives until a read fails, which the server's close brings about. A
    // connection closed without an answer gives the empty string. With a server that kept the
    // connection open this would wait forever, hence the Connection: close in the requests.
    tcp::socket socket = Connect();
    asio::write(socket, asio::buffer(request));
    std::string response;
    beast::error_code ec;
    char buffer[4096];
    while (true) {
      const std::size_t n = socket.read_some(asio::buffer(buffer), ec);
      if (ec) break;
      response.append(buffer, n);
    }
    return response;
  }

  // Asks with the valid cookie, so a failure is due to the target. Lines given in `extra` must
  // each end in \r\n, since the blank line that closes the head follows directly.
  std::string Get(const std::string& target, const std::string& extra = "") {
    return Exchange("GET " + target + " HTTP/1.1\r\nHost: " + host_ + "\r\nCookie: " + cookie_ +
                    "\r\nConnection: close\r\n" + extra + "\r\n");
  }

  struct Socket {
    // Held by pointer so that a Socket can be returned and moved while the stream itself stays in
    // place.
    std::unique_ptr<websocket::stream<tcp::socket>> ws;
    // Blocks until one complete message has arrived, text or binary, and throws if the connection
    // closes instead.
    std::string Read() {
      beast::flat_buffer buffer;
      ws->read(buffer);
      return beast::buffers_to_string(buffer.data());
    }
    // Skips binary messages, which are frames, until a text message comes; the skipped frames are
    // lost to a later Read.
    std::string ReadText() {
      while (true) {
        std::string m = Read();
        if (ws->got_text()) return m;
      }
    }
  };

  // A browser adds Origin and Cookie by itself; here the decorator puts them on the handshake
  // request. The Host is host_ whatever origin is given, so the two can be set against each other.
  // A refused upgrade makes the handshake throw.
  Socket OpenSocket(const std::string& origin) {
    Socket s{std::make_unique<websocket::stream<tcp::socket>>(Connect())};
    s.ws->set_option(websocket::stream_base::decorator([this, origin](websocket::request_type& request) {
      request.set(beast::http::field::origin, origin);
      request.set(beast::http::field::cookie, cookie_);
    }));
    s.ws->handshake(host_, "/ws");
    return s;
  }

  asio::io_context io_;
  Seen seen_;
  // Declared after seen_ and therefore destroyed before it, so a callback that arrives while the
  // server shuts down still finds its mutex and lists.
  std::unique_ptr<WebServer> server_;
  std::string host_;
  std::string cookie_;
};

// Without a line end, find returns npos and the whole text comes back, so an empty response gives
// an empty line.
std::string StatusLine(const std::string& response) { return response.substr(0, response.find("\r\n")); }

// Looks only in the head, before the blank line, so text in the body cannot match. The line break
// put in front ties the match to the start of a header, while its end is left open: naming the
// first part of a long policy is enough. Letter case counts.
bool HasHeader(const std::string& response, const std::string& line) {
  const std::string head = response.substr(0, response.find("\r\n\r\n"));
  return head.find("\r\n" + line) != std::string::npos;
}

// Sends raw text instead of using an HTTP client, which would not let through such requests as two
// Host lines or a first line that is not HTTP.
TEST_F(WebServerTest, RefusesWhatTheTokenHostMethodAndPathDoNotAllow) {
  const std::string own = "Host: " + host_ + "\r\n";
  const std::string cookie = "Cookie: " + cookie_ + "\r\n";
  // Contains the blank line that ends the head, so it goes after the other headers; only a body
  // may follow. The upgrade lines below have no blank line, so each case that uses them adds its
  // own.
  const std::string close = "Connection: close\r\n\r\n";
  const std::string upgrade = "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
                              "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
  struct {
    const char* what;
    std::string request;
    const char* status;
  } cases[] = {
      {"no token", "GET / HTTP/1.1\r\n" + own + close, "HTTP/1.1 403"},
      {"wrong token", "GET /?token=0123456789abcdef0123456789abcdee HTTP/1.1\r\n" + own + close, "HTTP/1.1 403"},
      {"wrong cookie", "GET / HTTP/1.1\r\n" + own + "Cookie: zantrel_" + std::to_string(server_->port()) + "=00\r\n" + close, "HTTP/1.1 403"},
      {"foreign host", "GET /?token=" + kToken + " HTTP/1.1\r\nHost: attacker.example:" + std::to_string(server_->port()) + "\r\n" + close, "HTTP/1.1 403"},
      {"two hosts", "GET / HTTP/1.1\r\n" + own + own + cookie + close, "HTTP/1.1 403"},
      {"POST", "POST / HTTP/1.1\r\n" + own + cookie + "Content-Length: 0\r\n" + close, "HTTP/1.1 403"},
      {"GET with a body", "GET / HTTP/1.1\r\n" + own + cookie + "Content-Length: 5\r\n" + close + "hello", "HTTP/1.1 403"},
      {"path outside the assets", "GET /etc/passwd HTTP/1.1\r\n" + own + cookie + close, "HTTP/1.1 404"},
      {"dot segments", "GET /../../etc/passwd HTTP/1.1\r\n" + own + cookie + close, "HTTP/1.1 404"},
      {"document never offered", "GET /doc/0123abcd HTTP/1.1\r\n" + own + cookie + close, "HTTP/1.1 404"},
      {"upgrade from a foreign origin", "GET /ws HTTP/1.1\r\n" + own + cookie + upgrade + "Origin: http://attacker.example\r\n\r\n", "HTTP/1.1 403"},
      {"upgrade without origin", "GET /ws HTTP/1.1\r\n" + own + cookie + upgrade + "\r\n", "HTTP/1.1 403"},
      {"upgrade without token", "GET /ws HTTP/1.1\r\n" + own + upgrade + "Origin: http://" + host_ + "\r\n\r\n", "HTTP/1.1 403"},
      {"header too large", "GET / HTTP/1.1\r\n" + own + cookie + "X-Padding: " + std::string(9000, 'a') + "\r\n" + close, ""},
      {"not HTTP", "HELLO\r\n\r\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string response = Exchange(c.request);
    // An empty status marks the requests that get no answer at all: the oversized head, with 9000
    // bytes of padding, and the text that is not HTTP.
    if (*c.status == '\0') {
      EXPECT_EQ(response, "") << "the socket closes without an answer";
      continue;
    }
    // Twelve characters cover "HTTP/1.1 403", the version and the code, and leave the reason
    // phrase free.
    EXPECT_EQ(StatusLine(response).substr(0, 12), c.status) << response;
    EXPECT_TRUE(HasHeader(response, "Content-Security-Policy: default-src 'self'"));
    EXPECT_TRUE(HasHeader(response, "X-Content-Type-Options: nosniff"));
    EXPECT_TRUE(HasHeader(response, "Cache-Control: no-store"));
    // Without such a header the browser keeps pages of other origins from reading a response.
    EXPECT_EQ(response.find("Access-Control"), std::string::npos);
    EXPECT_EQ(response.find(kToken), std::string::npos) << "a refusal never shows the token";
  }
  std::lock_guard lock(seen_.mutex);
  EXPECT_EQ(seen_.drivers, 0) << "no refused upgrade reached the program";
}

// The first request proves itself by the address alone, without a cookie. The answer hands over
// the cookie and redirects to "/", so the token leaves the address bar; the asset requests after
// it use only the cookie.
TEST_F(WebServerTest, TheTokenisedVisitSetsTheCookieAndTheCookieGetsThePage) {
  const std::string enter = Exchange("GET /?token=" + kToken + " HTTP/1.1\r\nHost: localhost:" +
                                     std::to_string(server_->port()) + "\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(StatusLine(enter), "HTTP/1.1 303 See Other");
  // The line end is part of the text here, so the target must be exactly "/" and cannot carry the
  // query along.
  EXPECT_TRUE(HasHeader(enter, "Location: /\r\n"));
  EXPECT_TRUE(HasHeader(enter, "Set-Cookie: " + cookie_ + "; Path=/; HttpOnly; SameSite=Strict"));

  struct {
    const char* path;
    const char* type;
    const char* contains;
  } assets[] = {
      {"/", "text/html; charset=utf-8", "<canvas"},
      {"/zantrel.js", "text/javascript; charset=utf-8", "WebSocket"},
      {"/zantrel.css", "text/css; charset=utf-8", "#desktop"},
      {"/favicon.svg", "image/svg+xml", "<svg"},
  };
  for (const auto& a : assets) {
    SCOPED_TRACE(a.path);
    const std::string response = Get(a.path);
    EXPECT_EQ(StatusLine(response), "HTTP/1.1 200 OK");
    EXPECT_TRUE(HasHeader(response, std::string("Content-Type: ") + a.type));
    EXPECT_TRUE(HasHeader(response, "X-Content-Type-Options: nosniff"));
    EXPECT_TRUE(HasHeader(response, "Cache-Control: no-store"));
    EXPECT_TRUE(HasHeader(response, "Content-Security-Policy: default-src 'self'; script-src 'self'"));
    EXPECT_EQ(response.find("Access-Control"), std::string::npos);
    EXPECT_NE(response.find(a.contains), std::string::npos);
  }
}

TEST_F(WebServerTest, OneTabDrivesAndAnotherMayTakeOver) {
  Socket first = OpenSocket("http://" + host_);
  // The first message on a new socket tells the tab its role, so it is read before anything else
  // is expected.
  EXPECT_EQ(nlohmann::json::parse(first.ReadText())["role"], "driver");
  ASSERT_TRUE(seen_.WaitFor([&] { return seen_.drivers == 1; }));
  first.ws->write(asio::buffer(std::string("kd 65 97 0")));
  ASSERT_TRUE(seen_.WaitFor([&] { return seen_.events.size() == 1; }));
  EXPECT_EQ(seen_.events[0].kind, InputEvent::Kind::KeyDown);
  EXPECT_EQ(seen_.events[0].character, 'a');

  Socket second = OpenSocket("http://localhost:" + std::to_string(server_->port()));
  host_ = "127.0.0.1:" + std::to_string(server_->port());
  EXPECT_EQ(nlohmann::json::parse(second.ReadText())["role"], "busy");
  second.ws->write(asio::buffer(std::string("kd 66 98 0")));  // not driving: dropped
  // Sent on the same socket after the dropped key, so the server has dealt with the key before the
  // second tab starts to drive.
  second.ws->write(asio::buffer(std::string("take")));
  EXPECT_EQ(nlohmann::json::parse(second.ReadText())["role"], "driver");
  // The tab that loses the lead is told so and its socket stays open, which is what lets it drive
  // again at the end.
  EXPECT_EQ(nlohmann::json::parse(first.ReadText())["role"], "taken");
  ASSERT_TRUE(seen_.WaitFor([&] { return seen_.drivers == 2; }));
  first.ws->write(asio::buffer(std::string("kd 67 99 0")));  // taken over: dropped
  second.ws->write(asio::buffer(std::string("kd 68 100 0")));
  ASSERT_TRUE(seen_.WaitFor([&] { return seen_.events.size() >= 2; }));
  // Gives a key that was wrongly let through time to arrive. Exactly two events must then be
  // there, the first tab's "a" and the second tab's "d"; "b" and "c" were sent by a tab that was
  // not driving.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  {
    std::lock_guard lock(seen_.mutex);
    ASSERT_EQ(seen_.events.size(), 2u);
    EXPECT_EQ(seen_.events[1].character, 'd');
  }
  // The driving tab goes (closed, or reloading): the one still open drives again.
  second.ws->close(websocket::close_code::going_away);
  EXPECT_EQ(nlohmann::json::parse(first.ReadText())["role"], "driver");
  ASSERT_TRUE(seen_.WaitFor([&] { return seen_.drivers == 3; }));
}

TEST_F(WebServerTest, AnOversizedMessageClosesTheSocket) {
  Socket s = OpenSocket("http://" + host_);
  // Takes the role message off the socket, as otherwise the read below would succeed with it
  // instead of meeting the close.
  s.ReadText();
  // One byte over the limit, the smallest message that has to be refused.
  s.ws->write(asio::buffer(std::string(kMaxSocketMessageBytes + 1, 'x')));
  beast::error_code ec;
  beast::flat_buffer buffer;
  s.ws->read(buffer, ec);
  EXPECT_TRUE(ec) << "the server closed the connection";
  std::lock_guard lock(seen_.mutex);
  EXPECT_TRUE(seen_.events.empty());
}

TEST_F(WebServerTest, FramesAndDocumentsGoToTheDrivingTab) {
  Socket s = OpenSocket("http://" + host_);
  s.ReadText();
  cairo_surface_t* pixels = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 3, 2);
  server_->SendFrame(FrameHeader{10, 20, 3, 2, 800, 600, 2}, pixels);
  // The test gives up its reference before it reads the frame, so SendFrame must not count on the
  // caller to keep the surface alive.
  cairo_surface_destroy(pixels);
  const std::string frame = s.Read();
  ASSERT_TRUE(s.ws->got_binary());
  // Fatal because the header and the eight bytes after it are cut out below.
  ASSERT_GT(frame.size(), kFrameHeaderBytes + 8);
  // Seven numbers of four bytes each, lowest byte first, 28 in all: 800 is hex 320 and is sent as
  // 20 03 00 00, and 600 is hex 258, sent as 58 02 00 00.
  const unsigned char expected_header[] = {10, 0, 0, 0, 20, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 0x20, 3, 0, 0, 0x58, 2, 0, 0, 2, 0, 0, 0};
  EXPECT_EQ(frame.substr(0, kFrameHeaderBytes), std::string(reinterpret_cast<const char*>(expected_header), 28));
  // The eight bytes that begin every PNG file; the picture follows the header directly.
  EXPECT_EQ(frame.substr(kFrameHeaderBytes, 8), "\x89PNG\r\n\x1a\n");

  const std::string path = std::string(ZAN_BINARY_DIR) + "/web_server_test.pdf";
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // document is offered.
  std::ofstream(path, std::ios::binary) << "%PDF-1.4 test";
  // Returns the path of the document on this server and also announces it to the driving tab in a
  // text message; the two must name the same path.
  const std::string href = server_->OfferDocument(path, "Trial balance");
  const nlohmann::json offer = nlohmann::json::parse(s.ReadText());
  EXPECT_EQ(offer["type"], "document");
  EXPECT_EQ(offer["title"], "Trial balance");
  EXPECT_EQ(offer["href"], href);
  const std::string response = Get(href);
  EXPECT_EQ(StatusLine(response), "HTTP/1.1 200 OK");
  EXPECT_TRUE(HasHeader(response, "Content-Type: application/pdf"));
  EXPECT_NE(response.find("%PDF-1.4 test"), std::string::npos);
  // The same path that has just worked, now without the cookie: knowing the document's address is
  // not enough.
  const std::string refused = Exchange("GET " + href + " HTTP/1.1\r\nHost: " + host_ + "\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(StatusLine(refused).substr(0, 12), "HTTP/1.1 403") << "documents need the token too";
  std::remove(path.c_str());
}

TEST_F(WebServerTest, ConnectionsAreBounded) {
  std::vector<tcp::socket> idle;
  // These connections send nothing and still take up places, as the limit counts open sockets and
  // not requests.
  for (int i = 0; i < kMaxConnections; ++i) idle.push_back(Connect());
  // The next is closed at once; the held ones still get answers.
  tcp::socket extra = Connect();
  char byte;
  beast::error_code ec;
  // The connect itself succeeds and the server then closes at once, so the refusal shows as an end
  // of file on the first read.
  extra.read_some(asio::buffer(&byte, 1), ec);
  EXPECT_EQ(ec, asio::error::eof);
  idle.clear();
  std::string response;
  // A place comes free only when the server notices that a socket has closed, so the request is
  // repeated for up to 100 times 20 ms, two seconds.
  for (int attempt = 0; attempt < 100 && StatusLine(response) != "HTTP/1.1 200 OK"; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    response = Get("/zantrel.css");
  }
  EXPECT_EQ(StatusLine(response), "HTTP/1.1 200 OK") << "closed connections give their places back";
}

}  // namespace
}  // namespace zan::web
