// The web display's request checks as tables: what each request proves and what it gets.
#include "platform/display/web/request_policy.h"

#include <gtest/gtest.h>

namespace zan::web {
namespace {

// The cookies and addresses below are built from this value, and the near misses differ from it in
// one digit or in length.
const std::string kToken = "00112233445566778899aabbccddeeff";

// An identity on port 8123. With no listen host it answers to the loopback names alone; a listen
// host adds one more name.
ServerIdentity Server(std::string listen_host = "") {
  ServerIdentity s;
  s.port = 8123;
  s.token = kToken;
  s.listen_host = std::move(listen_host);
  return s;
}

// Puts the token between two unrelated cookies, so that it has to be found by name and not by
// place. The name contains the port, which keeps servers on different ports of one host from
// reading each other's cookie.
std::string Cookie(const std::string& token) { return "other=1; zantrel_8123=" + token + "; x=y"; }

struct Case {
  const char* what;
  RequestFacts facts;
  RequestKind kind;
  RefusalReason reason;
  int status;
  // The asset's file name or the document's id; it is empty for a refusal, for the tokenised visit
  // and for the socket.
  const char* name;
};

// Each row changes little from a request that would pass, so that the reason it expects can come
// from one check only. Where two things are wrong, the expected reason also fixes the order of the
// checks: an OPTIONS request from a foreign origin is refused for its method.
TEST(WebRequestPolicy, DecidesEachRequestAsTheTableSays) {
  const std::string good = Cookie(kToken);
  // Wrong in the last digit only, which a comparison that stops early would miss; the next one is
  // right as far as it goes but has 31 digits instead of 32.
  const std::string wrong = Cookie("00112233445566778899aabbccddeefe");
  const std::string shorter = Cookie("00112233445566778899aabbccddeef");
  const std::string query = "/?token=" + kToken;
  const std::string own = "http://127.0.0.1:8123";
  const std::string css_by_query = "/zantrel.css?token=" + kToken;
  // The right token under the cookie name of port 8124, which must not count on 8123.
  const std::string other_port = "zantrel_8124=" + kToken;
  // The facts are method, target, Host, Origin and Cookie, then whether the request is an upgrade
  // and whether it has a body; rows that leave the last two out mean false. A refusal for the path
  // gives 404 and any other refusal 403. The rows for a foreign host carry a good token, so it is
  // the host alone that refuses them.
  const Case cases[] = {
      {"asset by cookie", {"GET", "/zantrel.js", "127.0.0.1:8123", "", good}, RequestKind::kAsset, RefusalReason::kNone, 200, "zantrel.js"},
      {"page by cookie", {"GET", "/", "localhost:8123", "", good}, RequestKind::kAsset, RefusalReason::kNone, 200, "index.html"},
      {"tokenised visit", {"GET", query, "127.0.0.1:8123", "", ""}, RequestKind::kEnter, RefusalReason::kNone, 303, ""},
      {"asset by query token", {"GET", css_by_query, "[::1]:8123", "", ""}, RequestKind::kAsset, RefusalReason::kNone, 200, "zantrel.css"},
      {"no token", {"GET", "/", "127.0.0.1:8123", "", ""}, RequestKind::kRefused, RefusalReason::kToken, 403, ""},
      {"wrong token", {"GET", "/", "127.0.0.1:8123", "", wrong}, RequestKind::kRefused, RefusalReason::kToken, 403, ""},
      {"token one digit short", {"GET", "/", "127.0.0.1:8123", "", shorter}, RequestKind::kRefused, RefusalReason::kToken, 403, ""},
      {"wrong query token", {"GET", "/?token=x", "127.0.0.1:8123", "", ""}, RequestKind::kRefused, RefusalReason::kToken, 403, ""},
      {"empty query token", {"GET", "/?token=", "127.0.0.1:8123", "", "zantrel_8123="}, RequestKind::kRefused, RefusalReason::kToken, 403, ""},
      {"cookie of another port", {"GET", "/", "127.0.0.1:8123", "", other_port}, RequestKind::kRefused, RefusalReason::kToken, 403, ""},
      {"foreign host", {"GET", query, "evil.example:8123", "", good}, RequestKind::kRefused, RefusalReason::kHost, 403, ""},
      {"own name, other port", {"GET", query, "127.0.0.1:8124", "", good}, RequestKind::kRefused, RefusalReason::kHost, 403, ""},
      {"host without port", {"GET", query, "localhost", "", good}, RequestKind::kRefused, RefusalReason::kHost, 403, ""},
      {"no host", {"GET", query, "", "", good}, RequestKind::kRefused, RefusalReason::kHost, 403, ""},
      {"rebinding name ending in ours", {"GET", query, "x.127.0.0.1:8123", "", good}, RequestKind::kRefused, RefusalReason::kHost, 403, ""},
      {"POST", {"POST", "/", "127.0.0.1:8123", "", good}, RequestKind::kRefused, RefusalReason::kMethod, 403, ""},
      {"HEAD", {"HEAD", "/", "127.0.0.1:8123", "", good}, RequestKind::kRefused, RefusalReason::kMethod, 403, ""},
      {"OPTIONS (a CORS preflight)", {"OPTIONS", "/", "127.0.0.1:8123", "http://evil.example", good}, RequestKind::kRefused, RefusalReason::kMethod, 403, ""},
      {"GET with a body", {"GET", "/", "127.0.0.1:8123", "", good, false, true}, RequestKind::kRefused, RefusalReason::kBody, 403, ""},
      {"path outside the assets", {"GET", "/etc/passwd", "127.0.0.1:8123", "", good}, RequestKind::kRefused, RefusalReason::kPath, 404, ""},
      {"dot segments", {"GET", "/../zantrel.js", "127.0.0.1:8123", "", good}, RequestKind::kRefused, RefusalReason::kPath, 404, ""},
      {"encoded dot segments", {"GET", "/%2e%2e/zantrel.js", "127.0.0.1:8123", "", good}, RequestKind::kRefused, RefusalReason::kPath, 404, ""},
      {"asset name in another case", {"GET", "/ZANTREL.JS", "127.0.0.1:8123", "", good}, RequestKind::kRefused, RefusalReason::kPath, 404, ""},
      {"document", {"GET", "/doc/abc123", "127.0.0.1:8123", "", good}, RequestKind::kDocument, RefusalReason::kNone, 200, "abc123"},
      {"document id not hex", {"GET", "/doc/../x", "127.0.0.1:8123", "", good}, RequestKind::kRefused, RefusalReason::kPath, 404, ""},
      {"document without token", {"GET", "/doc/abc123", "127.0.0.1:8123", "", ""}, RequestKind::kRefused, RefusalReason::kToken, 403, ""},
      {"upgrade", {"GET", "/ws", "127.0.0.1:8123", own, good, true}, RequestKind::kSocket, RefusalReason::kNone, 200, ""},
      {"upgrade, localhost page", {"GET", "/ws", "localhost:8123", "http://localhost:8123", good, true}, RequestKind::kSocket, RefusalReason::kNone, 200, ""},
      {"upgrade from a foreign origin", {"GET", "/ws", "127.0.0.1:8123", "http://evil.example", good, true}, RequestKind::kRefused, RefusalReason::kOrigin, 403, ""},
      {"upgrade from https origin", {"GET", "/ws", "127.0.0.1:8123", "https://127.0.0.1:8123", good, true}, RequestKind::kRefused, RefusalReason::kOrigin, 403, ""},
      {"upgrade from origin null", {"GET", "/ws", "127.0.0.1:8123", "null", good, true}, RequestKind::kRefused, RefusalReason::kOrigin, 403, ""},
      {"upgrade without origin", {"GET", "/ws", "127.0.0.1:8123", "", good, true}, RequestKind::kRefused, RefusalReason::kOrigin, 403, ""},
      {"upgrade without token", {"GET", "/ws", "127.0.0.1:8123", own, "", true}, RequestKind::kRefused, RefusalReason::kToken, 403, ""},
      {"upgrade on another path", {"GET", "/other", "127.0.0.1:8123", own, good, true}, RequestKind::kRefused, RefusalReason::kPath, 404, ""},
      {"asset fetched by a foreign page", {"GET", "/zantrel.js", "127.0.0.1:8123", "http://evil.example", good}, RequestKind::kRefused, RefusalReason::kOrigin, 403, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RequestDecision d = DecideRequest(Server(), c.facts);
    EXPECT_EQ(d.kind, c.kind);
    EXPECT_EQ(d.reason, c.reason);
    EXPECT_EQ(d.status, c.status);
    EXPECT_EQ(d.name, c.name);
  }
}

// The Host header must be one of the server's names followed by exactly its port. Letter case does
// not matter in a name, but the port is compared as written: "08123" and a trailing space are
// refused. An IPv6 address counts only in brackets, as without them the port could not be told
// from the address.
TEST(WebRequestPolicy, HostsAreOursOnlyWithOurPort) {
  const ServerIdentity plain = Server();
  const ServerIdentity listening = Server("192.168.1.20");
  // The listen host is given without brackets, yet the header must have them.
  const ServerIdentity listening6 = Server("fd00::5");
  struct {
    const ServerIdentity* server;
    const char* host;
    bool own;
  } cases[] = {
      {&plain, "127.0.0.1:8123", true},   {&plain, "LOCALHOST:8123", true},   {&plain, "[::1]:8123", true},
      {&plain, "::1:8123", false},        {&plain, "127.0.0.2:8123", false},  {&plain, "192.168.1.20:8123", false},
      {&plain, "127.0.0.1:8123 ", false}, {&plain, "127.0.0.1:08123", false}, {&listening, "192.168.1.20:8123", true},
      {&listening, "192.168.1.20", false}, {&listening6, "[fd00::5]:8123", true}, {&listening6, "fd00::5:8123", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(IsOwnHost(*c.server, c.host), c.own);
  }
  EXPECT_TRUE(IsOwnOrigin(listening, "http://192.168.1.20:8123"));
  // An origin is scheme, host and port with nothing after them, so even a closing slash makes it a
  // different string.
  EXPECT_FALSE(IsOwnOrigin(plain, "http://127.0.0.1:8123/"));
}

// Changing only the last digit and then only the first shows that the whole token counts. Two
// empty strings are equal as text but are still refused; otherwise a request without a token would
// match a server whose token was empty.
TEST(WebRequestPolicy, TokensCompareWholeAndNeverEmpty) {
  EXPECT_TRUE(TokensEqual(kToken, kToken));
  EXPECT_FALSE(TokensEqual("", ""));
  // The first 31 of the 32 digits: a correct beginning is not enough.
  EXPECT_FALSE(TokensEqual(kToken, kToken.substr(0, 31)));
  std::string last = kToken;
  last.back() = '0';
  EXPECT_FALSE(TokensEqual(kToken, last));
  std::string first = kToken;
  first.front() = 'f';
  EXPECT_FALSE(TokensEqual(kToken, first));
}

// A name must match from its start: "xtoken" does not supply "token", nor "xzantrel_1" the cookie
// "zantrel_1". A missing value comes back as the empty string, which TokensEqual refuses.
TEST(WebRequestPolicy, QueryAndCookieValues) {
  EXPECT_EQ(QueryValue("/?a=1&token=abc&b=2", "token"), "abc");
  EXPECT_EQ(QueryValue("/?xtoken=abc", "token"), "");
  EXPECT_EQ(QueryValue("/", "token"), "");
  EXPECT_EQ(CookieValue("a=1; zantrel_1=abc", "zantrel_1"), "abc");
  EXPECT_EQ(CookieValue("xzantrel_1=abc", "zantrel_1"), "");
  const std::string set = SetCookieValue(Server());
  // HttpOnly hides the cookie from scripts in the page, and SameSite=Strict keeps the browser from
  // sending it with requests that other sites start. Without an expiry it lasts for the browser
  // session.
  EXPECT_EQ(set, "zantrel_8123=" + kToken + "; Path=/; HttpOnly; SameSite=Strict");
}

// The limit itself is still allowed: 65536 bytes pass and 65537 do not.
TEST(WebRequestPolicy, MessageSizeLimitIs64KiB) {
  EXPECT_TRUE(IsAcceptableMessageSize(64 * 1024));
  EXPECT_FALSE(IsAcceptableMessageSize(64 * 1024 + 1));
}

}  // namespace
}  // namespace zan::web
