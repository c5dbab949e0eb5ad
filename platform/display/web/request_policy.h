// Which requests the web display answers, decided before anything of the program runs.
//
// The server is reachable by every web page the user opens, so each request has to prove
// it comes from our own page: it carries the start-up token (in the query of the first,
// tokenised visit, or in the cookie that visit sets), it names one of our host names in
// Host (so that DNS rebinding cannot reach us through a foreign name), and the WebSocket
// upgrade carries our own page's Origin (so that another site's script cannot open it).
// Only GET is served; only the page's fixed assets, the one socket path and the documents
// the program offered exist. These are pure functions of the request's facts; the server
// applies them and sends nothing of the program to a request they refuse.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace zan::web {

inline constexpr std::size_t kMaxHeaderBytes = 8 * 1024;
inline constexpr std::size_t kMaxSocketMessageBytes = 64 * 1024;
inline constexpr int kMaxConnections = 16;
inline constexpr std::string_view kSocketPath = "/ws";
inline constexpr std::string_view kDocumentPrefix = "/doc/";

// Sent with every response, refusals included.
inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self'; "
    "connect-src 'self'; frame-ancestors 'none'; base-uri 'none'; form-action 'none'";

// Who this server is: what the request must name and carry.
struct ServerIdentity {
  int port = 0;
  std::string listen_host;  // the --listen host when not a loopback name, else empty
  std::string token;        // hex, fresh at every start
};

// The parts of a request the decision looks at (header values as sent, empty if absent).
struct RequestFacts {
  std::string_view method;
  std::string_view target;  // path and query
  std::string_view host;
  std::string_view origin;
  std::string_view cookie;
  bool websocket_upgrade = false;
  bool has_body = false;  // Content-Length > 0 or any Transfer-Encoding
};

enum class RequestKind {
  kRefused,        // status 403 (or 404 for an unknown path of an authorised request)
  kEnter,          // the tokenised first visit: set the cookie, redirect to "/"
  kAsset,          // `name` is the asset to serve
  kSocket,         // accept the WebSocket upgrade
  kDocument,       // `name` is the id of an offered document
};

enum class RefusalReason { kNone, kMethod, kBody, kHost, kOrigin, kToken, kPath };

struct RequestDecision {
  RequestKind kind = RequestKind::kRefused;
  RefusalReason reason = RefusalReason::kNone;
  int status = 403;
  std::string name;
};

[[nodiscard]] RequestDecision DecideRequest(const ServerIdentity& server, const RequestFacts& request);

// Host is one of 127.0.0.1:PORT, localhost:PORT, [::1]:PORT or the --listen host with PORT.
[[nodiscard]] bool IsOwnHost(const ServerIdentity& server, std::string_view host);
// Origin is exactly http:// followed by an own Host.
[[nodiscard]] bool IsOwnOrigin(const ServerIdentity& server, std::string_view origin);
// Equal in time that depends only on the lengths, not on where they differ.
[[nodiscard]] bool TokensEqual(std::string_view a, std::string_view b);
// A query parameter's raw value ("" when absent).
std::string_view QueryValue(std::string_view target, std::string_view key);
// A cookie's value from a Cookie header ("" when absent).
std::string_view CookieValue(std::string_view cookie_header, std::string_view name);
// The cookie is named after the port so that two programs on one machine keep theirs apart.
std::string CookieName(int port);
std::string SetCookieValue(const ServerIdentity& server);
// The page's fixed assets by path ("/" is index.html); "" for a path that is none of them.
std::string_view AssetForPath(std::string_view path);
std::string_view ContentTypeOf(std::string_view asset_name);
// Frames of the socket up to this size are read; a larger one closes the connection.
[[nodiscard]] inline bool IsAcceptableMessageSize(std::size_t bytes) { return bytes <= kMaxSocketMessageBytes; }

}  // namespace zan::web
