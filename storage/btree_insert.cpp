// Insertion into an index: the new entry goes into its leaf; a node that then holds
// M + 1 entries splits around entry M/2, which moves up into the parent (a new root
// when the root splits).
#include <algorithm>

#include "storage/btree.h"
#include "storage/btree_node.h"
#include "storage/page_alloc.h"
#include "storage/page_io.h"

namespace zan::pf::btree {
namespace {

FileError Load(FileControl& f, uint16_t part, uint32_t position, Node* node) {
  node->key_length = f.parts[part].key_length;
  return ReadPage(f, part, position, node->bytes.data());
}

FileError Store(FileControl& f, uint16_t part, uint32_t position, Node& node) {
  node.clear_tail();
  return WritePage(f, part, position, node.bytes.data());
}

// The path stack holds 10 levels, or 2 x height - 10 once a tree grows deeper.
void GrowPathCapacity(PartState& p, uint16_t height) {
  if (height > p.path_capacity) p.path_capacity = std::max<size_t>(height, 2 * size_t{height} - 10);
}

}  // namespace

FileError Insert(FileControl& f, uint16_t part, const uint8_t* key, uint32_t position) {
  PartState& p = f.parts[part];
  Path path;
  FileError e;
  if (p.duplicates) {
    e = Search(f, part, key, position, Target::kEntryAtLeast, &path);
    if (e != FileError::kNone) return e;
  } else {
    e = Search(f, part, key, position, Target::kKeyAtLeast, &path);
    if (e != FileError::kNone) return e;
    Path probe = path;
    bool found = false;
    e = NextFromGap(f, part, &probe, &found);
    if (e != FileError::kNone) return e;
    if (found) {
      uint8_t existing[format::kMaxKey];
      uint32_t q;
      e = EntryAt(f, part, probe, existing, &q);
      if (e != FileError::kNone) return e;
      if (CompareKeys(p, existing, key) == 0) return FileError::kDuplicateKey;
    }
  }
  const uint16_t m = p.capacity;
  // Every page the splits will take is reserved before anything changes, so that a
  // full disk never leaves the tree half split: one page per full node from the leaf
  // up, and one more for a new root when the root is full too.
  {
    int needed = 0;
    Node probe;
    for (size_t level = path.size(); level-- > 0;) {
      e = Load(f, part, path[level].node, &probe);
      if (e != FileError::kNone) return e;
      if (probe.count() < m) break;
      ++needed;
    }
    if (needed == static_cast<int>(path.size())) ++needed;
    e = ReservePages(f, needed);
    if (e != FileError::kNone) return e;
  }

  const uint16_t half = m / 2;
  uint32_t up_record = position;
  uint8_t up_key[format::kMaxKey];
  std::memcpy(up_key, key, p.key_length);
  uint32_t up_left = format::kNone;
  Node node;
  for (size_t level = path.size(); level-- > 0;) {
    e = Load(f, part, path[level].node, &node);
    if (e != FileError::kNone) return e;
    uint16_t at = path[level].index;
    if (at > node.count()) return FileError::kIndexCorrupted;
    node.insert(at, up_left, up_record, up_key);
    if (node.count() <= m) return Store(f, part, path[level].node, node);
    // Split: entries before the median go to a new page, which also takes the
    // median's left child as its rightmost child; the old page keeps the rest.
    uint32_t fresh;
    e = AllocatePage(f, &fresh);
    if (e != FileError::kNone) return e;
    Node left;
    left.key_length = p.key_length;
    size_t left_bytes = format::ChildOffset(half, p.key_length) + 4;
    std::memcpy(left.bytes.data() + 2, node.bytes.data() + 2, left_bytes - 2);
    left.set_count(half);
    up_record = node.record(half);
    std::memcpy(up_key, node.key(half), p.key_length);
    up_left = fresh;
    Node right;
    right.key_length = p.key_length;
    size_t from = format::ChildOffset(half + 1u, p.key_length);
    size_t to = format::ChildOffset(node.count(), p.key_length) + 4;
    std::memcpy(right.bytes.data() + 2, node.bytes.data() + from, to - from);
    right.set_count(static_cast<uint16_t>(node.count() - half - 1));
    e = Store(f, part, fresh, left);
    if (e == FileError::kNone) e = Store(f, part, path[level].node, right);
    if (e != FileError::kNone) return e;
  }
  // The root split: a new root holds only the median.
  uint32_t root;
  e = AllocatePage(f, &root);
  if (e != FileError::kNone) return e;
  Node top;
  top.key_length = p.key_length;
  top.set_count(0);
  top.set_child(0, Root(f, part));
  top.insert(0, up_left, up_record, up_key);
  e = Store(f, part, root, top);
  if (e != FileError::kNone) return e;
  SetDescField32(f, part, format::kIdxRoot, root);
  uint16_t height = static_cast<uint16_t>(Height(f, part) + 1);
  SetDescField16(f, part, format::kIdxHeight, height);
  GrowPathCapacity(p, height);
  return FileError::kNone;
}

}  // namespace zan::pf::btree
