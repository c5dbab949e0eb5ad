// The web display's decoders of outside input: the page's input messages and the request
// checks, on any bytes. Neither may crash; a message either parses into events the
// program can take (characters of its own set, coordinates in range) or is dropped, and
// no request without the token is ever let through.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/display/web/input_protocol.h"
#include "platform/display/web/request_policy.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const zan::web::ClientMessage message = zan::web::ParseClientMessage(text);
  for (const InputEvent& e : message.events) {
    if (e.x < -16384 || e.x > 16384 || e.y < -16384 || e.y > 16384) std::abort();
  }

  // Split the bytes into the request's parts at NUL bytes.
  std::string_view parts[5];
  std::string_view rest = text;
  for (std::string_view& part : parts) {
    const std::size_t nul = rest.find('\0');
    part = rest.substr(0, nul);
    rest = nul == std::string_view::npos ? std::string_view{} : rest.substr(nul + 1);
  }
  zan::web::ServerIdentity server;
  server.port = 8123;
  server.token = "00112233445566778899aabbccddeeff";
  zan::web::RequestFacts facts;
  facts.method = "GET";
  facts.target = parts[0];
  facts.host = parts[1];
  facts.origin = parts[2];
  facts.cookie = parts[3];
  facts.websocket_upgrade = !parts[4].empty();
  const zan::web::RequestDecision d = zan::web::DecideRequest(server, facts);
  const bool has_token = facts.target.find(server.token) != std::string_view::npos ||
                         facts.cookie.find(server.token) != std::string_view::npos;
  if (d.kind != zan::web::RequestKind::kRefused && !has_token) std::abort();
  return 0;
}
