// The start-up token of the web display: 128 bits from the system's random source, hex.
#pragma once
#include <string>

namespace zan::web {

// 32 lower-case hex digits; empty when the system gave no randomness (the caller refuses
// to start then, rather than run with a guessable token).
std::string MakeToken();

}  // namespace zan::web
