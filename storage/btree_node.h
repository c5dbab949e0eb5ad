// Access to the bytes of one index node held in a work buffer. The buffer has room for
// one entry more than a page holds, for the moment between an insertion and its split.
#pragma once
#include <array>
#include <cstring>

#include "storage/page_format.h"

namespace zan::pf::btree {

using NodeBuffer = std::array<uint8_t, 2 * format::kPageSize>;

struct Node {
  NodeBuffer bytes{};
  uint16_t key_length = 0;

  uint32_t E() const { return format::EntrySize(key_length); }
  uint16_t count() const { return format::Get16(bytes.data()); }
  void set_count(uint16_t n) { format::Put16(bytes.data(), n); }
  uint32_t child(uint32_t i) const {
    return format::Get32(bytes.data() + format::ChildOffset(i, key_length));
  }
  void set_child(uint32_t i, uint32_t v) {
    format::Put32(bytes.data() + format::ChildOffset(i, key_length), v);
  }
  uint32_t record(uint32_t e) const {
    return format::Get32(bytes.data() + format::RecordOffset(e, key_length));
  }
  const uint8_t* key(uint32_t e) const {
    return bytes.data() + format::KeyOffset(e, key_length);
  }
  void set_entry(uint32_t e, uint32_t record, const uint8_t* key) {
    format::Put32(bytes.data() + format::RecordOffset(e, key_length), record);
    std::memmove(bytes.data() + format::KeyOffset(e, key_length), key, key_length);
  }
  // Inserts entry e with left child `left`; the old child e moves right with its entry.
  void insert(uint32_t e, uint32_t left, uint32_t record, const uint8_t* key) {
    uint16_t n = count();
    uint8_t* from = bytes.data() + format::ChildOffset(e, key_length);
    size_t tail = format::ChildOffset(n, key_length) + 4 - format::ChildOffset(e, key_length);
    std::memmove(from + E(), from, tail);
    set_count(static_cast<uint16_t>(n + 1));
    set_child(e, left);
    set_entry(e, record, key);
  }
  // Removes entry e together with its left child.
  void remove_with_left(uint32_t e) {
    uint16_t n = count();
    uint8_t* to = bytes.data() + format::ChildOffset(e, key_length);
    size_t tail = format::ChildOffset(n, key_length) + 4 - format::ChildOffset(e + 1, key_length);
    std::memmove(to, to + E(), tail);
    set_count(static_cast<uint16_t>(n - 1));
  }
  // Appends entry n whose left child is the current rightmost child; `right` becomes
  // the new rightmost child.
  void append(uint32_t record, const uint8_t* key, uint32_t right) {
    uint16_t n = count();
    set_count(static_cast<uint16_t>(n + 1));
    set_entry(n, record, key);
    set_child(n + 1u, right);
  }
  // Clears everything after the rightmost child (tidy pages on disk).
  void clear_tail() {
    size_t end = format::ChildOffset(count(), key_length) + 4;
    if (end < bytes.size()) std::memset(bytes.data() + end, 0, bytes.size() - end);
  }
};

}  // namespace zan::pf::btree
