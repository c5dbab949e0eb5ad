// The bytes of a physical keyed file. All integers are little-endian; a position is a
// 32-bit byte offset from the start of the file.
//
// Physical file:
//   0 .. H-1   header, H = 512 + 186 x (highest part + 1) rounded up to 512
//              (highest part 8: H = 2560; highest part 5: H = 2048)
//   H ..       index pages (1024 bytes, at any position) and record blocks, allocated
//              in order of need; the page at H is the root of part 0
//
// Header:
//   off size
//     0   2   H
//     2   4   end of allocated space (H when created)
//     6   4   head of the free page list (kNone when empty)
//    10   4   0 on disk              (validity marks in memory)
//    14   1   0 on disk              (read-only flag in memory)
//    15   1   1 on disk              (no-locking flag in memory)
//    16 200   0 on disk              (lock table in memory)
//   216  10   0 on disk              (lock record of the header in memory)
//   226 274   0 on disk              (open-file context in memory)
//   500   1   0
//   501   2   highest part number
//   503   1   1 when data parts may hold variable-length records
//   504   2   1024 (page size)
//   506   2   128
//   508   4   0 on disk              (validity marks in memory)
//   512 + 186k  descriptor of part k
// Only the 8 bytes at offset 2 and descriptor fields are ever written after creation.
//
// Descriptor (186 bytes), common part:
//     0   4   run time: current record position        (kNone when written)
//     4   4   run time: next attached index             (0)
//     8   1   run time: last error                      (0)
//     9   4   the descriptor's own position (512 + 186k); the byte locked for the part
//    13   1   run time: first lock counter              (0)
//    14   1   run time: second lock counter             (0)
//    15   4   run time: lock owner                      (0)
//    19   1   kind: 0 index, 1 data, 2 free slot
// Data part:
//    20   2   record length, 0 = variable
//    22   1   0
//    23   4   first record of the chain, 0 = none
//    27   4   last record, 0 = none
//    31   4   run time: step position                   (kNone)
//    35   4   number of records
//    39   4   change stamp (time of day: hours, minutes, seconds, hundredths)
//    43 143   0
// Index part:
//    20   4   run time: attached data part              (0)
//    24   4   run time: path stack                      (0)
//    28   4   root page
//    32   2   height (1 = the root is a leaf)
//    34   2   key length L
//    36   2   node capacity M = 1018 div (L + 8), made even
//    38   2   M / 2
//    40   2   run time: path depth                      (0)
//    42   1   1 when duplicate keys are allowed
//    43   4   run time: compare routine                 (0)
//    47   4   run time: extract routine                 (0)
//    51   1   run time: saved entry valid               (0)
//    52 128   run time: saved key                       (0)
//   180   4   run time: saved record position           (kNone)
//   184   2   run time: path stack memory               (0)
//
// Index node page (1024 bytes), E = L + 8:
//     0           2   n, entries (0 .. M)
//     2 + e*E     4   entry e: left child page
//     6 + e*E     4   entry e: record position
//    10 + e*E     L   entry e: key
//     2 + n*E     4   rightmost child page
// Child i (0..n) is at 2 + i*E. In leaves every child is kNone. Entries ascend by key,
// equal keys (duplicate indexes only) by record position as signed 32-bit values.
//
// Free page: first 4 bytes the next free page (kNone at the end of the list).
//
// Record block, fixed length R (R + 9 bytes) at record position P:
//     0   1   lock byte (locked to lock the record, never read or written)
//     1   4   next record in the chain, 0 = none
//     5   4   previous record, 0 = none
//     9   R   record data
// Variable length N: a block of N + 11 bytes at B; B holds N (2 bytes), P = B + 2.
// Free block (files with variable records): its size at its first and last two bytes.
// The free-space index (part 0: key length 2, duplicates, unsigned 16-bit keys) holds
// (size, position) of every free block.
#pragma once
#include <cstdint>
#include <cstring>

