// B-tree operations on an index part: search with the path of node positions and entry
// indexes, in-order stepping, insertion with splits and deletion with borrowing and
// merging (layout of a node in storage/page_format.h).
//
// Positions in a tree are paths: element d holds a node of level d (0 = root) and an
// index. Above the last element the index is the child that was descended into. A
// "gap" path ends at a leaf, its index the slot before which a key would go; an "on"
// path ends at the level of an entry, its index that entry.
#pragma once
#include <cstdint>
#include <vector>

#include "storage/page_state.h"

namespace zan::pf::btree {

enum class Target : uint8_t {
  kKeyAtLeast,        // first entry whose key is >= K
  kKeyAbove,          // first entry whose key is > K
  kEntryAtLeast,      // first entry with (key, position) >= (K, Q)
  kEntryAbove,        // first entry with (key, position) > (K, Q)
};

using Path = std::vector<PathElement>;

struct Entry {
  uint32_t position = format::kNone;
  const uint8_t* key = nullptr;  // points into the caller's key buffer
};

// Descends to the leaf gap of the target.
[[nodiscard]] FileError Search(FileControl& f, uint16_t part, const uint8_t* key,
                               uint32_t position, Target target, Path* path);
// The leftmost / rightmost leaf gap of the whole tree.
[[nodiscard]] FileError LeftmostGap(FileControl& f, uint16_t part, Path* path);
[[nodiscard]] FileError RightmostGap(FileControl& f, uint16_t part, Path* path);
// From a gap: the entry after / before it. *found false when there is none (the path
// is then cleared).
[[nodiscard]] FileError NextFromGap(FileControl& f, uint16_t part, Path* path, bool* found);
[[nodiscard]] FileError PreviousFromGap(FileControl& f, uint16_t part, Path* path, bool* found);
// From an entry: its in-order successor / predecessor.
[[nodiscard]] FileError Successor(FileControl& f, uint16_t part, Path* path, bool* found);
[[nodiscard]] FileError Predecessor(FileControl& f, uint16_t part, Path* path, bool* found);
// The entry an "on" path points at: its record position and key (key_length bytes
// copied into `key`).
[[nodiscard]] FileError EntryAt(FileControl& f, uint16_t part, const Path& path, uint8_t* key,
                                uint32_t* position);

// Insert (key, position); kDuplicateKey in a unique index when the key exists. The
// tree is changed only once the insertion can complete (duplicates and page space are
// checked first).
[[nodiscard]] FileError Insert(FileControl& f, uint16_t part, const uint8_t* key,
                               uint32_t position);
// Delete the entry (key, position); kIndexCorrupted when it is not in the tree.
[[nodiscard]] FileError Remove(FileControl& f, uint16_t part, const uint8_t* key,
                               uint32_t position);
// True in *exists when the exact entry (key, position) is in the tree.
[[nodiscard]] FileError Contains(FileControl& f, uint16_t part, const uint8_t* key,
                                 uint32_t position, bool* exists);
// The first entry whose key is >= key: its key and position; *found false if none.
[[nodiscard]] FileError FirstAtLeast(FileControl& f, uint16_t part, const uint8_t* key,
                                     uint8_t* found_key, uint32_t* found_position, bool* found);

// Compare helpers: (key a, position pa) against (key b, position pb) under the part's
// compare routine and signed positions. Answers <0, 0, >0.
int CompareEntries(const PartState& p, const uint8_t* a, uint32_t pa, const uint8_t* b,
                   uint32_t pb);
int CompareKeys(const PartState& p, const uint8_t* a, const uint8_t* b);

}  // namespace zan::pf::btree
