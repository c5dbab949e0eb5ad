/*
 * Decides from the facts of one HTTP request whether to answer it and with what, without any I/O.
 * DecideRequest runs the method, body, Host, Origin and token checks in turn and refuses at the
 * first that fails; then it maps the path to the socket, a document, the redirect or a fixed
 * asset. PathOf, QueryValue and CookieValue return slices of the request's own text, so their
 * results live no longer than that text. Setting the cookie and looking it up must agree on its
 * name, which both take from CookieName.
 */
#include "platform/display/web/request_policy.h"

#include <array>
#include <cctype>

namespace zan::web {
namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::string_view PathOf(std::string_view target) {
  const std::size_t query = target.find('?');
  return query == std::string_view::npos ? target : target.substr(0, query);
}

// Requiring 1 to 64 hex digits keeps slashes and dots out of the document name.
bool IsHexId(std::string_view text) {
  if (text.empty() || text.size() > 64) return false;
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

RequestDecision Refuse(RefusalReason reason, int status = 403) {
  RequestDecision d;
  d.kind = RequestKind::kRefused;
  d.reason = reason;
  d.status = status;
  return d;
}

}  // namespace

bool IsOwnHost(const ServerIdentity& server, std::string_view host) {
  const std::string port = ":" + std::to_string(server.port);
  std::array<std::string, 4> own = {"127.0.0.1" + port, "localhost" + port, "[::1]" + port, ""};
  if (!server.listen_host.empty()) {
    // A colon marks an IPv6 address, which Host writes in brackets: fe80::1 on port 8080 becomes
    // [fe80::1]:8080.
    const bool v6 = server.listen_host.find(':') != std::string::npos;
    own[3] = (v6 ? "[" + server.listen_host + "]" : server.listen_host) + port;
  }
  for (const std::string& name : own) {
    // The fourth slot stays empty without a listen host; skipping it keeps an empty Host from
    // matching.
    if (!name.empty() && EqualsNoCase(host, name)) return true;
  }
  return false;
}

bool IsOwnOrigin(const ServerIdentity& server, std::string_view origin) {
  constexpr std::string_view kScheme = "http://";
  if (origin.substr(0, kScheme.size()) != kScheme) return false;
  // The rest must match to its end, so an origin with a trailing slash fails.
  return IsOwnHost(server, origin.substr(kScheme.size()));
}

bool TokensEqual(std::string_view a, std::string_view b) {
  // Empty is refused so that an absent cookie or parameter cannot equal an empty server token.
  if (a.size() != b.size() || a.empty()) return false;
  unsigned char difference = 0;
  // XOR leaves a bit set wherever two bytes differ, and OR keeps it to the end.
  for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  // Keep the compiler from turning the loop into an early exit.
  volatile unsigned char result = difference;
  return result == 0;
}

std::string_view QueryValue(std::string_view target, std::string_view key) {
  const std::size_t start = target.find('?');
  if (start == std::string_view::npos) return {};
  std::string_view query = target.substr(start + 1);
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    const std::size_t eq = pair.find('=');
    // The first match wins and the value is not percent-decoded: "/?a=1&token=ab" gives "ab".
    if (eq != std::string_view::npos && pair.substr(0, eq) == key) return pair.substr(eq + 1);
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return {};
}

std::string_view CookieValue(std::string_view header, std::string_view name) {
  while (!header.empty()) {
    const std::size_t semi = header.find(';');
    std::string_view item = header.substr(0, semi);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    const std::size_t eq = item.find('=');
    // Cuts at the first '=', so the value may contain more of them.
    if (eq != std::string_view::npos && item.substr(0, eq) == name) return item.substr(eq + 1);
    if (semi == std::string_view::npos) break;
    header.remove_prefix(semi + 1);
  }
  return {};
}

std::string CookieName(int port) { return "zantrel_" + std::to_string(port); }

std::string SetCookieValue(const ServerIdentity& server) {
  // HttpOnly hides the cookie from scripts; with no Expires or Max-Age it lasts for the browser
  // session.
  return CookieName(server.port) + "=" + server.token + "; Path=/; HttpOnly; SameSite=Strict";
}

std::string_view AssetForPath(std::string_view path) {
  if (path == "/" || path == "/index.html") return "index.html";
  if (path == "/zantrel.js") return "zantrel.js";
  if (path == "/zantrel.css") return "zantrel.css";
  if (path == "/favicon.svg") return "favicon.svg";
  return {};
}

std::string_view ContentTypeOf(std::string_view name) {
  auto ends = [&](std::string_view ext) {
    return name.size() >= ext.size() && name.substr(name.size() - ext.size()) == ext;
  };
  if (ends(".html")) return "text/html; charset=utf-8";
  if (ends(".js")) return "text/javascript; charset=utf-8";
  if (ends(".css")) return "text/css; charset=utf-8";
  if (ends(".svg")) return "image/svg+xml";
  if (ends(".pdf")) return "application/pdf";
  return "application/octet-stream";
}

RequestDecision DecideRequest(const ServerIdentity& server, const RequestFacts& request) {
  // Order matters only for the reason reported; every check must pass.
  if (request.method != "GET") return Refuse(RefusalReason::kMethod);
  if (request.has_body) return Refuse(RefusalReason::kBody);
  if (!IsOwnHost(server, request.host)) return Refuse(RefusalReason::kHost);
  // A browser sends Origin on the upgrade always and on other requests sometimes; where it
  // is present it must be ours, and the upgrade must have it.
  if (request.websocket_upgrade && request.origin.empty()) return Refuse(RefusalReason::kOrigin);
  if (!request.origin.empty() && !IsOwnOrigin(server, request.origin)) return Refuse(RefusalReason::kOrigin);

  const std::string_view query_token = QueryValue(request.target, "token");
  const std::string_view cookie_token = CookieValue(request.cookie, CookieName(server.port));
  const bool by_query = TokensEqual(query_token, server.token);
  const bool by_cookie = TokensEqual(cookie_token, server.token);
  // This comes before the path checks, so a request without the token gets 403 whether or not its
  // path exists.
  if (!by_query && !by_cookie) return Refuse(RefusalReason::kToken);

  const std::string_view path = PathOf(request.target);
  RequestDecision d;
  d.status = 200;
  // A plain GET of the socket path skips this branch, matches no asset further down and ends in
  // 404.
  if (request.websocket_upgrade) {
    if (path != kSocketPath) return Refuse(RefusalReason::kPath, 404);
    d.kind = RequestKind::kSocket;
    return d;
  }
  // For "/doc/1f" the id is "1f"; a bare "/doc/" leaves it empty, which IsHexId refuses.
  if (path.substr(0, kDocumentPrefix.size()) == kDocumentPrefix) {
    const std::string_view id = path.substr(kDocumentPrefix.size());
    if (!IsHexId(id)) return Refuse(RefusalReason::kPath, 404);
    d.kind = RequestKind::kDocument;
    d.name = std::string(id);
    return d;
  }
  const std::string_view asset = AssetForPath(path);
  if (asset.empty()) return Refuse(RefusalReason::kPath, 404);
  // With the cookie alone the page is served at once, so the visit after the redirect does not
  // redirect again.
  if (by_query && asset == "index.html") {
    // The tokenised address: trade the token for the cookie and take it out of the
    // address bar (and the history) with a redirect.
    d.kind = RequestKind::kEnter;
    d.status = 303;
    return d;
  }
  d.kind = RequestKind::kAsset;
  d.name = std::string(asset);
  return d;
}

}  // namespace zan::web
