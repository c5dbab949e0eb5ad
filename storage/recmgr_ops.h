// Op codes of RECMGR and their decoding.
//
// An op code may carry a bias: 200 and up is a locking call of (op - 200); then 50 and
// up is reduced by 50 with no further effect. So 255 is a locking Get Equal and 55 a
// plain one. Ops 16..18, 22, 23, 25, 26, 28..32 and 36 and up do not exist.
#pragma once
#include <cstdint>

namespace zan {

enum RecmgrOp : uint16_t {
  kOpOpen = 0,
  kOpClose = 1,
  kOpInsert = 2,
  kOpUpdate = 3,
  kOpDelete = 4,
  kOpGetEqual = 5,
  kOpGetNext = 6,
  kOpGetPrevious = 7,
  kOpGetGreater = 8,
  kOpGetGreaterOrEqual = 9,
  kOpGetLess = 10,
  kOpGetLessOrEqual = 11,
  kOpGetFirst = 12,
  kOpGetLast = 13,
  kOpCreate = 14,
  kOpStat = 15,
  kOpBeginTransaction = 19,
  kOpEndTransaction = 20,
  kOpAbortTransaction = 21,
  kOpStepNext = 24,
  kOpUnlock = 27,
  kOpStepFirst = 33,
  kOpStepLast = 34,
  kOpStepPrevious = 35,
};

constexpr uint16_t kLockBias = 200;
constexpr uint16_t kNoEffectBias = 50;

// Open modes, passed as the key number of Open.
constexpr int kOpenReadOnly = 254;
constexpr int kOpenExclusive = 252;

enum class LockRequest : uint8_t { kNone, kLock };

struct DecodedOp {
  uint16_t op = 0;
  LockRequest lock = LockRequest::kNone;
};

[[nodiscard]] constexpr DecodedOp DecodeOp(uint16_t code) {
  DecodedOp d;
  if (code >= kLockBias) {
    code = static_cast<uint16_t>(code - kLockBias);
    d.lock = LockRequest::kLock;
  }
  if (code >= kNoEffectBias) code = static_cast<uint16_t>(code - kNoEffectBias);
  d.op = code;
  return d;
}

[[nodiscard]] constexpr bool IsSupportedOp(uint16_t op) {
  if (op >= 36) return false;
  switch (op) {
    case 16: case 17: case 18: case 22: case 23: case 25: case 26:
    case 28: case 29: case 30: case 31: case 32:
      return false;
    default:
      return true;
  }
}

[[nodiscard]] constexpr bool IsKeyedGet(uint16_t op) { return op >= kOpGetEqual && op <= kOpGetLast; }

[[nodiscard]] constexpr bool IsStepOp(uint16_t op) {
  return op == kOpStepNext || op == kOpStepFirst || op == kOpStepLast || op == kOpStepPrevious;
}

}  // namespace zan
