// The super list box's line store: up to kMaxChunks movable global memory chunks, each
// holding up to kChunkLines consecutive lines. Lines are numbered from 1.
//
// Chunk layout (kChunkBytes = 5405 bytes, little-endian):
//   offset  size  field
//   0       2     number of lines held
//   2       2     bytes of the text area in use
//   4       400   kChunkLines 16-bit offsets into the text area, one per line in order
//   404     5001  text area: zero-terminated texts (at most 255 characters each) in any
//                 order; removing a text closes its gap
//
// Each ChunkRecord names its block and the range first..last of lines it holds (empty when
// last < first). Invariants: ranges never overlap; a chunk's line count is last-first+1.
// A chunk whose block the system discarded counts as empty; its lines must be asked for
// again.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win/win_types.h"

namespace zan::superlb {

constexpr int kMaxChunks = 12;
constexpr int kChunkLines = 200;
constexpr int kChunkTextBytes = 5001;
constexpr int kChunkHeaderBytes = 4 + 2 * kChunkLines;
constexpr int kChunkBytes = kChunkHeaderBytes + kChunkTextBytes;
static_assert(kChunkBytes == 5405, "chunk size");
constexpr int kMaxLineLength = 255;

struct ChunkRecord {
  HGLOBAL memory = 0;
  int first = 0;
  int last = -1;
};

struct LineStore {
  std::array<ChunkRecord, kMaxChunks> chunks{};
};

enum class StoreResult { kStored, kNoMemory };

// Line n's text; empty when no chunk holds it (never stored, dropped or discarded).
[[nodiscard]] std::optional<std::string> StoredLine(LineStore& store, int n);
// Puts line n (its old text replaced when held; longer texts are cut at 255). When every
// chunk is in use, a discarded one is reused, else the one farthest from `keep_near` (the
// line the user looks at) is given up. Message 20900 on kNoMemory is the caller's to show.
[[nodiscard]] StoreResult StoreLine(LineStore& store, int n, std::string_view text, int keep_near);
// Removes line n; the lines after it move up by one.
void RemoveLine(LineStore& store, int n);
// Frees every chunk.
void ClearStore(LineStore& store);
// Marks every chunk discardable except those holding a line of first..last or line
// `selected` (which become fixed again).
void MarkDiscardable(LineStore& store, int first, int last, int selected);
// Chunks with a block (discarded or not), for tests and the benchmark.
[[nodiscard]] int ChunksInUse(const LineStore& store);

}  // namespace zan::superlb
