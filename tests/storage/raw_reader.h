// A reader of physical files written from the byte layout alone, sharing no code with
// the layer: it walks index trees and record chains straight from the bytes.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zan::test::raw {

// Low byte first: 34 12 reads as 0x1234. Reading past the end throws.
inline uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
  if (at + 2 > b.size()) throw std::out_of_range("u16");
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
inline uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  if (at + 4 > b.size()) throw std::out_of_range("u32");
  // Each byte is widened before shifting, as a high byte shifted by 24 would not fit a signed int.
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
         uint32_t{b[at + 3]} << 24;
}
// Unlike the readers, the writers check no bounds; the caller must keep `at` inside the buffer.
inline void P16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void P32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Part 1 gives 698, part 2 gives 884.
inline size_t Desc(int part) { return 512 + 186 * size_t(part); }

struct IndexEntry {
  std::vector<uint8_t> key;
  uint32_t position;
};

// In-order entries of index `part`; `node_counts` receives (depth, count) of every node.
inline void WalkNode(const std::vector<uint8_t>& b, uint32_t page, int depth, int height,
                     uint16_t L, std::vector<IndexEntry>* out,
                     std::vector<std::pair<int, int>>* node_counts) {
  uint16_t n = U16(b, page);
  if (node_counts) node_counts->push_back({depth, n});
  // An entry is a 4-byte child, a 4-byte position and the key. With L = 4 the stride is 12: child
  // at page + 2, position at + 6, key at + 10, next child at + 14.
  size_t E = size_t{L} + 8;
  for (uint16_t e = 0; e <= n; ++e) {
    uint32_t child = U32(b, page + 2 + e * E);
    // The child is visited before its entry, which yields key order. A node has one child more
    // than entries, hence the break after the last. The height alone marks the leaves, whose child
    // fields are ignored.
    if (depth < height) WalkNode(b, child, depth + 1, height, L, out, node_counts);
    if (e == n) break;
    IndexEntry entry;
    entry.position = U32(b, page + 6 + e * E);
    entry.key.assign(b.begin() + page + 10 + e * E, b.begin() + page + 10 + e * E + L);
    out->push_back(entry);
  }
}

inline std::vector<IndexEntry> IndexEntries(const std::vector<uint8_t>& b, int part,
                                            std::vector<std::pair<int, int>>* node_counts = nullptr) {
  size_t d = Desc(part);
  if (b.at(d + 19) != 0) throw std::runtime_error("not an index");
  std::vector<IndexEntry> out;
  // Root page, height and key length come from the descriptor.
  WalkNode(b, U32(b, d + 28), 1, U16(b, d + 32), U16(b, d + 34), &out, node_counts);
  return out;
}

// Records of data part `part` in chain order (positions and data).
inline std::vector<std::pair<uint32_t, std::vector<uint8_t>>> ChainRecords(
    const std::vector<uint8_t>& b, int part) {
  size_t d = Desc(part);
  if (b.at(d + 19) != 1) throw std::runtime_error("not a data part");
  uint16_t R = U16(b, d + 20);
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> out;
  uint32_t previous = 0;
  // The next link is at p + 1, the back link at p + 5 and the data at p + 9; position 0 ends the
  // chain.
  for (uint32_t p = U32(b, d + 23); p != 0; p = U32(b, p + 1)) {
    if (U32(b, p + 5) != previous) throw std::runtime_error("back link");
    // A descriptor length of 0 means each record's length stands in the two bytes before it.
    uint16_t n = R ? R : U16(b, p - 2);
    out.push_back({p, std::vector<uint8_t>(b.begin() + p + 9, b.begin() + p + 9 + n)});
    previous = p;
    // More records than the file has bytes can only come from a cycle.
    if (out.size() > b.size()) throw std::runtime_error("loop");
  }
  // For an empty chain both first and last must be 0.
  if (previous != U32(b, d + 27)) throw std::runtime_error("last");
  return out;
}

// Characters that are not hex digits are skipped, even within a pair, so "1 2" gives 0x12. An odd
// final digit is dropped.
inline std::vector<uint8_t> Hex(const std::string& text) {
  std::vector<uint8_t> out;
  int high = -1;
  for (char c : text) {
    int v = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10
          : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
    if (v < 0) continue;
    if (high < 0) high = v;
    else {
      out.push_back(static_cast<uint8_t>(high << 4 | v));
      high = -1;
    }
  }
  return out;
}

// `at + n` must not exceed the size of `b`.
inline std::vector<uint8_t> Slice(const std::vector<uint8_t>& b, size_t at, size_t n) {
  return std::vector<uint8_t>(b.begin() + at, b.begin() + at + n);
}

}  // namespace zan::test::raw
