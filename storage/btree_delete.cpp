// Deletion from an index: an entry of an inner node is replaced by its in-order
// successor (the first entry of the leftmost leaf right of it), which is removed from
// its leaf instead. A node left with fewer than M/2 entries borrows one through the
// parent from a sibling that can spare one, or merges with it; a root left empty above
// a leaf gives way to its only child.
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

// Restores the fill of the node at `level` of `path` (already changed in `node` but
// not yet written), walking up while merges leave parents short.
FileError Rebalance(FileControl& f, uint16_t part, Path& path, size_t level, Node& node) {
  const uint16_t half = f.parts[part].capacity / 2;
  for (;;) {
    uint32_t node_position = path[level].node;
    if (level == 0) {
      if (node.count() == 0 && Height(f, part) > 1) {
        uint32_t child = node.child(0);
        if (child == format::kNone) return FileError::kIndexCorrupted;
        SetDescField32(f, part, format::kIdxRoot, child);
        SetDescField16(f, part, format::kIdxHeight, static_cast<uint16_t>(Height(f, part) - 1));
        return FreePage(f, node_position);
      }
      return Store(f, part, node_position, node);
    }
    if (node.count() >= half) return Store(f, part, node_position, node);

    Node parent;
    FileError e = Load(f, part, path[level - 1].node, &parent);
    if (e != FileError::kNone) return e;
    uint16_t j = path[level - 1].index;  // this node is child j of its parent
    if (j > parent.count() || parent.count() == 0) return FileError::kIndexCorrupted;
    bool use_left = j > 0;
    uint16_t separator = use_left ? static_cast<uint16_t>(j - 1) : 0;
    uint32_t sibling_position = parent.child(use_left ? j - 1u : 1u);
    if (sibling_position == format::kNone) return FileError::kIndexCorrupted;
    Node sibling;
    e = Load(f, part, sibling_position, &sibling);
    if (e != FileError::kNone) return e;

    if (sibling.count() > half) {
      // Borrow: one entry turns through the parent's separator.
      if (use_left) {
        uint16_t last = static_cast<uint16_t>(sibling.count() - 1);
        node.insert(0, sibling.child(sibling.count()), parent.record(separator),
                    parent.key(separator));
        parent.set_entry(separator, sibling.record(last), sibling.key(last));
        sibling.set_count(last);  // its last entry's left child is now its rightmost
      } else {
        node.append(parent.record(separator), parent.key(separator), sibling.child(0));
        parent.set_entry(separator, sibling.record(0), sibling.key(0));
        sibling.remove_with_left(0);
      }
      e = Store(f, part, sibling_position, sibling);
      if (e == FileError::kNone) e = Store(f, part, node_position, node);
      if (e == FileError::kNone) e = Store(f, part, path[level - 1].node, parent);
      return e;
    }

    // Merge left page, separator and right page into the left page; free the right.
    Node* left = use_left ? &sibling : &node;
    Node* right = use_left ? &node : &sibling;
    uint32_t left_position = use_left ? sibling_position : node_position;
    uint32_t right_position = use_left ? node_position : sibling_position;
    uint16_t left_count = left->count();
    left->append(parent.record(separator), parent.key(separator), format::kNone);
    size_t to = format::ChildOffset(left_count + 1u, left->key_length);
    size_t length = format::ChildOffset(right->count(), right->key_length) + 4 - 2;
    if (to + length > left->bytes.size()) return FileError::kIndexCorrupted;
    std::memcpy(left->bytes.data() + to, right->bytes.data() + 2, length);
    left->set_count(static_cast<uint16_t>(left_count + 1 + right->count()));
    e = Store(f, part, left_position, *left);
    if (e == FileError::kNone) e = FreePage(f, right_position);
    if (e != FileError::kNone) return e;
    // The parent loses the separator; the merged page takes the place of both children.
    parent.set_child(separator + 1u, left_position);
    parent.remove_with_left(separator);
    node = parent;
    --level;
  }
}

}  // namespace

FileError Remove(FileControl& f, uint16_t part, const uint8_t* key, uint32_t position) {
  PartState& p = f.parts[part];
  Path path;
  FileError e = Search(f, part, key, position, Target::kEntryAtLeast, &path);
  bool found = false;
  if (e == FileError::kNone) e = NextFromGap(f, part, &path, &found);
  if (e != FileError::kNone) return e;
  if (!found) return FileError::kIndexCorrupted;
  Node node;
  e = Load(f, part, path.back().node, &node);
  if (e != FileError::kNone) return e;
  uint16_t at = path.back().index;
  if (at >= node.count() || node.record(at) != position || CompareKeys(p, node.key(at), key) != 0)
    return FileError::kIndexCorrupted;

  if (path.size() < Height(f, part)) {
    // An inner entry: take the successor's key and position, delete the successor.
    uint32_t inner_position = path.back().node;
    path.back().index = static_cast<uint16_t>(at + 1);
    uint32_t child = node.child(at + 1u);
    Node leaf;
    for (;;) {
      if (child == format::kNone) return FileError::kIndexCorrupted;
      e = Load(f, part, child, &leaf);
      if (e != FileError::kNone) return e;
      path.push_back(PathElement{child, 0});
      if (path.size() == Height(f, part)) break;
      child = leaf.child(0);
    }
    if (leaf.count() == 0) return FileError::kIndexCorrupted;
    node.set_entry(at, leaf.record(0), leaf.key(0));
    e = Store(f, part, inner_position, node);
    if (e != FileError::kNone) return e;
    node = leaf;
    at = 0;
  }
  node.remove_with_left(at);
  return Rebalance(f, part, path, path.size() - 1, node);
}

}  // namespace zan::pf::btree