namespace zan::pf::format {

constexpr uint32_t kNone = 0x7FFFFFFF;
constexpr uint32_t kPageSize = 1024;
constexpr uint16_t kFormatConstant = 128;
constexpr uint32_t kDescriptorBase = 512;
constexpr uint32_t kDescriptorSize = 186;
constexpr uint16_t kMaxKey = 128;
constexpr uint32_t kMaxBlock = 0xFFF6;      // largest block of any kind
constexpr uint32_t kBlockTooLarge = 0xFFF7;  // requests of this size or more fail
constexpr uint32_t kMinFreeBlock = 4;
constexpr uint32_t kFixedOverhead = 9;      // lock byte, next, previous
constexpr uint32_t kVariableOverhead = 11;  // length word + the above
constexpr uint16_t kMaxHeight = 64;         // deeper trees are damage (4 GB allows ~23)

// Header offsets.
constexpr uint32_t kHdrSize = 0;
constexpr uint32_t kHdrEndOfSpace = 2;
constexpr uint32_t kHdrFreePageHead = 6;
constexpr uint32_t kHdrReadOnly = 14;
constexpr uint32_t kHdrNoLocking = 15;
constexpr uint32_t kHdrHighestPart = 501;
constexpr uint32_t kHdrVariable = 503;
constexpr uint32_t kHdrPageSize = 504;
constexpr uint32_t kHdrConstant = 506;

// Descriptor offsets (relative to the descriptor).
constexpr uint32_t kDescCurrent = 0;
constexpr uint32_t kDescNextIndex = 4;
constexpr uint32_t kDescError = 8;
constexpr uint32_t kDescOwnPosition = 9;
constexpr uint32_t kDescKind = 19;
constexpr uint32_t kDataRecordLength = 20;
constexpr uint32_t kDataFirst = 23;
constexpr uint32_t kDataLast = 27;
constexpr uint32_t kDataStep = 31;
constexpr uint32_t kDataCount = 35;
constexpr uint32_t kDataStamp = 39;
constexpr uint32_t kIdxDataPart = 20;
constexpr uint32_t kIdxRoot = 28;
constexpr uint32_t kIdxHeight = 32;
constexpr uint32_t kIdxKeyLength = 34;
constexpr uint32_t kIdxCapacity = 36;
constexpr uint32_t kIdxHalf = 38;
constexpr uint32_t kIdxPathDepth = 40;
constexpr uint32_t kIdxDuplicates = 42;
constexpr uint32_t kIdxSavedValid = 51;
constexpr uint32_t kIdxSavedKey = 52;
constexpr uint32_t kIdxSavedPosition = 180;
static_assert(kIdxSavedPosition + 4 + 2 == kDescriptorSize);
static_assert(kDataStamp + 4 + 143 == kDescriptorSize);
static_assert(kIdxSavedKey + kMaxKey == kIdxSavedPosition);

enum Kind : uint8_t { kIndexKind = 0, kDataKind = 1, kFreeKind = 2 };

// Record block offsets (from the record position).
constexpr uint32_t kRecNext = 1;
constexpr uint32_t kRecPrevious = 5;
constexpr uint32_t kRecData = 9;

constexpr uint32_t HeaderSize(uint16_t highest_part) {
  uint32_t raw = kDescriptorBase + kDescriptorSize * (uint32_t{highest_part} + 1);
  return (raw + 511) / 512 * 512;
}
static_assert(HeaderSize(8) == 2560);
static_assert(HeaderSize(5) == 2048);

constexpr uint32_t DescriptorOffset(uint16_t part) {
  return kDescriptorBase + kDescriptorSize * part;
}

// Node capacity for key length L; 0 means the index cannot be made.
constexpr uint16_t NodeCapacity(uint16_t key_length) {
  uint32_t m = 1018 / (uint32_t{key_length} + 8);
  if (m % 2) --m;
  return static_cast<uint16_t>(m);
}
static_assert(NodeCapacity(501) == 2 && NodeCapacity(502) == 0);
static_assert(NodeCapacity(31) == 26 && NodeCapacity(9) == 58 && NodeCapacity(2) == 100);

constexpr uint32_t EntrySize(uint16_t key_length) { return uint32_t{key_length} + 8; }
constexpr uint32_t ChildOffset(uint32_t i, uint16_t key_length) {
  return 2 + i * EntrySize(key_length);
}
constexpr uint32_t RecordOffset(uint32_t e, uint16_t key_length) {
  return 6 + e * EntrySize(key_length);
}
constexpr uint32_t KeyOffset(uint32_t e, uint16_t key_length) {
  return 10 + e * EntrySize(key_length);
}

inline uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t Get32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
inline void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace zan::pf::format
