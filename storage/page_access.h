// Checking handles at the start of every operation, and reading a record block.
#pragma once
#include <vector>

#include "storage/page_errors.h"
#include "storage/page_io.h"
#include "storage/page_state.h"

namespace zan::pf {

enum class PartKind : uint8_t { kAny, kData, kIndex };

// The file and part of `h` for an operation: shows and answers null for an invalid
// FHandle (3) or IHandle (4) and for the wrong kind of part (5, 6, kept on the part).
// Clears the part's error first.
struct Target {
  FileControl* file = nullptr;
  PartState* part = nullptr;
};
Target BeginOperation(IHandle h, PartKind kind);

// A record block as read from the file.
struct RecordBlock {
  uint32_t next = 0;
  uint32_t previous = 0;
  uint16_t length = 0;
};
// Reads the block at record position P of data part `data`: its links, its length and
// (when `data_out` is given) its data. A block outside the allocated space is error 16.
[[nodiscard]] FileError ReadRecord(FileControl& f, uint16_t data, uint32_t position,
                                   RecordBlock* block, std::vector<uint8_t>* data_out,
                                   OnHostFailure on_failure = OnHostFailure::kFatal);
// Copies a record into the caller's buffer (as much as fits) and gives its full length.
void CopyOut(const std::vector<uint8_t>& record, std::span<uint8_t> buffer, uint16_t* length);

// The key of a record for an attached index.
void ExtractKey(const PartState& index, const std::vector<uint8_t>& record, uint8_t* key);

}  // namespace zan::pf
