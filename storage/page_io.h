// Reading and writing a physical file: the one write routine, checked reads, the page
// cache, and the fatal path for failed I/O.
//
// Every byte the layer writes goes through WriteBytes, so that the writes of one
// operation can be captured (see OperationScope). Reads are bounded by the end of the
// allocated space: a position outside it is damage (error 16), never a read outside the
// file or a buffer. A failing host read or write is fatal (message 21451) except where
// the caller asks for the error instead; disk full is always reported as error 21.
#pragma once
#include <cstddef>
#include <cstdint>

#include "storage/page_state.h"

namespace zan::pf {

enum class OnHostFailure : uint8_t { kFatal, kReport };

[[nodiscard]] FileError ReadBytes(FileControl& f, uint32_t position, void* out, size_t length,
                                  OnHostFailure on_failure = OnHostFailure::kFatal);
[[nodiscard]] FileError WriteBytes(FileControl& f, uint32_t position, const void* data,
                                   size_t length);
// Cuts the file back to `size` bytes (taking back space an operation had appended);
// the only other change of the file's bytes, so it goes through here too.
void TruncateFile(FileControl& f, uint32_t size);

// Index pages through the page cache (8,192 pages shared by every file, a page not used
// lately reused first, write-through: a cached page is always what the disk holds, as
// far as this process knows). Dropping a file's or a part's pages costs the same however
// many are cached. ReadPage also checks the page lies inside the allocated space and
// that its count does not exceed the part's capacity (error 7).
[[nodiscard]] FileError ReadPage(FileControl& f, uint16_t part, uint32_t position, uint8_t* page);
[[nodiscard]] FileError WritePage(FileControl& f, uint16_t part, uint32_t position,
                                  const uint8_t* page);
// Dropping a part's or a file's pages also drops the paths of its indexes.
void DropPage(FileControl& f, uint32_t position);
void DropPartPages(FileControl& f, uint16_t part);
void DropFilePages(FileControl& f);

// Brackets one operation's writes: on a file opened unshared for writing the operation
// is atomic on disk through its pre-images (storage/pre_image.h).
class OperationScope {
 public:
  explicit OperationScope(FileControl& f);
  ~OperationScope();
  OperationScope(const OperationScope&) = delete;
  OperationScope& operator=(const OperationScope&) = delete;

 private:
  FileControl& file_;
};

// Message 21451 with the DOS error code and "read" or "write", then the fatal exit.
enum class IoDirection : uint8_t { kRead, kWrite };
[[noreturn]] void FatalIoError(dos::DosError code, IoDirection direction);

}  // namespace zan::pf
