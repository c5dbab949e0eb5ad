// Space of a physical file: index pages from the free page list or the end of space,
// record blocks from the free-space index (part 0) or the end of space, and their
// release with the merging of neighbouring free blocks.
#pragma once
#include <cstdint>

#include "storage/page_state.h"

namespace zan::pf {

// A page: the head of the free page list, or 1024 zero bytes written at the end of space.
[[nodiscard]] FileError AllocatePage(FileControl& f, uint32_t* position);
// Pushes the page on the free page list and drops it from the cache.
[[nodiscard]] FileError FreePage(FileControl& f, uint32_t position);
// Makes sure two pages can be allocated (the free list holds two, extending the file
// for the missing ones); disk full when it cannot.
[[nodiscard]] FileError ReservePages(FileControl& f, int count);

// Allocates a block of `size` bytes and writes `block` (size bytes) into it.
[[nodiscard]] FileError AllocateBlock(FileControl& f, uint32_t size, const uint8_t* block,
                                      uint32_t* position);
// Overwrites the block with zeros and gives it to the free-space index, merged with
// free neighbours in files with variable-length records.
[[nodiscard]] FileError ReleaseBlock(FileControl& f, uint32_t position, uint32_t size);

// True when `position .. position + length` lies inside the allocated space.
bool InsideSpace(const FileControl& f, uint64_t position, uint64_t length);

}  // namespace zan::pf
