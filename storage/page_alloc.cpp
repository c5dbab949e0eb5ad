/*
 * Hands out and takes back file space in two separate ways. Free pages form a linked list through
 * their first four bytes, while free record blocks are entries in the index of part 0, keyed by
 * size and position. Both kinds of request extend the file when nothing free fits. In a file with
 * variable-length records a free block also carries its size at both ends, which lets a release
 * find free neighbours and merge with them.
 */
#include "storage/page_alloc.h"

#include <vector>

#include "storage/btree.h"
#include "storage/page_io.h"

namespace zan::pf {
namespace {

constexpr uint16_t kFreeSpacePart = 0;
// Positions must stay below kNone (0x7FFFFFFF), which means none.
constexpr uint64_t kSpaceLimit = format::kNone;

void SizeKey(uint32_t size, uint8_t* key) { format::Put16(key, static_cast<uint16_t>(size)); }

FileError Extend(FileControl& f, const uint8_t* data, uint32_t size, uint32_t* position) {
  uint32_t end = EndOfSpace(f);
  // The sum is taken in 64 bits so that it cannot wrap before the comparison.
  if (uint64_t{end} + size > kSpaceLimit) return FileError::kDiskFull;
  FileError e = WriteBytes(f, end, data, size);
  if (e != FileError::kNone) {
    // Take back whatever part of a short write reached the file.
    TruncateFile(f, end);
    return e;
  }
  // The end moves only after the write has succeeded, so a failed extension leaves the allocated
  // space as it was.
  SetEndOfSpace(f, end + size);
  *position = end;
  return FileError::kNone;
}

FileError FreeListNext(FileControl& f, uint32_t page, uint32_t* next) {
  if (!InsideSpace(f, page, format::kPageSize)) return FileError::kIndexCorrupted;
  uint8_t bytes[4];
  FileError e = ReadBytes(f, page, bytes, 4);
  if (e != FileError::kNone) return FileError::kIndexCorrupted;
  *next = format::Get32(bytes);
  // The link is checked before a caller can make it the new list head.
  if (*next != format::kNone && !InsideSpace(f, *next, format::kPageSize))
    return FileError::kIndexCorrupted;
  return FileError::kNone;
}

}  // namespace

// A range ending exactly at the end of the space is still inside.
bool InsideSpace(const FileControl& f, uint64_t position, uint64_t length) {
  return position >= f.header_size && position + length <= EndOfSpace(f);
}

FileError AllocatePage(FileControl& f, uint32_t* position) {
  uint32_t head = FreePageHead(f);
  if (head == format::kNone) {
    static const std::vector<uint8_t> zeros(format::kPageSize, 0);
    return Extend(f, zeros.data(), format::kPageSize, position);
  }
  uint32_t next;
  FileError e = FreeListNext(f, head, &next);
  if (e != FileError::kNone) return e;
  // The page is unlinked but not cleared, so a reused page may hold old bytes, whereas one added
  // by Extend is all zero.
  SetFreePageHead(f, next);
  DropPage(f, head);
  *position = head;
  return FileError::kNone;
}

FileError FreePage(FileControl& f, uint32_t position) {
  uint8_t bytes[4];
  format::Put32(bytes, FreePageHead(f));
  DropPage(f, position);
  // The link is written into the page before the head points to it, so a failed write leaves the
  // old list intact.
  FileError e = WriteBytes(f, position, bytes, 4);
  if (e != FileError::kNone) return e;
  SetFreePageHead(f, position);
  return FileError::kNone;
}

// With a count of 3 and one page on the list, two more are added to the file and put on the list.
// A later AllocatePage can then take them without extending the file.
FileError ReservePages(FileControl& f, int count) {
  // Count what the free list holds, up to `count`, without changing it.
  int have = 0;
  uint32_t page = FreePageHead(f);
  // Stopping at `count` also ends the walk if the links form a loop.
  while (have < count && page != format::kNone) {
    ++have;
    FileError e = FreeListNext(f, page, &page);
    if (e != FileError::kNone) return e;
  }
  static const std::vector<uint8_t> zeros(format::kPageSize, 0);
  for (; have < count; ++have) {
    uint32_t fresh;
    FileError e = Extend(f, zeros.data(), format::kPageSize, &fresh);
    if (e == FileError::kNone) e = FreePage(f, fresh);
    if (e != FileError::kNone) return e;
  }
  return FileError::kNone;
}

FileError AllocateBlock(FileControl& f, uint32_t size, const uint8_t* block, uint32_t* position) {
  if (size >= format::kBlockTooLarge) return FileError::kIllegalRecordSize;
  // A free block in a variable file needs room for a two-byte size at each end, so smaller
  // requests are rounded up.
  uint32_t wanted = f.variable && size < format::kMinFreeBlock ? format::kMinFreeBlock : size;
  uint8_t key[2];
  uint8_t found_key[2];
  uint32_t found_position = 0;
  bool found = false;
  SizeKey(wanted, key);
  FileError e = btree::FirstAtLeast(f, kFreeSpacePart, key, found_key, &found_position, &found);
  if (e != FileError::kNone) return e;
  uint32_t found_size = found ? format::Get16(found_key) : 0;
  bool exact = found && found_size == wanted;
  bool larger = false;
  // A larger block is split only if its rest can be a free block itself. With a minimum of 4, a
  // request for 20 bytes passes over a block of 22 and accepts one of 24 or more. Files with
  // fixed-length records reuse exact fits only.
  if (!exact && f.variable && wanted + format::kMinFreeBlock <= format::kMaxBlock) {
    SizeKey(wanted + format::kMinFreeBlock, key);
    e = btree::FirstAtLeast(f, kFreeSpacePart, key, found_key, &found_position, &found);
    if (e != FileError::kNone) return e;
    found_size = found ? format::Get16(found_key) : 0;
    larger = found;
  }
  if (!exact && !larger) return Extend(f, block, size, position);
  if (!InsideSpace(f, found_position, found_size)) return FileError::kIndexCorrupted;
  // The index entry goes before the block is overwritten, so a failed write cannot leave space
  // listed as free while it holds record data.
  e = btree::Remove(f, kFreeSpacePart, found_key, found_position);
  if (e != FileError::kNone) return e;
  e = WriteBytes(f, found_position, block, size);
  if (e != FileError::kNone) return e;
  if (wanted > size) {
    // The few bytes a tiny request leaves in its 4-byte block stay zero.
    std::vector<uint8_t> zeros(wanted - size, 0);
    e = WriteBytes(f, found_position + size, zeros.data(), zeros.size());
    if (e != FileError::kNone) return e;
  }
  if (larger) {
    // Taking 20 bytes from a block of 100 releases the other 80, starting 20 bytes in, and enters
    // them under their new size.
    e = ReleaseBlock(f, found_position + wanted, found_size - wanted);
    if (e != FileError::kNone) return e;
  }
  *position = found_position;
  return FileError::kNone;
}

// Zeroes the block, merges it with free neighbours in a variable file, and enters the result in
// the free-space index. Fixed-length files skip the merging, so their blocks keep the exact size
// that AllocateBlock looks for.
FileError ReleaseBlock(FileControl& f, uint32_t position, uint32_t size) {
  std::vector<uint8_t> zeros(size, 0);
  FileError e = WriteBytes(f, position, zeros.data(), size);
  if (e != FileError::kNone) return e;
  uint32_t start = position;
  uint32_t total = size < format::kMinFreeBlock ? format::kMinFreeBlock : size;
  uint8_t key[2];
  if (f.variable) {
    // A free block ending at `position` has its size in the two bytes before it.
    if (position >= f.header_size + 2) {
      uint8_t bytes[2];
      if (ReadBytes(f, position - 2, bytes, 2) == FileError::kNone) {
        uint32_t before = format::Get16(bytes);
        if (before < format::kMinFreeBlock) before = format::kMinFreeBlock;
        bool exists = false;
        SizeKey(before, key);
        // The first test keeps the supposed neighbour from starting inside the header. The second
        // leaves the two blocks separate if together they would be too large.
        if (before <= position - f.header_size && total + before < format::kBlockTooLarge) {
          // The two bytes may just as well be record data, so only an index entry proves a free
          // neighbour. Releasing 40 bytes at 1000 after a size of 60 looks for a 60-byte block at
          // 940; if it exists, the result is 100 bytes from 940.
          e = btree::Contains(f, kFreeSpacePart, key, position - before, &exists);
          if (e != FileError::kNone) return e;
          if (exists) {
            e = btree::Remove(f, kFreeSpacePart, key, position - before);
            if (e != FileError::kNone) return e;
            start = position - before;
            total += before;
          }
        }
      }
    }
    // A free block starting right after has its size in its first two bytes.
    uint32_t after_at = position + size;
    // At the end of the space there is no following block to look at.
    if (InsideSpace(f, after_at, 2)) {
      uint8_t bytes[2];
      if (ReadBytes(f, after_at, bytes, 2) == FileError::kNone) {
        uint32_t after = format::Get16(bytes);
        if (after < format::kMinFreeBlock) after = format::kMinFreeBlock;
        bool exists = false;
        SizeKey(after, key);
        if (total + after < format::kBlockTooLarge) {
          // The same proof is needed on this side. Continuing the example, a free block of 24
          // bytes at 1040 raises the total to 124.
          e = btree::Contains(f, kFreeSpacePart, key, after_at, &exists);
          if (e != FileError::kNone) return e;
          if (exists) {
            e = btree::Remove(f, kFreeSpacePart, key, after_at);
            if (e != FileError::kNone) return e;
            total += after;
          }
        }
      }
    }
    uint8_t mark[2];
    // The merged block gets its new size at both ends, in the example at 940 and 1062, so that
    // later releases on either side can find it.
    format::Put16(mark, static_cast<uint16_t>(total));
    e = WriteBytes(f, start, mark, 2);
    if (e == FileError::kNone) e = WriteBytes(f, start + total - 2, mark, 2);
    if (e != FileError::kNone) return e;
  }
  // The key buffer may still hold a neighbour's size, so it is set again. The entry comes last,
  // when the size marks it relies on are already written.
  SizeKey(total, key);
  return btree::Insert(f, kFreeSpacePart, key, start);
}

}  // namespace zan::pf
