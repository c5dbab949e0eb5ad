/*
 * Draws 16 bytes from the kernel with getrandom, retrying when a signal interrupts it, and spells
 * them as hex.
 */
#include "platform/display/web/token.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>

namespace zan::web {

std::string MakeToken() {
  uint8_t bytes[16];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return {};
    }
    // A call may deliver fewer bytes than asked, so the counts add up.
    got += static_cast<std::size_t>(n);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (uint8_t b : bytes) {
    token += kHex[b >> 4];
    token += kHex[b & 15];
  }
  return token;
}

}  // namespace zan::web
