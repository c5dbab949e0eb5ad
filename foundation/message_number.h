// A message number names a text of the string table. Code writes message numbers as
// Msg(NNNN) so that the resource compiler can check that every such text exists.
#pragma once
#include <cstdint>

namespace zan {

struct MessageNumber {
  uint16_t value;
};

constexpr MessageNumber Msg(uint16_t number) { return MessageNumber{number}; }

}  // namespace zan
